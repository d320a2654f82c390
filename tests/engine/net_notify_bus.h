#pragma once
// A private D-Bus session bus for tests, with a stand-in notification server on it: a
// dbus-daemon of its own (started on construction, killed on destruction) and a listener
// that owns org.freedesktop.Notifications, answers the calls a notification client makes
// and records every Notify call it receives.
#include <dbus/dbus.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

class NotificationBus {
 public:
  struct Call {
    std::string app, summary, body;
  };

  /// `serve`: start the listener; without it the bus has no notification server.
  /// `bodyMarkup`: the listener says it reads bodies as markup.
  explicit NotificationBus(bool serve = true, bool bodyMarkup = false) : bodyMarkup_(bodyMarkup) {
    // A bus of our own rules: no service directories, so no notification server installed on
    // the machine is started in place of the stand-in (or of none).
    char path[] = "/tmp/zentrovo_bus_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return;
    static const char kConfig[] =
        "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
        "<auth>EXTERNAL</auth><policy context=\"default\">"
        "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
        "<allow own=\"*\"/></policy></busconfig>\n";
    bool written = ::write(fd, kConfig, sizeof kConfig - 1) == sizeof kConfig - 1;
    ::close(fd);
    std::string cmd = std::string("dbus-daemon --config-file=") + path +
                      " --fork --print-address=1 --print-pid=1 2>/dev/null";
    FILE* out = written ? popen(cmd.c_str(), "r") : nullptr;
    if (out) {
      char line[512];
      if (fgets(line, sizeof line, out)) address_ = Trim(line);
      if (fgets(line, sizeof line, out)) pid_ = std::atoi(line);
      pclose(out);
    }
    std::remove(path);  // the daemon read it before it printed its address
    if (address_.empty() || pid_ <= 0) return;
    if (serve) {
      listener_ = std::thread([this] { Listen(); });
      while (!ready_ && !failed_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ~NotificationBus() {
    stopping_ = true;
    if (listener_.joinable()) listener_.join();
    Kill();
  }

  /// Empty when no bus could be started (dbus-daemon missing).
  const std::string& address() const { return address_; }
  bool serving() const { return ready_ && !failed_; }
  /// Ends the bus daemon, as when the desktop session goes.
  void Kill() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
    pid_ = 0;
  }

  std::vector<Call> Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  /// Waits until `n` Notify calls arrived; bounded.
  bool WaitForCalls(size_t n) {
    for (int i = 0; i < 20000; ++i) {
      if (Calls().size() >= n) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

 private:
  static std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
  }

  void Listen() {
    DBusError err;
    dbus_error_init(&err);
    DBusConnection* c = dbus_connection_open_private(address_.c_str(), &err);
    if (!c || !dbus_bus_register(c, &err) ||
        dbus_bus_request_name(c, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE,
                              &err) != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
      dbus_error_free(&err);
      if (c) {
        dbus_connection_close(c);
        dbus_connection_unref(c);
      }
      failed_ = true;
      return;
    }
    ready_ = true;
    while (!stopping_ && dbus_connection_read_write(c, 20))
      while (DBusMessage* m = dbus_connection_pop_message(c)) {
        Answer(c, m);
        dbus_message_unref(m);
      }
    dbus_connection_close(c);
    dbus_connection_unref(c);
  }

  void Answer(DBusConnection* c, DBusMessage* m) {
    constexpr const char* kIface = "org.freedesktop.Notifications";
    if (dbus_message_get_type(m) != DBUS_MESSAGE_TYPE_METHOD_CALL) return;
    DBusMessage* reply = nullptr;
    if (dbus_message_is_method_call(m, kIface, "Notify")) {
      const char *app = "", *icon = "", *summary = "", *body = "";
      dbus_uint32_t replaces = 0;
      if (dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &app, DBUS_TYPE_UINT32, &replaces,
                                DBUS_TYPE_STRING, &icon, DBUS_TYPE_STRING, &summary,
                                DBUS_TYPE_STRING, &body, DBUS_TYPE_INVALID)) {
        std::lock_guard lock(mutex_);
        calls_.push_back({app, summary, body});
      }
      dbus_uint32_t id = static_cast<dbus_uint32_t>(Calls().size());
      reply = dbus_message_new_method_return(m);
      dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    } else if (dbus_message_is_method_call(m, kIface, "GetServerInformation")) {
      const char *name = "test-listener", *vendor = "zentrovo-tests", *version = "1",
                 *protocolVersion = "1.2";
      reply = dbus_message_new_method_return(m);
      dbus_message_append_args(reply, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &vendor,
                               DBUS_TYPE_STRING, &version, DBUS_TYPE_STRING, &protocolVersion,
                               DBUS_TYPE_INVALID);
    } else if (dbus_message_is_method_call(m, kIface, "GetCapabilities")) {
      const char* caps[] = {"body", "body-markup"};
      const char** list = caps;
      reply = dbus_message_new_method_return(m);
      dbus_message_append_args(reply, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING, &list, bodyMarkup_ ? 2 : 1,
                               DBUS_TYPE_INVALID);
    } else {
      reply = dbus_message_new_error(m, DBUS_ERROR_UNKNOWN_METHOD, "not served here");
    }
    dbus_connection_send(c, reply, nullptr);
    dbus_connection_flush(c);
    dbus_message_unref(reply);
  }

  bool bodyMarkup_;
  std::string address_;
  int pid_ = 0;
  std::thread listener_;
  std::atomic<bool> ready_{false}, failed_{false}, stopping_{false};
  std::mutex mutex_;
  std::vector<Call> calls_;
};

}  // namespace test
