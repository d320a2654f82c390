/*
 * Checks that the file exists, then either opens it with the URL handler or writes a trace record;
 * failures seen later by the watcher thread collect in a locked list until taken.
 */
#include "engine/platform/share_sheet.h"

#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/log/trace.h"
#include "engine/platform/url_opener.h"

namespace engine::platform {
namespace {

std::mutex gFailedMutex;
std::vector<std::string> gFailed;  // shared files that no application opened

}  // namespace

bool Share(const std::string& file, const std::string& subject, const std::string& text,
           const std::string& title) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    log::Error("Share: no file " + file);
    return false;
  }
  // Only the file reaches the desktop handler, and true means it started, not that a viewer was
  // found.
  if (GetMode() == Mode::Desktop)
    return OpenFileWatched(file, [file] {
      std::lock_guard lock(gFailedMutex);
      gFailed.push_back(file);
    });
  trace::Record r;
  r["share"] = {{"file", file}, {"subject", subject}, {"text", text}, {"title", title}};
  trace::Write(std::move(r));
  return true;
}

std::vector<std::string> TakeFailedShares() {
  std::lock_guard lock(gFailedMutex);
  return std::exchange(gFailed, {});
}

}  // namespace engine::platform
