/*
 * Turns authored settings into a live tween and remembers the values the target had before it
 * first moved. Playing builds a tween of the chosen kind, whose start callback records those
 * values once the delay is over. Rewinding kills the tween and writes them back, and later plays
 * rewind before launching, so they begin from the same state. The kind decides whether the
 * transform or a coloured component is used, and the recording, rewinding and launching switches
 * must agree on it.
 */
#include "engine/tween/tween_animation.h"

#include <utility>

#include "engine/log/log.h"
#include "engine/scene/colored.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/tween/tweens.h"

namespace engine {

ZEN_REGISTER(TweenAnimation, Component) {
  type.Field("id", &TweenAnimation::id);
  type.Field("kind", &TweenAnimation::kind);
  type.Field("endValue", &TweenAnimation::endValue);
  type.Field("endFloat", &TweenAnimation::endFloat);
  type.Field("endColor", &TweenAnimation::endColor);
  type.Field("duration", &TweenAnimation::duration);
  type.Field("delay", &TweenAnimation::delay);
  type.Field("ease", &TweenAnimation::ease);
  type.Field("loops", &TweenAnimation::loops);
  type.Field("loopType", &TweenAnimation::loopType);
  type.Field("autoPlay", &TweenAnimation::autoPlay);
  type.Field("relative", &TweenAnimation::relative);
  type.Field("targetIsSelf", &TweenAnimation::targetIsSelf);
  type.Field("target", &TweenAnimation::target);
}

namespace {

using Kind = TweenAnimation::Kind;

// Used for both reading and writing. A kind without an entry could not be read and would be
// written as the first name, so a new kind needs a line here as well as a case in the three
// switches below.
constexpr std::pair<Kind, const char*> kKindNames[] = {
    {Kind::Move, "Move"},     {Kind::LocalMove, "LocalMove"},     {Kind::Scale, "Scale"},
    {Kind::Rotate, "Rotate"}, {Kind::LocalRotate, "LocalRotate"}, {Kind::Fade, "Fade"},
    {Kind::Color, "Color"},
};
constexpr std::pair<LoopType, const char*> kLoopNames[] = {
    {LoopType::Restart, "Restart"},
    {LoopType::Yoyo, "Yoyo"},
};

// The match is exact and case-sensitive, and a value that is not a string fails like an unknown
// name. On failure `v` keeps its value, and the names gathered on the way form the message, for
// example "expected one of Restart, Yoyo".
template <class E, size_t N>
bool ReadName(const nlohmann::json& j, const std::pair<E, const char*> (&names)[N], E& v,
              std::string* err) {
  std::string list;
  for (auto& [value, name] : names) {
    if (j.is_string() && j.get<std::string>() == name) {
      v = value;
      return true;
    }
    list += list.empty() ? "" : ", ";
    list += name;
  }
  if (err) *err = "expected one of " + list;
  return false;
}

template <class E, size_t N>
const char* NameOf(E v, const std::pair<E, const char*> (&names)[N]) {
  for (auto& [value, name] : names)
    if (value == v) return name;
  // A value outside the table falls back to the first entry, so the result is never null.
  return names[0].second;
}

// Component order decides when an object has several coloured components; the rest are left alone.
Colored* FirstColored(GameObject* o) {
  for (auto& c : o->components())
    if (auto* colored = dynamic_cast<Colored*>(c.get())) return colored;
  return nullptr;
}

bool IsColour(Kind k) { return k == Kind::Fade || k == Kind::Color; }

// Matches are gathered as handles before any action runs, so an action may change the component
// list or destroy a later match. The count is of matches found, including one that is gone before
// its turn.
template <class Action>
int ForEachWithId(GameObject* object, const std::string& id, Action action) {
  if (!object) return 0;
  std::vector<Handle<TweenAnimation>> found;
  for (auto& c : object->components())
    if (auto* a = dynamic_cast<TweenAnimation*>(c.get()); a && a->id == id) found.emplace_back(a);
  for (auto& h : found)
    if (h) action(*h);
  return static_cast<int>(found.size());
}

}  // namespace

bool FieldCodec<TweenAnimation::Kind>::Read(const nlohmann::json& j, TweenAnimation::Kind& v,
                                            const LoadContext&, std::string* err) {
  return ReadName(j, kKindNames, v, err);
}
nlohmann::json FieldCodec<TweenAnimation::Kind>::Write(const TweenAnimation::Kind& v) {
  return NameOf(v, kKindNames);
}
bool FieldCodec<LoopType>::Read(const nlohmann::json& j, LoopType& v, const LoadContext&,
                                std::string* err) {
  return ReadName(j, kLoopNames, v, err);
}
nlohmann::json FieldCodec<LoopType>::Write(const LoopType& v) { return NameOf(v, kLoopNames); }

void TweenAnimation::Start() {
  if (autoPlay) Play();
}

// Killed without completing, so the target stays where it is and no completion callback fires.
void TweenAnimation::OnDestroy() { tween_.Kill(); }

GameObject* TweenAnimation::TargetObject() const {
  return targetIsSelf ? gameObject() : target.Get();
}

// Null when there is no target object or, for the colour kinds, no coloured component on it.
// Callers check this before they use the result.
Component* TweenAnimation::TargetComponent() const {
  GameObject* o = TargetObject();
  if (!o) return nullptr;
  if (IsColour(kind)) return dynamic_cast<Component*>(FirstColored(o));
  return o->transform();
}

// A tween waiting for its delay counts as playing. The first play has nothing recorded and starts
// from the target's present state.
void TweenAnimation::Play() {
  if (IsPlaying()) return;
  if (recorded_) Rewind();
  Launch();
}

void TweenAnimation::Restart() {
  Rewind();
  Launch();
}

void TweenAnimation::Rewind() {
  // Comes before the check below, so the tween stops even when nothing was recorded or the target
  // is gone, and it cannot overwrite the restored values.
  tween_.Kill();
  Component* c = TargetComponent();
  if (!recorded_ || !c) return;
  auto* t = dynamic_cast<Transform*>(c);
  auto* colored = dynamic_cast<Colored*>(c);
  // The casts match the kind: TargetComponent returns the transform for the first five cases and a
  // coloured component for the last two, so only the pointer known to be set is used.
  switch (kind) {
    case Kind::Move:
      t->SetPosition(startVector_);
      break;
    case Kind::LocalMove:
      t->SetLocalPosition(startVector_);
      break;
    case Kind::Scale:
      t->SetLocalScale(startVector_);
      break;
    case Kind::Rotate:
      t->SetRotation(startFloat_);
      break;
    case Kind::LocalRotate:
      t->SetLocalRotation(startFloat_);
      break;
    case Kind::Fade:
      colored->SetAlpha(startFloat_);
      break;
    case Kind::Color:
      colored->SetColor(startColor_);
      break;
  }
}

// Keeps the first recording for good. A later run may start from a moved target, and recording
// again would lose the original place.
void TweenAnimation::Record() {
  Component* c = TargetComponent();
  if (recorded_ || !c) return;
  auto* t = dynamic_cast<Transform*>(c);
  auto* colored = dynamic_cast<Colored*>(c);
  switch (kind) {
    case Kind::Move:
      startVector_ = t->position();
      break;
    case Kind::LocalMove:
      startVector_ = t->localPosition();
      break;
    case Kind::Scale:
      startVector_ = t->localScale();
      break;
    case Kind::Rotate:
      startFloat_ = t->rotation();
      break;
    case Kind::LocalRotate:
      startFloat_ = t->localRotation();
      break;
    case Kind::Fade:
      startFloat_ = colored->GetAlpha();
      break;
    case Kind::Color:
      startColor_ = colored->GetColor();
      break;
  }
  recorded_ = true;
}

void TweenAnimation::Launch() {
  Component* c = TargetComponent();
  if (!c) {
    log::Error("TweenAnimation \"" + id + "\" on " + gameObject()->name + ": " +
               (TargetObject() ? "no coloured component to animate" : "no target object"));
    return;
  }
  auto* t = dynamic_cast<Transform*>(c);
  auto* colored = dynamic_cast<Colored*>(c);
  switch (kind) {
    case Kind::Move:
      tween_ = DoMove(t, endValue, duration);
      break;
    case Kind::LocalMove:
      tween_ = DoLocalMove(t, endValue, duration);
      break;
    case Kind::Scale:
      tween_ = DoScale(t, endValue, duration);
      break;
    // Rotations are single angles, so only z of the end value counts.
    case Kind::Rotate:
      tween_ = DoRotate(t, endValue.z, duration);
      break;
    case Kind::LocalRotate:
      tween_ = DoLocalRotate(t, endValue.z, duration);
      break;
    case Kind::Fade:
      tween_ = DoFade(colored, endFloat, duration);
      break;
    case Kind::Color:
      tween_ = DoColor(colored, endColor, duration);
      break;
  }
  // The callback holds a handle, not `this`, because the component may be gone when the delay
  // ends. It runs after the tween took its own start values and before it first changes the
  // target, so Record still sees the untouched state. Setting these after creation is in time,
  // since a new tween does not move in the frame it was made.
  Handle<TweenAnimation> self(this);
  tween_.SetEase(ease)
      .SetDelay(delay)
      .SetLoops(loops, loopType)
      .SetRelative(relative)
      .OnStart([self] {
        if (self) self->Record();
      });
}

int TweenAnimation::Play(GameObject* object, const std::string& id) {
  return ForEachWithId(object, id, [](TweenAnimation& a) { a.Play(); });
}
int TweenAnimation::Restart(GameObject* object, const std::string& id) {
  return ForEachWithId(object, id, [](TweenAnimation& a) { a.Restart(); });
}
int TweenAnimation::Rewind(GameObject* object, const std::string& id) {
  return ForEachWithId(object, id, [](TweenAnimation& a) { a.Rewind(); });
}

}  // namespace engine
