#pragma once
// A step from one point toward another that never passes it.
#include "engine/math/vec.h"

/// `from` moved toward `to` by at most `maxStep` world units; exactly `to` once within reach.
inline engine::Vec2 MoveTowards(engine::Vec2 from, engine::Vec2 to, float maxStep) {
  engine::Vec2 d = to - from;
  float length = d.Length();
  if (length <= maxStep || length == 0) return to;
  return from + d * (maxStep / length);
}
