#pragma once
// The sound output of the process: SDL_mixer on a real (or SDL dummy) device when one could
// be opened, otherwise a silent output. Play state never depends on which one is in use.
#include <string>

namespace engine {

class AudioClip;

/// Where started sounds go. Voice ids come from the AudioSystem and are never reused.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  /// Starts `clip` from its beginning; `volume` in [0, 1]; `loop` repeats it until stopped.
  virtual void Start(int voice, const AudioClip& clip, float volume, bool loop) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  /// Ends the voice; a voice that already ended (or never sounded) is ignored.
  virtual void Stop(int voice) = 0;
};

struct AudioDeviceConfig {
  int frequency = 44100;  ///< samples per second
  int channels = 2;       ///< 1 mono, 2 stereo
  int chunkSize = 1024;   ///< samples per mixer callback
  int voices = 32;        ///< sounds that can sound at once
};

class AudioDevice {
 public:
  /// Opens the mixer on SDL's audio device (SDL_AUDIODRIVER picks the driver). False with a
  /// reason when there is none; the output then stays silent.
  static bool Open(const AudioDeviceConfig& config = {}, std::string* error = nullptr);
  /// Halts every sound and closes the device.
  static void Close();
  static bool IsOpen();
  /// Changes with every Open: clips decoded for an earlier device decode again.
  static int Generation();
  /// The mixer while the device is open, else an output that plays nothing.
  static AudioOutput& Output();
};

}  // namespace engine
