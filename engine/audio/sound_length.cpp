#include "engine/audio/sound_length.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const unsigned char* p) { return U16(p) | static_cast<uint32_t>(U16(p + 2)) << 16; }
uint64_t U64(const unsigned char* p) { return U32(p) | static_cast<uint64_t>(U32(p + 4)) << 32; }

bool Read(std::istream& in, unsigned char* to, size_t n) {
  in.read(reinterpret_cast<char*>(to), static_cast<std::streamsize>(n));
  return static_cast<size_t>(in.gcount()) == n;
}

std::optional<double> Seconds(uint64_t samples, uint32_t rate) {
  if (rate == 0) return std::nullopt;
  // The same arithmetic as a stream duration in a 1/rate time base, so the figure is the
  // one the media library gives, bit for bit.
  return static_cast<double>(samples) * (1.0 / static_cast<double>(rate));
}

/// RIFF WAVE with integer PCM of whole bytes or IEEE float samples: the data chunk's size
/// over the frame size. Extensible headers, compressed formats and a data chunk that runs
/// past the end of the file are left to the media library.
std::optional<double> WavLength(std::istream& in, uint64_t fileSize) {
  unsigned char riff[12];
  if (!Read(in, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0)
    return std::nullopt;
  uint64_t at = sizeof riff;
  uint16_t channels = 0, bits = 0;
  uint32_t rate = 0;
  bool haveFormat = false;
  for (;;) {
    unsigned char chunk[8];
    in.seekg(static_cast<std::streamoff>(at));
    if (!Read(in, chunk, sizeof chunk)) return std::nullopt;
    const uint32_t size = U32(chunk + 4);
    const uint64_t body = at + sizeof chunk;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < sizeof fmt || !Read(in, fmt, sizeof fmt)) return std::nullopt;
      const uint16_t tag = U16(fmt);
      channels = U16(fmt + 2);
      rate = U32(fmt + 4);
      bits = U16(fmt + 14);
      const bool pcm = tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      const bool floats = tag == 3 && (bits == 32 || bits == 64);
      if (!(pcm || floats) || channels == 0) return std::nullopt;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat || size == 0 || size == 0xFFFFFFFFu || body + size > fileSize)
        return std::nullopt;
      return Seconds(uint64_t{size} * 8 / (uint64_t{channels} * bits), rate);
    }
    at = body + size + (size & 1);  // chunks are padded to an even length
    if (at >= fileSize) return std::nullopt;
  }
}

/// One logical Ogg stream of Vorbis: the granule position of its last page (the number of
/// samples) over the rate of its identification header. Streams of other codecs, chained
/// or multiplexed streams and cut pages are left to the media library.
std::optional<double> OggVorbisLength(std::istream& in, uint64_t fileSize) {
  constexpr uint64_t kNoGranule = ~uint64_t{0};
  uint64_t at = 0;
  uint32_t serial = 0, rate = 0;
  uint64_t lastGranule = kNoGranule;
  for (int page = 0; at < fileSize; ++page) {
    unsigned char head[27];
    std::array<unsigned char, 255> lacing;
    in.seekg(static_cast<std::streamoff>(at));
    if (!Read(in, head, sizeof head) || std::memcmp(head, "OggS", 4) != 0 || head[4] != 0)
      return std::nullopt;
    const unsigned segments = head[26];
    if (!Read(in, lacing.data(), segments)) return std::nullopt;
    uint64_t bodySize = 0;
    for (unsigned i = 0; i < segments; ++i) bodySize += lacing[i];
    const uint64_t body = at + sizeof head + segments;
    if (body + bodySize > fileSize) return std::nullopt;
    if (page == 0) {
      // The first page opens the stream and holds only the identification header.
      unsigned char id[16];
      if (!(head[5] & 0x02) || bodySize < sizeof id || !Read(in, id, sizeof id) ||
          std::memcmp(id, "\x01vorbis", 7) != 0 || U32(id + 7) != 0 || id[11] == 0)
        return std::nullopt;
      serial = U32(head + 14);
      rate = U32(id + 12);
    } else if (U32(head + 14) != serial || (head[5] & 0x02)) {
      return std::nullopt;
    }
    lastGranule = U64(head + 6);
    at = body + bodySize;
  }
  if (lastGranule == kNoGranule || lastGranule > (uint64_t{1} << 53)) return std::nullopt;
  return Seconds(lastGranule, rate);
}

}  // namespace

std::optional<double> ReadSoundLength(const std::string& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const auto end = in.tellg();
  if (end < 0) return std::nullopt;
  const auto size = static_cast<uint64_t>(end);
  in.seekg(0);
  unsigned char magic[4];
  if (!Read(in, magic, sizeof magic)) return std::nullopt;
  in.seekg(0);
  if (std::memcmp(magic, "RIFF", 4) == 0) return WavLength(in, size);
  if (std::memcmp(magic, "OggS", 4) == 0) return OggVorbisLength(in, size);
  return std::nullopt;
}

}  // namespace engine
