#pragma once
// The game's preference keys as `zentrovo prefs set` knows them: the type and the range of
// each, so that a hand edit cannot leave a value the game would misread.
#include <string>
#include <variant>

namespace app {

/// The checked value of a `prefs set`, or why it was refused.
struct CheckedPref {
  bool ok = false;
  std::variant<int, std::string> value;
  std::string why;  ///< one human line when not ok
};

/// Checks a `prefs set KEY VALUE`: the key must be one of the game's and the value of its
/// type and range (levels 1 to 96, switches 0 or 1, ...).
CheckedPref CheckPref(const std::string& key, const std::string& value);

/// A value as given: a whole decimal number is an integer, anything else text (--force).
std::variant<int, std::string> RawPref(const std::string& value);

}  // namespace app
