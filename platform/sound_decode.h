// Decoders of the mixer's sample formats, from a block of memory to 16-bit PCM.
//
// WAV: RIFF/WAVE with a PCM "fmt " chunk (8-bit unsigned or 16-bit signed, 1 or 2 channels, any
// rate from 1 to 1,000,000 Hz) and a "data" chunk. A data chunk that claims more bytes than the
// file holds is cut to the whole frames present. Ogg Vorbis: 1 or 2 channels.
// Failure: any other layout, a header cut short, a size field pointing outside the block, no
// frames at all, or more than kMaxDecodedFrames frames: the decoder returns false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::sound {

constexpr uint32_t kMaxDecodedFrames = 1u << 24;  // about 6 minutes at 44100 Hz

struct PcmSample {
  std::vector<int16_t> pcm;  // interleaved when stereo
  int channels = 0;          // 1 or 2
  int rate = 0;              // Hz
  uint32_t frames = 0;
};

bool DecodeWav(const uint8_t* data, size_t size, PcmSample& out);
bool DecodeOggVorbis(const uint8_t* data, size_t size, PcmSample& out);

// Either of the above, by the data's signature.
bool DecodeSample(const uint8_t* data, size_t size, PcmSample& out);

}  // namespace platform::sound
