/*
 * Maps layer numbers to names through one table, built on first use and shared by lookups and
 * renames.
 */
#include "engine/scene/layers.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    n[8] = "DontDraw";
    n[9] = "Wall";
    n[10] = "Stroke";
    n[11] = "Trigger";
    return n;
  }();
  return names;
}

}  // namespace

int Layers::NameToLayer(const std::string& name) {
  auto& n = Names();
  // Slots such as 3 have no name, so an empty name must not match them. With duplicate names the
  // lowest index wins.
  for (int i = 0; i < kCount; ++i)
    if (!name.empty() && n[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return Names()[layer];
}

void Layers::SetName(int layer, const std::string& name) {
  if (layer >= 0 && layer < kCount) Names()[layer] = name;
}

}  // namespace engine
