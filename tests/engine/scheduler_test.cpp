// Delays, routines and timers: timing in frames of 1/60 s and lifetime with the owner.
#include "engine/time/scheduler.h"

#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"

namespace engine {

class Owner : public Component {
  ZEN_COMPONENT(Owner)
 public:
  std::vector<long long> frames;
  // Notes the frame number on each step and -1 at the end, so a missing -1 means the routine was
  // cut short. It uses the owner's members after every wait and so must not be resumed once the
  // owner is gone.
  Routine Fade(int steps) {
    for (int i = 0; i < steps; ++i) {
      frames.push_back(scene()->clock.frameCount);
      co_await NextFrame{};
    }
    frames.push_back(-1);
  }
  Routine Wait(float s) {
    co_await WaitSeconds{s};
    frames.push_back(scene()->clock.frameCount);
  }
};
ZEN_REGISTER(Owner, Component) {}

namespace scheduler_test {

// A minimal frame: clock, then the scheduler, then end-of-frame work.
struct Frames {
  Scene scene;
  // The clock moves first, so whatever runs in the step sees the new frame number. Destroyed
  // objects go last, after the scheduler has had its turn.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      scene.clock.frameCount++;
      scene.clock.deltaTime = 1.f / 60;
      scene.clock.time += 1.0 / 60;
      scene.RunStarts();
      scene.RunUpdate();
      Scheduler::Of(scene).Tick(scene.clock.deltaTime);
      Scheduler::Of(scene).EndOfFrame();
      scene.FlushDestroyed();
    }
  }
};

TEST(Delay, RunsInTheFirstFrameWhoseElapsedTimeReachesTheDelay) {
  struct Case {
    float seconds;
    long long expectedFrame;  // scheduled during frame 1
  } cases[] = {{0, 2}, {1.f / 60, 2}, {0.02f, 3}, {0.5f, 31}, {1, 61}, {3.5f, 211}};
  for (const Case& c : cases) {
    Frames f;
    Owner* o = f.scene.CreateObject("o")->AddComponent<Owner>();
    f.Step();
    long long ran = 0;
    TaskUtil::Delay(
        o, [&] { ran = f.scene.clock.frameCount; }, c.seconds);
    f.Step(300);
    EXPECT_EQ(ran, c.expectedFrame) << "delay " << c.seconds;
  }
}

TEST(Delay, DroppedWhenOwnerDestroyedOrDeactivated) {
  Frames f;
  GameObject* a = f.scene.CreateObject("a");
  GameObject* b = f.scene.CreateObject("b");
  Owner* oa = a->AddComponent<Owner>();
  Owner* ob = b->AddComponent<Owner>();
  int runs = 0;
  TaskUtil::Delay(
      oa, [&] { ++runs; }, 0.1f);
  TaskUtil::Delay(
      ob, [&] { ++runs; }, 0.1f);
  // One frame of the six that 0.1 s takes, so both delays are still pending when their owners
  // change.
  f.Step();
  f.scene.Destroy(a);
  b->SetActive(false);
  b->SetActive(true);  // reactivation does not revive a dropped delay
  f.Step(20);
  EXPECT_EQ(runs, 0);
}

TEST(Delay, EmptyActionDoesNothingAndStopCancels) {
  Frames f;
  Owner* o = f.scene.CreateObject("o")->AddComponent<Owner>();
  EXPECT_FALSE(TaskUtil::Delay(o, nullptr, 0).IsRunning());
  int runs = 0;
  TaskHandle h = TaskUtil::Delay(
      o, [&] { ++runs; }, 0.1f);
  EXPECT_TRUE(h.IsRunning());
  h.Stop();
  f.Step(20);
  EXPECT_EQ(runs, 0);
  TaskHandle h2 = TaskUtil::Delay(
      o, [&] { ++runs; }, 0);
  f.Step();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(h2.IsRunning());
}

TEST(Delay, ActionSchedulingAnotherRunsItLater) {
  Frames f;
  Owner* o = f.scene.CreateObject("o")->AddComponent<Owner>();
  std::vector<long long> frames;
  TaskUtil::Delay(
      o,
      [&] {
        frames.push_back(f.scene.clock.frameCount);
        TaskUtil::Delay(
            o, [&] { frames.push_back(f.scene.clock.frameCount); }, 0);
      },
      0);
  f.Step(3);
  // The inner delay of 0 is added while the scheduler is ticking in frame 1 and must wait for
  // frame 2, or an action that schedules itself again would never let the tick end.
  EXPECT_EQ(frames, (std::vector<long long>{1, 2}));
}

TEST(Routine, RunsAtOnceThenOncePerFrameAndDiesWithOwner) {
  Frames f;
  GameObject* g = f.scene.CreateObject("o");
  Owner* o = g->AddComponent<Owner>();
  f.Step();
  Scheduler::Of(f.scene).StartRoutine(o, o->Fade(3));
  // No step has passed since the start: the body ran up to its first wait inside StartRoutine.
  EXPECT_EQ(o->frames, (std::vector<long long>{1}));
  f.Step(3);
  EXPECT_EQ(o->frames, (std::vector<long long>{1, 2, 3, -1}));

  o->frames.clear();
  Scheduler::Of(f.scene).StartRoutine(o, o->Fade(100));
  f.Step(2);
  f.scene.Destroy(g);
  f.Step(5);  // must not resume on a destroyed owner (ASan would catch it)
  // The routine had most of its 100 steps left, so it was dropped with its owner and did not
  // finish.
  EXPECT_EQ(Scheduler::Of(f.scene).pendingCount(), 0u);
}

TEST(Routine, WaitSecondsAndStop) {
  Frames f;
  Owner* o = f.scene.CreateObject("o")->AddComponent<Owner>();
  f.Step();
  Scheduler::Of(f.scene).StartRoutine(o, o->Wait(0.5f));
  TaskHandle stopped = Scheduler::Of(f.scene).StartRoutine(o, o->Wait(0.1f));
  stopped.Stop();
  f.Step(40);
  // 0.5 s from frame 1 ends in frame 31. The stopped routine would have added frame 7.
  EXPECT_EQ(o->frames, (std::vector<long long>{31}));
}

TEST(Timer, RepeatsUntilStopped) {
  Frames f;
  Owner* o = f.scene.CreateObject("o")->AddComponent<Owner>();
  std::vector<long long> frames;
  TaskHandle h = Scheduler::Of(f.scene).Repeat(
      o, [&] { frames.push_back(f.scene.clock.frameCount); }, 0.5f, 1.f);
  f.Step(150);
  h.Stop();
  f.Step(100);
  // Set before frame 1, so 0.5 s ends in frame 30, and each further second adds 60. The next run
  // would be frame 210, within the 100 steps after Stop.
  EXPECT_EQ(frames, (std::vector<long long>{30, 90, 150}));
}

}  // namespace scheduler_test
}  // namespace engine
