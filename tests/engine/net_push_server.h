#pragma once
// A localhost push server for tests that speaks the JSON-stream subscription protocol:
// GET /v1/health, GET /{topic}/json (an "open" event, then the topic's messages, kept open
// until Drop or the end), with ?since=<id> answered from the messages kept. Messages are
// published by the test. It records the query of every subscription.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace test {

class PushServer {
 public:
  PushServer() {
    server_.Get("/v1/health", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"healthy":true})", "application/json");
    });
    server_.Get("/missing/json", [this](const httplib::Request&, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        sinces_.push_back("(missing topic)");
      }
      res.status = 404;
      res.set_content(R"({"code":40401,"http":404,"error":"page not found"})", "application/json");
    });
    server_.Get(
        R"(/([A-Za-z0-9_-]+)/json)", [this](const httplib::Request& req, httplib::Response& res) {
          std::string topic = req.matches[1];
          std::string since = req.has_param("since") ? req.get_param_value("since") : "";
          size_t next = 0;
          int generation = 0;
          {
            std::lock_guard lock(mutex_);
            sinces_.push_back(since);
            generation = drops_;
            if (!since.empty())
              for (size_t i = 0; i < messages_.size(); ++i)
                if (messages_[i]["id"] == since) next = i + 1;
            if (since.empty()) next = messages_.size();
          }
          auto opened = std::make_shared<bool>(false);
          res.set_chunked_content_provider(
              "application/x-ndjson",
              [this, topic, next, generation, opened](size_t, httplib::DataSink& sink) mutable {
                auto send = [&sink](const nlohmann::json& e) {
                  std::string line = e.dump() + "\n";
                  return sink.write(line.data(), line.size());
                };
                if (!*opened) {
                  *opened = true;
                  return send({{"id", "open1"}, {"time", 1}, {"event", "open"}, {"topic", topic}});
                }
                std::unique_lock lock(mutex_);
                changed_.wait_for(lock, std::chrono::milliseconds(200), [&] {
                  return stopping_ || drops_ != generation || next < messages_.size();
                });
                if (stopping_ || drops_ != generation) return false;  // the connection ends
                while (next < messages_.size()) {
                  nlohmann::json e = messages_[next++];
                  lock.unlock();
                  if (!send(e)) return false;
                  lock.lock();
                }
                return true;
              });
        });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~PushServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    server_.stop();
    thread_.join();
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  /// Keeps a message of `topic`; open subscriptions get it.
  void Publish(nlohmann::json message) {
    std::lock_guard lock(mutex_);
    message["event"] = "message";
    messages_.push_back(std::move(message));
    changed_.notify_all();
  }
  /// Ends every open subscription.
  void Drop() {
    std::lock_guard lock(mutex_);
    ++drops_;
    changed_.notify_all();
  }
  /// The "since" of each subscription so far ("" when none was asked; "(missing topic)" for
  /// the topic "missing", which answers 404).
  std::vector<std::string> Sinces() {
    std::lock_guard lock(mutex_);
    return sinces_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<nlohmann::json> messages_;
  std::vector<std::string> sinces_;
  int drops_ = 0;
  bool stopping_ = false;
};

}  // namespace test
