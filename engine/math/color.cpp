/*
 * Parses hex colour text by packing it into one 32-bit value, red highest, then scaling each byte
 * to 0..1.
 */
#include <cstdlib>
#include <cstring>

#include "engine/math/vec.h"

namespace engine {

Color Color::FromHex(const char* hex) {
  if (!hex || hex[0] != '#') return White();
  size_t n = std::strlen(hex + 1);
  if (n != 6 && n != 8) return White();
  char* end = nullptr;
  unsigned long v = std::strtoul(hex + 1, &end, 16);
  if (*end != '\0') return White();
  // Six digits get an opaque alpha: ff8000 becomes ff8000ff.
  if (n == 6) v = (v << 8) | 0xff;
  return {((v >> 24) & 0xff) / 255.f, ((v >> 16) & 0xff) / 255.f, ((v >> 8) & 0xff) / 255.f,
          (v & 0xff) / 255.f};
}

}  // namespace engine
