#pragma once
// A localhost analytics collector for tests, on cpp-httplib: a fixed free port that refuses
// connections until Start, answering each POST to /collect with `status` (after `holdMs`)
// and keeping the bodies it answered 200.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/loopback_port.h"

namespace test {

class Collector {
 public:
  // A free port that nobody listens on until Start: connections to it are refused.
  Collector() : port_(testing_support::FreeLoopbackPort()) {}
  ~Collector() { Stop(); }

  void Start() {
    server_ = std::make_unique<httplib::Server>();
    server_->Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
      int answer = status;
      {
        std::lock_guard lock(mutex_);
        res.status = answer;
        if (answer == 200) bodies_.push_back(nlohmann::json::parse(req.body));
      }
      ++requests;
      if (holdMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(holdMs.load()));
    });
    if (!server_->bind_to_port("127.0.0.1", port_)) {
      ADD_FAILURE() << "cannot listen on port " << port_;
      return;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Stop() {
    if (!server_) return;
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }
  std::vector<nlohmann::json> bodies() {
    std::lock_guard lock(mutex_);
    return bodies_;
  }
  /// The ids of every accepted record, in arrival order.
  std::vector<long long> ids() {
    std::vector<long long> out;
    for (auto& b : bodies())
      for (auto& r : b["records"]) out.push_back(r["id"].get<long long>());
    return out;
  }

  /// The idempotency keys of every accepted record, in arrival order.
  std::vector<std::string> keys() {
    std::vector<std::string> out;
    for (auto& b : bodies())
      for (auto& r : b["records"]) out.push_back(r["key"].get<std::string>());
    return out;
  }
  /// Blocks until `n` requests have arrived (false when they do not come).
  bool AwaitRequests(int n) {
    for (int i = 0; i < 20000 && requests < n; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return requests >= n;
  }

  std::atomic<int> status{200};
  std::atomic<int> holdMs{0};    ///< delay before each reply
  std::atomic<int> requests{0};  ///< requests answered or being answered

 private:
  int port_ = 0;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<nlohmann::json> bodies_;
};

}  // namespace test
