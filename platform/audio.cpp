// Audio devices that need no system: the silent device and the choice of device at start.
#include "platform/audio.h"

#include <mutex>
#include <utility>

namespace platform {
namespace {

class SilentAudioDevice : public AudioDevice {
 public:
  bool Open(int /*rate*/, Pull /*pull*/) override { return true; }
  void Close() override {}
};

std::mutex factoryMutex;
std::function<std::unique_ptr<AudioDevice>()> deviceFactory;

}  // namespace

std::unique_ptr<AudioDevice> MakeSilentAudioDevice() {
  return std::make_unique<SilentAudioDevice>();
}

void SetAudioDeviceFactory(std::function<std::unique_ptr<AudioDevice>()> factory) {
  std::lock_guard<std::mutex> lock(factoryMutex);
  deviceFactory = std::move(factory);
}

std::unique_ptr<AudioDevice> CreateAudioDevice() {
  std::function<std::unique_ptr<AudioDevice>()> factory;
  {
    std::lock_guard<std::mutex> lock(factoryMutex);
    factory = deviceFactory;
  }
  std::unique_ptr<AudioDevice> device = factory ? factory() : MakeSdlAudioDevice();
  return device ? std::move(device) : MakeSilentAudioDevice();
}

}  // namespace platform
