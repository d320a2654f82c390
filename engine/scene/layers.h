#pragma once
// The 32 named layers of game objects and layer masks. Physics uses the first 16.
#include <cstdint>
#include <string>

namespace engine {

struct Layers {
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kUI = 5;
  static constexpr int kDontDraw = 8;
  static constexpr int kWall = 9;      ///< level geometry that blocks drawing
  static constexpr int kStroke = 10;   ///< the drawing object and drawn bodies
  static constexpr int kTrigger = 11;  ///< checkpoint areas (never block drawing)
  /// Index of a layer by name, or -1.
  static int NameToLayer(const std::string& name);
  static std::string LayerToName(int layer);
  /// Names a free layer slot (scene data may name its own layers).
  static void SetName(int layer, const std::string& name);
  /// Every layer except "Ignore Raycast".
  static constexpr uint32_t kDefaultRaycastMask = ~(1u << kIgnoreRaycast);
};

}  // namespace engine
