/*
 * Mirrors screen elements for left-handed play. Awake records the original placements, and Apply
 * computes each position from that record, not from the current one, so repeated switching neither
 * drifts nor flips twice. The setting is the only link between the switch and the layouts: it is
 * stored first, then read back by Apply and ShowIcon.
 */
#include "ui/hand_layout.h"

#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene.h"
#include "engine/ui/handler_registry.h"

bool HandLayout::LeftHanded() { return engine::PlayerPrefs::GetInt(LeftHandedKey, 0) == 1; }

void HandLayout::SetLeftHanded(bool left) {
  engine::PlayerPrefs::SetInt(LeftHandedKey, left ? 1 : 0);
  if (engine::Scene* scene = engine::Scene::Current())
    for (HandLayout* layout : scene->FindObjectsOfType<HandLayout>(true)) layout->Apply();
}

void HandLayout::Awake() {
  for (auto& r : mirrored) {
    Placement p;
    if (r) p = {r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition};
    // Added even for an empty handle, so that indexes keep matching those of mirrored.
    rightHanded_.push_back(p);
  }
}

void HandLayout::OnEnable() { Apply(); }

void HandLayout::Apply() {
  const bool left = LeftHanded();
  // Before Awake the record is empty and nothing moves; OnEnable applies the setting later.
  for (size_t i = 0; i < mirrored.size() && i < rightHanded_.size(); ++i) {
    engine::UIRect* r = mirrored[i].Get();
    if (!r) continue;
    const Placement& p = rightHanded_[i];
    auto flip = [left](engine::Vec2 v) { return left ? engine::Vec2{1 - v.x, v.y} : v; };
    // The anchors swap sides too, so anchorMin stays the smaller one.
    r->anchorMin = left ? engine::Vec2{1 - p.anchorMax.x, p.anchorMin.y} : p.anchorMin;
    // Anchors are fractions of the parent's width: 0.8 to 1 becomes 0 to 0.2.
    r->anchorMax = left ? engine::Vec2{1 - p.anchorMin.x, p.anchorMax.y} : p.anchorMax;
    r->pivot = flip(p.pivot);
    // An offset from the anchor, so it changes sign: 40 pixels left of it becomes 40 pixels right.
    r->anchoredPosition =
        left ? engine::Vec2{-p.anchoredPosition.x, p.anchoredPosition.y} : p.anchoredPosition;
  }
}

void LeftHandSwitch::Start() { ShowIcon(); }

void LeftHandSwitch::OnClick() {
  HandLayout::SetLeftHanded(!HandLayout::LeftHanded());
  ShowIcon();
}

void LeftHandSwitch::ShowIcon() {
  if (engine::UIImage* i = icon.Get())
    i->sprite = HandLayout::LeftHanded() ? spriteLeft : spriteRight;
}

ZEN_REGISTER(HandLayout, engine::Component) { type.Field("mirrored", &HandLayout::mirrored); }

ZEN_REGISTER(LeftHandSwitch, engine::Component) {
  type.Field("icon", &LeftHandSwitch::icon);
  type.Field("spriteRight", &LeftHandSwitch::spriteRight);
  type.Field("spriteLeft", &LeftHandSwitch::spriteLeft);
  engine::RegisterHandler<LeftHandSwitch>("OnClick", &LeftHandSwitch::OnClick);
}
