/*
 * Converts JSON values of scene files to numbers, object references and colours, checking them on
 * the way. The readers return false on bad input and describe the problem in err when the caller
 * passes one. ReadFloats builds on ReadNumber, and the colour codec on ReadFloats, so the same
 * limits apply to colour components given as lists.
 */
#include "engine/scene/field_codec.h"

#include <cmath>

#include "engine/scene/game_object.h"

namespace engine {
namespace codec_detail {

bool ReadNumber(const nlohmann::json& j, double& out, std::string* err) {
  if (!j.is_number()) {
    if (err) *err = "expected a number";
    return false;
  }
  double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > kMaxSceneNumber) {
    if (err) *err = "expected a number between -1e6 and 1e6, found " + j.dump();
    return false;
  }
  out = d;
  return true;
}

bool ReadInteger(const nlohmann::json& j, long long lo, long long hi, long long& out,
                 std::string* err) {
  if (!j.is_number()) {
    if (err) *err = "expected a number";
    return false;
  }
  bool inRange;
  long long v = 0;
  if (j.is_number_unsigned()) {
    auto u = j.get<unsigned long long>();
    // The sign of hi is tested first because a negative bound cast to unsigned would become a huge
    // one and accept everything.
    inRange = hi >= 0 && u <= static_cast<unsigned long long>(hi);
    v = inRange ? static_cast<long long>(u) : 0;
  } else if (j.is_number_integer()) {
    v = j.get<long long>();
    inRange = v >= lo && v <= hi;
  } else {
    double d = j.get<double>();
    // Whole numbers written as floating point are accepted: 3.0 reads as 3, while 3.5 is refused.
    if (!std::isfinite(d) || d != std::floor(d)) {
      if (err) *err = "expected an integer";
      return false;
    }
    // Compared as doubles: the conversion of an out-of-range value is undefined.
    inRange = std::fabs(d) < 9e18 && d >= static_cast<double>(lo) && d <= static_cast<double>(hi);
    v = inRange ? static_cast<long long>(d) : 0;
  }
  if (!inRange) {
    if (err)
      *err = "expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi) +
             ", found " + j.dump();
    return false;
  }
  out = v;
  return true;
}

bool ReadFloats(const nlohmann::json& j, float* out, int n, std::string* err) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) {
    if (err) *err = "expected a list of " + std::to_string(n) + " numbers";
    return false;
  }
  for (int i = 0; i < n; ++i) {
    double d;
    // Checked here so that a wrong element type is reported as a wrong list; ReadNumber then only
    // has the range left to complain about.
    if (!j[i].is_number()) {
      if (err) *err = "expected a list of " + std::to_string(n) + " numbers";
      return false;
    }
    if (!ReadNumber(j[i], d, err)) return false;
    // Written element by element, so a failure further on leaves the earlier entries of out
    // already changed.
    out[i] = static_cast<float>(d);
  }
  return true;
}

bool ReadObjectRef(const nlohmann::json& j, const LoadContext& ctx, GameObject*& out,
                   std::string* err) {
  if (j.is_null()) {
    out = nullptr;
    return true;
  }
  // The length test refuses a bare "#", which has no id after it.
  if (!j.is_string() || j.get<std::string>().size() < 2 || j.get<std::string>()[0] != '#') {
    if (err) *err = "expected a reference \"#id\" or null";
    return false;
  }
  std::string id = j.get<std::string>().substr(1);
  // The output is assigned before the check, so a dangling reference leaves it null.
  out = ctx.FindObject(id);
  if (!out) {
    if (err) *err = "dangling reference #" + id;
    return false;
  }
  return true;
}

std::string RefName(const GameObject* o) { return o ? o->name : std::string(); }

}  // namespace codec_detail

bool FieldCodec<Color>::Read(const nlohmann::json& j, Color& v, const LoadContext&,
                             std::string* err) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Seven characters are "#" and six digits, nine add two for alpha. Length and digits are both
    // checked before FromHex gets the text.
    if (s.size() == 7 || s.size() == 9) {
      if (s[0] == '#' && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
        v = Color::FromHex(s.c_str());
        return true;
      }
    }
    if (err) *err = "expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]";
    return false;
  }
  if (j.is_array() && j.size() == 3) {
    // Read into a temporary, so a bad three-number list leaves the colour as it was.
    float c[3];
    if (!codec_detail::ReadFloats(j, c, 3, err)) return false;
    v = {c[0], c[1], c[2], 1};
    return true;
  }
  // Fills the colour through a pointer to r, which needs r, g, b and a to be consecutive floats in
  // that order. Values that are neither text nor a list also end here and are refused by
  // ReadFloats.
  return codec_detail::ReadFloats(j, &v.r, 4, err);
}

}  // namespace engine
