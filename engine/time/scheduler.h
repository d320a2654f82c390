#pragma once
// Delayed actions, routines and timers owned by components. Each one is dropped when its
// owner is destroyed, or when its owner's object is deactivated, before it runs.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/time/routine.h"

namespace engine {

/// Refers to a pending delay, routine or timer; Stop() cancels it.
class TaskHandle {
 public:
  TaskHandle() = default;
  /// True until the task has run (delay), finished (routine), or was stopped or dropped.
  bool IsRunning() const { return state_ && state_->alive; }
  void Stop() {
    if (state_) state_->alive = false;
  }

 private:
  friend class Scheduler;
  struct State {
    bool alive = true;
  };
  explicit TaskHandle(std::shared_ptr<State> s) : state_(std::move(s)) {}
  std::shared_ptr<State> state_;
};

class Scheduler : public SceneSystem {
 public:
  explicit Scheduler(Scene& scene) : scene_(scene) {}
  ~Scheduler() override;
  static Scheduler& Of(Scene& s) { return s.System<Scheduler>(); }

  /// Runs `action` once, in the first later frame by whose start at least `seconds` of game
  /// time have passed since this frame. An empty action does nothing. A null owner never
  /// drops the task.
  TaskHandle Delay(Component* owner, std::function<void()> action, float seconds);
  /// Starts a routine: it runs at once up to its first wait.
  TaskHandle StartRoutine(Component* owner, Routine routine);
  /// Calls `action` after `firstDelay` seconds and then every `interval` seconds.
  TaskHandle Repeat(Component* owner, std::function<void()> action, float firstDelay,
                    float interval);

  /// Advances delays, timers and routines by the frame time (frame loop).
  void Tick(float dt);
  /// Resumes routines that wait for the end of the frame (frame loop).
  void EndOfFrame();

  void OnTreeDeactivated(GameObject* root) override;
  size_t pendingCount() const { return tasks_.size() + incoming_.size(); }

 private:
  struct Task {
    Handle<Component> owner;
    bool hasOwner = false;
    std::shared_ptr<TaskHandle::State> state;
    long long lastFrame = 0;  // frame of creation or of the last resume
    double elapsed = 0;
    float seconds = 0;
    float interval = -1;  // >= 0: repeating timer
    std::function<void()> action;
    Routine::Handle routine;
  };
  bool Dropped(const Task& t) const;
  /// Resumes a routine; false when it has finished.
  bool Resume(Task& t);
  TaskHandle Add(Task t);
  void Collect();

  Scene& scene_;
  std::vector<Task> tasks_;
  std::vector<Task> incoming_;
  bool ticking_ = false;
};

/// The game's delay helper.
struct TaskUtil {
  /// `Scheduler::Delay` on the owner's scene (or the current scene without an owner).
  static TaskHandle Delay(Component* owner, std::function<void()> action, float seconds);
};

}  // namespace engine
