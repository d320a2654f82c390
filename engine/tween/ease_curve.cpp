/*
 * Evaluates a piecewise linear curve through time-ordered keys, and checks and converts those keys
 * between JSON and memory. Evaluate relies on the order that IsValid tests.
 */
#include "engine/tween/ease_curve.h"

#include <algorithm>

namespace engine {

float EaseCurve::Evaluate(float t) const {
  if (keys_.empty()) return t;
  // Holds the end values outside the key range, and ensures the search below finds a key on both
  // sides of t.
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // Finds the first key strictly after t, so where inner keys share a time, the last one applies
  // from that time on.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float x, const Key& k) { return x < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  // Between keys (0, 0) and (0.5, 1), t = 0.125 gives 0.25.
  return a.value + (b.value - a.value) * ((t - a.time) / span);
}

bool EaseCurve::IsValid(const std::vector<Key>& keys, std::string* why) {
  if (keys.empty()) {
    if (why) *why = "a curve needs at least one key";
    return false;
  }
  for (size_t i = 1; i < keys.size(); ++i)
    if (keys[i].time < keys[i - 1].time) {
      if (why) *why = "curve key " + std::to_string(i) + " comes before the previous key";
      return false;
    }
  return true;
}

bool FieldCodec<EaseCurve>::Read(const nlohmann::json& j, EaseCurve& v, const LoadContext&,
                                 std::string* err) {
  if (!j.is_array()) return codec_detail::Fail(err, "expected a list of [time, value] keys");
  std::vector<EaseCurve::Key> keys;
  for (size_t i = 0; i < j.size(); ++i) {
    float tv[2];
    std::string e;
    if (!codec_detail::ReadFloats(j[i], tv, 2, &e)) {
      if (err) *err = "key " + std::to_string(i) + ": " + e;
      return false;
    }
    keys.push_back({tv[0], tv[1]});
  }
  // v changes only after every key has passed.
  if (!EaseCurve::IsValid(keys, err)) return false;
  v = EaseCurve(std::move(keys));
  return true;
}

nlohmann::json FieldCodec<EaseCurve>::Write(const EaseCurve& v) {
  nlohmann::json a = nlohmann::json::array();
  for (const auto& k : v.keys()) a.push_back({k.time, k.value});
  return a;
}

}  // namespace engine
