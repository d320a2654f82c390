#pragma once

namespace app {
/// The program's version, shown by `zentrovo --version`.
const char* Version();
}  // namespace app
