/*
 * Packs a recorded stroke into a short text code, restores it, and rates a stroke's length in
 * stars. Encode writes the header numbers and the points as variable-length integers, adds a
 * checksum and turns the bytes into URL-friendly text behind a prefix. Decode undoes these steps
 * in reverse and checks at each stage before it goes on, so both must keep the same field order.
 * The star rating is separate: it compares a length with a par derived from the level's hint dots.
 */
#include "core/solution.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/level.h"
#include "level_blocks/hint_dot.h"

namespace {

// Points are kept exactly, as the bits of their floats: each coordinate as the difference
// from the previous one's bits, which is small for a pointer that moves a few pixels.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Writes seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes
// 0xAC 0x02.
void PutVarint(std::string& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7f) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

void PutSigned(std::string& out, int64_t v) {
  // Interleaves the signs so that small negative numbers stay short as well: 0, -1, 1, -2 become
  // 0, 1, 2, 3.
  PutVarint(out, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}

struct Reader {
  // A reference, so the string must outlive the reader.
  const std::string& bytes;
  size_t at = 0;
  // Once false it stays false, so a caller can read several values and test once at the end.
  bool ok = true;
  uint64_t Varint() {
    uint64_t v = 0;
    // Ten bytes are the most a 64-bit value needs. Running out of input or a tenth byte that still
    // announces more is an error.
    for (int shift = 0; shift < 64; shift += 7) {
      if (at >= bytes.size()) break;
      auto b = static_cast<unsigned char>(bytes[at++]);
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    ok = false;
    return 0;
  }
  int64_t Signed() {
    uint64_t v = Varint();
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
  }
  /// A varint that must lie in [lo, hi].
  int Bounded(int64_t lo, int64_t hi) {
    uint64_t v = Varint();
    // Compared while still 64 bits wide, so a huge value cannot shrink into the range through the
    // cast. The bounds must not be negative.
    if (v < static_cast<uint64_t>(lo) || v > static_cast<uint64_t>(hi)) ok = false;
    return ok ? static_cast<int>(v) : 0;
  }
};

uint16_t Checksum(const std::string& bytes) {
  uint32_t h = 2166136261u;  // FNV-1a, folded to 16 bits
  for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
  return static_cast<uint16_t>((h >> 16) ^ (h & 0xffff));
}

std::string Base64Url(const std::string& bytes) {
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (unsigned char c : bytes) {
    // Older bits fall off the top of acc, but they have already been written out by then.
    acc = (acc << 8) | c;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out.push_back(kAlphabet[(acc >> bits) & 63]);
    }
  }
  // Left-over bits are filled up with zeros on the right, and no padding character follows. The
  // single byte 0xFF becomes "_w".
  if (bits > 0) out.push_back(kAlphabet[(acc << (6 - bits)) & 63]);
  return out;
}

// Appends to bytes, so the caller passes an empty string. Fewer than eight bits left at the end
// are dropped, and a character outside the alphabet fails the whole text.
bool FromBase64Url(const std::string& text, std::string& bytes) {
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    int v = -1;
    if (c >= 'A' && c <= 'Z')
      v = c - 'A';
    else if (c >= 'a' && c <= 'z')
      v = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      v = c - '0' + 52;
    else if (c == '-')
      v = 62;
    else if (c == '_')
      v = 63;
    if (v < 0) return false;
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<char>((acc >> bits) & 0xff));
    }
  }
  return true;
}

int64_t Bits(float v) {
  int32_t b;
  std::memcpy(&b, &v, sizeof b);
  // Widened to 64 bits so that the difference of two such values cannot overflow.
  return b;
}

