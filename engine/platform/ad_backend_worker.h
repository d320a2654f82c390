#pragma once
// The thread on which the local ad back-end delivers its callbacks in a desktop run, the way a
// real ad SDK calls back from its own thread. Calls run one at a time, in the order posted.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine::platform {

class AdBackendWorker {
 public:
  AdBackendWorker() = default;
  /// Finishes the call in progress and drops those still waiting.
  ~AdBackendWorker();
  AdBackendWorker(const AdBackendWorker&) = delete;
  AdBackendWorker& operator=(const AdBackendWorker&) = delete;

  /// Queues `call` for the worker thread (started on first use).
  void Post(std::function<void()> call);
  /// Blocks until every call posted so far has run.
  void WaitIdle();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> calls_;
  bool running_ = false;  // a call is being run
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine::platform
