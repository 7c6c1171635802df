// Sample decoders: WAV parsed here with every offset checked against the block, Ogg Vorbis
// through libvorbisfile reading a memory stream.
#include "platform/sound_decode.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>

#include "platform/stream.h"

namespace platform::sound {
namespace {

constexpr int kMaxRate = 1000000;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool Tagged(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// --- Ogg Vorbis: libvorbisfile pulls its bytes through these from a memory stream ----------

size_t OggRead(void* buffer, size_t size, size_t count, void* source) {
  if (size == 0 || count == 0) return 0;
  auto* stream = static_cast<TStream*>(source);
  return stream->Read(buffer, size * count) / size;
}

int OggSeek(void* source, ogg_int64_t offset, int whence) {
  auto* stream = static_cast<TStream*>(source);
  int64_t base = 0;
  switch (whence) {
    case SEEK_SET: break;
    case SEEK_CUR: base = stream->Pos(); break;
    case SEEK_END: base = stream->Size(); break;
    default: return -1;
  }
  int64_t size = stream->Size();
  if (offset < -size || offset > size) return -1;  // also keeps the sum below from overflowing
  int64_t target = base + offset;
  if (target < 0 || target > size) return -1;
  return stream->Seek(target) == target ? 0 : -1;
}

long OggTell(void* source) { return static_cast<long>(static_cast<TStream*>(source)->Pos()); }

}  // namespace

bool DecodeWav(const uint8_t* data, size_t size, PcmSample& out) {
  if (data == nullptr || size < 12 || !Tagged(data, "RIFF") || !Tagged(data + 8, "WAVE")) {
    return false;
  }
  int channels = 0, bits = 0, rate = 0;
  const uint8_t* pcm = nullptr;
  size_t pcmBytes = 0;
  size_t at = 12;
  // Walk the chunks: an 8-byte header, the body, and a pad byte after an odd-sized body.
  while (size - at >= 8) {
    const uint8_t* chunk = data + at;
    uint64_t length = U32(chunk + 4);
    size_t body = at + 8;
    uint64_t available = size - body;
    if (Tagged(chunk, "fmt ")) {
      if (length < 16 || length > available) return false;
      uint16_t format = U16(chunk + 8);
      channels = U16(chunk + 10);
      uint32_t rateField = U32(chunk + 12);
      uint16_t blockAlign = U16(chunk + 20);
      bits = U16(chunk + 22);
      if (format != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16)) {
        return false;
      }
      if (rateField == 0 || rateField > static_cast<uint32_t>(kMaxRate)) return false;
      if (blockAlign != channels * bits / 8) return false;
      rate = static_cast<int>(rateField);
    } else if (Tagged(chunk, "data")) {
      if (rate == 0) return false;  // the format must come first
      pcm = data + body;
      pcmBytes = static_cast<size_t>(length < available ? length : available);
      break;
    }
    uint64_t next = body + length + (length & 1);
    if (next > size) break;
    at = static_cast<size_t>(next);
  }
  if (pcm == nullptr) return false;

  size_t frameBytes = static_cast<size_t>(channels * bits / 8);
  size_t frames = pcmBytes / frameBytes;
  if (frames == 0 || frames > kMaxDecodedFrames) return false;
  out.channels = channels;
  out.rate = rate;
  out.frames = static_cast<uint32_t>(frames);
  out.pcm.resize(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < out.pcm.size(); ++i) {
    if (bits == 8) {
      out.pcm[i] = static_cast<int16_t>((pcm[i] - 128) * 256);
    } else {
      out.pcm[i] = static_cast<int16_t>(U16(pcm + 2 * i));
    }
  }
  return true;
}

bool DecodeOggVorbis(const uint8_t* data, size_t size, PcmSample& out) {
  if (data == nullptr || size == 0) return false;
  StreamPtr stream = MemoryStream(std::vector<uint8_t>(data, data + size));
  ov_callbacks callbacks{OggRead, OggSeek, nullptr, OggTell};
  OggVorbis_File file;
  if (ov_open_callbacks(stream.get(), &file, nullptr, 0, callbacks) != 0) return false;

  bool ok = false;
  const vorbis_info* info = ov_info(&file, -1);
  if (info != nullptr && (info->channels == 1 || info->channels == 2) && info->rate > 0 &&
      info->rate <= kMaxRate) {
    int channels = info->channels;
    std::vector<int16_t> pcm;
    char buffer[8192];
    ok = true;
    for (;;) {
      int link = 0;
      long got = ov_read(&file, buffer, sizeof(buffer), 0, 2, 1, &link);
      if (got == 0) break;           // end of the stream
      if (got == OV_HOLE) continue;  // a gap in the data: the decoder resynchronised
      if (got < 0) {
        ok = false;
        break;
      }
      const vorbis_info* linkInfo = ov_info(&file, link);
      if (linkInfo == nullptr || linkInfo->channels != channels) {
        ok = false;  // a chained stream that changes its layout
        break;
      }
      size_t samples = static_cast<size_t>(got) / 2;
      if ((pcm.size() + samples) / static_cast<size_t>(channels) > kMaxDecodedFrames) {
        ok = false;
        break;
      }
      size_t old = pcm.size();
      pcm.resize(old + samples);
      std::memcpy(pcm.data() + old, buffer, samples * 2);
    }
    size_t frames = pcm.size() / static_cast<size_t>(channels);
    if (ok && frames > 0) {
      pcm.resize(frames * static_cast<size_t>(channels));
      out.pcm = std::move(pcm);
      out.channels = channels;
      out.rate = static_cast<int>(info->rate);
      out.frames = static_cast<uint32_t>(frames);
    } else {
      ok = false;
    }
  }
  ov_clear(&file);
  return ok;
}

bool DecodeSample(const uint8_t* data, size_t size, PcmSample& out) {
  if (data == nullptr || size < 4) return false;
  if (Tagged(data, "RIFF")) return DecodeWav(data, size, out);
  if (Tagged(data, "OggS")) return DecodeOggVorbis(data, size, out);
  return false;
}

}  // namespace platform::sound
