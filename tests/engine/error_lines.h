#pragma once
// Test helper: the error lines written while it lives; stderr stays quiet meanwhile.
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/log.h"

namespace engine {

struct ErrorLines {
  std::vector<std::string> lines;
  int id;
  ErrorLines() {
    log::SetStderrEnabled(false);
    id = log::AddListener([this](log::Level level, std::string_view msg) {
      if (level == log::Level::Error) lines.emplace_back(msg);
    });
  }
  ~ErrorLines() {
    log::RemoveListener(id);
    log::SetStderrEnabled(true);
  }
  ErrorLines(const ErrorLines&) = delete;
  ErrorLines& operator=(const ErrorLines&) = delete;
};

}  // namespace engine
