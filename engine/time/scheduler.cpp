/*
 * Runs delays, repeating timers and coroutine routines from one task list, driven by Tick and
 * EndOfFrame. A shared state flag links each task to its handle: stopping, dropping or finishing
 * only clears the flag, and Collect later frees the coroutine frame and erases the entry. Tasks
 * added during a pass wait in a second list until Collect merges them.
 */
#include "engine/time/scheduler.h"

namespace engine {
namespace {
// Sums of 1/60 s frames carry rounding error; a wait counts as elapsed within this margin.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::~Scheduler() {
  for (auto* list : {&tasks_, &incoming_})
    for (auto& t : *list)
      if (t.routine) t.routine.destroy();
}

TaskHandle Scheduler::Add(Task t) {
  t.state = std::make_shared<TaskHandle::State>();
  // Tick skips tasks stamped with the current frame, so even a zero delay waits for a later frame.
  t.lastFrame = scene_.clock.frameCount;
  TaskHandle h(t.state);
  // Growing tasks_ during a pass could move its elements and leave the running loop with a
  // dangling reference.
  if (ticking_)
    incoming_.push_back(std::move(t));
  else
    tasks_.push_back(std::move(t));
  return h;
}

TaskHandle Scheduler::Delay(Component* owner, std::function<void()> action, float seconds) {
  if (!action) return {};
  Task t;
  t.owner = Handle<Component>(owner);
  t.hasOwner = owner != nullptr;
  t.seconds = seconds;
  t.action = std::move(action);
  return Add(std::move(t));
}

TaskHandle Scheduler::Repeat(Component* owner, std::function<void()> action, float firstDelay,
                             float interval) {
  if (!action) return {};
  Task t;
  t.owner = Handle<Component>(owner);
  t.hasOwner = owner != nullptr;
  t.seconds = firstDelay;
  t.interval = interval > 0 ? interval : Clock::kFixedDeltaTime;
  t.action = std::move(action);
  return Add(std::move(t));
}

TaskHandle Scheduler::StartRoutine(Component* owner, Routine routine) {
  Task t;
  t.owner = Handle<Component>(owner);
  t.hasOwner = owner != nullptr;
  t.routine = routine.Release();
  if (!t.routine) return {};
  auto state = std::make_shared<TaskHandle::State>();
  t.state = state;
  t.lastFrame = scene_.clock.frameCount;
  // An inactive owner means that not even the part before the first wait runs.
  if (Dropped(t)) {
    t.routine.destroy();
    return {};
  }
  // A routine that finishes without waiting is never queued; its handle already reads as not
  // running.
  if (!Resume(t)) {
    t.routine.destroy();
    state->alive = false;
    return TaskHandle(state);
  }
  if (ticking_)
    incoming_.push_back(std::move(t));
  else
    tasks_.push_back(std::move(t));
  return TaskHandle(state);
}

bool Scheduler::Dropped(const Task& t) const {
  if (!t.state->alive) return true;
  if (!t.hasOwner) return false;
  Component* o = t.owner.Get();
  return !o || !o->gameObject() || !o->gameObject()->activeInHierarchy();
}

bool Scheduler::Resume(Task& t) {
  t.routine.resume();
  // Each wait counts from zero, so overshoot is not carried over: with 0.02 s frames, a 0.05 s
  // wait ends at 0.06 and the next one starts afresh.
  t.elapsed = 0;
  return !t.routine.done();
}

void Scheduler::Tick(float dt) {
  ticking_ = true;
  long long frame = scene_.clock.frameCount;
  for (size_t i = 0; i < tasks_.size(); ++i) {
    Task& t = tasks_[i];
    if (Dropped(t)) {
      t.state->alive = false;
      continue;
    }
    if (t.lastFrame >= frame) continue;  // created (or resumed) this frame
    if (t.routine) {
      const RoutineWait& w = t.routine.promise().wait;
      if (w.kind == RoutineWait::FrameEnd) continue;
      t.elapsed += dt;
      if (w.kind == RoutineWait::Seconds && t.elapsed + kTimeEpsilon < w.seconds) continue;
      t.lastFrame = frame;
      // The routine may start others: they land in incoming_, so `t` stays valid.
      if (!tasks_[i].routine || !Resume(tasks_[i])) tasks_[i].state->alive = false;
      continue;
    }
    t.elapsed += dt;
    if (t.elapsed + kTimeEpsilon < t.seconds) continue;
    auto action = t.action;  // the action may stop its own handle
    if (t.interval >= 0) {
      // Moves the due time and keeps elapsed, so lateness does not add up: a first delay of 1 and
      // an interval of 0.5 fall due at 1, 1.5 and 2. A long frame still gives one call; overdue
      // ones follow one per frame.
      t.seconds += t.interval;
    } else {
      t.state->alive = false;
    }
    action();
  }
  ticking_ = false;
  Collect();
}

void Scheduler::EndOfFrame() {
  ticking_ = true;
  for (size_t i = 0; i < tasks_.size(); ++i) {
    Task& t = tasks_[i];
    if (!t.routine || Dropped(t)) continue;
    // There is no lastFrame test here, so a routine that began this wait during the frame's Tick
    // resumes at the end of the same frame.
    if (t.routine.promise().wait.kind != RoutineWait::FrameEnd) continue;
    t.lastFrame = scene_.clock.frameCount;
    if (!Resume(tasks_[i])) tasks_[i].state->alive = false;
  }
  ticking_ = false;
  Collect();
}

void Scheduler::OnTreeDeactivated(GameObject*) {
  // Clearing the flag now keeps tasks from reviving if the object is reactivated before the next
  // Tick. Frames are not destroyed here, because the call may come from inside a running routine.
  for (auto* list : {&tasks_, &incoming_})
    for (auto& t : *list)
      if (t.state->alive && Dropped(t)) t.state->alive = false;
}

void Scheduler::Collect() {
  std::erase_if(tasks_, [](Task& t) {
    if (t.state->alive) return false;
    // The task holds a bare coroutine handle, so erasing it alone would leak the frame.
    if (t.routine) t.routine.destroy();
    return true;
  });
  for (auto& t : incoming_) tasks_.push_back(std::move(t));
  incoming_.clear();
}

TaskHandle TaskUtil::Delay(Component* owner, std::function<void()> action, float seconds) {
  Scene* s = owner && owner->scene() ? owner->scene() : Scene::Current();
  if (!s) return {};
  return Scheduler::Of(*s).Delay(owner, std::move(action), seconds);
}

}  // namespace engine
