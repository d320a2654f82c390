#include "engine/net/web_requests.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Enough for a long video download beside the small configuration requests.
constexpr int kWorkers = 4;

struct Job {
  WebRequest request;
  bool download = false;
  std::string path;
  WebRequests::Completion done;
};

struct Ended {
  WebRequests::Completion done;
  WebResponse response;
};

class Pool {
 public:
  ~Pool() { Shutdown(); }

  void Submit(Job job) {
    std::lock_guard lock(mutex_);
    if (workers_.empty())
      for (int i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { Work(); });
    jobs_.push_back(std::move(job));
    ++pending_;
    wake_.notify_one();
  }

  int Pump() {
    int ran = 0;
    for (;;) {
      Ended e;
      {
        std::lock_guard lock(mutex_);
        if (ended_.empty()) return ran;
        e = std::move(ended_.front());
        ended_.pop_front();
        --pending_;
      }
      // Not under the lock: a completion may send the next request.
      if (e.done) e.done(e.response);
      ++ran;
    }
  }

  int Pending() {
    std::lock_guard lock(mutex_);
    return pending_;
  }

  void Shutdown() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      cancel_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
    // Completions are destroyed here, on the caller's thread, never on a worker.
    std::deque<Job> jobs;
    std::deque<Ended> ended;
    std::lock_guard lock(mutex_);
    workers_.clear();
    jobs.swap(jobs_);
    ended.swap(ended_);
    pending_ = 0;
    stopping_ = false;
    cancel_ = false;
  }

 private:
  void Work() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      WebResponse r =
          job.download ? job.request.DownloadTo(job.path, &cancel_) : job.request.Send(&cancel_);
      std::lock_guard lock(mutex_);
      ended_.push_back({std::move(job.done), std::move(r)});
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::deque<Ended> ended_;
  std::vector<std::thread> workers_;
  std::atomic<bool> cancel_{false};
  bool stopping_ = false;
  int pending_ = 0;
};

std::atomic<bool> poolMade{false};

Pool& ThePool() {
  InitCurlOnce();  // before the pool: statics end in reverse order
  static Pool pool;
  poolMade = true;
  return pool;
}

/// The pool once a request was made, else null: a run that sends nothing never sets up
/// libcurl (which loads it).
Pool* PoolIfMade() { return poolMade ? &ThePool() : nullptr; }

}  // namespace

void WebRequests::Send(WebRequest request, Completion done) {
  ThePool().Submit({std::move(request), false, {}, std::move(done)});
}

void WebRequests::Download(WebRequest request, std::string path, Completion done) {
  ThePool().Submit({std::move(request), true, std::move(path), std::move(done)});
}

int WebRequests::Pump() {
  Pool* pool = PoolIfMade();
  return pool ? pool->Pump() : 0;
}
int WebRequests::Pending() {
  Pool* pool = PoolIfMade();
  return pool ? pool->Pending() : 0;
}
void WebRequests::Shutdown() {
  if (Pool* pool = PoolIfMade()) pool->Shutdown();
}

}  // namespace engine
