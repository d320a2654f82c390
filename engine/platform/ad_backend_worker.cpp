/*
 * Runs posted calls one at a time on a thread that the first Post starts. Post and the destructor
 * change the shared state under one mutex and signal wake_; Run signals idle_ once the queue has
 * drained, which releases WaitIdle.
 */
#include "engine/platform/ad_backend_worker.h"

namespace engine::platform {

AdBackendWorker::~AdBackendWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Joined after the lock is released, since Run needs the mutex to see stopping_ and return.
  if (thread_.joinable()) thread_.join();
  calls_.clear();
}

void AdBackendWorker::Post(std::function<void()> call) {
  {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    calls_.push_back(std::move(call));
  }
  wake_.notify_one();
}

void AdBackendWorker::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return calls_.empty() && !running_; });
}

void AdBackendWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !calls_.empty(); });
    if (stopping_) return;
    std::function<void()> call = std::move(calls_.front());
    calls_.pop_front();
    running_ = true;
    // Not under the lock: a call may post the next one.
    lock.unlock();
    if (call) call();
    lock.lock();
    running_ = false;
    if (calls_.empty()) idle_.notify_all();
  }
}

}  // namespace engine::platform
