// The interface effects: chimes and blips from sine partials, and paper and pen sounds from
// filtered noise.
#include <algorithm>
#include <cmath>

#include "instruments.h"
#include "sounds.h"

namespace synth {
namespace {

/// A struck bell: a sine with a few inharmonic partials, decaying at `decay` per second.
void Bell(Buffer& b, double t, double hz, float gain, double decay) {
  const double partials[][2] = {{1, 1}, {2.01, 0.35}, {2.76, 0.15}, {4.07, 0.08}};
  auto first = static_cast<size_t>(std::lround(t * kRate));
  auto n = static_cast<size_t>(std::min(b.seconds() - t, 5 / decay) * kRate);
  for (size_t i = 0; i < n; ++i) {
    double u = static_cast<double>(i) / kRate;
    double v = 0;
    for (auto& p : partials)
      v += p[1] * std::sin(2 * kPi * hz * p[0] * u) * std::exp(-u * decay * p[0]);
    double attack = std::min(1.0, u / 0.003);
    b.Add(first + i, gain * static_cast<float>(v * attack));
  }
}

/// A sine gliding from `from` to `to` Hz over `length` seconds with a quick fade.
void Glide(Buffer& b, double t, double length, double from, double to, float gain) {
  auto first = static_cast<size_t>(std::lround(t * kRate));
  double phase = 0;
  auto n = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < n; ++i) {
    double u = static_cast<double>(i) / n;
    phase += (from * std::pow(to / from, u)) / kRate;
    double env = std::min(1.0, u * 20) * std::pow(1 - u, 2);
    b.Add(first + i, gain * static_cast<float>(std::sin(2 * kPi * phase) * env));
  }
}

/// Band-passed noise whose centre moves from `from` to `to` Hz, shaped by `env(u)`, u in [0, 1].
template <class Env>
void Swoosh(Buffer& b, double t, double length, double from, double to, double q, float gain,
            Noise& noise, Env env) {
  auto first = static_cast<size_t>(std::lround(t * kRate));
  StateVariable f;
  auto n = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < n; ++i) {
    double u = static_cast<double>(i) / n;
    f.Set(from * std::pow(to / from, u), q);
    f.Process(noise.Next());
    b.Add(first + i, gain * f.band * static_cast<float>(env(u)));
  }
}

Buffer Tick() {
  Buffer b(0.6);
  Bell(b, 0, NoteHz(88), 0.6f, 7);     // E6
  Bell(b, 0.08, NoteHz(95), 0.5f, 6);  // B6
  return b;
}

Buffer Hint() {
  Buffer b(0.9);
  const int notes[] = {84, 88, 91, 96, 100};  // C6 E6 G6 C7 E7
  for (int i = 0; i < 5; ++i) Bell(b, i * 0.06, NoteHz(notes[i]), 0.35f, 6);
  Noise noise(5);
  Swoosh(b, 0, 0.5, 2500, 3600, 4, 0.15f, noise, [](double u) { return std::sin(kPi * u); });
  return b;
}

Buffer Button() {
  Buffer b(0.1);
  Glide(b, 0, 0.08, 700, 320, 0.8f);
  return b;
}

Buffer Play() {
  Buffer b(0.7);
  Instrument i;
  i.wave = Wave::Square;
  i.env = {0.005, 0.08, 0.5f, 0.12};
  i.cutoffHz = 2500;
  i.gain = 0.35f;
  const int notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (int n = 0; n < 4; ++n) PlayNote(b, i, n * 0.08, n == 3 ? 0.25 : 0.06, notes[n]);
  Bell(b, 0.24, NoteHz(96), 0.25f, 6);
  return b;
}

Buffer SelectLevel() {
  Buffer b(0.25);
  Glide(b, 0, 0.1, 420, 900, 0.7f);
  Glide(b, 0.1, 0.12, 600, 1300, 0.5f);
  return b;
}

Buffer NextPage() {
  Buffer b(0.6);
  Noise noise(9);
  Swoosh(b, 0, 0.3, 500, 3000, 1.2, 0.6f, noise, [](double u) { return std::sin(kPi * u); });
  Bell(b, 0.22, NoteHz(91), 0.4f, 7);  // G6
  return b;
}

Buffer Draw() {
  // A pen scribbling: paper noise through a resonance that wanders, in short strokes.
  Buffer b(0.5);
  Noise noise(13), jitter(17);
  StateVariable f;
  LowPass wander;
  wander.SetCutoff(8);
  double strokePhase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double u = static_cast<double>(i) / kRate;
    float w = wander.Process(jitter.Next());
    f.Set(2800 + 2400 * w, 2.5);
    f.Process(noise.Next());
    strokePhase += (11 + 4 * w) / kRate;
    double stroke = 0.5 + 0.5 * std::sin(2 * kPi * strokePhase);
    double edge = std::min({1.0, u / 0.02, (0.5 - u) / 0.05});
    b.samples[i] = f.band * static_cast<float>(stroke * stroke * edge);
  }
  b.Normalize(0.5f);
  return b;
}

Buffer PageTurn() {
  Buffer b(0.4);
  Noise noise(21);
  auto flutter = [](double u) {
    return std::pow(std::sin(kPi * u), 2) * (0.7 + 0.3 * std::sin(40 * u));
  };
  Swoosh(b, 0, 0.32, 4000, 700, 0.9, 0.8f, noise, flutter);
  Swoosh(b, 0.25, 0.12, 1500, 500, 0.7, 0.4f, noise, [](double u) { return 1 - u; });
  return b;
}

}  // namespace

std::vector<Sound> MakeEffects() {
  std::vector<Sound> out = {
      {"tick", Tick()},
      {"hint", Hint()},
      {"button", Button()},
      {"play", Play()},
      {"select_level", SelectLevel()},
      {"next_page", NextPage()},
      {"draw", Draw()},
      {"page_turn", PageTurn()},
  };
  for (auto& s : out) {
    s.buffer.FadeEdges(0.002, 0.02);
    s.buffer.Normalize(s.name == "draw" ? 0.5f : 0.85f);
  }
  return out;
}

}  // namespace synth
