#pragma once
// The pixel size an SVG document rasterises to at its own scale, read from the attributes of
// its root element instead of rasterising it.
#include <string_view>

#include "engine/math/vec.h"

namespace engine::svg {

/// Width and height in whole pixels (rounded up) from the root element's width and height,
/// each falling back to the viewBox's; both in plain numbers or pixels. False when the
/// document gives them some other way (other units, percentages, no size at all): only
/// rasterising tells the size then.
bool ReadSize(std::string_view document, Vec2* size);

}  // namespace engine::svg
