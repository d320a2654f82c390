#pragma once
// The share sheet: one file with a subject, a text and a chooser title. A headless run
// writes the trace record {"share":{"file","subject","text","title"}}; a desktop has no share
// sheet, so there the file is opened with the URL handler, and a handler that finds no
// application for it is reported afterwards (TakeFailedShares).
#include <string>
#include <vector>

namespace engine::platform {

/// Opens the share sheet without waiting for the player's choice. False (with an error
/// line) when `file` is not an existing file or the desktop handler cannot be started.
bool Share(const std::string& file, const std::string& subject, const std::string& text,
           const std::string& title);

/// The files whose desktop handler has ended in failure since the last call.
std::vector<std::string> TakeFailedShares();

}  // namespace engine::platform
