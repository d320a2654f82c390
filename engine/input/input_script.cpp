/*
 * Replays scripted input from text with one JSON object per line, each holding a time and one
 * action. Load and Parse fill lines_ through Validate, and Inject adds a line while the script
 * runs. Apply, called once per frame, first advances the stroke in progress and then runs the
 * lines that are due, from next_ onwards. Pointer, stroke and finger lines go to the
 * PointerDevice; other kinds go to the handler registered under their name. Later steps read the
 * JSON without checking types again, so they rely on Validate having passed it.
 */
#include "engine/input/input_script.h"

#include <cmath>
#include <sstream>

#include "engine/log/log.h"
#include "engine/platform/file_read.h"

namespace engine {

using nlohmann::json;

// Validate accepts only these names as actions. A name added here without its own branch there
// must carry a non-empty text, and without a handler or a branch in Apply its lines end in Fail.
const std::vector<std::string>& InputScript::Kinds() {
  static const std::vector<std::string> kinds = {"pointer",      "stroke",     "tap", "fingers",
                                                 "snapshot",     "screenshot", "ad",  "push",
                                                 "reachability", "quit",       "key", "wheel"};
  return kinds;
}

// When the file cannot be read, Parse is not reached and the lines loaded earlier stay as they
// were.
bool InputScript::Load(const std::string& path, std::string* error) {
  std::string text, why;
  if (!platform::ReadFileCapped(path, platform::kMaxFileBytes, false, &text, &why)) {
    if (error) *error = "cannot read the input file " + path + " (" + why + ")";
    return false;
  }
  return Parse(text, path, error);
}

namespace {

// Coordinates far outside any screen or level are refused before they reach the camera
// and the physics; times beyond a day would overflow the frame counts they become.
constexpr double kMaxCoordinate = 1e6;
constexpr double kMaxSeconds = 86400;
constexpr int kMaxFingers = 10;

bool IsNumber(const json& j, const char* key) { return j.contains(key) && j[key].is_number(); }

bool InRange(const json& j, double lo, double hi) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  return std::isfinite(d) && d >= lo && d <= hi;
}

bool IsCoordinate(const json& j) { return InRange(j, -kMaxCoordinate, kMaxCoordinate); }

}  // namespace

// `kind` must come in empty: a name already in it would count as the line's first action. On
// failure the reason is written to `why`, which may not be null.
bool InputScript::Validate(const json& j, std::string& kind, std::string* why) const {
  auto fail = [&](const std::string& w) {
    *why = w;
    return false;
  };
  if (!j.is_object()) return fail("each line must be a JSON object");
  if (!IsNumber(j, "t") || j["t"].get<double>() < 0) return fail("\"t\" must be a time >= 0");
  // These are checked on lines of every kind, including those that do not use a point.
  for (const char* key : {"x", "y", "wx", "wy"}) {
    if (!j.contains(key)) continue;
    // A point is read from whichever pair is there, so no coordinate may be anything else.
    if (!j[key].is_number()) return fail(std::string("\"") + key + "\" must be a number");
    if (!IsCoordinate(j[key]))
      return fail(std::string("\"") + key + "\" must lie within -1e6 to 1e6");
  }
  for (auto& [k, v] : j.items()) {
    if (k == "t") continue;
    bool known = false;
    for (auto& name : Kinds()) known |= name == k;
    bool extra = (k == "x" || k == "y" || k == "wx" || k == "wy" || k == "duration" ||
                  k == "perFrame" || k == "screen");
    if (!known && !extra) return fail("unknown key \"" + k + "\"");
    if (known) {
      if (!kind.empty())
        return fail("a line holds one action, found \"" + kind + "\" and \"" + k + "\"");
      kind = k;
    }
  }
  if (kind.empty()) return fail("no action in the line");
  const json& v = j[kind];
  if (kind == "pointer") {
    if (!v.is_string() || (v != "down" && v != "move" && v != "up"))
      return fail("\"pointer\" must be \"down\", \"move\" or \"up\"");
    bool screen = IsNumber(j, "x") && IsNumber(j, "y");
    bool world = IsNumber(j, "wx") && IsNumber(j, "wy");
    // Equal flags mean that both pairs are complete or neither is. x, y, wx and wy together are
    // refused, while x with wx and wy passes as a world point.
    if (screen == world) return fail("a pointer line needs x and y, or wx and wy");
  } else if (kind == "stroke") {
    if (v.is_array()) {
      if (v.empty()) return fail("a stroke needs at least one point");
      for (auto& p : v) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
          return fail("stroke points are [wx, wy] pairs");
        if (!IsCoordinate(p[0]) || !IsCoordinate(p[1]))
          return fail("stroke points must lie within -1e6 to 1e6");
      }
    } else if (!v.is_string()) {
      return fail("\"stroke\" is a list of points or a name such as \"hint\"");
    }
    if (j.contains("duration") && !InRange(j["duration"], 0, kMaxSeconds))
      return fail("\"duration\" must be a number from 0 to 86400");
    // A named stroke may not carry this key at all, not even as false; the same goes for "screen"
    // below.
    if (j.contains("perFrame") && (!j["perFrame"].is_boolean() || !v.is_array()))
      return fail("\"perFrame\" is true or false, for a list of points");
    if (j.contains("screen") && (!j["screen"].is_boolean() || !v.is_array()))
      return fail("\"screen\" is true or false, for a list of points");
  } else if (kind == "fingers") {
    if (!v.is_number_integer() || !InRange(v, 0, kMaxFingers))
      return fail("\"fingers\" must be a count from 0 to 10");
  } else if (kind == "reachability") {
    if (!v.is_string() || (v != "none" && v != "carrier" && v != "local"))
      return fail("\"reachability\" must be \"none\", \"carrier\" or \"local\"");
  } else if (kind == "push") {
    if (!v.is_object()) return fail("\"push\" must be an object");
  } else if (kind == "key") {
    if (!v.is_string() || (v != "Escape" && v != "PageUp" && v != "PageDown"))
      return fail("\"key\" must be \"Escape\", \"PageUp\" or \"PageDown\"");
  } else if (kind == "wheel") {
    if (!v.is_number() || !std::isfinite(v.get<double>()) || std::abs(v.get<double>()) > 1000)
      return fail("\"wheel\" must be a number of notches");
  } else if (kind == "quit") {
    if (!v.is_boolean()) return fail("\"quit\" must be true");
  } else if (!v.is_string() || v.get<std::string>().empty()) {
    // The kinds that get here are tap, snapshot, screenshot and ad.
    return fail("\"" + kind + "\" must be a non-empty text");
  }
  return true;
}

