#pragma once
// Opening an address with the system's URL handler. Only http and https addresses and the
// paths of existing files are opened; anything else (other schemes, text that looks like an
// option) is refused with an error line. A headless run writes the trace record
// {"open_url": ADDRESS} instead of starting anything.
#include <functional>
#include <string>

namespace engine::platform {

enum class Mode { Headless, Desktop };

/// Set by the program at start; Headless until then.
void SetMode(Mode mode);
Mode GetMode();

/// The program started with the address as its only argument on a desktop ("xdg-open").
void SetUrlHandler(std::string program);

/// Opens `address` without waiting for the handler. False when refused, or when the handler
/// cannot be started (both logged).
bool OpenUrl(const std::string& address);

/// Opens an existing file with the URL handler and watches the handler: when it ends with
/// a failure (no application for the file), `onFailure` runs once, on a worker thread (so it may
/// only queue).
/// False at once (logged) when the file is refused or the handler cannot be started.
bool OpenFileWatched(const std::string& path, std::function<void()> onFailure);

}  // namespace engine::platform
