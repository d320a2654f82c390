#pragma once
#include "app/program_options.h"

namespace app {
/// `zentrovo autoplay`: proves every level fair. For each level: the hint stroke wins, a
/// short stroke in an empty corner loses, (with --robust) the hint shifted by 0.15 units in
/// x and y and drawn at half and double speed still wins, and a second identical run gives
/// the identical outcome and time. One line per level, then a summary of the levels checked,
/// passed, failed, failed but known failing, and (of a requested --levels range) missing;
/// status 1 unless every level asked for exists and passes or is known failing.
/// With --lazy it runs the lazy-player probe instead (app/lazy_probe.h).
int RunAutoplay(const ProgramOptions& options);
}  // namespace app
