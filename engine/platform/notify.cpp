#include "engine/platform/notify.h"

#include <dlfcn.h>

#include <cstdint>
#include <string_view>

#include "engine/log/log.h"

namespace engine::platform {
namespace {

// The few GLib and libnotify types the calls need, as the C libraries lay them out.
struct GErrorView {
  uint32_t domain;
  int code;
  char* message;
};
struct GListView {
  void* data;
  GListView* next;
  GListView* prev;
};
constexpr int kSessionBus = 2;  // G_BUS_TYPE_SESSION

/// A body as text in the markup that servers with "body-markup" read.
std::string EscapeMarkup(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

struct DesktopNotifier::Library {
  using Init = int (*)(const char*);
  using Uninit = void (*)();
  using NewNotification = void* (*)(const char*, const char*, const char*);
  using ShowNotification = int (*)(void*, GErrorView**);
  using Unref = void (*)(void*);
  using FreeError = void (*)(GErrorView*);
  using BusGet = void* (*)(int, void*, GErrorView**);
  using SetExitOnClose = void (*)(void*, int);

  Init init = nullptr;
  Uninit uninit = nullptr;
  NewNotification newNotification = nullptr;
  ShowNotification show = nullptr;
  Unref unref = nullptr;
  FreeError freeError = nullptr;
  void* bus = nullptr;      // our reference to the session bus connection libnotify shares
  bool bodyMarkup = false;  // the server reads bodies as markup: plain text is escaped

  /// The text of a failure, which is freed.
  std::string Take(GErrorView* error) const {
    if (!error) return "unknown failure";
    std::string text = error->message ? error->message : "unknown failure";
    freeError(error);
    return text;
  }

  ~Library() {
    if (uninit) uninit();
    if (bus) unref(bus);
    // The library stays loaded: GLib's type system cannot be unloaded from a process.
  }
};

namespace {

template <class F>
bool Resolve(void* handle, const char* name, F& out, std::string* missing) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  if (!out) *missing = std::string("no ") + name + " in the library";
  return out != nullptr;
}

}  // namespace

bool DesktopNotificationsWanted(bool headless, const char* sessionBusAddress) {
  return !headless && sessionBusAddress && *sessionBusAddress;
}

DesktopNotifier::DesktopNotifier(Settings settings) : settings_(std::move(settings)) {}

DesktopNotifier::~DesktopNotifier() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void DesktopNotifier::Show(std::string title, std::string body) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  queue_.emplace_back(std::move(title), std::move(body));
  if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  wake_.notify_all();
}

int DesktopNotifier::Pump() {
  std::vector<std::pair<bool, std::string>> reports;
  {
    std::lock_guard lock(mutex_);
    reports.swap(reports_);
  }
  for (auto& [error, line] : reports) error ? log::Error(line) : log::Info(line);
  return static_cast<int>(reports.size());
}

int DesktopNotifier::shown() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

void DesktopNotifier::Report(bool error, std::string line) {
  std::lock_guard lock(mutex_);
  reports_.emplace_back(error, std::move(line));
}

bool DesktopNotifier::Load(std::string* why) {
  void* handle = dlopen(settings_.library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* text = dlerror();
    *why = text ? text : "cannot load " + settings_.library;
    return false;
  }
  auto lib = std::make_unique<Library>();
  Library::BusGet busGet = nullptr;
  Library::SetExitOnClose setExitOnClose = nullptr;
  // dlsym on the handle also finds GLib's functions among the library's own dependencies.
  if (!Resolve(handle, "notify_init", lib->init, why) ||
      !Resolve(handle, "notify_uninit", lib->uninit, why) ||
      !Resolve(handle, "notify_notification_new", lib->newNotification, why) ||
      !Resolve(handle, "notify_notification_show", lib->show, why) ||
      !Resolve(handle, "g_object_unref", lib->unref, why) ||
      !Resolve(handle, "g_error_free", lib->freeError, why) ||
      !Resolve(handle, "g_bus_get_sync", busGet, why) ||
      !Resolve(handle, "g_dbus_connection_set_exit_on_close", setExitOnClose, why)) {
    lib->uninit = nullptr;
    return false;
  }
  GErrorView* error = nullptr;
  lib->bus = busGet(kSessionBus, nullptr, &error);
  if (!lib->bus) {
    *why = "no session bus: " + lib->Take(error);
    lib->uninit = nullptr;
    return false;
  }
  // GLib ends the whole process when the shared session bus goes away (from its default main
  // loop, should anything in the process run it); the game plays on without notifications.
  setExitOnClose(lib->bus, 0);
  if (!lib->init(settings_.appName.c_str())) {
    *why = "libnotify could not start";
    lib->uninit = nullptr;
    return false;
  }
  using GetCaps = GListView* (*)();
  using FreeList = void (*)(GListView*, void (*)(void*));
  using Free = void (*)(void*);
  GetCaps getCaps = nullptr;
  FreeList freeList = nullptr;
  Free gFree = nullptr;
  std::string ignored;
  if (Resolve(handle, "notify_get_server_caps", getCaps, &ignored) &&
      Resolve(handle, "g_list_free_full", freeList, &ignored) &&
      Resolve(handle, "g_free", gFree, &ignored)) {
    GListView* caps = getCaps();  // none when no server answers yet: bodies go as they are
    for (GListView* c = caps; c; c = c->next)
      if (c->data && std::string_view(static_cast<const char*>(c->data)) == "body-markup")
        lib->bodyMarkup = true;
    if (caps) freeList(caps, gFree);
  }
  lib_ = std::move(lib);
  return true;
}

void DesktopNotifier::Run() {
  std::string why;
  if (!Load(&why)) {
    Report(false, "Desktop notifications are off (" + why + "); push messages are only logged");
    std::lock_guard lock(mutex_);
    queue_.clear();
    stopping_ = true;  // later shows are dropped at once
    return;
  }
  for (;;) {
    std::pair<std::string, std::string> next;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) break;  // stopping, and every message sent was shown
      next = std::move(queue_.front());
      queue_.pop_front();
    }
    // A message with a body only is headed by the game's name.
    const std::string& summary = next.first.empty() ? settings_.appName : next.first;
    std::string body = lib_->bodyMarkup ? EscapeMarkup(next.second) : next.second;
    void* n = lib_->newNotification(summary.c_str(), body.c_str(), nullptr);
    GErrorView* error = nullptr;
    bool ok = n && lib_->show(n, &error);
    if (n) lib_->unref(n);
    if (ok) {
      std::lock_guard lock(mutex_);
      ++shown_;
    } else {
      Report(true, "Desktop notification failed: " + lib_->Take(error));
    }
  }
  lib_.reset();
}

}  // namespace engine::platform
