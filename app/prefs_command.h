#pragma once
#include "app/program_options.h"

namespace app {
/// `zentrovo prefs list | get KEY | set KEY VALUE`: prints to stdout; 0 on success, 1 when a
/// key is absent, 2 when the store cannot be opened.
int RunPrefsCommand(const ProgramOptions& options);
}  // namespace app
