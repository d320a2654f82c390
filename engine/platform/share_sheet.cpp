#include "engine/platform/share_sheet.h"

#include <filesystem>

#include "engine/log/log.h"
#include "engine/log/trace.h"
#include "engine/platform/url_opener.h"

namespace engine::platform {

bool Share(const std::string& file, const std::string& subject, const std::string& text,
           const std::string& title) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    log::Error("Share: no file " + file);
    return false;
  }
  if (GetMode() == Mode::Desktop) return OpenUrl(file);
  trace::Record r;
  r["share"] = {{"file", file}, {"subject", subject}, {"text", text}, {"title", title}};
  trace::Write(std::move(r));
  return true;
}

}  // namespace engine::platform
