#pragma once
// Pitched instruments (oscillators through an envelope and a filter) and a small drum kit.
#include "dsp.h"

namespace synth {

struct Instrument {
  Wave wave = Wave::Sine;
  Envelope env;
  float gain = 1;
  double detuneCents = 0;   ///< a second oscillator this far above; 0 for none
  double cutoffHz = 0;      ///< low-pass; 0 for none
  double vibratoHz = 0;     ///< pitch wobble rate
  double vibratoSemis = 0;  ///< pitch wobble depth
  float octaveUp = 0;       ///< level of a sine an octave above (bell-like shine)
};

/// Adds one note: `held` seconds from `start`, then the release tail. `midi` pitch.
void PlayNote(Buffer& b, const Instrument& ins, double start, double held, double midi,
              float velocity = 1);

/// Drums at `t` seconds.
void Kick(Buffer& b, double t, float gain = 1);
void Snare(Buffer& b, double t, Noise& noise, float gain = 1);
void HiHat(Buffer& b, double t, Noise& noise, float gain = 1);

}  // namespace synth
