// Our sound mixer: samples on a fixed set of channels plus tracker modules, mixed to one stereo
// 16-bit stream that an audio device (audio.h) pulls on its own thread.
//
// Owns every loaded sample and module and the channel table, from Init until Shutdown (also run
// by a process-end hook). Units: rates and frequencies in Hz, positions in sample frames,
// volumes 0..255 (out-of-range values are clamped), priorities 0..255 (higher is kept longer).
// All functions are safe to call from the game thread while the device pulls; a mutex guards
// the state.
//
// Handles: samples and modules are numbered from 1 (0 = nothing loaded). A channel handle names
// one voice: when the voice is cut to make room for another sound the handle goes stale, and
// every call with a stale, unknown or kNoChannel handle does nothing (getters return 0).
//
// Channel allocation: a new sound takes the lowest free channel (one never used or whose sound
// has ended). With every channel busy it takes the oldest voice whose priority is below
// kStartPriority, the priority every new voice starts with; so a channel raised to 255 (a
// queued loop) is never taken. With none to take the play gets kNoChannel.
//
// Output level: voices and modules are summed at their volumes with no master attenuation, so a
// lone sound comes out at its own level, bit for bit, as long as the sum stays within
// ±kOutputCeiling (-0.2 dBFS). A louder sum (effects piling up) is turned down, never clipped:
// a limiter sees kLimiterLookAhead seconds ahead and lowers the gain smoothly over that time
// before the loud part arrives, then lets it return to unity with the time constant
// kLimiterRelease. Calls still take effect at the next frame pulled: the look-ahead is mixed
// from the voices as they stand, so no latency is added.
//
// Failure: Init returns false only for a mix rate or channel count the mixer cannot run; when no
// audio output can be opened the mixer runs silent (said once on standard error). Loaders
// return 0 for data they cannot decode, never crash on malformed bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::sound {

constexpr int kNoChannel = -1;   // the channel handle of a play that got no channel
constexpr int kAnyChannel = -1;  // StartSample: take a free channel
constexpr int kStartPriority = 128;
constexpr int kMaxChannels = 256;
constexpr int kMinMixRate = 8000;
constexpr int kMaxMixRate = 48000;
constexpr int kMaxFrequency = 1000000;  // Hz; SetFrequency clamps to 1..kMaxFrequency

constexpr int kOutputCeiling = 32000;         // largest output magnitude
constexpr double kLimiterLookAhead = 0.0015;  // seconds
constexpr double kLimiterRelease = 0.15;      // seconds

enum class LoopMode { kOff, kForward };

// Starts the mixer (after a Shutdown if it runs already) and opens the audio device.
bool Init(int mixRate, int channels);
// Closes the device and frees every sample and module. Handles from before must not be used
// after a new Init: they may name the new run's sounds.
void Shutdown();
bool IsSilent();  // true while no real output is open (also before Init)

// Loads from a block of memory (copied; the block may go afterwards). Samples: WAV (PCM 8 or
// 16 bit, mono or stereo, any rate) or Ogg Vorbis (mono or stereo). Modules: XM, MOD.
int LoadSample(const void* data, size_t size);
// The same for a block that outlives the mixer (compiled-in data): a streamed sample then reads
// it in place instead of keeping a copy.
int LoadStaticSample(const void* data, size_t size);
int LoadModule(const void* data, size_t size);

// Starts `sample` paused from its first frame at its own rate, volume 255, priority
// kStartPriority, loop off. `channel` kAnyChannel takes a channel as above; a live handle reuses
// that voice's channel (cutting it); a stale or unknown handle is treated as kAnyChannel, so a
// caller can only ever cut its own voice. Returns the new voice's handle or kNoChannel.
int StartSample(int sample, int channel);

void SetLoopMode(int channel, LoopMode mode);
void SetPriority(int channel, int priority);
void SetVolume(int channel, int volume);
void SetFrequency(int channel, int hz);
void SetPosition(int channel, int64_t frame);  // frames outside the sample are ignored
void SetPaused(int channel, bool paused);
void SetAllPaused(bool paused);  // every voice, busy or not

int Volume(int channel);
int Frequency(int channel);
int Priority(int channel);
int64_t Position(int channel);
bool IsPlaying(int channel);  // a live voice that is not paused

// Modules start stopped, not looping, at volume 255 and speed 1. The speed factor plays the
// module faster or slower (pitch moves with it); factors outside 0.125..8 are clamped, and zero,
// negative or non-finite ones ignored.
void SetModuleLooping(int module, bool loop);
void SetModuleVolume(int module, int volume);
void SetModuleSpeed(int module, double factor);
void PlayModule(int module);  // from the beginning, unpaused
void SetModulePaused(int module, bool paused);
void StopAllModules();
bool IsModulePlaying(int module);  // started, not ended or stopped, and not paused

// Mixes the next `frames` stereo frames into `out` (2 x frames samples). The device calls it;
// tests call it directly with the silent device installed. Silence before Init.
void Render(int16_t* out, int frames);

}  // namespace platform::sound
