#pragma once
// Swap puzzle level: the player drags two items onto each other's place. A drop within one
// unit of the other item's start swaps them (mirrored) and wins 1 s later; any other drop
// sends the item back.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class HoanDoi : public Level {
  ZEN_COMPONENT(HoanDoi)
 public:
  static constexpr float kSwapDistance = 1;  ///< world units from the other item's start
  static constexpr float kDragDepth = 6;     ///< world units in front of the camera
  static constexpr float kWinDelay = 1;      ///< seconds from the swap to CheckWin

  engine::Handle<engine::Transform> item1;
  engine::Handle<engine::Transform> item2;
  engine::Handle<engine::Transform> ParentItem;   ///< parent of an item while dragged
  engine::Handle<engine::Transform> ParentItem1;  ///< parent a dropped item returns to
  engine::Vec2 v1, v2;                            ///< world x, y of item1 and item2 at start
  engine::Vec2 v11, v21;                          ///< local x, y of item1 and item2 at start

  void Start() override;

  // Bound to dragging and dropping the items.
  void DragItem1();
  void EndDragItem1();
  void DragItem2();
  void EndDragItem2();

 private:
  void Drag(engine::Transform* item);
  /// Drops `item`: a swap when it is close to `other` (the other item's start), else back
  /// to `home` (its own local start) under ParentItem1.
  void Drop(engine::Transform* item, engine::Vec2 other, engine::Vec2 home);
  void Swap();
};
