/*
 * Plays a short looping wiggle when a tap reaches TapItem through the handler registry.
 */
#include "level_blocks/btn_tap.h"

#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/handler_registry.h"
#include "level_blocks/current_level.h"

void BtnTap::TapItem() {
  Level* level = CurrentLevel();
  // With no current level the tap still wiggles; isPlay is what blocks it.
  if (level && level->isPlay) return;
  // Targets are absolute, so it ends at 0.
  engine::Sequence::Create(gameObject())
      .Append(engine::DoLocalRotate(transform(), kAngle, kStep))
      .Append(engine::DoLocalRotate(transform(), -kAngle, kStep))
      .Append(engine::DoLocalRotate(transform(), 0, kStep))
      .SetLoops(kRuns);
}

ZEN_REGISTER(BtnTap, engine::Component) {
  engine::RegisterHandler<BtnTap>("TapItem", &BtnTap::TapItem);
}
