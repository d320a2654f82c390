#pragma once
// Notifications outside the game's window. On a desktop with a session bus the push service
// hands each message with a title or a body to a DesktopNotifier, which shows it through
// libnotify. libnotify is loaded at run time, the first time a notification is shown, so
// that a launch loads no D-Bus or GLib library; where it is missing, messages are only
// logged. The calls to the bus block, so they run on a thread of the notifier's own; what
// they report reaches the log on the main thread, through Pump().
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::platform {

/// Shows a message outside the game's window.
class Notifier {
 public:
  virtual ~Notifier() = default;
  /// Queues a notification; never blocks.
  virtual void Show(std::string title, std::string body) = 0;
  /// Writes what the shows reported; main thread, once per frame. Returns the lines written.
  virtual int Pump() { return 0; }
};

class DesktopNotifier : public Notifier {
 public:
  struct Settings {
    std::string library = "libnotify.so.4";  ///< loaded by this name on first use
    std::string appName = "Zentrovo";        ///< the application the desktop names
  };

  explicit DesktopNotifier(Settings settings);
  /// Shows what is still queued before it returns: a message that arrived before the exit
  /// still reaches the desktop.
  ~DesktopNotifier() override;

  void Show(std::string title, std::string body) override;
  int Pump() override;

  /// Notifications the desktop accepted so far.
  int shown() const;

 private:
  struct Library;
  void Run();
  /// Loads the library and connects; false with the reason.
  bool Load(std::string* why);
  void Report(bool error, std::string line);

  Settings settings_;
  std::unique_ptr<Library> lib_;  // worker thread only, once loaded
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<std::string, std::string>> queue_;
  std::vector<std::pair<bool, std::string>> reports_;  // (error, line), for the main thread
  std::thread worker_;
  bool stopping_ = false;
  int shown_ = 0;
};

/// Whether a run shows desktop notifications: a window run with a session bus address.
bool DesktopNotificationsWanted(bool headless, const char* sessionBusAddress);

}  // namespace engine::platform
