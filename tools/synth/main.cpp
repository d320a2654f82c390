// synth OUTDIR: writes the game's synthesized effects and music loops as WAV files
// (22050 Hz mono) into OUTDIR. The output is the same on every run.
#include <cstdio>
#include <string>

#include "sounds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: synth OUTDIR\n");
    return 2;
  }
  std::string dir = argv[1];
  auto sounds = synth::MakeEffects();
  for (auto& m : synth::MakeMusic()) sounds.push_back(std::move(m));
  for (auto& s : sounds) {
    std::string path = dir + "/" + s.name + ".wav";
    if (!synth::WriteWav(path, s.buffer)) {
      std::fprintf(stderr, "synth: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%-14s %6.2f s\n", s.name.c_str(), s.buffer.seconds());
  }
  return 0;
}
