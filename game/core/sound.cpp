// TSND over our mixer. The mixer keeps every handle safe to use: calls on a channel that got
// no voice, or whose voice was taken by another sound, do nothing.
#include "game/core/sound.h"

#include "game/core/fatal.h"
#include "platform/numeric.h"
#include "platform/sound.h"
#include "platform/stream.h"

namespace mixer = platform::sound;

namespace {

constexpr int kMixRate = 44100;  // Hz
constexpr int kChannels = 32;
constexpr int kQueuedPriority = 255;  // a queued loop keeps its channel when all are busy
constexpr int kEffectPriority = 100;

}  // namespace

void TSND::InitSFX() {
  // Without a mixer no sound can load or play, so a failure here ends the program.
  if (!mixer::Init(kMixRate, kChannels)) RuntimeError("The sound system failed to start");
}

void TSND::SetAllSoundsPaused(int paused) {
  mixer::SetAllPaused(paused != 0);
  mixer::StopAllModules();
}

std::shared_ptr<TSND> TSND::LoadSFX(const std::string& path) {
  auto sound = std::make_shared<TSND>();
  size_t dot = path.rfind('.');
  // With no dot, the whole path counts as the extension. The comparison is case-sensitive, so
  // "theme.XM" loads as a sample.
  std::string extension = dot == std::string::npos ? path : path.substr(dot + 1);
  platform::EmbeddedFile file;
  // Only embedded files are looked up; a path that is not embedded leaves snd 0 and reaches the
  // fatal error below.
  if (platform::FindEmbedded(path, file)) {
    if (extension == "xm" || extension == "mod") {
      sound->snd = mixer::LoadModule(file.data, file.size);
      sound->MUSIC = 1;
    } else {
      sound->snd = mixer::LoadStaticSample(file.data, file.size);  // compiled in: never goes
    }
  }
  if (sound->snd == 0) RuntimeError("The following sound failed to load: " + path);
  return sound;
}

void TSND::ApplyVolumeAndFrequency(float volume, float frequency) {
  // Volume 0.5 gives Int(127.5) = 127.
  if (volume != 0) mixer::SetVolume(channel, platform::Int(255.0f * volume));
  if (frequency != 0) {
    // Factor 2 on a channel playing at 22050 Hz sets 44100 Hz.
    mixer::SetFrequency(channel,
                        platform::Int(frequency * static_cast<float>(mixer::Frequency(channel))));
  }
}

TSND& TSND::QueueSFX(float volume, float frequency, float /*third*/) {
  // A sample that already has a channel is left alone. A module never gets one, so its branch runs
  // again on every call.
  if (channel != 0) return *this;
  if (MUSIC == 1) {
    // Modules loop through the module calls rather than channel settings, and the frequency factor
    // becomes the module speed directly.
    mixer::SetModuleLooping(snd, true);
    if (volume != 0) mixer::SetModuleVolume(snd, platform::Int(255.0f * volume));
    if (frequency != 0) mixer::SetModuleSpeed(snd, frequency);
    return *this;
  }
  channel = mixer::StartSample(snd, mixer::kAnyChannel);
  mixer::SetLoopMode(channel, mixer::LoopMode::kForward);
  mixer::SetPriority(channel, kQueuedPriority);
  ApplyVolumeAndFrequency(volume, frequency);
  return *this;
}

int TSND::PlaySFX(float volume, float frequency, float /*third*/, int reuse) {
  if (MUSIC == 1) return 0;  // a module has no channel to start
  // With reuse set and an earlier channel, the sample restarts there instead of taking any free
  // channel.
  channel = mixer::StartSample(snd, reuse != 0 && channel != 0 ? channel : mixer::kAnyChannel);
  mixer::SetPriority(channel, kEffectPriority);
  ApplyVolumeAndFrequency(volume, frequency);
  mixer::SetPaused(channel, false);
  return 0;
}

void TSND::SetPlayPosition(int position) {
  if (MUSIC == 1) {
    mixer::PlayModule(snd);
  } else {
    mixer::SetPosition(channel, position);
  }
}

void TSND::SetPaused(int paused) {
  if (MUSIC == 1) {
    mixer::SetModulePaused(snd, paused != 0);
  } else {
    mixer::SetPaused(channel, paused != 0);
  }
}

std::shared_ptr<TSND> LoadSFX(const std::string& path) { return TSND::LoadSFX(path); }

std::shared_ptr<TSND> QueueSFX(const std::shared_ptr<TSND>& sound, float volume, float frequency,
                               float third) {
  // A null sound does nothing and is handed back, so the call can stand in an assignment.
  if (sound) sound->QueueSFX(volume, frequency, third);
  return sound;
}

int PlaySFX(const std::shared_ptr<TSND>& sound, float volume, float frequency, float third) {
  // reuse is always 0 here, so each play takes a free channel.
  if (sound) sound->PlaySFX(volume, frequency, third, 0);
  return 0;
}
