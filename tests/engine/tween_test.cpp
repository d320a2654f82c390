// Tweens of transforms, colours and values: exact end values, timing in frames of 1/60 s,
// delays, loops, paths, the shorter way round, and lifetime with the owning object.
#include <gtest/gtest.h>

#include "engine/tween/tweens.h"
#include "tests/engine/tween_test_support.h"

namespace engine {

// The header that declares TweenTint is included by several test files, so its registration stands
// in this one source file. Scene data in the preset tests refers to the component by this type
// name. The empty body registers no fields.
ZEN_REGISTER(TweenTint, Component) {}

namespace tween_test {

// Runs five kinds of tween with three easings each. The comparisons are exact, so a last step
// computed as start plus difference could miss the end value by a rounding error. InOutBack and
// OutElastic also overshoot on the way, and that must leave no trace at the end.
TEST(Tween, EndsExactlyOnTheEndValueThenCallsBackOnce) {
  struct Case {
    const char* name;
    std::function<TweenHandle(GameObject*)> start;
    std::function<bool(GameObject*)> atEnd;
  } cases[] = {
      {"move",
       [](GameObject* o) {
         return DoMove(o->transform(), {1.1f, -2.3f, 0.7f}, 0.5f);
       },
       [](GameObject* o) {
         return o->transform()->position() == Vec3{1.1f, -2.3f, 0.7f};
       }},
      {"scale", [](GameObject* o) { return DoScale(o->transform(), 0.3f, 0.5f); },
       [](GameObject* o) {
         return o->transform()->localScale() == Vec3{0.3f, 0.3f, 0.3f};
       }},
      {"rotate", [](GameObject* o) { return DoLocalRotate(o->transform(), 33.3f, 0.5f); },
       [](GameObject* o) { return o->transform()->localRotation() == 33.3f; }},
      {"fade", [](GameObject* o) { return DoFade(o->GetComponent<TweenTint>(), 0.7450981f, 0.5f); },
       [](GameObject* o) { return o->GetComponent<TweenTint>()->color.a == 0.7450981f; }},
      {"colour",
       [](GameObject* o) {
         return DoColor(o->GetComponent<TweenTint>(), {0.1f, 0.2f, 0.3f, 0.4f}, 0.5f);
       },
       [](GameObject* o) {
         return o->GetComponent<TweenTint>()->color == Color{0.1f, 0.2f, 0.3f, 0.4f};
       }},
  };
  for (const Case& c : cases) {
    for (EaseType ease : {EaseType::OutQuad, EaseType::InOutBack, EaseType::OutElastic}) {
      TweenFrames f;
      GameObject* o = f.scene.CreateObject("o");
      o->transform()->SetLocalRotation(10);
      // The tint has to exist before c.start, because the fade and colour cases look it up there.
      // No starting value equals its end value, so atEnd cannot hold before the tween has run.
      o->AddComponent<TweenTint>()->color = {0.9f, 0.8f, 0.7f, 0.2f};
      f.Step();
      int calls = 0;
      long long doneFrame = 0;
      TweenHandle h = c.start(o).SetEase(ease).OnComplete([&] {
        ++calls;
        doneFrame = f.frame();
        EXPECT_TRUE(c.atEnd(o)) << "the end value is set before the callback";
      });
      // 0.5 s is 30 frames, so 29 must not complete it and one more must.
      f.Step(29);
      EXPECT_EQ(calls, 0) << c.name;
      EXPECT_TRUE(h.IsActive()) << c.name;
      f.Step(1);
      EXPECT_EQ(calls, 1) << c.name << " " << EaseName(ease);
      EXPECT_EQ(doneFrame, 31) << c.name << ": the frame in which a 0.5 s delay would run";
      EXPECT_TRUE(c.atEnd(o)) << c.name << " " << EaseName(ease);
      EXPECT_FALSE(h.IsActive());
      EXPECT_EQ(f.tweens().ActiveCount(), 0u);
      // Another full duration shows that a finished tween does not call back again.
      f.Step(30);
      EXPECT_EQ(calls, 1) << c.name;
    }
  }
}

TEST(Tween, StartValuesAreTakenWhenTheDelayIsOver) {
  TweenFrames f;
  Transform* t = f.scene.CreateObject("o")->transform();
  f.Step();
  int starts = 0;
  // The delay takes 30 frames and the move 60.
  DoLocalMove(t, {10, 0, 0}, 1).SetEase(EaseType::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
  f.Step(15);
  EXPECT_EQ(t->localPosition(), Vec3{}) << "nothing moves during the delay";
  // Moves the object halfway through the delay. The tween must then run from 4 to 10, which is 7
  // at half time; a start taken when the tween was created would give 5.
  t->SetLocalPosition({4, 0, 0});
  f.Step(15);
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(t->localPosition().x, 4, 1e-4f) << "starts from where the object is then";
  f.Step(30);
  EXPECT_NEAR(t->localPosition().x, 7, 1e-3f);
  f.Step(30);
  EXPECT_EQ(t->localPosition(), (Vec3{10, 0, 0}));
  EXPECT_EQ(starts, 1);
}

// The parent is moved, turned and scaled, so world and local values differ. The world rotation of
// 45 under a parent at 90 needs a local rotation of -45, and writing the target as a local value
// would fail.
TEST(Tween, WorldMoveUnderATransformedParentEndsAtTheWorldPoint) {
  TweenFrames f;
  GameObject* parent = f.scene.CreateObject("parent");
  parent->transform()->SetLocalPosition({2, 1, 0});
  parent->transform()->SetLocalRotation(90);
  parent->transform()->SetLocalScale({2, 2, 1});
  Transform* t = f.scene.CreateObject("child", parent->transform())->transform();
  f.Step();
  // Both tweens run at once on one transform, so neither may disturb what the other writes.
  DoMove(t, {-3, 5, 0}, 0.25f);
  DoRotate(t, 45, 0.25f);
  f.Step(15);
  EXPECT_NEAR(t->position().x, -3, 1e-5f);
  EXPECT_NEAR(t->position().y, 5, 1e-5f);
  EXPECT_NEAR(t->rotation(), 45, 1e-4f);
}

// Covers three ways to stop tweens: through the handle, by object and by transform. Two tweens
// belong to each object, so the returned counts show which ones each call reached.
TEST(Tween, KilledTweensStopWhereTheyAreWithoutCallback) {
  TweenFrames f;
  GameObject* a = f.scene.CreateObject("a");
  auto* tint = a->AddComponent<TweenTint>();
  GameObject* b = f.scene.CreateObject("b");
  f.Step();
  int calls = 0;
  auto count = [&] { ++calls; };
  TweenHandle move = DoMove(a->transform(), {1, 0, 0}, 1).OnComplete(count);
  DoFade(tint, 0, 1).OnComplete(count);
  DoScale(b->transform(), 2, 1).OnComplete(count);
  DoLocalRotate(b->transform(), 90, 1).OnComplete(count);
  f.Step(10);
  EXPECT_EQ(f.tweens().ActiveCount(), 4u);

  Vec3 where = a->transform()->position();
  move.Kill();
  EXPECT_FALSE(move.IsActive());
  // The move is already dead, so only the fade is left to count.
  EXPECT_EQ(KillTweens(a), 1) << "the fade belongs to a as well";
  float alpha = tint->color.a;
  // With true the tweens jump to their end values and call back inside this call, before any
  // further frame.
  EXPECT_EQ(f.tweens().Kill(b->transform(), true), 2);
  EXPECT_EQ(calls, 2) << "completed kills call back at once";
  EXPECT_EQ(b->transform()->localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(b->transform()->localRotation(), 90);

  // 10 + 60 frames is longer than the 1 s tweens, so one that had survived would have finished and
  // changed the values compared below.
  f.Step(60);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(a->transform()->position(), where);
  EXPECT_EQ(tint->color.a, alpha);
  EXPECT_EQ(f.tweens().ActiveCount(), 0u);
}

TEST(Tween, DiesSilentlyWithItsObjectOrColouredComponent) {
  TweenFrames f;
  GameObject* o = f.scene.CreateObject("o");
  auto* tint = o->AddComponent<TweenTint>();
  GameObject* other = f.scene.CreateObject("other");
  auto* otherTint = other->AddComponent<TweenTint>();
  f.Step();
  int calls = 0;
  auto count = [&] { ++calls; };
  float value = 0;
  TweenHandle move = DoMove(o->transform(), {1, 0, 0}, 1).OnComplete(count);
  // Still waiting for its delay when the object goes, so the case of a tween that has not begun is
  // covered as well.
  DoFade(tint, 0, 1).SetDelay(0.5f).OnComplete(count);
  // The animated value is a local variable. The first argument only ties the tween's life to the
  // component.
  DoFloat(
      tint, [&] { return value; }, [&](float v) { value = v; }, 1, 1)
      .OnComplete(count);
  TweenHandle fade = DoFade(otherTint, 0, 1).OnComplete(count);
  TweenHandle scale = DoScale(other->transform(), 3, 1).OnComplete(count);
  f.Step(10);

  // Destroy leaves the removal to the end of the frame, yet the handle must be inactive already.
  // The next call removes only the component, so its fade ends while the scale on the same object
  // goes on.
  f.scene.Destroy(o);
  f.scene.DestroyImmediate(otherTint);
  EXPECT_FALSE(move.IsActive()) << "an object being destroyed runs no more tweens";
  EXPECT_FALSE(fade.IsActive());
  f.Step(120);
  EXPECT_EQ(calls, 1) << "only the scale of the surviving object completes";
  EXPECT_EQ(other->transform()->localScale(), (Vec3{3, 3, 3}));
  EXPECT_EQ(f.tweens().ActiveCount(), 0u);
}

// Both tweens last 6 frames and would finish in the same Tick. The scale's callback destroys their
// object in the middle of that Tick, so the fade must be dropped before its own turn to complete.
TEST(Tween, CallbackDestroyingTheObjectStopsItsOtherTweensInTheSameFrame) {
  TweenFrames f;
  GameObject* o = f.scene.CreateObject("o");
  auto* tint = o->AddComponent<TweenTint>();
  f.Step();
  int fadeCalls = 0;
  DoScale(o->transform(), 2, 0.1f).OnComplete([&] { f.scene.DestroyImmediate(o); });
  DoFade(tint, 0, 0.1f).OnComplete([&] { ++fadeCalls; });
  f.Step(20);
  EXPECT_EQ(fadeCalls, 0);
  EXPECT_EQ(f.tweens().ActiveCount(), 0u);
}

// The tween system is ticked on its own, apart from the object's updates, so switching the object
// off does not pause the tween.
TEST(Tween, KeepsRunningWhileItsObjectIsInactive) {
  TweenFrames f;
  GameObject* o = f.scene.CreateObject("o");
  o->SetActive(false);
  f.Step();
  bool done = false;
  DoLocalMove(o->transform(), {0, 2, 0}, 0.5f).OnComplete([&] { done = true; });
  f.Step(30);
  EXPECT_TRUE(done);
  EXPECT_EQ(o->transform()->localPosition(), (Vec3{0, 2, 0}));
}

TEST(Tween, EndlessRestartLoopRunsUntilKilled) {
  TweenFrames f;
  Transform* t = f.scene.CreateObject("o")->transform();
  f.Step();
  int calls = 0;
  TweenHandle h =
      DoLocalMove(t, {1, 0, 0}, 1).SetEase(EaseType::Linear).SetLoops(-1).OnComplete([&] {
        ++calls;
      });
  f.Step(30);
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
  // 75 frames in all: one run of 60 and 15 of the next, a quarter of the way.
  f.Step(45);
  EXPECT_NEAR(t->localPosition().x, 0.25f, 1e-4f) << "each run starts again from the start";
  // 675 frames are 11 full runs and 15 frames, so the position is the same as before.
  f.Step(600);
  EXPECT_NEAR(t->localPosition().x, 0.25f, 1e-3f);
  EXPECT_TRUE(h.IsActive());
  EXPECT_EQ(calls, 0);
  // An endless tween has no last run of its own. Killing it with completion is what brings the end
  // value and the one callback.
  h.Kill(true);
  EXPECT_EQ(t->localPosition(), (Vec3{1, 0, 0})) << "completing ends the run in progress";
  EXPECT_EQ(calls, 1);
}

// An even number of runs ends back at the start, an odd number at the target: two runs give 0,
// three give 1.
TEST(Tween, YoyoLoopsGoBackAndForthAndEndWhereTheLastRunEnds) {
  struct Case {
    int loops;
    float end;
  } cases[] = {{2, 0}, {3, 1}};
  for (const Case& c : cases) {
    TweenFrames f;
    Transform* t = f.scene.CreateObject("o")->transform();
    f.Step();
    long long doneFrame = 0;
    DoLocalMove(t, {1, 0, 0}, 1)
        .SetEase(EaseType::Linear)
        .SetLoops(c.loops, LoopType::Yoyo)
        .OnComplete([&] { doneFrame = f.frame(); });
    // 90 frames are one run out and half of the second one back, whichever loop count is used.
    f.Step(90);
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f) << "halfway back";
    f.Step(200);
    // One Step ran before the tween was made, so two runs end at frame 121 and three at 181. The
    // 290 steps go well past both.
    EXPECT_EQ(doneFrame, 1 + 60 * c.loops);
    EXPECT_EQ(t->localPosition().x, c.end) << c.loops << " runs";
  }
}

TEST(Tween, PathRunsAtOneSpeedAlongStraightSegments) {
  TweenFrames f;
  Transform* t = f.scene.CreateObject("o")->transform();
  f.Step();
  bool done = false;
  // The path begins where the object stands, so its length is 3 + 4 = 7 and 7 s makes one unit a
  // second. After 1.5 s x is 1.5; sharing the time equally between the segments would give about
  // 1.29.
  DoPath(t, {{3, 0, 0}, {3, 4, 0}}, 7).SetEase(EaseType::Linear).OnComplete([&] { done = true; });
  f.Step(90);
  EXPECT_NEAR(t->position().x, 1.5f, 1e-4f);
  EXPECT_NEAR(t->position().y, 0, 1e-4f);
  // 300 frames are 5 s: 3 units along x and 2 up the second segment.
  f.Step(210);
  EXPECT_NEAR(t->position().x, 3, 1e-4f);
  EXPECT_NEAR(t->position().y, 2, 1e-4f);
  f.Step(120);
  EXPECT_TRUE(done);
  EXPECT_EQ(t->position(), (Vec3{3, 4, 0}));
}

TEST(Tween, ClosedPathLoopRestartsAtTheFirstPoint) {
  TweenFrames f;
  Transform* t = f.scene.CreateObject("hand")->transform();
  // The tutorial hand: placed on the first dot, then along every dot and back, endlessly.
  std::vector<Vec3> dots = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}};
  // Standing on the first dot makes the stretch from the object to that dot zero long. Otherwise
  // the approach would take up part of the 2 s.
  t->SetPosition(dots[0]);
  f.Step();
  // The square is 8 units round, so the speed is 4 units a second: frame 30 is at the second dot
  // and frame 90 at the fourth.
  DoPath(t, dots, 2).SetEase(EaseType::Linear).SetLoops(-1);
  f.Step(30);
  EXPECT_NEAR(t->position().x, 2, 1e-4f);
  EXPECT_NEAR(t->position().y, 0, 1e-4f);
  f.Step(60);
  EXPECT_NEAR(t->position().x, 0, 1e-4f);
  EXPECT_NEAR(t->position().y, 2, 1e-4f);
  // At frame 135 the second run is 0.25 s old and has covered one unit.
  f.Step(45);
  EXPECT_NEAR(t->position().x, 1, 1e-4f) << "second run, an eighth of the way";
  EXPECT_NEAR(t->position().y, 0, 1e-4f);
}

TEST(Tween, RotationTakesTheShorterWayRound) {
  struct Case {
    // From 350 to 10 is a turn of +20 through 0, and from 10 to 350 one of -20. 720 points the
    // same way as 0, so going to 45 passes 22.5 and does not unwind two turns.
    float from, to, middle;
  } cases[] = {{350, 10, 0}, {10, 350, 0}, {-170, 170, 180}, {720, 45, 22.5f}};
  for (const Case& c : cases) {
    TweenFrames f;
    Transform* t = f.scene.CreateObject("o")->transform();
    t->SetLocalRotation(c.from);
    f.Step();
    DoLocalRotate(t, c.to, 1).SetEase(EaseType::Linear);
    float span = DeltaAngle(c.from, c.to);
    for (int i = 1; i <= 60; ++i) {
      f.Step();
      float moved = DeltaAngle(c.from, t->localRotation());
      EXPECT_LE(std::abs(moved), std::abs(span) + 1e-3f) << c.from << " -> " << c.to;
      // The product is negative only if the object has turned away from the target's side.
      EXPECT_GE(moved * span, -1e-3f) << "one direction only";
      if (i == 30) {
        // Compared as an angle difference, because 360 and 0 are the same direction but different
        // numbers.
        EXPECT_NEAR(DeltaAngle(c.middle, t->localRotation()), 0, 1e-3f);
      }
    }
    // The stored value is the requested number itself: from 350 to 10 it ends at 10, not at 370.
    EXPECT_EQ(t->localRotation(), c.to);
  }
}

// 70 s are 4200 frames. Adding up 1/60 that many times in float gathers rounding errors, which
// could end the tween a frame early or late; the exact counts below would show it.
TEST(Tween, LongDurationsKeepTheirLength) {
  TweenFrames f;
  GameObject* o = f.scene.CreateObject("o");
  f.Step();
  float value = 0;
  bool done = false;
  DoFloat(
      o->transform(), [&] { return value; }, [&](float v) { value = v; }, 70, 70)
      .SetEase(EaseType::Linear)
      .OnComplete([&] { done = true; });
  f.Step(2100);
  EXPECT_NEAR(value, 35, 1e-3f);
  // Frame 4199 is the last one before the end, so the value must still be short of 70.
  f.Step(2099);
  EXPECT_FALSE(done);
  EXPECT_LT(value, 70);
  f.Step(1);
  EXPECT_TRUE(done) << "70 s of 1/60 s frames";
  EXPECT_EQ(value, 70);
}

TEST(Tween, TweenStartedByACallbackMovesFromTheNextFrame) {
  // A button press: shrink over 0.05 s, then grow back over 0.05 s.
  TweenFrames f;
  Transform* t = f.scene.CreateObject("button")->transform();
  f.Step();
  long long shrunk = 0, back = 0;
  DoScale(t, 0.9f, 0.05f).OnComplete([&] {
    shrunk = f.frame();
    // Started inside the Tick of frame 4, the second tween first advances in frame 5 and ends at
    // 7. Advancing already in frame 4 would end it at 6.
    DoScale(t, 1, 0.05f).OnComplete([&] { back = f.frame(); });
  });
  f.Step(10);
  EXPECT_EQ(shrunk, 4);
  EXPECT_EQ(back, 7);
  EXPECT_EQ(t->localScale(), (Vec3{1, 1, 1}));
}

// The call only queues the change: the scale is untouched until the next Tick, even with no
// duration to wait for.
TEST(Tween, ZeroDurationSetsTheValueInTheNextFrame) {
  TweenFrames f;
  Transform* t = f.scene.CreateObject("o")->transform();
  f.Step();
  DoScale(t, {-1, 1, 1}, 0);
  EXPECT_EQ(t->localScale(), (Vec3{1, 1, 1}));
  f.Step();
  EXPECT_EQ(t->localScale(), (Vec3{-1, 1, 1}));
}

TEST(Tween, RelativeEndIsAnOffsetFromTheStart) {
  TweenFrames f;
  Transform* t = f.scene.CreateObject("o")->transform();
  t->SetLocalPosition({1, 1, 0});
  t->SetLocalRotation(350);
  f.Step();
  // The end is the start plus the given value, {1, 1, 0} + {0, 2, 0}. The rotation likewise goes
  // from 350 to 710 and passes 530 halfway; as an absolute target, 360 would be a turn of just 10
  // degrees.
  DoLocalMove(t, {0, 2, 0}, 0.5f).SetRelative();
  DoLocalRotate(t, 360, 0.5f).SetRelative().SetEase(EaseType::Linear);
  f.Step(15);
  EXPECT_NEAR(t->localRotation(), 530, 1e-3f) << "a relative turn is not folded";
  f.Step(15);
  EXPECT_EQ(t->localPosition(), (Vec3{1, 3, 0}));
  EXPECT_EQ(t->localRotation(), 710);
}

// The setters can still be chained on the inactive handle, so callers need no null check first.
// The callback must not run, not even when the handle is killed with completion.
TEST(Tween, MissingTargetGivesAnInactiveHandle) {
  TweenFrames f;
  TweenHandle h = DoMove(nullptr, {1, 0, 0}, 1).SetDelay(1).OnComplete([] { FAIL(); });
  EXPECT_FALSE(h.IsActive());
  h.Kill(true);
  f.Step(100);
}

}  // namespace tween_test
}  // namespace engine
