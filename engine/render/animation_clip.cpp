/*
 * Turns JSON animation documents into clips of keyed bone tracks and samples those tracks at a
 * given time. LoadAnimationSet fetches and caches a document, ParseAnimationSet walks its clips,
 * bones and properties, and ReadKey decodes single keys by the limits in kProperties. Parsing
 * leaves `times` sorted and parallel to `values`, which KeyTrack::Sample depends on. A malformed
 * part is logged and left out or given a fallback, while the rest still loads.
 */
#include "engine/render/animation_clip.h"

#include <algorithm>
#include <numeric>

#include "engine/log/log.h"
#include "engine/math/vec.h"
#include "engine/scene/resources.h"

namespace engine {
namespace {

// Fills `value` from a key's numbers after the time; `defaults` completes short keys.
bool ReadKey(const nlohmann::json& key, int minValues, int maxValues,
             const std::array<float, 4>& defaults, bool allowHex, float& time,
             std::array<float, 4>& value) {
  // A key is an array of a time followed by its values. The position key [0.5, 3, 4] gives time
  // 0.5 and {3, 4, 0, 0}; a color key with three numbers keeps alpha 1 from the defaults.
  if (!key.is_array() || key.empty() || !key[0].is_number()) return false;
  time = key[0].get<float>();
  value = defaults;
  if (allowHex && key.size() == 2 && key[1].is_string()) {
    std::string hex = key[1].get<std::string>();
    // Seven or nine characters are '#' with six or eight hex digits.
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#' ||
        hex.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
      return false;
    Color c = Color::FromHex(hex.c_str());
    value = {c.r, c.g, c.b, c.a};
    return true;
  }
  int n = static_cast<int>(key.size()) - 1;
  if (n < minValues || n > maxValues) return false;
  for (int i = 0; i < n; ++i) {
    if (!key[i + 1].is_number()) return false;
    value[i] = key[i + 1].get<float>();
  }
  // The range 1 to 2 is what marks a scale: [0, 2] becomes {2, 2, 1, 1}. Another property given
  // the same range would be spread in the same way.
  if (n == 1 && minValues == 1 && maxValues == 2) value[1] = value[0];  // uniform scale
  return true;
}

// Describes the key format of one property. The member pointer names the BoneTrack field to fill,
// so a single parsing loop serves the whole table.
struct PropertyShape {
  const char* name;
  int minValues, maxValues;
  std::array<float, 4> defaults;
  bool allowHex;
  std::optional<KeyTrack> BoneTrack::*member;
};

const PropertyShape kProperties[] = {
    {"position", 2, 3, {0, 0, 0, 0}, false, &BoneTrack::position},
    {"rotation", 1, 1, {0, 0, 0, 0}, false, &BoneTrack::rotation},
    {"scale", 1, 2, {1, 1, 1, 1}, false, &BoneTrack::scale},
    {"color", 3, 4, {1, 1, 1, 1}, true, &BoneTrack::color},
};

}  // namespace

std::array<float, 4> KeyTrack::Sample(float time) const {
  if (times.empty()) return {0, 0, 0, 0};
  if (time <= times.front()) return values.front();
  if (time >= times.back()) return values.back();
  // The two returns above leave `time` strictly inside the track, so `hi` is at least 1 and a
  // valid index. With times {0, 1, 3} and time 2, `hi` is 2, `lo` is 1 and t is 0.5. With times
  // {0, 1, 1, 2} and time 1, `lo` is 2, so the later of two equal keys counts and the value jumps
  // there.
  size_t hi =
      static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  size_t lo = hi - 1;
  float span = times[hi] - times[lo];
  float t = span > 0 ? (time - times[lo]) / span : 1.f;
  std::array<float, 4> out;
  for (int i = 0; i < 4; ++i) out[i] = Lerp(values[lo][i], values[hi][i], t);
  return out;
}

// The pointer refers into `bones` and is invalid once that vector grows or goes away.
const BoneTrack* AnimationClip::FindBone(const std::string& path) const {
  for (const BoneTrack& b : bones)
    if (b.path == path) return &b;
  return nullptr;
}

const AnimationClip* AnimationSet::Find(const std::string& name) const {
  auto it = clips.find(name);
  return it == clips.end() ? nullptr : &it->second;
}

// Returns false only when the document has no "animations" object; errors further down are logged
// and parsing goes on. `out` is not cleared first, and a clip whose name it already holds is
// replaced.
bool ParseAnimationSet(const nlohmann::json& doc, const std::string& label, AnimationSet& out) {
  auto error = [&](const std::string& where, const std::string& what) {
    log::Error("Animation " + label + (where.empty() ? "" : ", " + where) + ": " + what);
  };
  // The order of the tests matters: operator[] on a const json object requires that the key
  // exists.
  if (!doc.is_object() || !doc.contains("animations") || !doc["animations"].is_object()) {
    error("", "expected an object with \"animations\"");
    return false;
  }
  for (auto& [name, anim] : doc["animations"].items()) {
    AnimationClip clip;
    clip.name = name;
    if (!anim.is_object()) {
      error(name, "expected an object");
      continue;
    }
    // A clip without tracks is accepted: it has no bones but may still state a duration.
    const nlohmann::json* tracks = anim.contains("tracks") ? &anim["tracks"] : nullptr;
    if (tracks && !tracks->is_object()) {
      error(name, "\"tracks\" must be an object of bones");
      tracks = nullptr;
    }
    float lastKey = 0;
    if (tracks)
      for (auto& [path, props] : tracks->items()) {
        BoneTrack bone;
        bone.path = path;
        if (!props.is_object()) {
          error(name + " " + path, "expected an object of properties");
          continue;
        }
        for (auto& [prop, keys] : props.items()) {
          const PropertyShape* shape = nullptr;
          for (auto& s : kProperties)
            if (prop == s.name) shape = &s;
          if (!shape) {
            error(name + " " + path, "unknown property \"" + prop + "\"");
            continue;
          }
          KeyTrack track;
          // One bad key rejects the whole track, and so does an empty list; the bone's other
          // properties are kept.
          bool ok = keys.is_array() && !keys.empty();
          for (size_t i = 0; ok && i < keys.size(); ++i) {
            float t;
            std::array<float, 4> v;
            ok = ReadKey(keys[i], shape->minValues, shape->maxValues, shape->defaults,
                         shape->allowHex, t, v);
            if (ok) {
              track.times.push_back(t);
              track.values.push_back(v);
            }
          }
          if (!ok) {
            error(name + " " + path + " " + prop, "malformed key list");
            continue;
          }
          // Sorts indices so that the parallel arrays can be reordered together: times {1, 0, 1}
          // give the order 1, 0, 2. The stable sort keeps equal times in file order, which decides
          // the side of a jump each value lands on in Sample.
          std::vector<size_t> order(track.times.size());
          std::iota(order.begin(), order.end(), 0);
          std::stable_sort(order.begin(), order.end(),
                           [&](size_t a, size_t b) { return track.times[a] < track.times[b]; });
          KeyTrack sorted;
          for (size_t i : order) {
            sorted.times.push_back(track.times[i]);
            sorted.values.push_back(track.values[i]);
          }
          // `lastKey` starts at 0, so the derived duration is not negative even if the key times
          // are.
          lastKey = std::max(lastKey, sorted.times.back());
          bone.*(shape->member) = std::move(sorted);
        }
        clip.bones.push_back(std::move(bone));
      }
    // The latest key of the clip sets the length unless a valid "duration" replaces it, which may
    // be shorter or longer. An invalid one is logged and this value stays.
    clip.duration = lastKey;
    if (anim.contains("duration")) {
      if (anim["duration"].is_number() && anim["duration"].get<float>() >= 0)
        clip.duration = anim["duration"].get<float>();
      else
        error(name, "\"duration\" must be a number of seconds");
    }
    out.clips[name] = std::move(clip);
  }
  return true;
}

// Callers asking for the same path share one constant set, which the cache keeps alive. Failures
// are not cached, so a later call tries again and logs again.
std::shared_ptr<const AnimationSet> LoadAnimationSet(const std::string& assetPath) {
  static std::map<std::string, std::shared_ptr<const AnimationSet>> cache;
  auto it = cache.find(assetPath);
  if (it != cache.end()) return it->second;
  // Resources name JSON files without their extension.
  std::string resource = assetPath;
  // "hero/walk.json" becomes "hero/walk". The cache key stays the path as given, so the two
  // spellings are cached separately.
  if (resource.size() > 5 && resource.ends_with(".json")) resource.resize(resource.size() - 5);
  std::string why;
  const nlohmann::json* doc = Resources::LoadJson(resource, &why);
  if (!doc) {
    log::Error("Animation " + assetPath + ": " + why);
    return nullptr;
  }
  auto set = std::make_shared<AnimationSet>();
  if (!ParseAnimationSet(*doc, assetPath, *set)) return nullptr;
  cache.emplace(assetPath, set);
  return set;
}

}  // namespace engine
