// Sample decoders: WAV parsed here with every offset checked against the block, Ogg Vorbis
// through libvorbisfile reading a stream over the bytes in memory.
#include "platform/sound_decode.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/stream.h"

namespace platform::sound {
namespace {

// Upper bound in Hz shared by the WAV and Vorbis checks; a rate of 0 or above it is refused.
constexpr int kMaxRate = 1000000;

// Little-endian reads, as RIFF stores its fields; the caller must already know that 2 or 4 bytes
// exist at p.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool Tagged(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// --- Ogg Vorbis: libvorbisfile pulls its bytes through these from a byte stream -----------

size_t OggRead(void* buffer, size_t size, size_t count, void* source) {
  // A zero size would divide by zero below; the result counts whole items, so a partial item at
  // the end of the bytes is left out of the count.
  if (size == 0 || count == 0) return 0;
  auto* stream = static_cast<TStream*>(source);
  return stream->Read(buffer, size * count) / size;
}

// Maps fseek-style whence onto an absolute position; returns 0 on success and -1 on any refusal,
// which is the convention libvorbisfile expects.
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
  // A target outside the stream is refused, e.g. size 100 with SEEK_END and offset 1 gives 101 and
  // -1.
  if (target < 0 || target > size) return -1;
  // ByteStream clamps instead of failing, so success means it landed exactly on target.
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
  // Chunks begin after the 12-byte RIFF header of tag, size and "WAVE".
  size_t at = 12;
  // Walk the chunks: an 8-byte header, the body, and a pad byte after an odd-sized body.
  while (size - at >= 8) {
    const uint8_t* chunk = data + at;
    // Kept in 64 bits so that body + length + 1 below cannot wrap.
    uint64_t length = U32(chunk + 4);
    size_t body = at + 8;
    // Never negative: the loop condition guarantees at + 8 <= size.
    uint64_t available = size - body;
    if (Tagged(chunk, "fmt ")) {
      // Requiring 16 in-block bytes keeps every field read below, up to chunk + 23, inside the
      // block.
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
      // The frame size the fields imply, e.g. stereo 16-bit gives 2 * 16 / 8 = 4 bytes.
      if (blockAlign != channels * bits / 8) return false;
      rate = static_cast<int>(rateField);
    } else if (Tagged(chunk, "data")) {
      if (rate == 0) return false;  // the format must come first
      pcm = data + body;
      // A chunk claiming 1000 bytes with 600 left is cut to 600; a partial frame is dropped below.
      pcmBytes = static_cast<size_t>(length < available ? length : available);
      break;
    }
    // An odd body is followed by a pad byte, e.g. body 20 and length 5 give the next chunk at 26.
    uint64_t next = body + length + (length & 1);
    // A chunk running past the block ends the walk; with no data chunk seen the decode then fails.
    if (next > size) break;
    at = static_cast<size_t>(next);
  }
  if (pcm == nullptr) return false;

