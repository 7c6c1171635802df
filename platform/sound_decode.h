// Decoders of the mixer's sample formats, from a block of memory to 16-bit PCM.
//
// WAV: RIFF/WAVE with a PCM "fmt " chunk (8-bit unsigned or 16-bit signed, 1 or 2 channels, any
// rate from 1 to 1,000,000 Hz) and a "data" chunk. A data chunk that claims more bytes than the
// file holds is cut to the whole frames present. Ogg Vorbis: 1 or 2 channels, decoded whole or,
// through VorbisStream, piece by piece as it is needed.
// Failure: any other layout, a header cut short, a size field pointing outside the block, no
// frames at all, or more than kMaxDecodedFrames frames: the decoder returns false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/stream.h"

namespace platform::sound {

constexpr uint32_t kMaxDecodedFrames = 1u << 24;  // about 6 minutes at 44100 Hz

struct PcmSample {
  std::vector<int16_t> pcm;  // interleaved when stereo
  int channels = 0;          // 1 or 2
  int rate = 0;              // Hz
  uint32_t frames = 0;
};

// An Ogg Vorbis stream decoded a piece at a time from a stream of its bytes: a long sound then costs
// a small buffer instead of its whole decoded length. Decoding from the start gives the same
// frames as DecodeOggVorbis, and so does decoding on from any Seek. Not thread-safe.
class VorbisStream {
 public:
  VorbisStream();
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  // Reads the headers from `source`, a seekable stream (a BytesStream over the encoded bytes),
  // which it keeps; false for data that is no Ogg Vorbis of 1 or 2 channels at a rate of 1 to
  // 1,000,000 Hz.
  bool Open(platform::StreamPtr source);
  int Channels() const;
  int Rate() const;
  // The length in frames the stream states; 0 when it states none the decoder can vouch for
  // (a chain of several streams).
  uint64_t Frames() const;
  // Decodes the next frames, at most maxFrames, into `out` (interleaved); returns how many: 0 at
  // the end, or on an error in the data, after which Failed() is true.
  uint32_t Read(int16_t* out, uint32_t maxFrames);
  // The next Read starts at `frame`, exactly, and a failure before is forgotten; false (and
  // Failed()) when the data does not allow.
  bool Seek(uint64_t frame);
  bool Failed() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

bool DecodeWav(const uint8_t* data, size_t size, PcmSample& out);
bool DecodeOggVorbis(const uint8_t* data, size_t size, PcmSample& out);

// Either of the above, by the data's signature.
bool DecodeSample(const uint8_t* data, size_t size, PcmSample& out);

}  // namespace platform::sound
