/*
 * Reads files and parses JSON under limits, so that oversized or deeply nested input ends in an
 * error text and not in unbounded memory use or recursion.
 */
#include "engine/platform/file_read.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace engine::platform {

bool ReadFileCapped(const std::string& path, std::size_t maxBytes, bool regularOnly,
                    std::string* out, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (ec) return fail(ec.message());
  if (std::filesystem::is_directory(status)) return fail("is a directory");
  // The status follows symbolic links, so a link to a regular file passes.
  if (regularOnly && !std::filesystem::is_regular_file(status)) return fail("not a regular file");
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return fail(std::strerror(errno));
  out->clear();
  char buffer[1 << 16];
  while (true) {
    std::size_t n = std::fread(buffer, 1, sizeof buffer, f.get());
    // Checks the bytes really read, not a size asked for beforehand, so a file that grows
    // meanwhile is capped too. Exactly maxBytes still passes.
    if (out->size() + n > maxBytes)
      return fail("larger than " + std::to_string(maxBytes >> 20) + " MB");
    out->append(buffer, n);
    // A short read means the end of the file or an error; ferror below tells them apart.
    if (n < sizeof buffer) break;
  }
  if (std::ferror(f.get())) return fail(std::strerror(errno ? errno : EIO));
  return true;
}

bool ParseJsonCapped(const std::string& text, bool comments, int maxDepth, nlohmann::json* out,
                     std::string* error) {
  bool tooDeep = false;
  // The parser itself is iterative; only what is kept would be walked recursively later,
  // so anything below the limit is dropped while parsing.
  nlohmann::json::parser_callback_t limit = [&](int depth, nlohmann::json::parse_event_t,
                                                nlohmann::json&) {
    if (depth > maxDepth) tooDeep = true;
    return !tooDeep;
  };
  *out = nlohmann::json::parse(text, limit, false, comments);
  if (out->is_discarded()) {
    if (error)
      *error =
          tooDeep ? "nested deeper than " + std::to_string(maxDepth) + " levels" : "not valid JSON";
    return false;
  }
  // Dropping an inner value can still leave a valid outer one, so the flag is tested as well and
  // the partial result is cleared.
  if (tooDeep) {
    *out = nullptr;
    if (error) *error = "nested deeper than " + std::to_string(maxDepth) + " levels";
    return false;
  }
  return true;
}

}  // namespace engine::platform
