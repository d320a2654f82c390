#pragma once
// A localhost push server for tests that speaks the JSON-stream subscription protocol:
// GET /v1/health, GET /{topic}/json (an "open" event, then the topic's messages, kept open
// until Drop or the end), with ?since=<id> answered from the messages kept, ?poll=1 answered
// at once, and topics that may require an authorization. Messages are published by the test.
// It records the query and the authorization of every topic request.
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
          if (!Authorized(req, res)) return;
          if (req.has_param("poll")) {  // what came after `since` (a time: nothing), then the end
            std::lock_guard lock(mutex_);
            ++polls_;
            res.set_content("", "application/x-ndjson");
            return;
          }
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
  /// Topics answer only requests with this "Authorization" header: 401 without one, 403
  /// with another. The health check stays open, as on a real server.
  void RequireAuthorization(std::string header) {
    std::lock_guard lock(mutex_);
    authorization_ = std::move(header);
  }
  /// The "Authorization" header of every topic request so far ("" when none came).
  std::vector<std::string> Authorizations() {
    std::lock_guard lock(mutex_);
    return authorizations_;
  }
  /// Polls of a topic answered so far.
  int Polls() {
    std::lock_guard lock(mutex_);
    return polls_;
  }
  /// The "since" of each subscription so far ("" when none was asked; "(missing topic)" for
  /// the topic "missing", which answers 404).
  std::vector<std::string> Sinces() {
    std::lock_guard lock(mutex_);
    return sinces_;
  }

 private:
  bool Authorized(const httplib::Request& req, httplib::Response& res) {
    std::string sent = req.get_header_value("Authorization");
    std::lock_guard lock(mutex_);
    authorizations_.push_back(sent);
    if (authorization_.empty() || sent == authorization_) return true;
    res.status = sent.empty() ? 401 : 403;
    res.set_content(R"({"code":40101,"http":401,"error":"unauthorized"})", "application/json");
    return false;
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<nlohmann::json> messages_;
  std::vector<std::string> sinces_;
  int drops_ = 0;
  int polls_ = 0;
  std::string authorization_;
  std::vector<std::string> authorizations_;
  bool stopping_ = false;
};

}  // namespace test
