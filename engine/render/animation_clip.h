#pragma once
// Key-framed bone animations, as an animation asset (JSON) describes them:
//
//   {"animations": {
//     "z-05-win": {
//       "duration": 1.0,                       // seconds; default: the last key's time
//       "tracks": {
//         "arm_l": {                           // bone path below the skeleton's object,
//                                              // '/' between names; "." is that object
//           "rotation": [[0, 0], [0.5, 30]],   // [time, degrees] added to the set-up angle
//           "position": [[0, 0, 0], [1, 0, 0.2]],  // [time, dx, dy] added to the set-up
//           "scale": [[0, 1], [0.5, 1.2, 0.8]],    // [time, s] or [time, sx, sy], times set-up
//           "color": [[0, "#ffffff"], [1, 1, 1, 1, 0]]  // [time, "#rrggbb(aa)"] or
//                                              // [time, r, g, b(, a)], times set-up colour
//         }}}}}
//
// Values between keys are linear; before the first key and after the last they hold.
// Keys are sorted by time when read.
#include <array>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// One animated property: times (seconds) with 1 to 4 numbers each.
struct KeyTrack {
  std::vector<float> times;
  std::vector<std::array<float, 4>> values;
  std::array<float, 4> Sample(float time) const;
};

struct BoneTrack {
  std::string path;
  std::optional<KeyTrack> position, rotation, scale, color;
};

struct AnimationClip {
  std::string name;
  float duration = 0;  ///< seconds
  std::vector<BoneTrack> bones;
  const BoneTrack* FindBone(const std::string& path) const;
};

struct AnimationSet {
  std::map<std::string, AnimationClip> clips;
  const AnimationClip* Find(const std::string& name) const;
};

/// Reads an animation document. Malformed parts are skipped, each with an error line that
/// names `label`, the animation, the bone and the property; false when nothing is usable.
bool ParseAnimationSet(const nlohmann::json& doc, const std::string& label, AnimationSet& out);

/// The animation asset at `assetPath` ("anim/character.anim.json"), read once and shared;
/// null with an error line when it is missing or unreadable.
std::shared_ptr<const AnimationSet> LoadAnimationSet(const std::string& assetPath);

}  // namespace engine
