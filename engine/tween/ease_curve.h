#pragma once
// A hand-drawn easing curve: key points (time, value) joined by straight lines. Scene data
// writes it as [[t, v], ...] with times rising from 0 to 1.
#include <string>
#include <vector>

#include "engine/scene/field_codec.h"

namespace engine {

class EaseCurve {
 public:
  struct Key {
    float time = 0;   ///< fraction of the tween, 0..1
    float value = 0;  ///< eased fraction at that time (may leave 0..1 to overshoot)
  };

  EaseCurve() = default;
  /// Keys must be sorted by time; see IsValid.
  explicit EaseCurve(std::vector<Key> keys) : keys_(std::move(keys)) {}

  /// Value at `t`, interpolated linearly; before the first key its value, after the last
  /// key its value. An empty curve is the identity.
  float Evaluate(float t) const;
  const std::vector<Key>& keys() const { return keys_; }
  /// At least one key and times not decreasing; false with the reason otherwise.
  static bool IsValid(const std::vector<Key>& keys, std::string* why);

 private:
  std::vector<Key> keys_;
};

template <>
struct FieldCodec<EaseCurve> {
  static const char* Name() { return "curve"; }
  static bool Read(const nlohmann::json& j, EaseCurve& v, const LoadContext&, std::string* err);
  static nlohmann::json Write(const EaseCurve& v);
  static void Copy(const EaseCurve& s, EaseCurve& d, const RemapTable&) { d = s; }
};

}  // namespace engine