// Replaces the whole script and rewinds it. Lines keep their file order and are not sorted by
// time, so a line with an earlier time than the one above it runs only after that one.
bool InputScript::Parse(const std::string& text, const std::string& label, std::string* error) {
  lines_.clear();
  next_ = 0;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Blank lines are counted too, so the number in an error matches the file.
    ++number;
    if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;
    json j;
    std::string kind, why;
    // Validate's result can be ignored because each of its failures leaves a non-empty reason,
    // which is tested next.
    if (platform::ParseJsonCapped(raw, false, platform::kMaxJsonDepth, &j, &why))
      Validate(j, kind, &why);
    if (!why.empty()) {
      if (error) *error = label + " line " + std::to_string(number) + ": " + why;
      return false;
    }
    lines_.push_back({j["t"].get<double>(), kind, j});
  }
  return true;
}

bool InputScript::Inject(const json& line, std::string* error) {
  std::string kind, why;
  if (!Validate(line, kind, &why)) {
    if (error) *error = "input: " + why;
    return false;
  }
  const double t = line["t"].get<double>();
  // The search starts at the first line not yet run and passes those with the same or an earlier
  // time. With 1, 2, 2 and 5 pending, a new line at 2 goes just before the 5; one whose time has
  // passed goes ahead of later lines and runs at the next Apply that reaches it.
  size_t at = next_;
  while (at < lines_.size() && lines_[at].t <= t) ++at;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), {t, kind, line});
  return true;
}

// Needs stroke_ to be set. Points marked as screen points, or all points when no converter is
// given, pass through unchanged.
Vec2 InputScript::StrokePoint(Vec2 p) const {
  return stroke_->screen || !worldToScreen_ ? p : worldToScreen_(p);
}

Vec2 InputScript::ToScreen(const json& line) const {
  // Validate let through exactly one whole pair; a lone x or y beside a world point is unused.
  if (line.contains("x") && line.contains("y"))
    return {line["x"].get<float>(), line["y"].get<float>()};
  Vec2 w{line["wx"].get<float>(), line["wy"].get<float>()};
  return worldToScreen_ ? worldToScreen_(w) : w;
}

