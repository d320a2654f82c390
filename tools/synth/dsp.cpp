/*
 * Implements sample-level synthesis: oscillators, noise and envelopes yield single values, filters
 * shape them one sample at a time, and Buffer gathers the result for WriteWav. Times in seconds
 * become sample indices through kRate. Noise and the filters carry state from call to call, so the
 * order of calls shapes the sound.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace synth {

Buffer::Buffer(double seconds, bool loop)
    : samples(static_cast<size_t>(std::lround(seconds * kRate)), 0.f), looping(loop) {}

// The empty check also guards the modulo against a zero size.
void Buffer::Add(size_t i, float v) {
  if (samples.empty()) return;
  if (looping)
    samples[i % samples.size()] += v;
  else if (i < samples.size())
    samples[i] += v;
}

// `atSeconds` must not be negative, as it becomes an unsigned index. In a 1 s loop, a 0.5 s sound
// mixed in at 0.8 s puts its last 6615 samples at the start.
void Buffer::Mix(const Buffer& other, double atSeconds, float gain) {
  auto start = static_cast<size_t>(std::lround(atSeconds * kRate));
  for (size_t i = 0; i < other.size(); ++i) Add(start + i, other.samples[i] * gain);
}

void Buffer::Normalize(float peak) {
  float m = 0;
  for (float s : samples) m = std::max(m, std::fabs(s));
  // Silence stays as it is; scaling it would divide by zero.
  if (m <= 0) return;
  for (float& s : samples) s *= peak / m;
}

// Echoes collect in `tail`, apart from the dry signal, so the first has gain `wet` and each later
// one is `feedback` times the one before: 0.5 and 0.5 give 0.5, 0.25, 0.125. A delay of zero, or
// of the whole buffer or more, changes nothing.
void Buffer::Echo(double delay, float feedback, float wet) {
  auto d = static_cast<size_t>(std::lround(delay * kRate));
  if (d == 0 || d >= samples.size()) return;
  std::vector<float> tail(samples.size(), 0.f);
  // Two passes over a loop let the echoes of its end reach its start.
  int passes = looping ? 2 : 1;
  for (int p = 0; p < passes; ++p)
    for (size_t i = 0; i < samples.size(); ++i) {
      // Adding the size before subtracting keeps the unsigned index from wrapping below zero.
      size_t from = (i + samples.size() - d) % samples.size();
      float prev = (looping || i >= d) ? samples[from] * wet + tail[from] * feedback : 0.f;
      tail[i] = prev;
    }
  for (size_t i = 0; i < samples.size(); ++i) samples[i] += tail[i];
}

// Each fade is cut to the buffer's length; where the two overlap, their gains multiply.
void Buffer::FadeEdges(double in, double out) {
  auto n = samples.size();
  auto fi = std::min(n, static_cast<size_t>(in * kRate));
  auto fo = std::min(n, static_cast<size_t>(out * kRate));
  for (size_t i = 0; i < fi; ++i) samples[i] *= static_cast<float>(i) / fi;
  for (size_t i = 0; i < fo; ++i) samples[n - 1 - i] *= static_cast<float>(i) / fo;
}

// Xorshift would stay at zero forever, which is why the constructor replaces a zero seed.
float Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ / 4294967295.0 * 2 - 1);
}

// Next() can return exactly 1, which for n = 8 gives 8; the modulo turns that into 0. `n` must be
// positive.
int Noise::Below(int n) { return static_cast<int>((Next() + 1) * 0.5f * n) % n; }

float Oscillator(Wave wave, double p) {
  // floor rather than truncation keeps negative phases in range: -0.25 becomes 0.75.
  double f = p - std::floor(p);
  switch (wave) {
    case Wave::Sine:
      return static_cast<float>(std::sin(2 * kPi * f));
    case Wave::Triangle:
      return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
    case Wave::Square:
      return f < 0.5 ? 1.f : -1.f;
    case Wave::Saw:
      return static_cast<float>(2 * f - 1);
  }
  return 0;
}

// Release starts from the level reached at `held`, not from sustain: with a 0.1 s attack, a note
// held for 0.05 s fades from 0.5. An attack or decay of zero is skipped without dividing by it.
float Envelope::At(double t, double held) const {
  auto level = [&](double u) -> double {
    if (u < attack) return u / attack;
    if (u < attack + decay) return 1 - (1 - sustain) * (u - attack) / decay;
    return sustain;
  };
  if (t < 0) return 0;
  if (t < held) return static_cast<float>(level(t));
  if (t > held + release) return 0;
  return static_cast<float>(level(held) * (1 - (t - held) / release));
}

void LowPass::SetCutoff(double hz) { a_ = static_cast<float>(1 - std::exp(-2 * kPi * hz / kRate)); }

float LowPass::Process(float x) { return y_ += a_ * (x - y_); }

void StateVariable::Set(double hz, double q) {
  f_ = static_cast<float>(2 * std::sin(kPi * std::min(hz, kRate / 6.0) / kRate));
  damp_ = static_cast<float>(1 / std::max(q, 0.5));
}

// The order matters: `high` uses the new `low` but the old `band`, and `band` then takes in the
// new `high`.
void StateVariable::Process(float x) {
  low += f_ * band;
  high = x - low - damp_ * band;
  band += f_ * high;
}

double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12); }

bool WriteWav(const std::string& path, const Buffer& b) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  auto bytes = static_cast<uint32_t>(b.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
  // the data header make 36, plus the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (float s : b.samples) {
    // Clamping before scaling keeps the value within int16_t; -1 becomes -32767.
    auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767));
    out.write(reinterpret_cast<const char*>(&v), 2);
  }
  return static_cast<bool>(out);
}

}  // namespace synth
