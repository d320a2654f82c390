#pragma once
// Desktop conventions on the game's screens: Esc is the back button of whatever is on top,
// and the mouse wheel and Page Up/Down scroll the level list. Each key goes through the
// same button path as a tap, so a key does exactly what the button on screen does.
#include <string>

namespace engine {
class Scene;
}

namespace DesktopKeys {

/// Reference pixels the level list moves per wheel notch.
inline constexpr float kWheelStep = 120;
/// Share of the list's view that Page Up/Down moves, so the next page overlaps a little.
inline constexpr float kPageShare = 0.9f;

/// The button that Esc presses now ("GamePlay/Back", "RatePopup/Close", ...), or "" when
/// nothing on top has a way back (the main menu itself).
std::string BackButton(engine::Scene& scene);

/// "Escape", "PageUp" or "PageDown".
void OnKey(engine::Scene& scene, const std::string& key);
/// Wheel notches, positive when turned away from the user (the list moves toward level 1).
void OnWheel(engine::Scene& scene, float notches);

}  // namespace DesktopKeys
