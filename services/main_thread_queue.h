#pragma once
// A first-in-first-out queue of actions that any thread may fill and the main thread drains
// once per frame. The lock is held for each enqueue and each take-out, never while an
// action runs.
#include <deque>
#include <functional>
#include <mutex>

class MainThreadQueue {
 public:
  void Enqueue(std::function<void()> action) {
    std::lock_guard<std::mutex> lock(mutex_);
    actions_.push_back(std::move(action));
  }
  /// Runs queued actions oldest first; one queued by a running action runs in this pass.
  void Drain() {
    for (;;) {
      std::function<void()> next;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (actions_.empty()) return;
        next = std::move(actions_.front());
        actions_.pop_front();
      }
      if (next) next();
    }
  }
  size_t size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return actions_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> actions_;
};
