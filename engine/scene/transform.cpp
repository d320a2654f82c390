/*
 * Implements 2D affine maths and the transform hierarchy built on it. Only local position,
 * rotation and scale are stored here; world values are computed on request by walking up the
 * parents, so a moved parent needs no update of its children's values. World setters convert back
 * into the parent's space before storing. Changes to local values end in Touch, which tells the
 * owning game object. The parent and child links belong to the game objects, and reparenting goes
 * through the scene.
 */
#include "engine/scene/transform.h"

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"

namespace engine {

// The right operand is applied first: a translation by 5 times a scale of 2 takes x = 1 to 2 and
// then to 7. Depth is only added, never scaled or rotated.
Affine Affine::operator*(const Affine& o) const {
  Affine r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  r.tz = tz + o.tz;
  return r;
}

Affine Affine::Inverse() const {
  Affine r;
  float det = a * d - b * c;
  // A zero scale on either axis cannot be undone, so a default-constructed Affine is returned
  // instead of dividing by zero.
  if (det == 0) return r;
  float inv = 1.f / det;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  // The inverse offset is the old one passed through the inverted matrix and negated. With scale 2
  // and tx = 6, a is 0.5 and tx is -3, so 8 maps back to 1.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  r.tz = -tz;
  return r;
}

// Scales first, then rotates, then translates. With 90 degrees and a scale of (2, 1), the point
// (1, 0) lands on (0, 2) before the offset. The z scale has no effect on the matrix.
Affine Affine::Trs(Vec3 t, float degrees, Vec3 s) {
  float rad = degrees * kDegToRad;
  float cs = std::cos(rad), sn = std::sin(rad);
  Affine m;
  m.a = cs * s.x;
  m.b = sn * s.x;
  m.c = -sn * s.y;
  m.d = cs * s.y;
  m.tx = t.x;
  m.ty = t.y;
  m.tz = t.z;
  return m;
}

void Transform::Touch() {
  if (gameObject()) gameObject()->TouchTransforms();
}

unsigned long long Transform::version() const { return version_; }

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  Touch();
}
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  Touch();
}

Transform* Transform::parent() const {
  GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
  return p ? p->transform() : nullptr;
}

// Recurses up to the root on each call without caching, so the cost grows with the depth of the
// hierarchy.
Affine Transform::LocalToWorld() const {
  Affine local = Affine::Trs(localPosition_, localRotation_, localScale_);
  Transform* p = parent();
  return p ? p->LocalToWorld() * local : local;
}

Vec3 Transform::position() const {
  Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

float Transform::rotation() const {
  float r = localRotation_;
  for (Transform* p = parent(); p; p = p->parent()) {
    // A mirrored parent mirrors the child's angle as well.
    Vec3 s = p->localScale_;
    // Differing signs mean a mirroring parent. A child at 30 degrees under a parent with scale
    // (-1, 1) and rotation 10 gets -30 + 10 = -20.
    if ((s.x < 0) != (s.y < 0)) r = -r;
    r += p->localRotation_;
  }
  return r;
}

// Multiplies the scales axis by axis and ignores rotations in between, so it is only approximate
// when a rotated child sits under an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (Transform* p = parent(); p; p = p->parent()) {
    s.x *= p->localScale_.x;
    s.y *= p->localScale_.y;
    s.z *= p->localScale_.z;
  }
  return s;
}

void Transform::SetPosition(Vec3 world) {
  Transform* p = parent();
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
  Touch();
}

void Transform::SetRotation(float worldDegrees) {
  Transform* p = parent();
  float parentRot = p ? p->rotation() : 0;
  float r = worldDegrees - parentRot;
  if (p) {
    Vec3 s = p->lossyScale();
    // Undoes the flips made in rotation(): the sign of the combined scale tells whether an odd
    // number of ancestors mirror. A world angle of -20 under a mirrored parent at 10 gives -30,
    // stored as 30.
    if ((s.x < 0) != (s.y < 0)) r = -r;
  }
  localRotation_ = r;
  Touch();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* self = gameObject();
  if (!self || !self->scene()) return;
  // The world values must be taken before detaching, as they depend on the old parent.
  Vec3 worldPos = position();
  float worldRot = rotation();
  Vec3 worldScale = lossyScale();
  // Ownership of the object passes from the old list through Detach to the new parent, or to the
  // scene's roots when there is none.
  self->scene()->AttachTo(self->scene()->Detach(self),
                          newParent ? newParent->gameObject() : nullptr);
  if (worldPositionStays) {
    Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(worldPos) : worldPos;
    Vec3 ps = p ? p->lossyScale() : Vec3::One();
    // Under a parent scaled to zero no local scale can restore the world scale, so the world value
    // itself is kept. Otherwise a world scale of 6 under a parent of 2 becomes 3.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    float parentRot = p ? p->rotation() : 0;
    localRotation_ = worldRot - parentRot;
  }
  Touch();
}

int Transform::childCount() const {
  return gameObject() ? static_cast<int>(gameObject()->children().size()) : 0;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return gameObject()->children()[index]->transform();
}

// Follows a path such as "Arm/Hand" one level of direct children at a time, inactive ones
// included. The first child with a matching name is taken without going back: if a second "Arm"
// holds the "Hand", the result is null.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (int i = 0; i < cur->childCount(); ++i)
      if (cur->GetChild(i)->gameObject()->name == part) {
        next = cur->GetChild(i);
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  GameObject* self = gameObject();
  if (!self) return 0;
  // Roots have no parent object, so their position is looked up in the scene's own list.
  const auto& list = self->parent() ? self->parent()->children() : self->scene()->roots();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == self) return static_cast<int>(i);
  return 0;
}

// Transform fields are read by the scene loader directly ("position", "rotation", "scale").
ZEN_REGISTER(Transform, Component) {}

}  // namespace engine
