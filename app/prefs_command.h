#pragma once
#include <string_view>

#include "app/program_options.h"

namespace app {
/// Keys whose values are secrets (a push token, a password): `list` masks them, snapshots
/// hide them; `get KEY` still prints the value for a deliberate read.
bool IsSecretPref(std::string_view key);

/// `zentrovo prefs list | get KEY | set KEY VALUE [--force]`: prints to stdout; 0 on success,
/// 1 when a key is absent, 2 when the store cannot be opened or `set` names a key the game
/// does not have or a value outside its type and range (unless --force).
int RunPrefsCommand(const ProgramOptions& options);
}  // namespace app
