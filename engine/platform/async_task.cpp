/*
 * Flattens nested task failures depth first into a list of leaves; a failure with inner ones
 * contributes only those, without its own message and code.
 */
#include "engine/platform/async_task.h"

namespace engine::platform {
namespace {

void Flatten(const std::vector<TaskFailure>& failures, std::vector<TaskFailure>& out) {
  for (const TaskFailure& f : failures) {
    if (f.inner.empty())
      out.push_back(f);
    else
      Flatten(f.inner, out);
  }
}

}  // namespace

std::vector<TaskFailure> TaskResult::Flattened() const {
  std::vector<TaskFailure> out;
  Flatten(failures, out);
  return out;
}

}  // namespace engine::platform
