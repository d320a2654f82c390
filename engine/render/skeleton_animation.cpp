/*
 * Plays animation clips on the transforms and colours below a game object. SetAnimation binds the
 * clip's bones and puts it on a track, Update advances the track times, and Pose writes the
 * combined result. Each pose is computed from the setup values captured at binding, not from the
 * previous pose, so nothing accumulates. Bones must therefore be bound before the first pose that
 * moves them.
 */
#include "engine/render/skeleton_animation.h"

#include <cmath>
#include <functional>
#include <map>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/time/clock.h"

namespace engine {
namespace {

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// With duration 2 and time 5, a looping clip is sampled at 1 and a non-looping one at 2. The
// duration check also keeps fmod from dividing by zero.
float ClipTime(const AnimationClip& clip, float time, bool loop) {
  if (clip.duration <= 0) return 0;
  if (!loop) return std::min(time, clip.duration);
  return std::fmod(time, clip.duration);
}

}  // namespace

bool SkeletonAnimation::Load() {
  if (set_ || loadTried_) return set_ != nullptr;
  // Set before the attempt, so an empty or failing asset is not tried again on each call.
  loadTried_ = true;
  if (animationAsset.empty()) return false;
  set_ = LoadAnimationSet(animationAsset);
  return set_ != nullptr;
}

bool SkeletonAnimation::HasAnimation(const std::string& name) { return Load() && set_->Find(name); }

bool SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loopIt) {
  const std::string who = "SkeletonAnimation " + gameObject()->name;
  if (track < 0 || track >= kMaxTracks) {
    log::Error(who + ": no track " + std::to_string(track));
    return false;
  }
  const AnimationClip* clip = Load() ? set_->Find(name) : nullptr;
  if (!clip) {
    log::Error(who + ": no animation \"" + name + "\" in " +
               (animationAsset.empty() ? std::string("(no animation asset)") : animationAsset));
    return false;
  }
  // A missing bone is logged but does not stop the clip; Pose skips it and the other bones still
  // move.
  for (const BoneTrack& b : clip->bones)
    if (!BindBone(b.path))
      log::Error(who + ": animation \"" + name + "\" names a missing bone \"" + b.path + "\"");
  if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(static_cast<size_t>(track) + 1);
  // The clip always restarts at time 0, even if it was already playing on this track.
  tracks_[static_cast<size_t>(track)] = {clip, 0, loopIt};
  Pose();
  return true;
}

void SkeletonAnimation::ClearTrack(int track) {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
  // The slot is emptied, not removed, so higher tracks keep their numbers. The new pose returns
  // bones that no other track drives to their setup values.
  tracks_[static_cast<size_t>(track)] = {};
  Pose();
}

std::string SkeletonAnimation::CurrentAnimation(int track) const {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return {};
  const Track& t = tracks_[static_cast<size_t>(track)];
  return t.clip ? t.clip->name : std::string();
}

float SkeletonAnimation::TrackTime(int track) const {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return 0;
  return tracks_[static_cast<size_t>(track)].time;
}

bool SkeletonAnimation::IsComplete(int track) const {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return false;
  const Track& t = tracks_[static_cast<size_t>(track)];
  // Advance clamps a non-looping clip's time to its duration, so this stays true once the end is
  // reached.
  return t.clip && !t.loop && t.time >= t.clip->duration;
}

// Captures the setup pose on the first binding only; capturing again later would take an animated
// pose as the setup. A bone not found is recorded too, with a null transform, so it is not
// searched for again.
bool SkeletonAnimation::BindBone(const std::string& path) {
  for (Bone& b : bones_)
    if (b.path == path) return static_cast<bool>(b.transform);
  Transform* t = path == "." ? transform() : transform()->Find(path);
  Bone b;
  b.path = path;
  b.transform = t;
  if (t) {
    b.position = t->localPosition();
    b.rotation = t->localRotation();
    b.scale = t->localScale();
  }
  bones_.push_back(b);
  return t != nullptr;
}

