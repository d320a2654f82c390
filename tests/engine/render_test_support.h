/*
 * Gives render tests a way to check what was drawn: Read copies the renderer's pixels into a
 * Pixels, At picks one out as three integers, and Near compares it with a Color that Rgb has
 * scaled to 0-255. Alpha takes no part in that comparison. ErrorLog works apart from these,
 * gathering error messages between its construction and its destruction.
 */
#pragma once
// Helpers of the render tests: read back pixels and compare them, capture error lines.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/render/renderer.h"

namespace engine::test {

struct Pixels {
  std::vector<unsigned char> rgb;
  int width = 0, height = 0;
  std::array<int, 3> At(int x, int y) const {
    // Rows follow each other with three bytes per pixel and no padding: with width 4, pixel (1, 2)
    // starts at (2 * 4 + 1) * 3 = 27. The coordinates must lie inside the picture, as nothing here
    // checks them.
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

inline Pixels Read(Renderer& r) {
  Pixels p;
  EXPECT_TRUE(r.ReadPixels(p.rgb, p.width, p.height));
  return p;
}

inline std::array<int, 3> Rgb(Color c) {
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255))};
}

/// Every channel within `tolerance` of the expected colour.
inline ::testing::AssertionResult Near(std::array<int, 3> got, Color want, int tolerance = 3) {
  auto w = Rgb(want);
  for (int i = 0; i < 3; ++i)
    if (std::abs(got[i] - w[i]) > tolerance)
      return ::testing::AssertionFailure()
             << "got (" << got[0] << ", " << got[1] << ", " << got[2] << "), want (" << w[0] << ", "
             << w[1] << ", " << w[2] << ")";
  return ::testing::AssertionSuccess();
}

/// Collects error lines while alive (and keeps them off stderr).
class ErrorLog {
 public:
  ErrorLog() {
    log::SetStderrEnabled(false);
    id_ = log::AddListener([this](log::Level level, std::string_view msg) {
      if (level == log::Level::Error) lines.emplace_back(msg);
    });
  }
  ~ErrorLog() {
    // The listener captured `this`, so it has to go before the object does.
    log::RemoveListener(id_);
    log::SetStderrEnabled(true);
  }
  int Count(const std::string& part) const {
    int n = 0;
    for (auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;

 private:
  int id_;
};

inline constexpr Color kRed{1, 0, 0, 1};
inline constexpr Color kGreen{0, 1, 0, 1};
inline constexpr Color kBlue{0, 0, 1, 1};
inline constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

}  // namespace engine::test
