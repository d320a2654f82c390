/*
 * Collects a stroke point by point and turns it into a physical body on release. MouseDown clears
 * the previous stroke, MouseEnter adds points while the pointer is held, and MouseUp copies the
 * object into the level. The list of points and the positions of the line renderer grow together;
 * length and spacing are read from the renderer, the outline is built from the list. On release
 * the level's hooks run, and the verdict follows either from the level itself or from a check one
 * second later.
 */
#include "core/line.h"

#include <deque>

#include "audio/sound_manager.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "core/tags.h"
#include "engine/input/pointer.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/scheduler.h"
#include "settings/section_settings.h"
#include "ui/ui_controller.h"

using engine::Vec2;
using engine::Vec3;

// The outline is offset to both sides of the centre line, so half the width makes the body as
// thick as the drawn line: 0.08 gives 0.04.
void Line::Start() { colliderThickness = startWidth * 0.5f; }

void Line::MouseDown() {
  if (lineRenderer) lineRenderer->SetPositionCount(0);
  if (lineCollision) {
    lineCollision->SetPositionCount(2);
    // Both ends lie on the same point, so no old blocked segment remains.
    lineCollision->SetPosition(0, {10, 0, 0});
    lineCollision->SetPosition(1, {10, 0, 0});
  }
  points.clear();
  // The body has to go at once, so that the new stroke is drawn on an object without one.
  if (auto* rb = gameObject()->GetComponent<engine::RigidBody2D>()) scene()->DestroyImmediate(rb);
}

void Line::MouseEnter() {
  // The budget is tested before the new point is added, so the last segment may carry the stroke
  // slightly past 20. The call also refreshes the level's dist.
  if (GetLineTotalDistance() > kLengthBudget) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam || !lineRenderer) return;
  Vec2 mouse = engine::Input::mousePosition();
  Vec3 w = cam->ScreenToWorldPoint({mouse.x, mouse.y, 0});
  Vec2 p{w.x, w.y};
  int count = lineRenderer->positionCount();
  if (count == 0) {
    SetPoint(p);
    return;
  }
  Vec3 last = lineRenderer->GetPosition(count - 1);
  float dx = last.x - p.x, dy = last.y - p.y, dz = last.z;
  // A move of 0.02 units gives 0.0004 and is skipped; one of 0.05 gives 0.0025 and is taken. This
  // keeps a resting finger from piling up points with no direction between them.
  if (dx * dx + dy * dy + dz * dz <= kMinSpacingSquared) return;
  SetPoint(p);
  if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayDraw();
}

void Line::SetPoint(Vec2 p) {
  if (points.empty()) {
    // A segment of zero length tests the point itself. If it is blocked the stroke stays empty,
    // and the next held frame tries again to start it.
    if (IsCollision(p, p)) {
      ShowBlocked(false);
      return;
    }
    Append(p);
    return;
  }
  Vec2 last = points.back();
  if (IsCollision(last, p)) {
    // The rejected point is not stored. The stroke waits at its last accepted point and goes on
    // once a straight segment from there to the pointer is free.
    ShowBlocked(true, last, p);
    return;
  }
  ShowBlocked(false);
  Append(p);
  if (!polyCollider) {
    polyCollider = gameObject()->AddComponent<engine::PolygonCollider2D>();
    // The drawing object's own outline takes no part in physics until it is copied.
    polyCollider->SetEnabled(false);
  }
  // The outline is rebuilt from all points each time, so the collider matches the stroke before
  // MouseUp copies it.
  polyCollider->SetPath(BuildOutline(points, colliderThickness));
}

void Line::Append(Vec2 p) {
  points.push_back(p);
  if (!lineRenderer) return;
  lineRenderer->SetPositionCount(static_cast<int>(points.size()));
  lineRenderer->SetPosition(static_cast<int>(points.size()) - 1, {p.x, p.y, 0});
}

void Line::ShowBlocked(bool show, Vec2 from, Vec2 to) {
  if (!lineCollision) return;
  lineCollision->gameObject()->SetActive(show);
  if (!show) return;
  lineCollision->SetPositionCount(2);
  lineCollision->SetPosition(0, {from.x, from.y, 0});
  lineCollision->SetPosition(1, {to.x, to.y, 0});
}

