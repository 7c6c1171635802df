// The game's handle on one sound: a sample (WAV or Ogg Vorbis) or a tracker module (XM or MOD),
// loaded from the embedded files through our mixer (platform/sound.h).
//
// One-shot effects start with a volume factor v and a frequency factor f: v != 0 sets the
// volume to Int(255 x v), clamped to 0..255; f != 0 sets the frequency to Int(f x the current
// frequency) in Hz (the sample's own rate just after starting); 0 leaves either unchanged.
// Looping sounds are queued once on a paused looping channel and then only paused and resumed.
// Every sound lives for the whole run; deleting a TSND releases nothing in the mixer.
// Failure: a mixer that cannot start and a sound that cannot be loaded are fatal (RuntimeError).
// A play that gets no channel is silent; the calls on its channel do nothing.
#pragma once

#include <memory>
#include <string>

class TSND {
 public:
  int snd = 0;      // the mixer's sample handle, or its module handle when MUSIC is 1
  int MUSIC = 0;    // 1: snd is a tracker module; 0: a sample
  int channel = 0;  // the channel the sample last started on; 0 = none yet; never for a module

  virtual ~TSND() = default;

  static void InitSFX();
  static void SetAllSoundsPaused(int paused);  // every channel; stops every module either way
  static std::shared_ptr<TSND> LoadSFX(const std::string& path);

  // Prepares the looping sound once (later calls on a sample do nothing); returns the sound.
  virtual TSND& QueueSFX(float volume, float frequency, float third);
  // Starts the sample once; reuse != 0 restarts it on its own earlier channel. Returns 0.
  virtual int PlaySFX(float volume, float frequency, float third, int reuse);
  // A sample: moves its channel to the frame `position`; a module: starts it from its beginning.
  virtual void SetPlayPosition(int position);
  virtual void SetPaused(int paused);

 private:
  void ApplyVolumeAndFrequency(float volume, float frequency);
};

// The shorthand the rest of the game uses. The third factor is unused; callers pass 0.
std::shared_ptr<TSND> LoadSFX(const std::string& path);
std::shared_ptr<TSND> QueueSFX(const std::shared_ptr<TSND>& sound, float volume, float frequency,
                               float third);
int PlaySFX(const std::shared_ptr<TSND>& sound, float volume, float frequency, float third);
