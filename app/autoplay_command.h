#pragma once
#include "app/program_options.h"

namespace app {
/// `zentrovo autoplay`: proves every level fair. For each level: the hint stroke wins, a
/// short stroke in an empty corner loses, (with --robust) the hint shifted by 0.15 units in
/// x and y and drawn at half and double speed still wins, and a second identical run gives
/// the identical outcome and time. One line per level, a summary; status 1 if any fails.
/// With --lazy it runs the lazy-player probe instead (app/lazy_probe.h).
int RunAutoplay(const ProgramOptions& options);
}  // namespace app
