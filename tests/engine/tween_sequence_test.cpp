// Sequences: placement by Append, Join and AppendInterval, the whole timeline's loops and
// callback, and its life with the owner.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "tests/engine/tween_test_support.h"

namespace engine {
namespace tween_sequence_test {

// One run is three turns of 0.15 s, 0.45 s in all, and three runs take 1.35 s or 81 frames. It
// starts and ends at 0 degrees, so the runs join without a jump. The sequence is returned so that
// callers can add their own OnComplete.
Sequence Wiggle(Transform* t) {
  return Sequence::Create(t->gameObject())
      .Append(DoLocalRotate(t, 1.75f, 0.15f))
      .Append(DoLocalRotate(t, -1.75f, 0.15f))
      .Append(DoLocalRotate(t, 0, 0.15f))
      .SetLoops(3);
}

TEST(Sequence, ThreeRotationsThreeTimesTake135Seconds) {
  TweenFrames f;
  Transform* t = f.scene.CreateObject("item")->transform();
  f.Step();
  long long doneFrame = 0;
  Sequence s = Wiggle(t).OnComplete([&] { doneFrame = f.frame(); });
  // Duration is the length of one run; the three loops are not counted in.
  EXPECT_FLOAT_EQ(s.Duration(), 0.45f);
  std::vector<float> angles;
  for (int i = 0; i < 81; ++i) {
    f.Step();
    angles.push_back(t->localRotation());
  }
  EXPECT_EQ(doneFrame, 1 + 81) << "81 frames of 1/60 s";
  EXPECT_EQ(t->localRotation(), 0);
  for (int run = 0; run < 3; ++run) {
    // A turn takes 9 frames and a run 27. Index 8 is the ninth frame, the end of the first turn,
    // and the same point of the second run is index 35.
    EXPECT_NEAR(angles[run * 27 + 8], 1.75f, 1e-4f) << "run " << run;
    EXPECT_NEAR(angles[run * 27 + 17], -1.75f, 1e-4f) << "run " << run;
    EXPECT_NEAR(angles[run * 27 + 26], 0, 1e-4f) << "run " << run;
  }
  // The widest turn covers 3.5 degrees in 9 frames, about 0.4 a frame on average, so a step of a
  // whole degree would mean a jump.
  for (size_t i = 1; i < angles.size(); ++i)
    EXPECT_LT(std::abs(angles[i] - angles[i - 1]), 1.f) << "no jump at frame " << i;
}

TEST(Sequence, ASecondTapStartsASecondSequenceOnTheSameObject) {
  TweenFrames f;
  Transform* t = f.scene.CreateObject("item")->transform();
  f.Step();
  int done = 0;
  Wiggle(t).OnComplete([&] { ++done; });
  f.Step(20);
  Wiggle(t).OnComplete([&] { ++done; });
  // A sequence counts as one active tween; its three rotations are not counted separately.
  EXPECT_EQ(f.tweens().ActiveCount(), 2u);
  // The first sequence started after frame 1 and ends at frame 82, which is 20 + 61 steps later.
  // The second started 20 frames after it and ends 20 frames after it.
  f.Step(61);
  EXPECT_EQ(done, 1);
  f.Step(20);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(t->localRotation(), 0);
}

TEST(Sequence, JoinRunsAlongsideAndIntervalsWait) {
  TweenFrames f;
  GameObject* o = f.scene.CreateObject("o");
  auto* tint = o->AddComponent<TweenTint>();
  f.Step();
  std::vector<std::string> events;
  // Returns a callback that records its label with the current frame. The label is copied because
  // the callback runs long after note has returned.
  auto note = [&](const char* what) {
    return [&events, &f, what] { events.push_back(what + std::to_string(f.frame())); };
  };
  // Join places the fade at the start of the move, not after it. Timeline: move 0 to 0.5 s, fade 0
  // to 0.25 s, interval up to 1 s, scale up to 1.5 s.
  Sequence s = Sequence::Create(o)
                   .Append(DoLocalMove(o->transform(), {1, 0, 0}, 0.5f).OnComplete(note("move@")))
                   .Join(DoFade(tint, 0, 0.25f).OnComplete(note("fade@")))
                   .AppendInterval(0.5f)
                   .Append(DoScale(o->transform(), 2, 0.5f).OnComplete(note("scale@")))
                   .OnComplete(note("sequence@"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
  f.Step(45);
  EXPECT_EQ(o->transform()->localScale(), (Vec3{1, 1, 1})) << "still in the interval";
  o->transform()->SetLocalScale({3, 3, 3});
  f.Step(45);
  EXPECT_EQ(o->transform()->localScale(), (Vec3{2, 2, 2}));
  // Frame numbers are one more than the elapsed frames, as one Step ran first: the fade's 15
  // frames end at 16. The sequence calls back after its last tween, in the same frame.
  EXPECT_EQ(events, (std::vector<std::string>{"fade@16", "move@31", "scale@91", "sequence@91"}));
  EXPECT_EQ(tint->color.a, 0);
}

TEST(Sequence, DiesSilentlyWithItsOwnerAndCompletesWhenKilledSo) {
  for (bool destroy : {true, false}) {
    TweenFrames f;
    GameObject* o = f.scene.CreateObject("o");
    f.Step();
    int calls = 0;
    auto count = [&] { ++calls; };
    Sequence s = Sequence::Create(o)
                     .Append(DoLocalMove(o->transform(), {1, 0, 0}, 0.5f).OnComplete(count))
                     .Append(DoLocalMove(o->transform(), {2, 0, 0}, 0.5f).OnComplete(count))
                     .OnComplete(count);
    // 10 of 60 frames: the first move is under way and the second has not begun.
    f.Step(10);
    if (destroy) {
      f.scene.Destroy(o);
      f.Step(100);
      EXPECT_EQ(calls, 0);
    } else {
      // Completing also finishes the move that had not begun, so both moves and the sequence call
      // back, and the object stands at the second move's end.
      s.Kill(true);
      EXPECT_EQ(calls, 3);
      EXPECT_EQ(o->transform()->localPosition(), (Vec3{2, 0, 0}));
      f.Step(100);
      EXPECT_EQ(calls, 3);
    }
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(f.tweens().ActiveCount(), 0u);
  }
}

TEST(Sequence, YoyoPlaysTheWholeTimelineBackwards) {
  TweenFrames f;
  Transform* t = f.scene.CreateObject("o")->transform();
  f.Step();
  bool done = false;
  Sequence::Create(t->gameObject())
      .Append(DoLocalMove(t, {1, 0, 0}, 0.5f).SetEase(EaseType::Linear))
      .Append(DoLocalMove(t, {3, 0, 0}, 0.5f).SetEase(EaseType::Linear))
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { done = true; });
  // Frame 45 is halfway through the second move, from 1 to 3. Frame 75 is 15 frames into the way
  // back, the same point of the timeline, where a forward replay would give 0.5.
  f.Step(45);
  EXPECT_NEAR(t->localPosition().x, 2, 1e-4f);
  f.Step(30);
  EXPECT_NEAR(t->localPosition().x, 2, 1e-4f) << "on the way back";
  f.Step(30);
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
  f.Step(15);
  EXPECT_TRUE(done);
  EXPECT_EQ(t->localPosition().x, 0);
}

TEST(Sequence, TakesOnlyTweensThatHaveNotMoved) {
  TweenFrames f;
  Transform* t = f.scene.CreateObject("o")->transform();
  f.Step();
  std::vector<std::string> errors;
  int id = log::AddListener([&](log::Level l, std::string_view m) {
    if (l == log::Level::Error) errors.emplace_back(m);
  });
  log::SetStderrEnabled(false);
  TweenHandle running = DoLocalMove(t, {1, 0, 0}, 1);
  // One frame is enough to set the tween moving, after which a sequence refuses it.
  f.Step();
  Sequence a = Sequence::Create(t->gameObject()).Append(running);
  TweenHandle fresh = DoScale(t, 2, 0.5f);
  Sequence b = Sequence::Create(t->gameObject()).Append(fresh);
  // Both are refused: fresh already belongs to b, and a sequence cannot contain itself. With the
  // running tween above, that makes three errors, and a stays empty.
  a.Append(fresh).Append(a);
  log::SetStderrEnabled(true);
  log::RemoveListener(id);
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_FLOAT_EQ(a.Duration(), 0);
  EXPECT_FLOAT_EQ(b.Duration(), 0.5f);
  f.Step(59);
  EXPECT_EQ(t->localPosition(), (Vec3{1, 0, 0})) << "the refused tween runs on by itself";
  EXPECT_EQ(t->localScale(), (Vec3{2, 2, 2}));
}

}  // namespace tween_sequence_test
}  // namespace engine
