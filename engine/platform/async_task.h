#pragma once
// How an asynchronous platform operation ended, with the failures behind a fault: each may
// carry the name of the service's error code and failures of its own, nested.
#include <string>
#include <vector>

namespace engine::platform {

enum class TaskState { Running, Completed, Faulted, Canceled };

struct TaskFailure {
  std::string message;
  /// The service's error code ("Unavailable"); empty for a failure that is not the
  /// service's own.
  std::string code;
  std::vector<TaskFailure> inner;
};

struct TaskResult {
  TaskState state = TaskState::Running;
  /// For Faulted: the failures of the task.
  std::vector<TaskFailure> failures;

  static TaskResult Completed() { return {TaskState::Completed, {}}; }
  static TaskResult Canceled() { return {TaskState::Canceled, {}}; }
  static TaskResult Faulted(std::vector<TaskFailure> failures) {
    return {TaskState::Faulted, std::move(failures)};
  }
  /// Every failure without failures of its own, depth first: nesting flattened.
  std::vector<TaskFailure> Flattened() const;
};

}  // namespace engine::platform
