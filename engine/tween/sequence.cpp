/*
 * Plays a timeline by moving child tween nodes to positions derived from one sequence time.
 * Children are placed through the handle before playback, each with a start second. The tween
 * system then drives the sequence like any other node, and every Show sweeps the children from the
 * time shown last to the new one. Placed children leave the system's list, so the sequence keeps
 * them alive and moves them.
 */
#include "engine/tween/sequence.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/tween/tween_system.h"

namespace engine {
namespace {

class SequenceNode final : public detail::TweenNode {
 public:
  struct Child {
    std::shared_ptr<detail::TweenNode> node;
    double start = 0;  // seconds into the sequence
  };

  // The system may still list a child, so the raw parent pointer is cleared and the child marked
  // dead; otherwise it would dangle, or the child would tick on as a top-level tween.
  ~SequenceNode() override {
    for (auto& c : children_) {
      c.node->parent = nullptr;
      c.node->alive = false;
    }
  }

  // Append starts at the current end, Join at the start of the child placed last. Appending 2 s,
  // joining 3 s and appending 1 s gives starts 0, 0 and 3 and a duration of 4. An endless child is
  // cut to one run because the duration needs its end.
  void Place(std::shared_ptr<detail::TweenNode> n, bool join) {
    if (n->loops < 0) n->loops = 1;
    double start = join ? lastStart_ : static_cast<double>(duration);
    lastStart_ = start;
    n->parent = this;
    duration = std::max(duration, static_cast<float>(start + n->Length()));
    children_.push_back({std::move(n), start});
  }

 protected:
  void Begin() override {
    loop_ = 0;
    time_ = 0;
  }

  void Show(long long loop, double within) override {
    if (loop < loop_) {  // played backwards by an outer sequence: replay from the start
      RenderRange(time_, 0);
      loop_ = 0;
      time_ = 0;
    }
    // Each run passed since the last call is played to its end, so a long frame still carries
    // children to their ends and fires their callbacks.
    while (loop_ < loop) {
      bool backwards = IsBackwards(loop_);
      RenderRange(time_, backwards ? 0 : duration);
      ++loop_;
      if (loopType == LoopType::Restart) {
        RenderRange(duration, 0);  // every child back to its start values
        time_ = 0;
      } else {
        time_ = backwards ? 0 : duration;
      }
      if (!Usable()) return;
    }
    double target = TimeAt(loop, within);
    RenderRange(time_, target);
    time_ = target;
  }

  void Rewind() override {
    RenderRange(time_, 0);
    loop_ = 0;
    time_ = 0;
  }

 private:
  bool IsBackwards(long long loop) const { return loopType == LoopType::Yoyo && loop % 2 == 1; }

  double TimeAt(long long loop, double within) const {
    double f = IsBackwards(loop) ? 1 - within : within;
    if (!ease.IsLinear()) f = ease.Evaluate(static_cast<float>(f));
    // An overshooting ease is held at the ends of the timeline. With a duration of 4, linear yoyo
    // run 1 at 0.25 gives 0.75, so 3 s.
    return std::clamp(f, 0.0, 1.0) * duration;
  }

  /// Moves the children from sequence time `from` to `to`: forwards in placement order (a
  /// later child on the same property wins), backwards in reverse order.
  void RenderRange(double from, double to) {
    if (to >= from) {
      for (size_t i = 0; i < children_.size() && Usable(); ++i) {
        Child& c = children_[i];
        if (c.start <= to && c.start + c.node->Length() >= from) c.node->GoTo(to - c.start);
      }
    } else {
      // The earliest child is undone last, so its start value is the one that stays on a shared
      // property. Children that never began have nothing to undo.
      for (size_t i = children_.size(); i-- > 0 && Usable();) {
        Child& c = children_[i];
        if (c.node->begun() && c.start <= from && c.start + c.node->Length() >= to)
          c.node->GoTo(std::max(to - c.start, 0.0));
      }
    }
  }

  std::vector<Child> children_;
  double lastStart_ = 0;
  long long loop_ = 0;  // run shown last
  double time_ = 0;     // sequence time shown last, seconds
};

}  // namespace

Sequence Sequence::Create(GameObject* owner) {
  Scene* s = owner ? owner->scene() : Scene::Current();
  if (!s) {
    log::Error("Sequence: no scene");
    return {};
  }
  auto n = std::make_shared<SequenceNode>();
  n->ease = EaseType::Linear;
  if (owner) {
    n->anchor = owner->transform();
    n->hasAnchor = true;
    n->target = Handle<Object>(owner);
  }
  return Sequence(TweenSystem::Of(*s).Add(std::move(n)));
}

void Sequence::Place(const TweenRef& tween, bool join) {
  auto seq = std::dynamic_pointer_cast<SequenceNode>(node_.lock());
  auto child = tween.node_.lock();
  if (!seq || !child) return;
  // A sequence takes tweens that have not moved yet, once; it is built before it plays.
  if (child == seq || child->parent || child->position > 0 || child->begun() || seq->parent ||
      seq->position > 0 || seq->begun() || child->scene != seq->scene || !child->alive) {
    log::Error("Sequence: a tween can join only one sequence, before either has started");
    return;
  }
  seq->Place(std::move(child), join);
}

Sequence& Sequence::Append(const TweenRef& tween) {
  Place(tween, false);
  return *this;
}

Sequence& Sequence::Join(const TweenRef& tween) {
  Place(tween, true);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // The start used by Join stays as it was: a Join after a gap still lines up with the earlier
  // tween.
  if (auto n = node_.lock(); n && !n->begun() && seconds > 0) n->duration += seconds;
  return *this;
}

float Sequence::Duration() const {
  auto n = node_.lock();
  return n ? n->duration : 0;
}

}  // namespace engine
