#pragma once
// A preset tween authored in scene data with the screen layout and replayed by its id
// ("In", "Out", "Display"). It records the start values the first time it runs, so every
// restart plays from the same place.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/tween/tween_handle.h"

namespace engine {

class Colored;

class TweenAnimation : public Component {
  ZEN_COMPONENT(TweenAnimation)
 public:
  /// What it changes. Fade and Color change the target's first coloured component (image,
  /// sprite, text, group alpha...), the others its transform.
  enum class Kind { Move, LocalMove, Scale, Rotate, LocalRotate, Fade, Color };

  std::string id;  ///< name the screens restart it by
  Kind kind = Kind::Move;
  Vec3 endValue{};           ///< position, scale, or z = degrees for the rotations
  float endFloat = 0;        ///< alpha for Fade
  engine::Color endColor{};  ///< colour for Color
  float duration = 1;        ///< seconds per run
  float delay = 0;           ///< seconds before it moves
  EaseType ease = kDefaultEase;
  int loops = 1;  ///< -1: without end
  LoopType loopType = LoopType::Restart;
  bool autoPlay = true;      ///< plays when the component starts
  bool relative = false;     ///< end value is an offset from the start value
  bool targetIsSelf = true;  ///< else it animates `target`
  Handle<GameObject> target;

  void Start() override;
  void OnDestroy() override;

  /// Starts it unless it is running; a second play starts from the recorded start values.
  void Play();
  /// Starts it again from the recorded start values, running or not.
  void Restart();
  /// Stops it and puts the recorded start values back.
  void Rewind();
  bool IsPlaying() const { return tween_.IsActive(); }

  /// The same for every preset with this id on `object`; returns how many there were.
  static int Play(GameObject* object, const std::string& id);
  static int Restart(GameObject* object, const std::string& id);
  static int Rewind(GameObject* object, const std::string& id);

 private:
  void Launch();
  void Record();
  GameObject* TargetObject() const;
  /// Where the start values live: the transform, or the coloured component.
  Component* TargetComponent() const;

  TweenHandle tween_;
  bool recorded_ = false;
  Vec3 startVector_{};
  float startFloat_ = 0;
  engine::Color startColor_{};
};

/// Scene data writes the kind as its name: "Move", "LocalMove", "Scale", "Rotate",
/// "LocalRotate", "Fade", "Color".
template <>
struct FieldCodec<TweenAnimation::Kind> {
  static const char* Name() { return "tween kind"; }
  static bool Read(const nlohmann::json& j, TweenAnimation::Kind& v, const LoadContext&,
                   std::string* err);
  static nlohmann::json Write(const TweenAnimation::Kind& v);
  static void Copy(const TweenAnimation::Kind& s, TweenAnimation::Kind& d, const RemapTable&) {
    d = s;
  }
};

/// "Restart" or "Yoyo".
template <>
struct FieldCodec<LoopType> {
  static const char* Name() { return "loop type"; }
  static bool Read(const nlohmann::json& j, LoopType& v, const LoadContext&, std::string* err);
  static nlohmann::json Write(const LoopType& v);
  static void Copy(const LoopType& s, LoopType& d, const RemapTable&) { d = s; }
};

}  // namespace engine
