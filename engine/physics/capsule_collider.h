#pragma once
// A capsule collider: a rectangle with a half-disc on each end, built as one box and two
// circles whose mass counts the overlap once.
#include "engine/physics/collider.h"

namespace engine {

enum class CapsuleDirection { Vertical = 0, Horizontal = 1 };

class CapsuleCollider2D final : public Collider2D {
  ZEN_COMPONENT(CapsuleCollider2D)
 public:
  /// Overall width and height in local units; the ends are round along `direction`, and a
  /// capsule no longer than it is wide is the disc that fits its size.
  Vec2 size{0.5f, 1};
  CapsuleDirection direction = CapsuleDirection::Vertical;

 protected:
  void BuildShapes(ColliderShapes& shapes) const override;
  void AppendShapeKey(std::vector<float>& key) const override;
};

}  // namespace engine