std::vector<Vec2> Line::BuildOutline(const std::vector<Vec2>& pts, float t) {
  std::deque<Vec2> ring;
  size_t n = pts.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    Vec2 d = pts[i + 1] - pts[i];
    Vec2 nrm = Vec2{d.y, -d.x}.Normalized();
    // One side goes to the front and the other to the back, so the ring runs around the stroke
    // without crossing over. For (0,0), (1,0) and t = 0.04 it reads (1,0.04), (0,0.04), (0,-0.04),
    // (1,-0.04).
    ring.push_front(pts[i] - nrm * t);
    ring.push_back(pts[i] + nrm * t);
    // The last point starts no segment of its own, so it borrows the normal of the one that ends
    // there.
    if (i + 1 == n - 1) {
      ring.push_front(pts[i + 1] - nrm * t);
      ring.push_back(pts[i + 1] + nrm * t);
    }
  }
  return {ring.begin(), ring.end()};
}

float Line::GetLineTotalDistance() {
  float total = 0;
  if (lineRenderer)
    for (int i = 1; i < lineRenderer->positionCount(); ++i)
      total += Vec3::Distance(lineRenderer->GetPosition(i - 1), lineRenderer->GetPosition(i));
  GameController* gc = GameController::instance.Get();
  if (Level* level = gc ? gc->currentLevel.Get() : nullptr) level->dist = total;
  return total;
}

bool Line::IsCollision(Vec2 origin, Vec2 target) const {
  return !engine::PhysicsWorld::Of(*scene()).LineCastAll(origin, target, hitLayer).empty();
}

void Line::MouseUp() {
  GameController* gc = GameController::instance.Get();
  Level* level = gc ? gc->currentLevel.Get() : nullptr;
  // A tap leaves at most one point and makes no body; it is simply cleared below.
  if (level && lineRenderer && lineRenderer->positionCount() > 1) {
    engine::GameObject* copy = scene()->Instantiate(gameObject(), level->lineParent.Get(), false);
    auto* collider = copy->GetComponent<engine::PolygonCollider2D>();
    // The copy inherits the disabled state of the drawing object's collider and has to be switched
    // on to take part in physics.
    if (collider) collider->SetEnabled(true);
    auto* rb = copy->AddComponent<engine::RigidBody2D>();
    rb->SetBodyType(engine::BodyType::Dynamic);
    rb->continuousCollision = true;
    level->polyGon = copy->GetComponent<engine::LineRenderer>();
    level->body = rb;
    // Stroke, body and length are stored in the level before LevelActionUp, so that overrides of
    // the hook can read them.
    GetLineTotalDistance();
    float limit = level->distLimit;
    level->LevelActionUp();
    level->HideHint();
    if (UIController* ui = UIController::instance.Get())
      ui->currentState = UIController::State::None;
    if (engine::PlayerPrefs::GetInt(SectionSettings::TutorialKey, 0) != 1) level->HideTutorial();
    if (engine::PlayerPrefs::GetInt(SectionSettings::TutorialKey1, 0) != 1) level->HideTutorial();
    engine::Handle<engine::RigidBody2D> body(rb);
    // Read after LevelActionUp, so a hook can still set it. With isAction the level acts at once
    // and this method gives no verdict of its own.
    if (level->isAction) {
      copy->tag = tags::kBox;
      level->LevelAction();
    } else {
      engine::TaskUtil::Delay(
          this,
          [limit] {
            // The current level is looked up again because it may have changed during the second
            // of waiting; the limit is the one from the release.
            GameController* g = GameController::instance.Get();
            Level* lvl = g ? g->currentLevel.Get() : nullptr;
            if (!lvl) return;
            if (lvl->PassAllTrigger() && lvl->dist <= limit)
              lvl->LevelActionWin();
            else
              lvl->LevelActionLose();
            lvl->LevelAction();
          },
          1);
    }
    engine::TaskUtil::Delay(
        this,
        [body] {
          // The body may be destroyed before timeFreeAll runs out, hence the handle instead of the
          // raw pointer.
          if (body) body->SetConstraints(true, true, true);
        },
        level->timeFreeAll);
  }
  ShowBlocked(false);
  // The copy shows the stroke from now on, so the live line is emptied. This must follow the
  // copying and the length measurement, which need its positions.
  if (lineRenderer) lineRenderer->SetPositionCount(0);
}

ZEN_REGISTER(Line, engine::Component) {
  type.Field("startWidth", &Line::startWidth);
  type.Field("endWidth", &Line::endWidth);
  type.Field("lineRenderer", &Line::lineRenderer);
  type.Field("lineCollision", &Line::lineCollision);
  type.Field("polyCollider", &Line::polyCollider);
  type.Field("hitLayer", &Line::hitLayer);
  type.Field("points", &Line::points);
  type.Field("colliderThickness", &Line::colliderThickness);
}
