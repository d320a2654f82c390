#pragma once
// A row of three stars showing a win's star count: lit stars in their own gold, the others dimmed.
// The lit ones are also larger, so the count reads without telling the colours apart.
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_image.h"

class StarRow : public engine::Component {
  ZEN_COMPONENT(StarRow)
 public:
  std::vector<engine::Handle<engine::UIImage>> stars;  ///< left to right
  engine::Color litColor = engine::Color::White();
  engine::Color dimColor = engine::Color::FromHex("#5c5f7a80");
  float dimScale = 0.75f;

  /// Lights the first `count` stars (0 to 3).
  void Show(int count);
  int shown() const { return shown_; }

 private:
  int shown_ = 0;
};
