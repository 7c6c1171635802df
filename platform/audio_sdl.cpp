// The SDL audio device: SDL's own audio thread calls back for frames, which we pull from the
// mixer. SDL converts to whatever the hardware wants, so we always get stereo 16-bit at our rate.
#include <SDL.h>

#include <utility>

#include "platform/audio.h"

namespace platform {
namespace {

constexpr int kBufferFrames = 1024;  // about 23 ms at 44100 Hz: low latency without dropouts

class SdlAudioDevice : public AudioDevice {
 public:
  ~SdlAudioDevice() override { Close(); }

  bool Open(int rate, Pull pull) override {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystem_ = true;
    pull_ = std::move(pull);
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      Close();
      return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void Close() override {
    if (device_ != 0) {
      SDL_CloseAudioDevice(device_);  // waits for a running callback to return
      device_ = 0;
    }
    if (subsystem_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      subsystem_ = false;
    }
    pull_ = nullptr;
  }

 private:
  static void Callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    int frames = bytes / 4;  // 2 channels x 2 bytes
    if (self->pull_) {
      self->pull_(reinterpret_cast<int16_t*>(stream), frames);
    } else {
      SDL_memset(stream, 0, static_cast<size_t>(bytes));
    }
  }

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  Pull pull_;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeSdlAudioDevice() { return std::make_unique<SdlAudioDevice>(); }

}  // namespace platform
