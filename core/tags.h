#pragma once
// Scene tags, compared exactly (case-sensitive) with the other object's tag in contact and
// trigger events, and the layer that marks no-draw UI.

namespace tags {
inline constexpr const char* kStroke = "zindle";  ///< the drawing object and every drawn body
inline constexpr const char* kBox = "box";        ///< action-level strokes, box props
inline constexpr const char* kCharacter = "nc";   ///< the level's characters
inline constexpr const char* kObstacle = "ob";    ///< obstacle bodies
inline constexpr const char* kDontDrawLayer = "DontDraw";
}  // namespace tags
