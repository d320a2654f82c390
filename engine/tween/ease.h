#pragma once
// Easing: maps the elapsed fraction of a tween (0..1) to the fraction of the change applied.
// The standard curves (Penner's set, back overshoot 1.70158) or a key-point curve.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/field_codec.h"
#include "engine/tween/ease_curve.h"

namespace engine {

enum class EaseType {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  InElastic,
  OutElastic,
  InOutElastic,
};

/// The ease of a tween that sets none.
inline constexpr EaseType kDefaultEase = EaseType::OutQuad;

/// Eased fraction of `t`, clamped to 0..1 first; exactly 0 at 0 and exactly 1 at 1.
float Evaluate(EaseType type, float t);
/// "OutQuad", "InBack"... as written in scene data; empty when unknown.
std::optional<EaseType> EaseFromName(std::string_view name);
const char* EaseName(EaseType type);

/// A standard ease or a key-point curve; converts from either.
class Ease {
 public:
  Ease(EaseType type = kDefaultEase) : type_(type) {}
  Ease(EaseCurve curve) : curve_(std::make_shared<const EaseCurve>(std::move(curve))) {}
  float Evaluate(float t) const;
  bool IsLinear() const { return !curve_ && type_ == EaseType::Linear; }

 private:
  EaseType type_ = kDefaultEase;
  std::shared_ptr<const EaseCurve> curve_;  // shared: tweens copy their ease freely
};

/// Scene data names eases by text ("OutBack"); an unknown name fails the load.
template <>
struct FieldCodec<EaseType> {
  static const char* Name() { return "ease"; }
  static bool Read(const nlohmann::json& j, EaseType& v, const LoadContext&, std::string* err);
  static nlohmann::json Write(const EaseType& v) { return EaseName(v); }
  static void Copy(const EaseType& s, EaseType& d, const RemapTable&) { d = s; }
};

}  // namespace engine
