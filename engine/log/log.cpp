/*
 * Sends each log line to stderr, an optional file, the trace and the registered listeners. Info
 * and Error go through Write, which hands the same redacted copy of the text to each of them; the
 * remaining functions change the shared state that Write reads. That state is a function-local
 * static made at first use, so logging needs no setup call.
 */
#include "engine/log/log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <map>

#include "engine/log/redact.h"
#include "engine/log/trace.h"

namespace engine::log {
namespace {

// 4,194,304 bytes; a file about to outgrow this is rotated during the run too, replacing what
// path.1 held.
constexpr size_t kMaxFileBytes = 4 << 20;

struct State {
  std::map<int, Listener> listeners;
  int nextId = 1;
  bool toStderr = true;
  bool infoOnStderr = true;
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::logger> file;
};

State& Get() {
  static State s;
  if (!s.logger) {
    s.logger = spdlog::stderr_logger_st("zentrovo");
    s.logger->set_pattern("%^%l%$ %v");
  }
  return s;
}

}  // namespace

void Write(Level level, std::string_view text) {
  State& s = Get();
  // Addresses in messages come from settings and remote data; their secrets stay out of
  // every copy of the line.
  const std::string redacted = RedactUrls(text);
  const std::string_view msg = redacted;
  bool error = level == Level::Error;
  if (s.toStderr && (error || s.infoOnStderr)) {
    if (error)
      s.logger->error("{}", msg);
    else
      s.logger->info("{}", msg);
  }
  if (s.file) {
    if (error)
      s.file->error("{}", msg);
    else
      s.file->info("{}", msg);
  }
  if (trace::IsOpen()) {
    trace::Record r;
    r["log"] = error ? "error" : "info";
    r["msg"] = std::string(msg);
    trace::Write(std::move(r));
  }
  // Copy: a listener may remove itself while being called.
  auto listeners = s.listeners;
  // Listeners run in the order they were added, since ids rise and the map is sorted. msg points
  // into a local string, so a listener that keeps the text must copy it.
  for (auto& [id, l] : listeners) l(level, msg);
}

void Info(std::string_view msg) { Write(Level::Info, msg); }
void Error(std::string_view msg) { Write(Level::Error, msg); }

int AddListener(Listener listener) {
  State& s = Get();
  int id = s.nextId++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void RemoveListener(int id) { Get().listeners.erase(id); }

void SetStderrEnabled(bool enabled) { Get().toStderr = enabled; }
void SetInfoOnStderr(bool shown) { Get().infoOnStderr = shown; }

bool OpenFile(const std::string& path, std::string* error) {
  // Released first, so the old sink no longer holds the file when the same path is rotated and
  // reopened; after a failed open no file is attached.
  CloseFile();
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  try {
    // Rotating on open keeps the last run's file (the one that crashed, say) as path.1.
    auto sink =
        std::make_shared<spdlog::sinks::rotating_file_sink_st>(path, kMaxFileBytes, 1, true);
    auto logger = std::make_shared<spdlog::logger>("zentrovo-file", sink);
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    // Info is the lower of the two levels used, so every line is flushed and a crash does not lose
    // buffered ones.
    logger->flush_on(spdlog::level::info);
    Get().file = std::move(logger);
    return true;
  } catch (const spdlog::spdlog_ex& e) {
    if (error) *error = e.what();
    return false;
  }
}

void CloseFile() { Get().file.reset(); }

}  // namespace engine::log
