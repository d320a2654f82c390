#pragma once
// A rectangle collider.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
  ZEN_COMPONENT(BoxCollider2D)
 public:
  Vec2 size{1, 1};  ///< width and height in local units

 protected:
  void BuildShapes(ColliderShapes& shapes) const override;
  void AppendShapeKey(std::vector<float>& key) const override;
};

}  // namespace engine
