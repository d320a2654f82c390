/*
 * Registers the label's fields with the type system and gives scene data a readable form of the
 * anchor. Read and Write work on one name table, so what Write produces Read accepts.
 */
#include "engine/ui/ui_text.h"

#include <array>

#include "engine/scene/type_registry.h"

namespace engine {

ZEN_REGISTER(UIText, Component) {
  type.Field("text", &UIText::text);
  type.Field("font", &UIText::font).AssetPath();
  type.Field("fontSize", &UIText::fontSize);
  type.Field("color", &UIText::color);
  type.Field("alignment", &UIText::alignment).Range(0, static_cast<int>(TextAnchor::BottomRight));
  type.Field("wrap", &UIText::wrap);
  type.Field("raycastTarget", &UIText::raycastTarget);
}

namespace {
// Indexed by the value of TextAnchor, so both must keep the same order: Center is 4, and entry 4
// is "Center".
constexpr std::array<const char*, 9> kAnchorNames = {
    "TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom", "BottomRight"};
}

bool FieldCodec<TextAnchor>::Read(const nlohmann::json& j, TextAnchor& v, const LoadContext&,
                                  std::string* err) {
  if (j.is_string())
    for (size_t i = 0; i < kAnchorNames.size(); ++i)
      if (j.get<std::string>() == kAnchorNames[i]) {
        v = static_cast<TextAnchor>(i);
        return true;
      }
  // Also reached when the value is no string; v is left untouched.
  if (err)
    *err =
        "expected one of TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, "
        "BottomRight";
  return false;
}

nlohmann::json FieldCodec<TextAnchor>::Write(const TextAnchor& v) {
  return kAnchorNames[static_cast<size_t>(v)];
}

}  // namespace engine