// Finds the point at a fraction of the stroke's length, so the pointer moves at an even speed
// however the points are spaced. For (0,0), (3,0), (3,4) the cumulative lengths are 0, 3, 7;
// fraction 0.5 gives d = 3.5, which lies 0.125 into the second segment, at (3, 0.5).
Vec2 InputScript::AlongStroke(float fraction) const {
  const Stroke& s = *stroke_;
  float total = s.cumulative.back();
  // With a single point, or all points equal, there is no length to divide, so the last point
  // stands for the whole stroke.
  if (total <= 0 || s.points.size() == 1) return s.points.back();
  float d = fraction * total;
  for (size_t i = 1; i < s.points.size(); ++i) {
    // The last segment takes whatever is left, even if rounding puts d slightly past the total.
    if (d <= s.cumulative[i] || i + 1 == s.points.size()) {
      float seg = s.cumulative[i] - s.cumulative[i - 1];
      float k = seg > 0 ? (d - s.cumulative[i - 1]) / seg : 1.f;
      k = std::clamp(k, 0.f, 1.f);
      return s.points[i - 1] + (s.points[i] - s.points[i - 1]) * k;
    }
  }
  return s.points.back();
}

void InputScript::StartStroke(const json& line, PointerDevice& pointer, float frameTime) {
  Stroke s;
  const json& v = line["stroke"];
  if (v.is_string()) {
    if (namedStroke_) s.points = namedStroke_(v.get<std::string>());
    if (s.points.empty()) {
      // No stroke is set and no press is sent in this case, so nothing is left to release.
      log::Error("input: no points for the stroke \"" + v.get<std::string>() + "\"");
      Fail();
      return;
    }
  } else {
    for (auto& p : v) s.points.push_back({p[0].get<float>(), p[1].get<float>()});
  }
  s.cumulative.assign(s.points.size(), 0.f);
  for (size_t i = 1; i < s.points.size(); ++i)
    s.cumulative[i] = s.cumulative[i - 1] + Vec2::Distance(s.points[i - 1], s.points[i]);
  s.perFrame = line.value("perFrame", false);
  s.screen = line.value("screen", false);
  double duration = line.value("duration", 0.5);
  // perFrame makes one move for each point after the first: 4 points give 3 moves, one point gives
  // none. Otherwise the duration is rounded up to whole frames, at least one; the 1e-6 stops a
  // quotient a hair above 5 from becoming 6.
  s.moveFrames = s.perFrame ? static_cast<int>(s.points.size()) - 1
                            : std::max(1, static_cast<int>(std::ceil(duration / frameTime - 1e-6)));
  // Must come before the press, since StrokePoint reads the screen flag from stroke_.
  stroke_ = std::move(s);
  Vec2 first = stroke_->points.front();
  pointer.Push(PointerDevice::Kind::Press, StrokePoint(first));
}

// The stroke advances before new lines are read, so one started in this call gets its first move
// in the next. Once a stroke is released, a waiting pointer line can run in the same call.
void InputScript::Apply(double time, float frameTime, PointerDevice& pointer) {
  if (stroke_) {
    Stroke& s = *stroke_;
    ++s.frame;
    // With perFrame, moveFrames is the last index, so this test also keeps the lookup below in
    // bounds. Three such points take four calls: press, two moves, release.
    if (s.frame <= s.moveFrames) {
      Vec2 w = s.perFrame ? s.points[static_cast<size_t>(s.frame)]
                          : AlongStroke(static_cast<float>(s.frame) / s.moveFrames);
      pointer.Push(PointerDevice::Kind::Move, StrokePoint(w));
    } else {
      Vec2 w = s.points.back();
      pointer.Push(PointerDevice::Kind::Release, StrokePoint(w));
      stroke_.reset();
    }
  }
  // Lines due now, in file order; a pointer action waits while a stroke is being drawn.
  while (next_ < lines_.size() && lines_[next_].t <= time + 1e-9) {
    const Line& l = lines_[next_];
    // Stopping here instead of skipping the line keeps the order: a screenshot listed after a
    // waiting pointer line waits as well.
    if (stroke_ && (l.kind == "stroke" || l.kind == "pointer")) break;
    ++next_;
    if (l.kind == "pointer") {
      std::string what = l.data["pointer"].get<std::string>();
      auto kind = what == "down" ? PointerDevice::Kind::Press
                  : what == "up" ? PointerDevice::Kind::Release
                                 : PointerDevice::Kind::Move;
      pointer.Push(kind, ToScreen(l.data));
    } else if (l.kind == "stroke") {
      StartStroke(l.data, pointer, frameTime);
    } else if (l.kind == "fingers") {
      pointer.SetTouchCount(l.data["fingers"].get<int>());
    } else {
      auto it = handlers_.find(l.kind);
      if (it != handlers_.end())
        it->second(l.data);
      else {
        log::Error("input: nothing handles \"" + l.kind + "\" lines in this run");
        Fail();
      }
    }
  }
}

}  // namespace engine
