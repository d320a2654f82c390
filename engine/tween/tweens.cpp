/*
 * Builds the concrete tweens: one kind moves a value through a getter and a setter, the other
 * moves a transform along a path. Each builder fills a node and passes it to Launch, which ties it
 * to a component and registers it with that component's scene. The node reads its start value only
 * when its delay is over, so a tween starts from wherever earlier ones left the target.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <string>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween_system.h"

namespace engine {
namespace {

float Offset(float a, float b) { return a + b; }
Vec3 Offset(Vec3 a, Vec3 b) { return a + b; }
// Channels are added without clamping, alpha included, so a sum may leave the usual range.
Color Offset(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

/// A value tween; the end values are set exactly, never computed.
template <class T>
class ValueTween final : public detail::TweenNode {
 public:
  std::function<T()> get;
  std::function<void(T)> set;
  T to{};
  bool angle = false;  // degrees, the shorter way round (unless relative)

 protected:
  void Begin() override {
    // The getter is called just once, here; later frames are computed from the stored ends, so
    // outside changes to the value are overwritten.
    from_ = get();
    end_ = relative ? Offset(from_, to) : to;
  }
  void Show(long long loop, double within) override { set(Value(Fraction(loop, within))); }
  void Rewind() override { set(from_); }

 private:
  T Value(float e) const {
    // Exact ends avoid rounding drift. For angles this also sets the requested number: from 350 to
    // 10 the halfway value is 360, yet the last one is 10, not 370.
    if (e == 1) return end_;
    if (e == 0) return from_;
    if constexpr (std::is_same_v<T, float>)
      if (angle && !relative) return from_ + DeltaAngle(from_, end_) * e;
    return Lerp(from_, end_, e);
  }
  T from_{}, end_{};
};

/// Straight segments through the points at one speed.
class PathTween final : public detail::TweenNode {
 public:
  Handle<Transform> transform;
  std::vector<Vec3> points;

 protected:
  void Begin() override {
    Vec3 start = transform->position();
    path_.assign(1, start);
    // Relative points are all offsets from the start, not from the point before.
    for (Vec3 p : points) path_.push_back(relative ? start + p : p);
    // Running totals: a path through (0,0), (3,0) and (3,1) stores 0, 3 and 4.
    distance_.assign(1, 0.f);
    for (size_t i = 1; i < path_.size(); ++i)
      distance_.push_back(distance_.back() + Vec3::Distance(path_[i - 1], path_[i]));
  }
  void Show(long long loop, double within) override {
    transform->SetPosition(At(Fraction(loop, within)));
  }
  void Rewind() override { transform->SetPosition(path_.front()); }

 private:
  Vec3 At(float e) const {
    // Also covers a path without length, such as an empty point list, where only the start
    // position is stored.
    if (e >= 1 || distance_.back() <= 0) return path_.back();
    if (e <= 0) return path_.front();
    float d = e * distance_.back();
    // Finds the first point beyond `d`. With totals 0, 3 and 4, a fraction of 0.875 gives d = 3.5,
    // so point 2 and half of the last segment. Points that coincide are stepped over.
    size_t i = std::upper_bound(distance_.begin(), distance_.end(), d) - distance_.begin();
    // Rounding can bring `d` up to the full length, where the search returns the end of the list;
    // the clamp turns that into the last segment.
    i = std::clamp<size_t>(i, 1, path_.size() - 1);
    float span = distance_[i] - distance_[i - 1];
    return Lerp(path_[i - 1], path_[i], span > 0 ? (d - distance_[i - 1]) / span : 1);
  }
  std::vector<Vec3> path_;
  std::vector<float> distance_;  // along the path to each point
};

TweenHandle Launch(std::shared_ptr<detail::TweenNode> node, Component* anchor, Object* target,
                   float duration, const char* what) {
  // A missing target is logged and gives an empty handle, so chained settings on the result do
  // nothing.
  if (!anchor || !anchor->gameObject() || !anchor->scene()) {
    log::Error(std::string(what) + ": no target");
    return {};
  }
  node->anchor = anchor;
  node->hasAnchor = true;
  node->target = Handle<Object>(target);
  // A negative duration becomes zero, and such a tween jumps to its end the first time it moves.
  node->duration = duration > 0 ? duration : 0;
  return TweenHandle(TweenSystem::Of(*anchor->scene()).Add(std::move(node)));
}

// Callers name T explicitly, because it cannot be deduced from a lambda passed as a std::function.
template <class T>
TweenHandle LaunchValue(Component* owner, Object* target, std::function<T()> get,
                        std::function<void(T)> set, T to, float duration, const char* what,
                        bool angle = false) {
  auto n = std::make_shared<ValueTween<T>>();
  n->get = std::move(get);
  n->set = std::move(set);
  n->to = to;
  n->angle = angle;
  return Launch(std::move(n), owner, target, duration, what);
}

/// Reads the coloured component again on every use, so that nothing dangles.
Colored* AsColored(const Handle<Component>& c) { return dynamic_cast<Colored*>(c.Get()); }

}  // namespace

TweenHandle DoMove(Transform* target, Vec3 worldPosition, float duration) {
  Handle<Transform> t(target);
  return LaunchValue<Vec3>(
      target, target, [t] { return t->position(); }, [t](Vec3 v) { t->SetPosition(v); },
      worldPosition, duration, "DoMove");
}

TweenHandle DoLocalMove(Transform* target, Vec3 localPosition, float duration) {
  Handle<Transform> t(target);
  return LaunchValue<Vec3>(
      target, target, [t] { return t->localPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); },
      localPosition, duration, "DoLocalMove");
}

TweenHandle DoScale(Transform* target, Vec3 scale, float duration) {
  Handle<Transform> t(target);
  return LaunchValue<Vec3>(
      target, target, [t] { return t->localScale(); }, [t](Vec3 v) { t->SetLocalScale(v); }, scale,
      duration, "DoScale");
}

TweenHandle DoScale(Transform* target, float scale, float duration) {
  return DoScale(target, Vec3{scale, scale, scale}, duration);
}

TweenHandle DoRotate(Transform* target, float degrees, float duration) {
  Handle<Transform> t(target);
  // The final `true` selects the shorter way round.
  return LaunchValue<float>(
      target, target, [t] { return t->rotation(); }, [t](float v) { t->SetRotation(v); }, degrees,
      duration, "DoRotate", true);
}

TweenHandle DoLocalRotate(Transform* target, float degrees, float duration) {
  Handle<Transform> t(target);
  return LaunchValue<float>(
      target, target, [t] { return t->localRotation(); }, [t](float v) { t->SetLocalRotation(v); },
      degrees, duration, "DoLocalRotate", true);
}

TweenHandle DoColor(Colored* target, Color color, float duration) {
  // Colored is not itself a Component, so this casts across to the component that implements it. A
  // null target stays null and is reported by Launch.
  auto* c = dynamic_cast<Component*>(target);
  Handle<Component> h(c);
  return LaunchValue<Color>(
      c, c, [h] { return AsColored(h)->GetColor(); }, [h](Color v) { AsColored(h)->SetColor(v); },
      color, duration, "DoColor");
}

TweenHandle DoFade(Colored* target, float alpha, float duration) {
  auto* c = dynamic_cast<Component*>(target);
  Handle<Component> h(c);
  return LaunchValue<float>(
      c, c, [h] { return AsColored(h)->GetAlpha(); }, [h](float v) { AsColored(h)->SetAlpha(v); },
      alpha, duration, "DoFade");
}

TweenHandle DoFloat(Component* owner, std::function<float()> get, std::function<void(float)> set,
                    float to, float duration) {
  // Calling an empty std::function throws, so a missing getter or setter is treated as a missing
  // owner and ends in Launch's error.
  if (!get || !set) owner = nullptr;
  return LaunchValue<float>(owner, owner, std::move(get), std::move(set), to, duration, "DoFloat");
}

TweenHandle DoVector(Component* owner, std::function<Vec3()> get, std::function<void(Vec3)> set,
                     Vec3 to, float duration) {
  if (!get || !set) owner = nullptr;
  return LaunchValue<Vec3>(owner, owner, std::move(get), std::move(set), to, duration, "DoVector");
}

TweenHandle DoPath(Transform* target, std::vector<Vec3> points, float duration) {
  auto n = std::make_shared<PathTween>();
  // Serves as the object to move, while the same transform passed below is the anchor that ends
  // the tween with its object.
  n->transform = target;
  n->points = std::move(points);
  return Launch(std::move(n), target, target, duration, "DoPath");
}

}  // namespace engine
