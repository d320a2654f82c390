#include "engine/log/log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <map>

#include "engine/log/redact.h"
#include "engine/log/trace.h"

namespace engine::log {
namespace {

struct State {
  std::map<int, Listener> listeners;
  int nextId = 1;
  bool toStderr = true;
  std::shared_ptr<spdlog::logger> logger;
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
  if (s.toStderr) {
    if (level == Level::Error)
      s.logger->error("{}", msg);
    else
      s.logger->info("{}", msg);
  }
  if (trace::IsOpen()) {
    trace::Record r;
    r["log"] = level == Level::Error ? "error" : "info";
    r["msg"] = std::string(msg);
    trace::Write(std::move(r));
  }
  // Copy: a listener may remove itself while being called.
  auto listeners = s.listeners;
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

}  // namespace engine::log
