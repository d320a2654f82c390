#pragma once
// Static questions to the UI layer about what lies under the pointer.
#include <vector>

#include "engine/ui/ui_system.h"

struct InputUtil {
  /// A UI ray cast at the pointer finds at least one element.
  static bool CheckTouchUI();
  /// A UI ray cast at the single touch, or at (0, 0) unless exactly one touch is down.
  static std::vector<engine::UIHit> GetEventSystemRaycastResults();
  /// One of the hits is on the layer "DontDraw".
  static bool IsPointerOverUIElement(const std::vector<engine::UIHit>& hits);
  static bool IsPointerOverUIElement();
};
