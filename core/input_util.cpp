/*
 * Answers what part of the UI lies under the pointer by casting through the UI system of the
 * current scene. Without a current scene there are no hits, so the answers are false or empty.
 */
#include "core/input_util.h"

#include "core/tags.h"
#include "engine/input/pointer.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"

static engine::UISystem* Ui() {
  engine::Scene* s = engine::Scene::Current();
  return s ? &engine::UISystem::Of(*s) : nullptr;
}

bool InputUtil::CheckTouchUI() {
  engine::UISystem* ui = Ui();
  return ui && !ui->Raycast(engine::Input::mousePosition()).empty();
}

std::vector<engine::UIHit> InputUtil::GetEventSystemRaycastResults() {
  engine::UISystem* ui = Ui();
  if (!ui) return {};
  engine::Vec2 at =
      engine::Input::touchCount() == 1 ? engine::Input::mousePosition() : engine::Vec2{};
  return ui->Raycast(at);
}

// Elements on other layers do not count, so a pointer over an ordinary button gives false here
// while CheckTouchUI gives true.
bool InputUtil::IsPointerOverUIElement(const std::vector<engine::UIHit>& hits) {
  int dontDraw = engine::Layers::NameToLayer(tags::kDontDrawLayer);
  for (auto& h : hits)
    if (h.object && h.object->layer == dontDraw) return true;
  return false;
}

bool InputUtil::IsPointerOverUIElement() {
  return IsPointerOverUIElement(GetEventSystemRaycastResults());
}
