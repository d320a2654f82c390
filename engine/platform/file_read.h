#pragma once
// Reading files that come from outside the program (scene data, settings, scripts) with
// limits, so that a directory, a device without end or a bomb of nested brackets is one
// clear error instead of a crash.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace engine::platform {

/// Largest file read whole (scene, config, input script): far above any real one.
constexpr std::size_t kMaxFileBytes = 32u << 20;
/// Deepest nesting of lists and objects in a JSON document we read.
constexpr int kMaxJsonDepth = 64;

/// The whole content of `path`; false with a reason for a directory, a file that cannot
/// be opened or read, or one larger than `maxBytes`. `regularOnly` also refuses pipes and
/// devices (a FIFO would block the open).
bool ReadFileCapped(const std::string& path, std::size_t maxBytes, bool regularOnly,
                    std::string* out, std::string* error);

/// Parses JSON text (comments allowed when `comments`); false with a reason for invalid
/// JSON or nesting deeper than `maxDepth`.
bool ParseJsonCapped(const std::string& text, bool comments, int maxDepth, nlohmann::json* out,
                     std::string* error);

}  // namespace engine::platform
