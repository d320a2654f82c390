/*
 * Keeps one process-wide pointer state, which SetFrameState overwrites whole, so a reference from
 * Pointer() shows later frames too.
 */
#include "engine/input/pointer.h"

namespace engine {
namespace {
PointerState gPointer;
bool gMultiTouch = true;
}  // namespace

const PointerState& Input::Pointer() { return gPointer; }
void Input::SetFrameState(const PointerState& s) { gPointer = s; }
void Input::SetMultiTouchEnabled(bool enabled) { gMultiTouch = enabled; }
bool Input::multiTouchEnabled() { return gMultiTouch; }

}  // namespace engine