  size_t frameBytes = static_cast<size_t>(channels * bits / 8);
  // The remainder is dropped, e.g. 601 bytes of 4-byte frames give 150 frames.
  size_t frames = pcmBytes / frameBytes;
  if (frames == 0 || frames > kMaxDecodedFrames) return false;
  out.channels = channels;
  out.rate = rate;
  out.frames = static_cast<uint32_t>(frames);
  out.pcm.resize(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < out.pcm.size(); ++i) {
    if (bits == 8) {
      // 8-bit WAV is unsigned around 128: 0 becomes -32768 and 255 becomes 32512.
      out.pcm[i] = static_cast<int16_t>((pcm[i] - 128) * 256);
    } else {
      // 16-bit WAV is signed little-endian; the cast reinterprets the unsigned read.
      out.pcm[i] = static_cast<int16_t>(U16(pcm + 2 * i));
    }
  }
  return true;
}

// Keeps the libvorbisfile types out of the header, which includes only standard headers and
// stream.h.
struct VorbisStream::State {
  StreamPtr source;
  OggVorbis_File file{};
  bool open = false;
  bool failed = false;
  int channels = 0;
  int rate = 0;
  uint64_t frames = 0;
};

VorbisStream::VorbisStream() : state_(std::make_unique<State>()) {}

VorbisStream::~VorbisStream() {
  if (state_->open) ov_clear(&state_->file);
}

bool VorbisStream::Open(StreamPtr source) {
  State& s = *state_;
  if (s.open || source == nullptr) return false;
  s.source = std::move(source);
  ov_callbacks callbacks{OggRead, OggSeek, nullptr, OggTell};
  // The raw pointer given to libvorbisfile stays valid because State holds the StreamPtr for the
  // file's whole life; no close callback is passed, since State owns the source.
  if (ov_open_callbacks(s.source.get(), &s.file, nullptr, 0, callbacks) != 0) return false;
  s.open = true;
  const vorbis_info* info = ov_info(&s.file, -1);
  if (info == nullptr || (info->channels != 1 && info->channels != 2) || info->rate <= 0 ||
      info->rate > kMaxRate) {
    ov_clear(&s.file);
    s.open = false;
    return false;
  }
  s.channels = info->channels;
  s.rate = static_cast<int>(info->rate);
  // A chain of links reports length 0, as the header promises.
  const ogg_int64_t total = ov_streams(&s.file) == 1 ? ov_pcm_total(&s.file, -1) : 0;
  s.frames = total > 0 ? static_cast<uint64_t>(total) : 0;
  return true;
}

int VorbisStream::Channels() const { return state_->channels; }
int VorbisStream::Rate() const { return state_->rate; }
uint64_t VorbisStream::Frames() const { return state_->frames; }
bool VorbisStream::Failed() const { return state_->failed; }

uint32_t VorbisStream::Read(int16_t* out, uint32_t maxFrames) {
  State& s = *state_;
  if (!s.open || s.failed || maxFrames == 0) return 0;
  const size_t frameBytes = static_cast<size_t>(s.channels) * 2;
  // Capping a call at 1 MiB keeps the byte count within an int.
  const int bytes = static_cast<int>(std::min<size_t>(maxFrames * frameBytes, 1 << 20));
  for (;;) {
    int link = 0;
    // Little-endian, 2-byte words, signed samples; one call may return fewer bytes than asked.
    long got = ov_read(&s.file, reinterpret_cast<char*>(out), bytes, 0, 2, 1, &link);
    if (got == 0) return 0;           // the end of the stream
    if (got == OV_HOLE) continue;     // a gap in the data: the decoder resynchronised
    // Negative results other than OV_HOLE reach here with no info and mark the stream failed.
    const vorbis_info* linkInfo = got > 0 ? ov_info(&s.file, link) : nullptr;
    if (linkInfo == nullptr || linkInfo->channels != s.channels) {
      s.failed = true;  // broken data, or a chained stream that changes its layout
      return 0;
    }
    return static_cast<uint32_t>(static_cast<size_t>(got) / frameBytes);
  }
}

bool VorbisStream::Seek(uint64_t frame) {
  State& s = *state_;
  if (!s.open) return false;
  // A successful seek clears an earlier failure, so reading can resume.
  s.failed = ov_pcm_seek(&s.file, static_cast<ogg_int64_t>(frame)) != 0;
  return !s.failed;
}

bool DecodeOggVorbis(const uint8_t* data, size_t size, PcmSample& out) {
  if (data == nullptr || size == 0) return false;
  VorbisStream stream;
  if (!stream.Open(BytesStream(data, size))) return false;  // read in place: they outlive it
  const auto channels = static_cast<size_t>(stream.Channels());
  std::vector<int16_t> pcm;
  int16_t buffer[4096];
  for (;;) {
    // The buffer holds 4096 samples, so 4096 frames mono or 2048 stereo per read.
    uint32_t got = stream.Read(buffer, static_cast<uint32_t>(std::size(buffer) / channels));
    if (got == 0) break;
    // Checked before inserting, so an overlong stream is refused without growing the buffer
    // further.
    if (pcm.size() / channels + got > kMaxDecodedFrames) return false;
    pcm.insert(pcm.end(), buffer, buffer + got * channels);
  }
  // A read error fails the whole decode even when frames were already decoded.
  if (stream.Failed() || pcm.empty()) return false;
  out.pcm = std::move(pcm);
  out.channels = static_cast<int>(channels);
  out.rate = stream.Rate();
  out.frames = static_cast<uint32_t>(out.pcm.size() / channels);
  return true;
}

bool DecodeSample(const uint8_t* data, size_t size, PcmSample& out) {
  // Chooses the decoder by the four-byte signature; any other signature is refused.
  if (data == nullptr || size < 4) return false;
  if (Tagged(data, "RIFF")) return DecodeWav(data, size, out);
  if (Tagged(data, "OggS")) return DecodeOggVorbis(data, size, out);
  return false;
}

}  // namespace platform::sound