void SkeletonAnimation::CollectTinted() {
  tintedCollected_ = true;
  std::function<void(GameObject*, const std::string&)> visit = [&](GameObject* o,
                                                                   const std::string& path) {
    for (auto& c : o->components()) {
      // If this component were in the list, Pose would call its SetColor, which calls Pose again.
      if (c.get() == this) continue;
      // `colored` is a raw pointer; the handle stored beside it lets Pose drop the entry once the
      // component is gone. The colour is read here before Pose has written any.
      if (auto* colored = dynamic_cast<Colored*>(c.get()))
        tinted_.push_back({Handle<Component>(c.get()), colored, path, colored->GetColor()});
    }
    for (auto& child : o->children())
      visit(child.get(), path == "." ? child->name : path + "/" + child->name);
  };
  visit(gameObject(), ".");
}

void SkeletonAnimation::Pose() {
  if (!tintedCollected_) CollectTinted();
  struct Pose {
    Vec3 position, scale;
    float rotation;
  };
  std::vector<Pose> poses(bones_.size());
  for (size_t i = 0; i < bones_.size(); ++i)
    poses[i] = {bones_[i].position, bones_[i].scale, bones_[i].rotation};
  std::map<std::string, Color> colours;

  // Later tracks win channel by channel: if track 0 drives position and rotation and track 1 only
  // rotation, the position of track 0 remains. Values are replaced, not blended.
  for (const Track& track : tracks_) {
    if (!track.clip) continue;
    float t = ClipTime(*track.clip, track.time, track.loop);
    for (const BoneTrack& bt : track.clip->bones) {
      size_t i = 0;
      while (i < bones_.size() && bones_[i].path != bt.path) ++i;
      if (i == bones_.size() || !bones_[i].transform) continue;
      const Bone& setup = bones_[i];
      if (bt.position) {
        auto v = bt.position->Sample(t);
        // Positions and rotations are offsets from the setup, scales are factors: a setup x of 10
        // with sample 2 gives 12, a setup scale of 2 with sample 1.5 gives 3.
        poses[i].position = setup.position + Vec3{v[0], v[1], v[2]};
      }
      if (bt.rotation) poses[i].rotation = setup.rotation + bt.rotation->Sample(t)[0];
      if (bt.scale) {
        auto v = bt.scale->Sample(t);
        poses[i].scale = {setup.scale.x * v[0], setup.scale.y * v[1], setup.scale.z};
      }
      if (bt.color) {
        auto v = bt.color->Sample(t);
        colours[bt.path] = {v[0], v[1], v[2], v[3]};
      }
    }
  }
  // Every bound bone is written, driven or not, so changes made to one by other code last only
  // until the next pose.
  for (size_t i = 0; i < bones_.size(); ++i)
    if (Transform* tr = bones_[i].transform.Get()) {
      tr->SetLocalPosition(poses[i].position);
      tr->SetLocalRotation(poses[i].rotation);
      tr->SetLocalScale(poses[i].scale);
    }
  // Colours are only written while animated or tinted (and once more to restore them), so
  // that other code may change them otherwise.
  std::erase_if(tinted_, [](const Tinted& t) { return !t.owner; });
  for (Tinted& t : tinted_) {
    auto it = colours.find(t.path);
    Color anim = it == colours.end() ? Color::White() : it->second;
    bool want = anim != Color::White() || tint_ != Color::White();
    // A setup channel of 0.8 with animation 0.5 and tint 0.5 becomes 0.2. When both return to
    // white, `written` still holds from the last pose and allows the one write that restores the
    // setup colour.
    if (want || t.written) t.colored->SetColor(Mul(Mul(t.setup, anim), tint_));
    t.written = want;
  }
}

void SkeletonAnimation::Advance(float seconds) {
  for (Track& t : tracks_) {
    if (!t.clip) continue;
    // A looping track's time keeps growing; ClipTime wraps it only for sampling, so TrackTime can
    // exceed the duration.
    t.time += seconds * timeScale;
    if (!t.loop) t.time = std::min(t.time, t.clip->duration);
  }
  Pose();
}

void SkeletonAnimation::SetColor(Color c) {
  tint_ = c;
  Pose();
}

void SkeletonAnimation::Awake() {
  if (!startingAnimation.empty()) SetAnimation(0, startingAnimation, loop);
}

void SkeletonAnimation::Update() { Advance(Time::deltaTime()); }

ZEN_REGISTER(SkeletonAnimation, Component) {
  type.Field("animationAsset", &SkeletonAnimation::animationAsset);
  type.Field("startingAnimation", &SkeletonAnimation::startingAnimation);
  type.Field("loop", &SkeletonAnimation::loop);
  type.Field("timeScale", &SkeletonAnimation::timeScale);
}

}  // namespace engine
