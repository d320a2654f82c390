#pragma once
#include "app/program_options.h"

namespace app {
/// `zentrovo render`: the first frame of a level (--level N, with its hint dots when --hint),
/// every level on one labelled contact sheet (--all), or a scene file (--scene FILE), as a
/// 24-bit PNG. 0 on success, 1 when the level cannot be shown, 2 for an unreadable file.
int RunRender(const ProgramOptions& options);
}  // namespace app
