#include "engine/platform/url_opener.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/log/log.h"
#include "engine/log/redact.h"
#include "engine/log/trace.h"

namespace engine::platform {
namespace {

std::atomic<Mode> gMode{Mode::Headless};
std::mutex gHandlerMutex;
std::string gHandler = "xdg-open";

/// The scheme before ':' when `s` starts with one, else "".
std::string Scheme(const std::string& s) {
  size_t i = 0;
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return "";
  while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '+' ||
                          s[i] == '-' || s[i] == '.'))
    ++i;
  return i < s.size() && s[i] == ':' ? s.substr(0, i) : "";
}

/// `s` in quotes with control characters escaped, for a log line.
std::string Quoted(const std::string& s) {
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

/// What the handler gets for `address`, or "" with the reason why it is refused.
std::string Checked(const std::string& address, std::string* why) {
  if (address.empty()) {
    *why = "empty address";
    return "";
  }
  // The handler would read it as one of its options.
  if (address[0] == '-') {
    *why = "looks like an option";
    return "";
  }
  for (unsigned char c : address)
    if (c < 0x20 || c == 0x7f) {
      *why = "control character";
      return "";
    }
  std::string scheme = Scheme(address);
  if (!scheme.empty()) {
    bool web = strcasecmp(scheme.c_str(), "http") == 0 || strcasecmp(scheme.c_str(), "https") == 0;
    size_t rest = scheme.size() + 1;
    if (!web) {
      *why = "scheme \"" + scheme + "\" is not http or https";
      return "";
    }
    if (address.compare(rest, 2, "//") != 0 || address.size() == rest + 2 ||
        address.find_first_of(" \t") != std::string::npos) {
      *why = "not a web address";
      return "";
    }
    return address;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(address, ec)) {
    *why = "neither a web address nor an existing file";
    return "";
  }
  // Absolute, so that it can never be taken for an option.
  return std::filesystem::absolute(address, ec).string();
}

/// Starts `program arg` detached (double fork, so no child is left to reap); false with the
/// reason when the program cannot be started. With `watched`, the program is a direct child
/// instead, whose id is stored there for the caller to reap.
bool Spawn(const std::string& program, const std::string& arg, std::string* why,
           pid_t* watched = nullptr) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    *why = std::strerror(errno);
    return false;
  }
  std::string prog = program, argument = arg;
  char* argv[] = {prog.data(), argument.data(), nullptr};
  pid_t child = fork();
  if (child < 0) {
    *why = std::strerror(errno);
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child == 0) {
    close(report[0]);
    pid_t grandchild = watched ? 0 : fork();
    if (grandchild != 0) {
      int e = errno;
      if (grandchild < 0 && write(report[1], &e, sizeof e) < 0) _exit(1);
      _exit(grandchild < 0 ? 1 : 0);
    }
    setsid();  // not in the game's process group: stopping the game leaves the browser open
    execvp(argv[0], argv);
    int e = errno;
    if (write(report[1], &e, sizeof e) < 0) _exit(126);
    _exit(127);
  }
  close(report[1]);
  int status = 0;
  if (!watched) {
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // The pipe closes without a word when exec succeeded.
  int error = 0;
  ssize_t n;
  while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (n == sizeof error) {
    *why = std::strerror(error);
    if (watched) {
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }
    return false;
  }
  if (watched) *watched = child;
  return true;
}

}  // namespace

void SetMode(Mode mode) { gMode = mode; }
Mode GetMode() { return gMode.load(); }

void SetUrlHandler(std::string program) {
  std::lock_guard lock(gHandlerMutex);
  gHandler = std::move(program);
}

bool OpenUrl(const std::string& address) {
  std::string why;
  std::string target = Checked(address, &why);
  if (target.empty()) {
    log::Error("OpenURL refused " + Quoted(address) + ": " + why);
    return false;
  }
  if (GetMode() == Mode::Headless) {
    trace::Record r;
    // The address opened is the record; only a password in it stays out of the trace.
    r["open_url"] = log::RedactUrls(address, log::Redact::UserInfo);
    trace::Write(std::move(r));
    return true;
  }
  std::string program;
  {
    std::lock_guard lock(gHandlerMutex);
    program = gHandler;
  }
  if (!Spawn(program, target, &why)) {
    log::Error("OpenURL cannot start " + program + ": " + why);
    return false;
  }
  return true;
}

bool OpenFileWatched(const std::string& path, std::function<void()> onFailure) {
  std::string why;
  std::string target = Checked(path, &why);
  if (target.empty() || Scheme(path) != "") {
    log::Error("OpenURL refused " + Quoted(path) + ": " + (why.empty() ? "not a file" : why));
    return false;
  }
  std::string program;
  {
    std::lock_guard lock(gHandlerMutex);
    program = gHandler;
  }
  pid_t child = 0;
  if (!Spawn(program, target, &why, &child)) {
    log::Error("OpenURL cannot start " + program + ": " + why);
    return false;
  }
  // The handler hands the file to a viewer and ends; its status says whether one was found.
  std::thread([child, onFailure = std::move(onFailure)] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // No log line here: the log belongs to the main thread, which hears of it by onFailure.
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0) && onFailure) onFailure();
  }).detach();
  return true;
}

}  // namespace engine::platform
