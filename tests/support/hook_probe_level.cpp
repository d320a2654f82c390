/*
 * Registers HookProbeLevel under Level; the empty body adds nothing for `calls`.
 */
#include "tests/support/hook_probe_level.h"

ZEN_REGISTER(HookProbeLevel, Level) {}
