// Audio output devices: where the mixer's frames go.
//
// A device plays interleaved stereo 16-bit frames at the rate it was opened with and asks for
// them through the pull function, on a thread of its own. The SDL device is the real one. The
// silent device opens always and never pulls: nothing is heard and nothing advances, which is
// what tests (they pull frames themselves, see sound.h Render) and a machine without sound need.
// Failure: Open returns false when no output can be opened; the caller then falls back to the
// silent device.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class AudioDevice {
 public:
  // Fills `frames` stereo frames (2 x frames samples) at `out`. Called from the device's thread.
  using Pull = std::function<void(int16_t* out, int frames)>;

  virtual ~AudioDevice() = default;
  // Opens stereo 16-bit output at `rate` Hz and starts pulling. False when no output exists.
  virtual bool Open(int rate, Pull pull) = 0;
  // Stops pulling and releases the output; once it returns, `pull` is never called again.
  // Safe to call when not open and more than once.
  virtual void Close() = 0;
};

std::unique_ptr<AudioDevice> MakeSdlAudioDevice();
std::unique_ptr<AudioDevice> MakeSilentAudioDevice();

// The device the mixer opens at start: the SDL device unless a factory is installed (tests install
// one that makes the silent device). An empty function restores the SDL device.
void SetAudioDeviceFactory(std::function<std::unique_ptr<AudioDevice>()> factory);
std::unique_ptr<AudioDevice> CreateAudioDevice();

}  // namespace platform
