/*
 * Turns a tween's elapsed fraction into an eased fraction, and ease names into enum values and
 * back. Evaluate settles both ends first, then picks a formula; out forms mirror the in forms
 * through u = 1 - t, and most in-out forms are assembled from an in form by InOut. An Ease uses
 * its key-point curve when it has one and the named formula otherwise. One name table serves both
 * reading and writing scene data.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <iterator>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;             // about 10% overshoot
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot on each half
// Multiplies 10t, so one full swing takes 3 units, or 0.3 of the tween.
constexpr float kElastic = 2 * kPi / 3;
constexpr float kElasticInOut = 2 * kPi / 4.5f;

// Four parabolas of equal steepness that meet at 1. The later ones bottom out at 0.75, 0.9375 and
// 0.984375; for example, at t = 2/2.75 the second gives 7.5625 * (0.5/2.75)^2 + 0.75 = 1. Changing
// one constant opens a jump between the pieces.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

/// In-out form built from the in form: first half speeds up, second half mirrors it.
template <class F>
float InOut(F in, float t) {
  // The halves join at 0.5 only if in(1) is 1. With a cubic, t = 0.25 gives 0.5^3 / 2 = 0.0625 and
  // t = 0.75 gives 1 - 0.0625 = 0.9375.
  return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float Power(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

struct NamedEase {
  EaseType type;
  const char* name;
};
// A new ease needs a row here as well as a case in Evaluate; without the row it cannot be read by
// name and is written as "Linear".
constexpr NamedEase kNames[] = {
    {EaseType::Linear, "Linear"},
    {EaseType::InQuad, "InQuad"},
    {EaseType::OutQuad, "OutQuad"},
    {EaseType::InOutQuad, "InOutQuad"},
    {EaseType::InCubic, "InCubic"},
    {EaseType::OutCubic, "OutCubic"},
    {EaseType::InOutCubic, "InOutCubic"},
    {EaseType::InQuart, "InQuart"},
    {EaseType::OutQuart, "OutQuart"},
    {EaseType::InOutQuart, "InOutQuart"},
    {EaseType::InQuint, "InQuint"},
    {EaseType::OutQuint, "OutQuint"},
    {EaseType::InOutQuint, "InOutQuint"},
    {EaseType::InSine, "InSine"},
    {EaseType::OutSine, "OutSine"},
    {EaseType::InOutSine, "InOutSine"},
    {EaseType::InExpo, "InExpo"},
    {EaseType::OutExpo, "OutExpo"},
    {EaseType::InOutExpo, "InOutExpo"},
    {EaseType::InCirc, "InCirc"},
    {EaseType::OutCirc, "OutCirc"},
    {EaseType::InOutCirc, "InOutCirc"},
    {EaseType::InBack, "InBack"},
    {EaseType::OutBack, "OutBack"},
    {EaseType::InOutBack, "InOutBack"},
    {EaseType::InBounce, "InBounce"},
    {EaseType::OutBounce, "OutBounce"},
    {EaseType::InOutBounce, "InOutBounce"},
    {EaseType::InElastic, "InElastic"},
    {EaseType::OutElastic, "OutElastic"},
    {EaseType::InOutElastic, "InOutElastic"},
};

}  // namespace

float Evaluate(EaseType type, float t) {
  // The ends are fixed here because some formulas miss them: InExpo at 0 would give 2^-10, about
  // 0.001.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float u = 1 - t;
  switch (type) {
    case EaseType::Linear:
      return t;
    case EaseType::InQuad:
      return t * t;
    case EaseType::OutQuad:
      // Equals 1 - u * u, the mirror of InQuad.
      return t * (2 - t);
    case EaseType::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
    case EaseType::InCubic:
      return Power(t, 3);
    case EaseType::OutCubic:
      return 1 - Power(u, 3);
    case EaseType::InOutCubic:
      return InOut([](float x) { return Power(x, 3); }, t);
    case EaseType::InQuart:
      return Power(t, 4);
    case EaseType::OutQuart:
      return 1 - Power(u, 4);
    case EaseType::InOutQuart:
      return InOut([](float x) { return Power(x, 4); }, t);
    case EaseType::InQuint:
      return Power(t, 5);
    case EaseType::OutQuint:
      return 1 - Power(u, 5);
    case EaseType::InOutQuint:
      return InOut([](float x) { return Power(x, 5); }, t);
    case EaseType::InSine:
      return 1 - std::cos(t * kPi / 2);
    case EaseType::OutSine:
      return std::sin(t * kPi / 2);
    case EaseType::InOutSine:
      return (1 - std::cos(kPi * t)) / 2;
    case EaseType::InExpo:
      return std::pow(2.f, 10 * t - 10);
    case EaseType::OutExpo:
      return 1 - std::pow(2.f, -10 * t);
    case EaseType::InOutExpo:
      return InOut([](float x) { return x <= 0 ? 0.f : std::pow(2.f, 10 * x - 10); }, t);
    case EaseType::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case EaseType::OutCirc:
      return std::sqrt(1 - u * u);
    case EaseType::InOutCirc:
      return InOut([](float x) { return 1 - std::sqrt(1 - x * x); }, t);
    case EaseType::InBack:
      // Dips below 0 before rising: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
      // Callers must accept fractions outside 0..1.
      return t * t * ((kBack + 1) * t - kBack);
    case EaseType::OutBack:
      // This is 1 minus InBack at u, so t = 0.5 gives about 1.088.
      return 1 + u * u * ((kBack + 1) * -u + kBack);
    case EaseType::InOutBack:
      return InOut([](float x) { return x * x * ((kBackInOut + 1) * x - kBackInOut); }, t);
    case EaseType::InBounce:
      return 1 - OutBounce(u);
    case EaseType::OutBounce:
      return OutBounce(t);
    case EaseType::InOutBounce:
      return InOut([](float x) { return 1 - OutBounce(1 - x); }, t);
    case EaseType::InElastic:
      // The 0.75 offset is a quarter of the 3-unit swing, so at t = 1 the sine is -1 and the
      // result reaches exactly the end value.
      return -std::pow(2.f, 10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
    case EaseType::OutElastic:
      return std::pow(2.f, -10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
    case EaseType::InOutElastic:
      return InOut(
          [](float x) {
            if (x <= 0) return 0.f;
            // Here the swing is 4.5 units and its quarter 1.125, hence 11.125; the value is 1 at x
            // = 1, where InOut joins the halves.
            return -std::pow(2.f, 10 * x - 10) * std::sin((10 * x - 11.125f) * kElasticInOut);
          },
          t);
  }
  return t;
}

std::optional<EaseType> EaseFromName(std::string_view name) {
  for (const NamedEase& e : kNames)
    if (name == e.name) return e.type;
  return std::nullopt;
}

const char* EaseName(EaseType type) {
  for (const NamedEase& e : kNames)
    if (e.type == type) return e.name;
  return "Linear";
}

float Ease::Evaluate(float t) const {
  // Only the input is clamped; the results at 0 and 1 are whatever the curve's keys say.
  if (curve_) return curve_->Evaluate(t < 0 ? 0 : (t > 1 ? 1 : t));
  // Qualified because the member of the same name hides the free function.
  return engine::Evaluate(type_, t);
}

bool FieldCodec<EaseType>::Read(const nlohmann::json& j, EaseType& v, const LoadContext&,
                                std::string* err) {
  if (!j.is_string()) return codec_detail::Fail(err, "expected an ease name such as \"OutQuad\"");
  auto type = EaseFromName(j.get<std::string>());
  if (!type) {
    if (err) *err = "unknown ease \"" + j.get<std::string>() + "\"";
    return false;
  }
  v = *type;
  return true;
}

}  // namespace engine
