// Cost of mixing: one device buffer (1024 frames, about 23 ms at 44100 Hz) with every channel
// busy, looping at a resampled rate. The mixer runs on the audio thread and must
// stay far below the buffer's own duration; target: under 2 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio.h"
#include "platform/sound.h"

namespace mixer = platform::sound;

namespace {

std::vector<uint8_t> SineWav(int rate, int frames) {
  std::vector<uint8_t> b;
  auto put = [&b](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  put(36 + frames * 2, 4);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put(frames * 2, 4);
  for (int i = 0; i < frames; ++i) {
    put(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.05))), 2);
  }
  return b;
}

void BM_MixFullChannels(benchmark::State& state) {
  platform::SetAudioDeviceFactory([] { return platform::MakeSilentAudioDevice(); });
  mixer::Init(44100, 32);
  std::vector<uint8_t> wav = SineWav(22050, 22050);
  int sample = mixer::LoadSample(wav.data(), wav.size());
  for (int i = 0; i < 32; ++i) {
    int channel = mixer::StartSample(sample, mixer::kAnyChannel);
    mixer::SetLoopMode(channel, mixer::LoopMode::kForward);
    mixer::SetFrequency(channel, 11025 + i * 1500);
    mixer::SetPaused(channel, false);
  }
  std::vector<int16_t> out(1024 * 2);
  for (auto _ : state) {
    mixer::Render(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  mixer::Shutdown();
  platform::SetAudioDeviceFactory(nullptr);
}
BENCHMARK(BM_MixFullChannels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
