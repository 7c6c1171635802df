// Sound files built in memory for the mixer tests: WAV bytes, an Ogg Vorbis encoded here, and a
// small XM module written byte by byte. Plus a test fixture that runs the mixer on the silent
// device, so frames are pulled only by the test itself.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio.h"

namespace soundtest {

using Bytes = std::vector<uint8_t>;

// A PCM WAV: `pcm` holds raw little-endian frames as written in the data chunk.
Bytes Wav(int channels, int bits, int rate, const Bytes& pcm);
// 16-bit mono WAV of the given sample values.
Bytes Wav16(int rate, const std::vector<int16_t>& samples);

// Ogg Vorbis of a 440 Hz sine, `seconds` long; in stereo the right channel is a 660 Hz sine.
Bytes OggSine(int rate, double seconds, int channels = 1);

// An XM module: one pattern of `rows` rows (speed 3, 125 BPM: 60 ms a row) on two channels; row
// 0 plays a looping square-wave sample, so the module sounds for its whole length.
Bytes Xm(int rows = 16);

// An audio device whose output never opens, like a machine without sound.
std::unique_ptr<platform::AudioDevice> MakeRefusingDevice();

// Frames of stereo output pulled from the mixer.
std::vector<int16_t> Pull(int frames);
int Peak(const std::vector<int16_t>& samples);  // largest magnitude

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Restarts the mixer with another channel count.
  void Restart(int channels);
};

}  // namespace soundtest
