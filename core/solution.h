#pragma once
// A kept winning stroke: the pointer's screen position on every frame from the press to the
// release, when it started after the level was loaded, and the screen it was drawn on.
// Screen pixels, not world units, so a replay feeds the game the very input it had.
// Replayed frame for frame through the same input path as a finger, a headless run gives
// the same verdict, so a solution is also a proof. As text it is one short line:
// "Z1-" and the URL-safe base64 of a compact binary form with a checksum.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec.h"

class Level;

struct Solution {
  static constexpr const char* Prefix = "Z1-";
  /// Bounds of what a code may hold, so a code can never ask for an unbounded run.
  static constexpr int MaxPoints = 60 * 60;  ///< one minute of drawing
  static constexpr int MaxStartFrame = 60 * 120;
  static constexpr int MinScreenSide = 64, MaxScreenSide = 8192;
  /// Physics steps 50 times a second against 60 frames: the pattern repeats every 6 frames.
  static constexpr int FramePhases = 6;

  int level = 0;
  int screenWidth = 1080, screenHeight = 1920;
  int loadPhase = 0;                 ///< frame number of the level load, modulo FramePhases
  int startFrame = 0;                ///< frames from the level load to the press
  std::vector<engine::Vec2> points;  ///< screen pixels on each frame, press first

  /// Length of the stroke in screen pixels.
  float Length() const;
  /// The same drawing on the same level, whenever the level was loaded (a replay of a kept
  /// solution draws its stroke again).
  bool SameStroke(const Solution& other) const;

  /// The one-line text form.
  std::string Encode() const;
  /// Reads a code; nothing, with the reason in `why`, when it is malformed, of another
  /// version, damaged, or out of bounds (the level number is only checked for range).
  static std::optional<Solution> Decode(const std::string& code, std::string* why);
};

/// Stars for a win: 3 for a stroke no longer than par, 2 up to 1.5 x par, else 1.
struct LevelStars {
  static constexpr float ParFactor = 1.15f;
  /// Par of a level: the length of its hint path (dots in order) x ParFactor; 0 without.
  static float Par(const std::vector<engine::Vec2>& hintPath);
  /// The par of a loaded level, from its hint dots.
  static float ParOf(const Level& level);
  /// A level without a par gives every win 3 stars.
  static int For(float strokeLength, float par);
};
