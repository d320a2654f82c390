#pragma once
// The synthesizer's building blocks: a mono sample buffer, oscillators, envelopes, filters
// and a WAV writer. Everything is deterministic: the noise comes from a seeded generator.
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 22050;  ///< samples per second of every file written
constexpr double kPi = 3.14159265358979323846;

/// Mono samples in [-1, 1]. A looping buffer folds whatever runs past its end back onto its
/// start, so a note's tail carries over into the next pass without a click.
struct Buffer {
  explicit Buffer(double seconds, bool looping = false);
  std::vector<float> samples;
  bool looping;
  size_t size() const { return samples.size(); }
  double seconds() const { return static_cast<double>(samples.size()) / kRate; }
  /// Adds `v` at sample index `i` (wrapped when looping, dropped past the end otherwise).
  void Add(size_t i, float v);
  /// Mixes `other` in, starting at `atSeconds`, scaled by `gain`.
  void Mix(const Buffer& other, double atSeconds, float gain = 1);
  /// Scales so the loudest sample is at `peak`.
  void Normalize(float peak);
  /// Feedback echo (delay in seconds); on a looping buffer the echoes wrap around too.
  void Echo(double delay, float feedback, float wet);
  /// Short fades at both ends (not for loops), seconds.
  void FadeEdges(double in, double out);
};

/// Deterministic noise in [-1, 1] (xorshift).
class Noise {
 public:
  explicit Noise(uint32_t seed = 1) : state_(seed ? seed : 1) {}
  float Next();
  /// Integer in [0, n).
  int Below(int n);

 private:
  uint32_t state_;
};

enum class Wave { Sine, Triangle, Square, Saw };

/// One cycle of `wave` at phase `p` (cycles, any value).
float Oscillator(Wave wave, double p);

/// Attack, decay (to sustain level), release; seconds.
struct Envelope {
  double attack = 0.01, decay = 0.1;
  float sustain = 0.7f;
  double release = 0.2;
  /// Level at `t` seconds after note-on, for a note held `held` seconds.
  float At(double t, double held) const;
  double Tail(double held) const { return held + release; }
};

/// One-pole low-pass filter.
class LowPass {
 public:
  void SetCutoff(double hz);
  float Process(float x);

 private:
  float a_ = 1, y_ = 0;
};

/// State-variable filter with low-pass, band-pass and high-pass outputs.
class StateVariable {
 public:
  void Set(double hz, double q);
  void Process(float x);
  float low = 0, band = 0, high = 0;

 private:
  float f_ = 0.1f, damp_ = 1;
};

/// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(double midi);

/// Writes 16-bit mono PCM at kRate.
bool WriteWav(const std::string& path, const Buffer& b);

}  // namespace synth
