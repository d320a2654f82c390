#pragma once
// Plays key-framed animations (animation_clip.h) on a hierarchy of bones: the child
// objects of this component's object, each with its drawables. Keys are offsets from the
// set-up pose, which is the bones' local pose when they are first animated; a bone that
// the playing animations do not key returns to it. Tracks play together, a higher track
// overriding the properties it keys. The component is Colored: its colour tints the
// Colored components the hierarchy holds when it first poses (fading a whole character or
// indicator); their colours are written only while animated or tinted.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/animation_clip.h"
#include "engine/scene/colored.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry_fwd.h"

namespace engine {

class SkeletonAnimation final : public Component, public Colored {
  ZEN_COMPONENT(SkeletonAnimation)

 public:
  static constexpr int kMaxTracks = 8;

  std::string animationAsset;     ///< "anim/character.anim.json"
  std::string startingAnimation;  ///< played on track 0 when awakened; empty = none
  bool loop = true;               ///< of the starting animation
  float timeScale = 1;

  /// Plays animation `name` on `track` from its start. An unknown name (or no asset)
  /// writes an error line naming it and leaves the track as it was.
  bool SetAnimation(int track, const std::string& name, bool loop);
  void ClearTrack(int track);
  /// Name of the animation on `track`, empty when none.
  std::string CurrentAnimation(int track = 0) const;
  /// Seconds played on `track` (grows past the duration while looping).
  float TrackTime(int track = 0) const;
  /// A non-looping animation has reached its end (false while looping or idle).
  bool IsComplete(int track = 0) const;
  bool HasAnimation(const std::string& name);

  /// Moves every track on by `seconds` of game time and poses the bones (Update does it
  /// with the frame time).
  void Advance(float seconds);

  Color GetColor() const override { return tint_; }
  void SetColor(Color c) override;

  void Awake() override;
  void Update() override;

 private:
  struct Bone {
    std::string path;
    Handle<Transform> transform;
    Vec3 position, scale;
    float rotation = 0;
  };
  struct Tinted {
    Handle<Component> owner;
    Colored* colored;
    std::string path;  // bone path of its object
    Color setup;
    bool written = false;
  };
  struct Track {
    const AnimationClip* clip = nullptr;
    float time = 0;
    bool loop = false;
  };
  bool Load();
  /// Finds a bone and keeps its set-up pose; false when the path names no object.
  bool BindBone(const std::string& path);
  void CollectTinted();
  void Pose();

  std::shared_ptr<const AnimationSet> set_;
  bool loadTried_ = false;
  bool tintedCollected_ = false;
  std::vector<Bone> bones_;
  std::vector<Tinted> tinted_;
  std::vector<Track> tracks_;
  Color tint_ = Color::White();
};

}  // namespace engine
