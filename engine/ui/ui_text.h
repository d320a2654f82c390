#pragma once
// A UI text label drawn with a TrueType font, placed inside the element's rectangle.
#include <string>

#include "engine/scene/colored.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/type_registry_fwd.h"

namespace engine {

/// Where the text block sits in the rectangle; also the alignment of its lines.
enum class TextAnchor {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight
};

class UIText : public Component, public Colored {
  ZEN_COMPONENT(UIText)
 public:
  std::string text;
  std::string font = "fonts/DejaVuSans.ttf";  ///< asset path of a TTF file
  float fontSize = 32;                        ///< reference pixels
  Color color = Color::Black();
  TextAnchor alignment = TextAnchor::Center;
  bool wrap = true;  ///< break lines at the rectangle's width
  bool raycastTarget = true;

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
};

/// Scene data names the anchor: "TopLeft", "Top", ..., "Center", ..., "BottomRight".
template <>
struct FieldCodec<TextAnchor> {
  static const char* Name() { return "text anchor"; }
  static bool Read(const nlohmann::json& j, TextAnchor& v, const LoadContext&, std::string* err);
  static nlohmann::json Write(const TextAnchor& v);
  static void Copy(const TextAnchor& s, TextAnchor& d, const RemapTable&) { d = s; }
};

}  // namespace engine
