#pragma once
// Scripted input: a file of JSON lines, each applying at the first frame whose game time is
// at least its "t". Pointer lines and strokes drive the same pointer as the mouse; other
// lines go to handlers registered by name ("tap", "ad", "snapshot", ...).
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/pointer_device.h"

namespace engine {

class InputScript {
 public:
  using Handler = std::function<void(const nlohmann::json& line)>;
  /// Converts a world point to screen pixels (the main camera's view).
  using WorldToScreen = std::function<Vec2(Vec2 world)>;
  /// The world points of a named stroke ("hint").
  using NamedStroke = std::function<std::vector<Vec2>(const std::string& name)>;

  /// Reads a script; false with "FILE line N: reason" for an unreadable file or bad line.
  bool Load(const std::string& path, std::string* error);
  /// Parses script text (tests); `label` names it in errors.
  bool Parse(const std::string& text, const std::string& label, std::string* error);

  void SetHandler(const std::string& kind, Handler h) { handlers_[kind] = std::move(h); }
  void SetWorldToScreen(WorldToScreen f) { worldToScreen_ = std::move(f); }
  void SetNamedStroke(NamedStroke f) { namedStroke_ = std::move(f); }

  /// Adds one line while the script runs (a replay the game starts); it applies in the
  /// first frame whose time is at least its "t", before later lines. False with the reason
  /// for a line that a script file could not hold either.
  bool Inject(const nlohmann::json& line, std::string* error);

  /// Applies every line due at `time` and the running stroke's step for this frame.
  void Apply(double time, float frameTime, PointerDevice& pointer);
  bool finished() const { return next_ >= lines_.size() && !stroke_; }

  /// Marks the run as failed: a line could not apply (its error line is already written).
  /// The frame loop ends the run and the program exits with a non-zero status.
  void Fail() { failed_ = true; }
  bool failed() const { return failed_; }

  /// The line kinds a script may contain.
  static const std::vector<std::string>& Kinds();

 private:
  struct Line {
    double t;
    std::string kind;
    nlohmann::json data;
  };
  struct Stroke {
    std::vector<Vec2> points;  // world
    std::vector<float> cumulative;
    int moveFrames = 1;
    int frame = 0;
    bool perFrame = false;  // one point per frame instead of an even pace
    bool screen = false;    // points in screen pixels instead of world units
  };
  bool Validate(const nlohmann::json& j, std::string& kind, std::string* why) const;
  void StartStroke(const nlohmann::json& line, PointerDevice& pointer, float frameTime);
  Vec2 ToScreen(const nlohmann::json& line) const;
  /// A point of the running stroke in screen pixels.
  Vec2 StrokePoint(Vec2 p) const;
  Vec2 AlongStroke(float fraction) const;

  std::vector<Line> lines_;
  size_t next_ = 0;
  bool failed_ = false;
  std::optional<Stroke> stroke_;
  std::map<std::string, Handler> handlers_;
  WorldToScreen worldToScreen_;
  NamedStroke namedStroke_;
};

}  // namespace engine
