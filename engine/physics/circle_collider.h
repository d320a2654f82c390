#pragma once
// A disc collider. Under a non-uniform scale it keeps its shape, with the larger scale.
#include "engine/physics/collider.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
  ZEN_COMPONENT(CircleCollider2D)
 public:
  float radius = 0.5f;  ///< local units

 protected:
  void BuildShapes(ColliderShapes& shapes) const override;
  void AppendShapeKey(std::vector<float>& key) const override;
};

}  // namespace engine
