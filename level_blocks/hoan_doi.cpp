/*
 * Runs a level in which two items trade places. Start records where both items stand, the drag
 * handlers move one under the pointer, and Drop either swaps the pair or sends the item home. A
 * swap leads to CheckWin after a delay, and once the level is decided, drags and drops are
 * ignored.
 */
#include "level_blocks/hoan_doi.h"

#include "core/game_controller.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/time/scheduler.h"
#include "engine/ui/handler_registry.h"
#include "level_blocks/current_level.h"

using engine::Vec2;
using engine::Vec3;

void HoanDoi::Start() {
  Level::Start();
  if (!item1 || !item2) return;
  // World positions serve the distance test and the swap, local ones the way home.
  v1 = item1->position().xy();
  v2 = item2->position().xy();
  v11 = item1->localPosition().xy();
  v21 = item2->localPosition().xy();
}

// Without a current level this is false, so dragging stays possible.
static bool Decided() {
  Level* level = CurrentLevel();
  return level && level->isPlay;
}

void HoanDoi::DragItem1() { Drag(item1.Get()); }
void HoanDoi::DragItem2() { Drag(item2.Get()); }
// Each item is tested against the other's start but returns to its own.
void HoanDoi::EndDragItem1() { Drop(item1.Get(), v2, v11); }
void HoanDoi::EndDragItem2() { Drop(item2.Get(), v1, v21); }

void HoanDoi::Drag(engine::Transform* item) {
  engine::Camera* cam = engine::Camera::main();
  if (Decided() || !item || !cam) return;
  item->SetParent(ParentItem.Get(), true);
  Vec2 p = engine::Input::mousePosition();
  item->SetPosition(cam->ScreenToWorldPoint({p.x, p.y, kDragDepth}));
}

void HoanDoi::Drop(engine::Transform* item, Vec2 other, Vec2 home) {
  if (Decided() || !item) return;
  // If the other item started at (3, 0), a drop at (2.2, 0.5) is about 0.94 away and swaps; one at
  // (2, 0.5) is about 1.12 away and goes back.
  if (Vec2::Distance(item->position().xy(), other) <= kSwapDistance) {
    Swap();
    return;
  }
  // The parent comes first because home is local to it.
  item->SetParent(ParentItem1.Get(), true);
  item->SetLocalPosition({home, 0});
}

void HoanDoi::Swap() {
  if (!item1 || !item2) return;
  // Both land on the recorded starts, not on the drop point.
  item1->SetPosition({v2, 0});
  item2->SetPosition({v1, 0});
  // Both items face the other way once swapped.
  for (engine::Transform* item : {item1.Get(), item2.Get()}) {
    Vec3 s = item->localScale();
    item->SetLocalScale({-1, s.y, s.z});
  }
  engine::TaskUtil::Delay(
      this,
      [] {
        if (GameController* gc = GameController::instance.Get()) gc->CheckWin();
      },
      kWinDelay);
}

ZEN_REGISTER(HoanDoi, Level) {
  type.Field("item1", &HoanDoi::item1);
  type.Field("item2", &HoanDoi::item2);
  type.Field("ParentItem", &HoanDoi::ParentItem);
  type.Field("ParentItem1", &HoanDoi::ParentItem1);
  type.Field("v1", &HoanDoi::v1);
  type.Field("v2", &HoanDoi::v2);
  type.Field("v11", &HoanDoi::v11);
  type.Field("v21", &HoanDoi::v21);
  engine::RegisterHandler<HoanDoi>("DragItem1", &HoanDoi::DragItem1);
  engine::RegisterHandler<HoanDoi>("EndDragItem1", &HoanDoi::EndDragItem1);
  engine::RegisterHandler<HoanDoi>("DragItem2", &HoanDoi::DragItem2);
  engine::RegisterHandler<HoanDoi>("EndDragItem2", &HoanDoi::EndDragItem2);
}
