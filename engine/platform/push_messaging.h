#pragma once
// Push messages from a push server that speaks the open JSON-stream subscription protocol
// (GET {server}/{topic}/json: one JSON event per line, "open", "keepalive" or "message"), as
// a self-hosted ntfy server does. The stream runs on a thread of its own and reconnects with
// a growing wait when it drops, asking for the messages after the last one it saw. Every
// result and message is handed to the main thread and delivered there by Pump(), so the
// game's handlers run in the frame loop like everything else.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/async_task.h"
#include "engine/platform/notify.h"

namespace engine::platform {

/// A received push message.
struct PushMessage {
  bool hasNotification = false;  ///< a title or a body came with it
  std::string title;
  std::string body;
  std::string from;                                       ///< the sender id: the topic
  std::string link;                                       ///< the address to open; empty when none
  std::vector<std::pair<std::string, std::string>> data;  ///< other fields, as text, by key

  /// Maps one event of the stream ("event" absent counts as a message); false for an event
  /// that is not a message.
  static bool FromEvent(const nlohmann::json& event, PushMessage& out);
};

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther
};
const char* DependencyStatusName(DependencyStatus status);

class PushMessaging {
 public:
  struct Settings {
    std::string server;  ///< base address, http or https; empty: no push server
    /// A protected topic's access token, sent as "Authorization: Bearer ..."; a secret,
    /// never written anywhere. Empty: none.
    std::string accessToken;
    /// Or the "user:password" of the server's account, sent as Basic credentials.
    std::string credentials;
    /// Gives this device's registration token; asked on the main thread, the first time
    /// the token is requested.
    std::function<std::string()> token;
    double connectTimeout = 5;  ///< seconds
    /// Seconds without a byte (not even a keep-alive) after which the stream counts as
    /// dropped: three keep-alive periods of the server.
    double silenceTimeout = 135;
    double firstRetry = 1;  ///< seconds before the first reconnection; doubles up to maxRetry
    double maxRetry = 60;
    /// Shows each delivered message that has a title or a body; none: messages are only
    /// handed to the handler.
    std::shared_ptr<Notifier> notifier = nullptr;
  };

  explicit PushMessaging(Settings settings);
  /// Stops the stream and drops what was not delivered yet.
  ~PushMessaging();

  /// Checks that a server is configured, answers its health check and, for `topic`, lets
  /// this device read it (a poll of the topic with the credentials: 401 or 403 is
  /// UnavailablePermission); `done` on the main thread.
  void CheckDependenciesAsync(std::function<void(DependencyStatus)> done, std::string topic = "");
  void SetTokenRegistrationOnInitEnabled(bool enabled) { autoInit_ = enabled; }
  /// The handlers run on the main thread; an empty function unregisters.
  void SetMessageHandler(std::function<void(const PushMessage&)> handler);
  void SetTokenHandler(std::function<void(const std::string&)> handler);

  /// Opens the stream of `topic`; `done` gets Completed once the server confirms it, or the
  /// failure when the first connection fails (not retried). A stream that was open and drops
  /// is reopened until Stop.
  void SubscribeAsync(std::string topic, std::function<void(const TaskResult&)> done);
  /// Permission to show notifications: a desktop grants it.
  void RequestPermissionAsync(std::function<void(const TaskResult&)> done);
  /// The registration token; the token handler hears of it the first time.
  void GetTokenAsync(std::function<void(const TaskResult&, const std::string&)> done);

  /// Delivers one event as if it came from the stream (the scripted "push" line): at once
  /// when a message handler is registered, else as soon as one is.
  void DeliverEvent(const nlohmann::json& event);
  /// Drops the events DeliverEvent still holds; returns how many.
  int DropHeldEvents();
  /// Runs what the threads handed over, oldest first; main thread, once per frame.
  int Pump();
  /// Ends the stream and the health check and waits for their threads.
  void Stop();

  /// Times the stream has been opened by the server (for tests and diagnostics).
  int streamsOpened() const { return opened_.load(); }

 private:
  enum class StreamEnd { Stopped, Dropped, Failed };
  void Post(std::function<void()> step);
  /// Hands a message to the handler and to the notifier; main thread.
  void Deliver(const PushMessage& m);
  void StreamLoop(std::string topic, std::function<void(const TaskResult&)> done);
  StreamEnd RunStream(const std::string& url, bool& confirmed, TaskFailure& failure,
                      const std::function<void()>& onOpen);
  void HandleLine(const std::string& line, bool& confirmed, const std::function<void()>& onOpen);
  /// Waits `seconds` or until Stop; false when stopped.
  bool Wait(double seconds);

  Settings settings_;
  std::string authorization_;  // the "Authorization: ..." request header; empty: none
  bool autoInit_ = true;
  bool tokenAnnounced_ = false;
  std::function<void(const PushMessage&)> onMessage_;
  std::function<void(const std::string&)> onToken_;
  std::vector<PushMessage> held_;  // delivered before a handler was registered

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> posted_;
  std::vector<std::thread> threads_;
  std::atomic<bool> stopping_{false};
  void* multi_ = nullptr;  // the stream's curl multi handle while it runs, under mutex_
  std::string lastId_;     // the last message seen; stream thread only
  std::atomic<int> opened_{0};
};

/// The push client of the run; null when none is installed.
PushMessaging* Push();
void InstallPush(std::unique_ptr<PushMessaging> push);

}  // namespace engine::platform
