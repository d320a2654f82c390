#pragma once
// How a checkpoint shows its state: waiting ones are a little dim, a passed one lights up
// and pops at once and stays lit, and on a lost level the missed ones turn red and pulse.
#include "engine/scene/component.h"

namespace checkpoint_look {

/// At creation: the waiting look.
void ShowWaiting(engine::Component& checkpoint);
/// The moment it is passed.
void ShowPassed(engine::Component& checkpoint);
/// After a loss, for one that was never passed.
void ShowMissed(engine::Component& checkpoint);

}  // namespace checkpoint_look
