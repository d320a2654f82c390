#pragma once
// Turns one finger stroke into a solid body: collects points (spacing, length budget,
// blocked segments), keeps the stroke's polygon outline, and on release copies the stroke
// into the level as a dynamic body and lets the level decide.
#include <vector>

#include "engine/physics/polygon_collider.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class Line : public engine::Component {
  ZEN_COMPONENT(Line)
 public:
  float startWidth = 0.08f;
  float endWidth = 0.08f;
  engine::Handle<engine::LineRenderer> lineRenderer;   ///< the live stroke
  engine::Handle<engine::LineRenderer> lineCollision;  ///< the blocked segment
  engine::Handle<engine::PolygonCollider2D> polyCollider;
  uint32_t hitLayer = 0;  ///< layers whose colliders block drawing
  std::vector<engine::Vec2> points;
  float colliderThickness = 0.04f;

  static constexpr float kLengthBudget = 20;            ///< world units per stroke
  static constexpr float kMinSpacingSquared = 0.0009f;  ///< (0.03 units)^2

  void Start() override;

  void MouseDown();
  void MouseEnter();
  void MouseUp();
  float GetLineTotalDistance();
  bool IsCollision(engine::Vec2 origin, engine::Vec2 target) const;
  void SetPoint(engine::Vec2 point);

  /// The stroke outline of `points` at thickness t (2n points; empty below two points).
  static std::vector<engine::Vec2> BuildOutline(const std::vector<engine::Vec2>& points, float t);

 private:
  void Append(engine::Vec2 p);
  void ShowBlocked(bool show, engine::Vec2 from = {}, engine::Vec2 to = {});
};
