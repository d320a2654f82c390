#pragma once
// A picture by asset path ("art/tick.svg", "art/bg.png"), as scene data names it.
#include <string>

#include "engine/scene/field_codec.h"
#include "engine/scene/resources.h"

namespace engine {

struct Sprite {
  std::string path;  ///< relative to the asset folder; empty = no picture
  Sprite() = default;
  explicit Sprite(std::string p) : path(std::move(p)) {}
  bool empty() const { return path.empty(); }
  /// Rasterised from vector data (".svg"), else loaded as an image.
  bool IsVector() const;
  bool operator==(const Sprite&) const = default;
};

template <>
struct FieldCodec<Sprite> {
  static const char* Name() { return "sprite"; }
  static bool Read(const nlohmann::json& j, Sprite& v, const LoadContext&, std::string* err) {
    if (j.is_null()) {
      v = Sprite();
      return true;
    }
    if (!j.is_string()) {
      if (err) *err = "expected an asset path text or null";
      return false;
    }
    if (!j.get_ref<const std::string&>().empty() &&
        !Resources::IsAssetPath(j.get<std::string>(), err))
      return false;
    v = Sprite(j.get<std::string>());
    return true;
  }
  static nlohmann::json Write(const Sprite& v) {
    return v.empty() ? nlohmann::json(nullptr) : nlohmann::json(v.path);
  }
  static void Copy(const Sprite& s, Sprite& d, const RemapTable&) { d = s; }
};

}  // namespace engine
