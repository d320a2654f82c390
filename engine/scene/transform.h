#pragma once
// Position, rotation and scale of a game object relative to its parent. Rotation is the
// angle about the z axis in degrees (the world is 2D; z only orders drawing).
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type_registry_fwd.h"

namespace engine {

/// 2D affine transform with a z translation carried along: p' = M p + t.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1;  ///< x' = a x + c y + tx, y' = b x + d y + ty
  float tx = 0, ty = 0, tz = 0;
  Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine operator*(const Affine& o) const;
  Affine Inverse() const;
  static Affine Trs(Vec3 t, float degrees, Vec3 s);
};

class Transform final : public Component {
  ZEN_COMPONENT(Transform)
 public:
  Vec3 localPosition() const { return localPosition_; }
  float localRotation() const { return localRotation_; }  ///< degrees about z
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(float degrees);
  void SetLocalScale(Vec3 s);

  Vec3 position() const;    ///< world position
  float rotation() const;   ///< world angle in degrees
  Vec3 lossyScale() const;  ///< world scale (x, y signs kept, skew ignored)
  void SetPosition(Vec3 world);
  void SetRotation(float worldDegrees);

  Affine LocalToWorld() const;
  Affine WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().Apply(world); }

  Transform* parent() const;
  /// Re-parents; keeps the world position, rotation and scale when `worldPositionStays`,
  /// else keeps the local values. A null parent makes the object a root.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  /// Child by name, or a path of names separated by '/'.
  Transform* Find(const std::string& path) const;
  int GetSiblingIndex() const;

  /// Incremented on every change of this transform or an ancestor's (cheap change test).
  unsigned long long version() const;

 private:
  void Touch();
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  unsigned long long version_ = 0;
  friend class GameObject;
  friend class Scene;
};

}  // namespace engine
