// The game's music: six seamless loops, two for each of the main menu, the level list and
// gameplay, each a chord progression played by pad, bass, arpeggio, melody and drums.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "instruments.h"
#include "sounds.h"

namespace synth {
namespace {

// The recipe for one loop. Render reads everything it plays from here, and MakeMusic fills the
// fields by position.
struct Track {
  std::string name;
  double bpm;
  int root;  ///< MIDI note of the key's tonic (octave 4)
  bool minor;
  // Must not be empty, because the bar number is taken modulo its size. Ten bars over four chords
  // end on the second chord.
  std::vector<int> progression;  ///< scale degree (0 = tonic) of each bar's chord, repeated
  int bars;
  int drums;  ///< 0 none, 1 soft, 2 driving
  bool arpeggio, melody;
  Instrument pad, bass, arp, lead;
  uint32_t seed;
};

const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

/// Semitones above the tonic of scale step `step` (any integer, octaves wrap).
int ScaleStep(const Track& t, int step) {
  const int* scale = t.minor ? kMinor : kMajor;
  // Rounds the division down for negative steps, where C++ would round towards zero and leave a
  // negative index. Step -1 gives octave -1 and index 6, so in major it is 11 - 12 = -1 semitone.
  int octave = step >= 0 ? step / 7 : (step - 6) / 7;
  return scale[step - octave * 7] + 12 * octave;
}

/// Triad on `degree`: three MIDI notes from `base`.
std::vector<int> Chord(const Track& t, int degree, int base) {
  // Takes every other scale step, which gives major or minor thirds as the scale has them. Degree
  // 4 in major from base 60 yields 67, 71 and 74.
  return {base + ScaleStep(t, degree), base + ScaleStep(t, degree + 2),
          base + ScaleStep(t, degree + 4)};
}

// Rhythms of one melody bar: (start, length) in eighths.
const std::vector<std::vector<std::pair<int, int>>> kRhythms = {
    {{0, 2}, {2, 1}, {3, 1}, {4, 3}},
    {{0, 1}, {1, 1}, {2, 2}, {4, 2}, {6, 2}},
    {{0, 2}, {2, 2}, {4, 1}, {5, 1}, {6, 2}},
    {{0, 3}, {3, 1}, {4, 4}},
};

// Walks one voice through the bars, carrying the last pitch from note to note so that the line
// moves in small intervals even when the chord changes.
void Melody(Buffer& b, const Track& t, double bar, Noise& rng) {
  // A two-bar motif, repeated through the track, that follows the chords.
  int motif[2] = {rng.Below(3), rng.Below(3)};
  int pitch = t.root + 12;
  for (int i = 0; i < t.bars; ++i) {
    int degree = t.progression[static_cast<size_t>(i) % t.progression.size()];
    bool phraseEnd = i % 4 == 3;
    const auto& rhythm = kRhythms[static_cast<size_t>(phraseEnd ? 3 : motif[i % 2])];
    std::vector<int> tones = Chord(t, degree, t.root + 12);
    for (auto [start, length] : rhythm) {
      if (start % 2 == 0) {  // on the beat: the chord tone nearest the last note
        // Tries each chord tone in three octaves. With root 60 in major and the last pitch 72, the
        // chord on degree 4 offers 71 and 74 among others, and 71 wins as the closest. On a tie
        // the earlier candidate stays.
        int best = tones[0];
        for (int n : tones)
          for (int o : {-12, 0, 12})
            if (std::abs(n + o - pitch) < std::abs(best - pitch)) best = n + o;
        pitch = best;
      } else {  // between beats: one step up or down the scale
        // Finds the scale step at or below the current pitch. In C major with root 60, pitch 71 is
        // step 6, so the next note is 69 or 72.
        int s = 0;
        while (t.root + ScaleStep(t, s + 1) <= pitch) ++s;
        while (t.root + ScaleStep(t, s) > pitch) --s;
        // The result is then shifted by octaves into root + 7 to root + 26. That range is wider
        // than an octave, so a shift from one side cannot overshoot the other.
        pitch = t.root + ScaleStep(t, s + (rng.Below(2) ? 1 : -1));
      }
      while (pitch > t.root + 26) pitch -= 12;
      while (pitch < t.root + 7) pitch += 12;
      double eighth = bar / 8;
      // Holding 90% of the written length leaves a small gap before the next note.
      PlayNote(b, t.lead, i * bar + start * eighth, length * eighth * 0.9, pitch,
               start == 0 ? 1.f : 0.8f);
    }
  }
}

// Mixes a whole track: pad, bass, arpeggio and drums bar by bar, then the melody over all bars,
// then the effects on the finished mix.
Buffer Render(const Track& t) {
  // Four beats to a bar: at 96 bpm a beat is 0.625 s and a bar 2.5 s, so 8 bars last 20 s.
  double beat = 60.0 / t.bpm, bar = 4 * beat;
  Buffer b(t.bars * bar, true);
  // One seeded generator serves the snare, the hi-hats and then the melody. Adding or removing a
  // drum hit shifts the later draws, so it can also change the tune.
  Noise rng(t.seed);
  for (int i = 0; i < t.bars; ++i) {
    double at = i * bar;
    int degree = t.progression[static_cast<size_t>(i) % t.progression.size()];
    for (int n : Chord(t, degree, t.root)) PlayNote(b, t.pad, at, bar * 0.95, n, 0.5f);
    int bassNote = t.root - 24 + ScaleStep(t, degree);
    // The driving style plays eighth notes, louder on the beat, and lifts the seventh one by 7
    // semitones, a fifth. The other styles play two longer notes, the second a fifth up.
    if (t.drums == 2) {
      for (int e = 0; e < 8; ++e)
        PlayNote(b, t.bass, at + e * beat / 2, beat * 0.4, bassNote + (e == 6 ? 7 : 0),
                 e % 2 ? 0.7f : 1.f);
    } else {
      PlayNote(b, t.bass, at, beat * 1.8, bassNote);
      PlayNote(b, t.bass, at + 2 * beat, beat * 1.8, bassNote + 7, 0.8f);
    }
    if (t.arpeggio) {
      std::vector<int> tones = Chord(t, degree, t.root + 12);
      const int order[8] = {0, 1, 2, 1, 0, 1, 2, 1};
      for (int e = 0; e < 8; ++e)
        PlayNote(b, t.arp, at + e * beat / 2, beat * 0.3, tones[static_cast<size_t>(order[e])],
                 e % 2 ? 0.6f : 0.85f);
    }
    // Kicks fall on beats 0 and 2 and hi-hats on every eighth. The driving style adds snares on
    // beats 1 and 3 and an extra kick half a beat after beat 2.
    for (int q = 0; q < 4 && t.drums > 0; ++q) {
      double bt = at + q * beat;
      if (q % 2 == 0) Kick(b, bt, t.drums == 2 ? 0.9f : 0.6f);
      if (t.drums == 2 && q % 2 == 1) Snare(b, bt, rng, 0.5f);
      if (t.drums == 2 && q == 2) Kick(b, bt + beat / 2, 0.6f);
      HiHat(b, bt, rng, 0.15f);
      HiHat(b, bt + beat / 2, rng, t.drums == 2 ? 0.25f : 0.12f);
    }
  }
  if (t.melody) Melody(b, t, bar, rng);
  // The first argument is tied to the tempo: three quarters of a beat, about 0.47 s at 96 bpm.
  b.Echo(beat * 0.75, 0.3f, 0.25f);
  // Comes last so that the level is set with the melody and the echo already in the mix.
  b.Normalize(0.7f);
  return b;
}

Instrument Pad(Wave w, double cutoff) {
  Instrument i;
  i.wave = w;
  i.env = {0.4, 0.5, 0.8f, 0.8};
  i.gain = 0.22f;
  // Makes PlayNote add a second oscillator slightly sharp; the two drift in and out of phase,
  // which gives a held chord slow movement.
  i.detuneCents = 7;
  i.cutoffHz = cutoff;
  return i;
}

Instrument Bass(Wave w, double cutoff) {
  Instrument i;
  i.wave = w;
  i.env = {0.01, 0.2, 0.6f, 0.08};
  i.gain = 0.45f;
  // Zero leaves the filter out. The sine basses pass it, as a sine has no harmonics to cut.
  i.cutoffHz = cutoff;
  return i;
}

Instrument Pluck(Wave w, float shine) {
  Instrument i;
  i.wave = w;
  i.env = {0.005, 0.25, 0.f, 0.1};
  i.gain = 0.3f;
  // Zero skips the extra sine in PlayNote.
  i.octaveUp = shine;
  i.cutoffHz = 3000;
  return i;
}

Instrument Lead(Wave w, double cutoff) {
  Instrument i;
  i.wave = w;
  i.env = {0.02, 0.15, 0.6f, 0.15};
  i.gain = 0.3f;
  i.cutoffHz = cutoff;
  i.vibratoHz = 5;
  // The pitch swings by 0.12 semitone, about 0.7%, to each side.
  i.vibratoSemis = 0.12;
  return i;
}

}  // namespace

std::vector<Sound> MakeMusic() {
  // The values are matched to Track's fields by position. The two flags after the drum style are
  // arpeggio, then melody; swapping them would still compile.
  const Track tracks[] = {
      {"music_menu_1",
       96,
       60,
       false,
       {0, 4, 5, 3},
       8,
       1,
       true,
       true,
       Pad(Wave::Triangle, 1800),
       Bass(Wave::Triangle, 600),
       Pluck(Wave::Sine, 0.5f),
       Lead(Wave::Triangle, 2500),
       11},
      {"music_menu_2",
       100,
       65,
       false,
       {0, 5, 1, 4},
       12,
       1,
       false,
       true,
       Pad(Wave::Saw, 1200),
       Bass(Wave::Sine, 0),
       Pluck(Wave::Sine, 0.3f),
       Lead(Wave::Square, 1800),
       23},
      {"music_select_1",
       88,
       67,
       false,
       {0, 3, 0, 4},
       8,
       0,
       true,
       false,
       Pad(Wave::Sine, 0),
       Bass(Wave::Triangle, 500),
       Pluck(Wave::Sine, 0.7f),
       Lead(Wave::Triangle, 2000),
       37},
      {"music_select_2",
       92,
       62,
       false,
       {5, 3, 0, 4},
       10,
       1,
       true,
       true,
       Pad(Wave::Triangle, 1500),
       Bass(Wave::Sine, 0),
       Pluck(Wave::Triangle, 0.4f),
       Lead(Wave::Sine, 0),
       41},
      {"music_game_1",
       112,
       57,
       true,
       {0, 5, 2, 6},
       12,
       2,
       true,
       true,
       Pad(Wave::Saw, 1000),
       Bass(Wave::Square, 700),
       Pluck(Wave::Saw, 0.f),
       Lead(Wave::Square, 2200),
       53},
      {"music_game_2",
       104,
       64,
       true,
       {0, 3, 6, 2},
       12,
       2,
       true,
       true,
       Pad(Wave::Triangle, 1400),
       Bass(Wave::Saw, 600),
       Pluck(Wave::Square, 0.2f),
       Lead(Wave::Triangle, 2500),
       67},
  };
  std::vector<Sound> out;
  for (const Track& t : tracks) out.push_back({t.name, Render(t)});
  return out;
}

}  // namespace synth
