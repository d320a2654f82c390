#pragma once
// Text in the world: `fontSize` world units tall (the font's size), centred vertically on
// the object and placed horizontally by `alignment`. Lines break at '\n'.
#include <string>

#include "engine/render/drawable.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

template <>
struct FieldCodec<TextAlignment> {
  static const char* Name() { return "alignment"; }
  static bool Read(const nlohmann::json& j, TextAlignment& v, const LoadContext&, std::string* err);
  static nlohmann::json Write(const TextAlignment& v);
  static void Copy(const TextAlignment& s, TextAlignment& d, const RemapTable&) { d = s; }
};

class TextRenderer final : public Drawable {
  ZEN_COMPONENT(TextRenderer)

 public:
  std::string text;
  float fontSize = 0.5f;  ///< world units before the object's scale
  std::string font;       ///< TTF asset path; empty = the bundled sans-serif
  /// Left: the text starts at the object; Right: it ends there; Center: centred on it.
  TextAlignment alignment = TextAlignment::Center;

  void Draw(DrawContext& ctx) override;
};

}  // namespace engine