float FromBits(int64_t b) {
  const auto bits = static_cast<int32_t>(b);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace

float Solution::Length() const {
  float total = 0;
  for (size_t i = 1; i < points.size(); ++i)
    total += engine::Vec2::Distance(points[i - 1], points[i]);
  return total;
}

// Screen size and load phase are not compared, and points may differ by up to 0.01.
bool Solution::SameStroke(const Solution& other) const {
  if (level != other.level || startFrame != other.startFrame ||
      points.size() != other.points.size())
    return false;
  for (size_t i = 0; i < points.size(); ++i)
    if (engine::Vec2::Distance(points[i], other.points[i]) > 0.01f) return false;
  return true;
}

// Ranges are not checked here but in Decode, which for instance refuses a stroke without points.
std::string Solution::Encode() const {
  std::string bytes;
  PutVarint(bytes, static_cast<uint64_t>(level));
  PutVarint(bytes, static_cast<uint64_t>(screenWidth));
  PutVarint(bytes, static_cast<uint64_t>(screenHeight));
  PutVarint(bytes, static_cast<uint64_t>(loadPhase));
  PutVarint(bytes, static_cast<uint64_t>(startFrame));
  PutVarint(bytes, points.size());
  int64_t x = 0, y = 0;
  for (const engine::Vec2& p : points) {
    const int64_t px = Bits(p.x), py = Bits(p.y);
    // From 512 to 513 the bits grow by 16384, which takes three bytes; the first point is counted
    // from zero, and 512 itself takes five.
    PutSigned(bytes, px - x);
    PutSigned(bytes, py - y);
    x = px;
    y = py;
  }
  const uint16_t sum = Checksum(bytes);
  bytes.push_back(static_cast<char>(sum >> 8));
  bytes.push_back(static_cast<char>(sum & 0xff));
  return Prefix + Base64Url(bytes);
}

std::optional<Solution> Solution::Decode(const std::string& code, std::string* why) {
  auto fail = [why](const char* reason) -> std::optional<Solution> {
    if (why) *why = reason;
    return std::nullopt;
  };
  const std::string prefix = Prefix;
  // Longest honest code: every point's two coordinates at their widest, in base64.
  const size_t maxLength = prefix.size() + (32 + MaxPoints * 2 * 5) * 4 / 3 + 4;
  // The 32 bytes in the limit cover six header numbers of up to five bytes and the two checksum
  // bytes. Testing this first spares the work on oversized input.
  if (code.size() > maxLength) return fail("the code is too long");
  if (code.size() < 2 || code[0] != 'Z' || code.find('-') == std::string::npos)
    return fail("not a solution code");
  if (code.compare(0, prefix.size(), prefix) != 0) return fail("a code of another version");
  std::string bytes;
  // Six header numbers of at least one byte and two checksum bytes make 8, which also keeps the
  // subtraction below from wrapping.
  if (!FromBase64Url(code.substr(prefix.size()), bytes) || bytes.size() < 8)
    return fail("the code is damaged");
  const std::string body = bytes.substr(0, bytes.size() - 2);
  const uint16_t sum =
      static_cast<uint16_t>((static_cast<unsigned char>(bytes[bytes.size() - 2]) << 8) |
                            static_cast<unsigned char>(bytes.back()));
  if (Checksum(body) != sum) return fail("the code is damaged");

  Reader r{body};
  Solution s;
  s.level = r.Bounded(1, 9999);
  s.screenWidth = r.Bounded(MinScreenSide, MaxScreenSide);
  s.screenHeight = r.Bounded(MinScreenSide, MaxScreenSide);
  s.loadPhase = r.Bounded(0, FramePhases - 1);
  s.startFrame = r.Bounded(0, MaxStartFrame);
  const int count = r.Bounded(1, MaxPoints);
  if (!r.ok) return fail("the code holds values out of range");
  int64_t x = 0, y = 0;
  const float limit = 4.f * MaxScreenSide;  // well beyond any screen
  for (int i = 0; i < count && r.ok; ++i) {
    x += r.Signed();
    y += r.Signed();
    // FromBits narrows to 32 bits, so a sum outside that range would silently turn into a
    // different coordinate.
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) {
      r.ok = false;
      break;
    }
    const engine::Vec2 p{FromBits(x), FromBits(y)};
    // Any bit pattern can arrive here, including NaN, which would pass the comparisons with limit;
    // hence the separate test for finite values.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > limit ||
        std::fabs(p.y) > limit)
      r.ok = false;
    s.points.push_back(p);
  }
  // Bytes left over after the last point also count as damage.
  if (!r.ok || r.at != body.size()) return fail("the code is damaged");
  return s;
}

float LevelStars::Par(const std::vector<engine::Vec2>& hintPath) {
  float total = 0;
  for (size_t i = 1; i < hintPath.size(); ++i)
    total += engine::Vec2::Distance(hintPath[i - 1], hintPath[i]);
  return total * ParFactor;
}

// Uses the open path through the dots, without the closing step back to the first that
// HintDotArray adds.
float LevelStars::ParOf(const Level& level) {
  std::vector<engine::Vec2> hint;
  for (auto& dot : level.listHintDot)
    if (dot) hint.push_back(dot->transform()->position().xy());
  return Par(hint);
}

int LevelStars::For(float strokeLength, float par) {
  // A level without a usable hint path has par 0 and gives three stars. With par 10, a length of
  // 10 earns three, 15 earns two and 16 earns one.
  if (par <= 0 || strokeLength <= par) return 3;
  return strokeLength <= par * 1.5f ? 2 : 1;
}
