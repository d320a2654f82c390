#pragma once
// Plain and error-level log lines. Every line goes to the trace, to the log file when one is
// open and to every registered listener; on stderr go the error lines, and the plain ones too
// while they are shown there (the default; the program shows them only with --verbose). The
// user info and query of any URL in a line are replaced by "***" in every copy.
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
/// Shows or hides the plain lines on stderr; error lines stay while stderr is enabled.
void SetInfoOnStderr(bool shown);

/// Also writes every line, with its wall-clock time, to `path` (created with its folder).
/// The file of the previous run is kept beside it as `path`.1. False with the reason.
bool OpenFile(const std::string& path, std::string* error);
void CloseFile();

}  // namespace engine::log
