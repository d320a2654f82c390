#pragma once
// A left-handed layout: with the switch on, the in-game buttons are mirrored left to right,
// so hint and skip sit under the left thumb. The choice is a setting of its own
// ("LeftHandedKey", 1 or 0, default 0), beside the sound and music switches.
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"

class HandLayout : public engine::Component {
  ZEN_COMPONENT(HandLayout)
 public:
  static constexpr const char* LeftHandedKey = "LeftHandedKey";
  static bool LeftHanded();
  static void SetLeftHanded(bool left);

  /// Elements placed for the right hand in the layout, mirrored for the left.
  std::vector<engine::Handle<engine::UIRect>> mirrored;

  void Awake() override;
  void OnEnable() override;
  /// Places the elements for the stored hand.
  void Apply();

 private:
  struct Placement {
    engine::Vec2 anchorMin, anchorMax, pivot, anchoredPosition;
  };
  std::vector<Placement> rightHanded_;
};

/// The settings button that switches the hand; its icon shows the hand in use.
class LeftHandSwitch : public engine::Component {
  ZEN_COMPONENT(LeftHandSwitch)
 public:
  engine::Handle<engine::UIImage> icon;
  std::string spriteRight = "art/ui_hand_right.svg";
  std::string spriteLeft = "art/ui_hand_left.svg";

  void Start() override;
  void OnClick();

 private:
  void ShowIcon();
};
