/*
 * Renders notes and drum hits sample by sample and adds them to a caller's buffer. Each function
 * rounds its start time to a sample index, then shapes an oscillator or filtered noise with decays
 * over a fixed or envelope-given length. Snare and HiHat draw one noise value per sample from the
 * caller's generator, so the order of their calls affects the result.
 */
#include "instruments.h"

#include <algorithm>
#include <cmath>

namespace synth {

void PlayNote(Buffer& b, const Instrument& ins, double start, double held, double midi,
              float velocity) {
  double hz = NoteHz(midi);
  // There are 1200 cents to an octave, so 7 cents gives 2^(7/1200), about 1.004 times the pitch.
  double ratio = std::pow(2.0, ins.detuneCents / 1200);
  LowPass lp;
  if (ins.cutoffHz > 0) lp.SetCutoff(ins.cutoffHz);
  auto first = static_cast<size_t>(std::lround(start * kRate));
  auto count = static_cast<size_t>(ins.env.Tail(held) * kRate);
  double phase = 0, phase2 = 0, phase3 = 0;
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kRate;
    double f = hz;
    if (ins.vibratoSemis > 0)
      f *= std::pow(2.0, ins.vibratoSemis * std::sin(2 * kPi * ins.vibratoHz * t) / 12);
    // Phase counts cycles and is accumulated, so vibrato bends the pitch smoothly; computing it as
    // f * t would make the wave jump whenever f changes.
    phase += f / kRate;
    float v = Oscillator(ins.wave, phase);
    if (ins.detuneCents != 0) {
      phase2 += f * ratio / kRate;
      // Halving the sum keeps two oscillators at the level of one.
      v = 0.5f * (v + Oscillator(ins.wave, phase2));
    }
    if (ins.octaveUp > 0) {
      phase3 += 2 * f / kRate;
      v += ins.octaveUp * Oscillator(Wave::Sine, phase3) * static_cast<float>(std::exp(-6 * t));
    }
    if (ins.cutoffHz > 0) v = lp.Process(v);
    b.Add(first + i, v * ins.env.At(t, held) * ins.gain * velocity);
  }
}

void Kick(Buffer& b, double t, float gain) {
  auto first = static_cast<size_t>(std::lround(t * kRate));
  double phase = 0;
  for (size_t i = 0; i < static_cast<size_t>(0.3 * kRate); ++i) {
    double u = static_cast<double>(i) / kRate;
    // The pitch drops from 135 Hz towards 45 Hz and is already near 49.5 Hz after 0.1 s.
    phase += (45 + 90 * std::exp(-u * 30)) / kRate;
    b.Add(first + i, gain * static_cast<float>(std::sin(2 * kPi * phase) * std::exp(-u * 12)));
  }
}

void Snare(Buffer& b, double t, Noise& noise, float gain) {
  auto first = static_cast<size_t>(std::lround(t * kRate));
  StateVariable f;
  f.Set(1800, 0.8);
  double phase = 0;
  for (size_t i = 0; i < static_cast<size_t>(0.2 * kRate); ++i) {
    double u = static_cast<double>(i) / kRate;
    f.Process(noise.Next());
    phase += 190.0 / kRate;
    float tone = static_cast<float>(std::sin(2 * kPi * phase) * std::exp(-u * 30)) * 0.5f;
    b.Add(first + i, gain * (f.band * static_cast<float>(std::exp(-u * 18)) + tone));
  }
}

void HiHat(Buffer& b, double t, Noise& noise, float gain) {
  auto first = static_cast<size_t>(std::lround(t * kRate));
  StateVariable f;
  f.Set(3400, 1.5);
  for (size_t i = 0; i < static_cast<size_t>(0.06 * kRate); ++i) {
    double u = static_cast<double>(i) / kRate;
    f.Process(noise.Next());
    // At the end of the 0.06 s loop the decay is down to about 1.5%, so the cut is hardly audible.
    b.Add(first + i, gain * f.high * static_cast<float>(std::exp(-u * 70)));
  }
}

}  // namespace synth
