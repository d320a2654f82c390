#pragma once
// Plain and error-level log lines. Every line goes to stderr (unless muted), to the trace
// and to every registered listener, with the user info and query of any URL in it
// replaced by "***".
#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { Info, Error };

void Info(std::string_view msg);
void Error(std::string_view msg);
void Write(Level level, std::string_view msg);

using Listener = std::function<void(Level, std::string_view)>;
/// Registers a listener; returns an id for RemoveListener.
int AddListener(Listener listener);
void RemoveListener(int id);

/// Stops or resumes the copy of every line on stderr (the trace and listeners still get it).
void SetStderrEnabled(bool enabled);

}  // namespace engine::log
