// The mixer: channel table, sample and module stores, and the mixing loop the device pulls.
//
// Voices are resampled with linear interpolation from a 32.32 fixed-point position, so the
// output depends only on the calls made and the frames pulled: the same calls give the same
// bytes on every machine. Modules are rendered by libxmp at the mix rate into a small buffer
// that is read through the same interpolation at the module's speed factor.
//
// A long Ogg Vorbis sample (music) is not decoded at load: it keeps its encoded bytes and its
// first frames, and each voice playing it decodes ahead into a window of its own as the mix
// reaches the frames (StreamCursor). The frames are the ones a whole decode gives, so the output
// is the same as if the sample were held decoded.
//
// The sum goes through a look-ahead limiter (see Limit). Its look-ahead is mixed from copies of
// the voices after each block, and read from the module's already rendered frames, so what is
// heard is never delayed; only a sound started between two pulls arrives unforeseen, and if it
// makes the sum too loud at once the gain drops at that very frame instead of gliding down.
#include "platform/sound.h"

#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio.h"
#include "platform/sound_decode.h"
#include "platform/system.h"

namespace platform::sound {
namespace {

constexpr int kIndexBits = 8;  // channel handle = generation << kIndexBits | channel index
constexpr uint32_t kMaxGeneration = (1u << (31 - kIndexBits)) - 1;
constexpr int kModuleChunkFrames = 512;
constexpr double kMinModuleSpeed = 0.125;
constexpr double kMaxModuleSpeed = 8.0;
constexpr uint64_t kOne = uint64_t{1} << 32;  // 1.0 in 32.32 fixed point
constexpr double kGainUnit = 1 << 24;  // the limiter's gain steps: exact sums, unity exactly 0
constexpr double kUnityShortfall = kGainUnit / 65536;          // a gain this close to 1 snaps to it
constexpr int64_t kThreshold = int64_t{kOutputCeiling} * 255;  // in accumulator units

// Ogg Vorbis samples longer than this are streamed; shorter ones cost little decoded whole.
constexpr uint64_t kStreamAboveFrames = 1u << 16;
constexpr uint32_t kStreamHeadFrames = 1u << 14;    // kept decoded from a streamed sample's start
constexpr uint32_t kStreamWindowFrames = 1u << 14;  // each streaming voice's decoded frames
// The farthest the limiter's look-ahead reads past a voice's frame: its frames at the highest
// mix rate, each a step of up to kMaxFrequency / kMinMixRate frames, plus the next frame that
// interpolation reads. Both the head and a window must hold that much, so that looking ahead
// (across the loop point too) never makes a window let go of frames the voice still needs.
constexpr uint32_t kLongestLookAhead =
    static_cast<uint32_t>(kMaxMixRate * kLimiterLookAhead + 1) * (kMaxFrequency / kMinMixRate) + 2;
static_assert(kLongestLookAhead < kStreamHeadFrames && kLongestLookAhead < kStreamWindowFrames);

struct Sample {
  PcmSample pcm;        // every frame; for a streamed sample only its first ones (the head)
  uint32_t frames = 0;  // the whole length
  // A streamed sample's Ogg Vorbis bytes, kept alive by `owner` unless compiled in.
  const uint8_t* encoded = nullptr;
  size_t encodedSize = 0;
  std::shared_ptr<const void> owner;
};

// A voice's place in a streamed sample: a window of frames decoded ahead in chunks, let go of
// once the voice has passed them. Frames of the head are read from the sample itself.
class StreamCursor {
 public:
  explicit StreamCursor(const Sample& sample)
      : window_(static_cast<size_t>(kStreamWindowFrames) * sample.pcm.channels) {
    if (!stream_.Open(BytesStream(sample.encoded, sample.encodedSize, sample.owner))) {
      silentFrom_ = 0;
    }
  }

  // Copies frame `index` (below the sample's length) to `out`; frames before `keep` may be let
  // go of. Frames the data fails to give are silent, from where it failed to the sample's end.
  void Frame(const Sample& sample, uint32_t index, uint32_t keep, int16_t out[2]);

 private:
  VorbisStream stream_;
  std::vector<int16_t> window_;
  uint32_t start_ = 0, count_ = 0;      // the window holds frames start_ .. start_ + count_ - 1
  uint64_t next_ = 0;                   // the frame the stream's next Read gives
  uint32_t silentFrom_ = UINT32_MAX;  // frames from here on could not be decoded
};

void StreamCursor::Frame(const Sample& sample, uint32_t index, uint32_t keep, int16_t out[2]) {
  const auto channels = static_cast<size_t>(sample.pcm.channels);
  const int16_t* frame = nullptr;
  const uint32_t head = sample.pcm.frames;
  if (index < head) {
    frame = sample.pcm.pcm.data() + index * channels;
  } else {
    if (index < start_ || index >= start_ + count_) {
      // The first frame still wanted. The window starts again there when that lies behind it
      // or more than a window ahead; otherwise the window moves on to it.
      const uint32_t from = std::clamp(keep, head, index);
      if (from < start_ || from > start_ + count_ + kStreamWindowFrames) {
        start_ = from;
        count_ = 0;
        silentFrom_ = UINT32_MAX;  // a failure further on is tried again
      }
      while (index >= start_ + count_ && index < silentFrom_) {
        if (count_ == kStreamWindowFrames || from > start_ + count_) {
          const uint32_t drop = from > start_ ? std::min(from - start_, count_) : count_;
          std::copy(window_.begin() + static_cast<ptrdiff_t>(drop * channels),
                    window_.begin() + static_cast<ptrdiff_t>(count_ * channels), window_.begin());
          start_ += drop;
          count_ -= drop;
        }
        const uint32_t wanted = start_ + count_;
        uint32_t got = 0;
        if (next_ == wanted || stream_.Seek(wanted)) {
          got = stream_.Read(window_.data() + count_ * channels, kStreamWindowFrames - count_);
        }
        if (got == 0) {
          silentFrom_ = wanted;
          next_ = UINT64_MAX;
          break;
        }
        count_ += got;
        next_ = wanted + uint64_t{got};
      }
    }
    if (index >= silentFrom_) {
      out[0] = out[1] = 0;
      return;
    }
    frame = window_.data() + (index - start_) * channels;
  }
  out[0] = frame[0];
  out[1] = frame[channels - 1];
}

struct Voice {
  uint32_t generation = 0;  // 0: the channel never had a voice
  int sample = 0;           // 0: no sound (never started, or the sound ended)
  bool paused = false;
  bool loop = false;
  int priority = kStartPriority;
  int volume = 255;
  int frequency = 0;
  uint64_t position = 0;  // frames, 32.32 fixed point
  uint64_t started = 0;   // start order, for taking the oldest voice
  // Where the voice is in a streamed sample; copies of the voice share it.
  std::shared_ptr<StreamCursor> stream;
};

struct Module {
  xmp_context context = nullptr;
  bool loaded = false;
  bool playing = false;
  bool paused = false;
  bool looping = false;
  int volume = 255;
  uint64_t step = kOne;         // frames of rendered output per output frame, 32.32
  std::vector<int16_t> buffer;  // rendered stereo frames; frame 0 is kept from the last chunk
  uint64_t cursor = 0;          // read position in `buffer`, frames, 32.32
  size_t frames = 0;            // frames held in `buffer`
};

// The limiter's state carried from one pull to the next.
struct Limiter {
  int lookAhead = 1;              // frames
  double release = 1;             // share of its way back to unity the gain makes per frame
  double envelope = 1;            // the gain wanted at the frame being written, unsmoothed
  std::vector<int64_t> deficits;  // 1 - envelope of the last lookAhead + 1 frames, kGainUnit
  size_t next = 0;                // the oldest entry of `deficits`
  int64_t deficitSum = 0;         // 0 exactly when the gain is unity
  std::vector<int64_t> peaks;     // scratch: each frame's larger channel magnitude
  std::vector<int> candidates;    // scratch: frames that may hold the window's largest peak
};

struct Mixer {
  std::mutex mutex;
  bool running = false;
  bool silent = true;
  int rate = 0;
  std::vector<Voice> voices;
  std::vector<Sample> samples;                   // handle = index + 1
  std::vector<std::unique_ptr<Module>> modules;  // handle = index + 1
  std::unique_ptr<AudioDevice> device;
  uint64_t startCounter = 0;
  std::vector<int64_t> accumulator;  // one output block and its look-ahead, scaled by 255
  Limiter limiter;
};

Mixer& State() {
  static Mixer* mixer = new Mixer;  // never destroyed: the device thread may outlive statics
  return *mixer;
}

int16_t Lerp(int16_t a, int16_t b, uint64_t position) {
  int64_t fraction = static_cast<int64_t>((position >> 16) & 0xFFFF);
  return static_cast<int16_t>(a + ((static_cast<int64_t>(b - a) * fraction) >> 16));
}

// The channel a handle's voice was started on, while no other voice has taken it since (the
// voice may have ended); else -1. Caller holds the mutex.
int OwnChannelIndex(Mixer& m, int handle) {
  if (!m.running || handle <= 0) return -1;
  size_t index = static_cast<size_t>(handle) & ((1u << kIndexBits) - 1);
  uint32_t generation = static_cast<uint32_t>(handle) >> kIndexBits;
  if (index >= m.voices.size() || m.voices[index].generation != generation) return -1;
  return static_cast<int>(index);
}

// The live voice a handle names, or nullptr. Caller holds the mutex.
Voice* Find(Mixer& m, int handle) {
  int index = OwnChannelIndex(m, handle);
  if (index < 0) return nullptr;
  Voice& v = m.voices[static_cast<size_t>(index)];
  return v.sample != 0 ? &v : nullptr;
}

int FreeChannelIndex(Mixer& m) {
  for (size_t i = 0; i < m.voices.size(); ++i) {
    if (m.voices[i].sample == 0) return static_cast<int>(i);
  }
  int oldest = -1;
  for (size_t i = 0; i < m.voices.size(); ++i) {
    const Voice& v = m.voices[i];
    if (v.priority >= kStartPriority) continue;
    if (oldest < 0 || v.started < m.voices[static_cast<size_t>(oldest)].started) {
      oldest = static_cast<int>(i);
    }
  }
  return oldest;
}

Module* FindModule(Mixer& m, int handle) {
  if (!m.running || handle <= 0 || static_cast<size_t>(handle) > m.modules.size()) return nullptr;
  return m.modules[static_cast<size_t>(handle) - 1].get();
}

// Run `f` under the lock on the live voice or the module a handle names; nothing for a dead
// or unknown handle.
template <typename F>
void OnVoice(int channel, F f) {
  Mixer& m = State();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (Voice* v = Find(m, channel)) f(*v);
}

// The value `get` reads from the live voice a handle names, or `none`.
template <typename T, typename F>
T ReadVoice(int channel, T none, F get) {
  T value = none;
  OnVoice(channel, [&value, &get](Voice& v) { value = get(v); });
  return value;
}

template <typename F>
void OnModule(int module, F f) {
  Mixer& m = State();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (Module* mod = FindModule(m, module)) f(*mod);
}

void FreeModule(Module& module) {
  if (module.context == nullptr) return;
  if (module.playing) xmp_end_player(module.context);
  if (module.loaded) xmp_release_module(module.context);
  xmp_free_context(module.context);
  module.context = nullptr;
}

void StopModule(Module& module) {
  if (module.playing) xmp_end_player(module.context);
  module.playing = false;
}

// Renders the module's next chunk after the last frame of the previous one (kept as frame 0
// so that interpolation runs across the seam). False when the module has ended.
bool RefillModule(Module& module) {
  size_t keep = module.frames > 0 ? 1 : 0;
  if (keep) {
    std::copy_n(module.buffer.end() - 2, 2, module.buffer.begin());
    module.cursor -= static_cast<uint64_t>(module.frames - 1) << 32;
  }
  module.buffer.resize((keep + kModuleChunkFrames) * 2);
  int result = xmp_play_buffer(module.context, module.buffer.data() + keep * 2,
                               kModuleChunkFrames * 4, module.looping ? 0 : 1);
  if (result != 0) {
    module.buffer.resize(keep * 2);
    module.frames = keep;
    return false;
  }
  module.frames = keep + kModuleChunkFrames;
  return true;
}

void MixModule(Module& module, int64_t* acc, int frames) {
  for (int i = 0; i < frames; ++i) {
    size_t index = static_cast<size_t>(module.cursor >> 32);
    while (index + 1 >= module.frames) {
      if (!RefillModule(module)) {
        StopModule(module);
        return;
      }
      index = static_cast<size_t>(module.cursor >> 32);
    }
    const int16_t* a = module.buffer.data() + index * 2;
    acc[2 * i] += Lerp(a[0], a[2], module.cursor) * module.volume;
    acc[2 * i + 1] += Lerp(a[1], a[3], module.cursor) * module.volume;
    module.cursor += module.step;
  }
}

// Adds the module's next `frames` frames as far as they are rendered already, leaving the module
// as it is: the limiter's look-ahead.
void PeekModule(const Module& module, int64_t* acc, int frames) {
  uint64_t cursor = module.cursor;
  for (int i = 0; i < frames; ++i) {
    size_t index = static_cast<size_t>(cursor >> 32);
    if (index + 1 >= module.frames) return;
    const int16_t* a = module.buffer.data() + index * 2;
    acc[2 * i] += Lerp(a[0], a[2], cursor) * module.volume;
    acc[2 * i + 1] += Lerp(a[1], a[3], cursor) * module.volume;
    cursor += module.step;
  }
}

// Mixes the voice's next frames, reading frame i through at(i, out) (mono frames give the
// same value twice).
template <typename FrameAt>
void MixFrames(Voice& v, uint32_t length, uint64_t step, int64_t* acc, int frames, FrameAt at) {
  const uint64_t end = static_cast<uint64_t>(length) << 32;
  for (int i = 0; i < frames; ++i) {
    if (v.position >= end) {
      if (!v.loop) {
        v.sample = 0;  // the sound has ended: the channel is free again
        v.stream.reset();
        return;
      }
      v.position %= end;
    }
    uint32_t index = static_cast<uint32_t>(v.position >> 32);
    uint32_t next = index + 1 < length ? index + 1 : (v.loop ? 0 : index);
    int16_t a[2], b[2];
    at(index, a);
    at(next, b);
    acc[2 * i] += Lerp(a[0], b[0], v.position) * v.volume;
    acc[2 * i + 1] += Lerp(a[1], b[1], v.position) * v.volume;
    v.position += step;
  }
}

// `ahead`: the voice is a copy mixing the limiter's look-ahead, whose frames the real voice
// will still need.
void MixVoice(Mixer& m, Voice& v, int64_t* acc, int frames, bool ahead) {
  const Sample& s = m.samples[static_cast<size_t>(v.sample) - 1];
  const uint64_t step = (static_cast<uint64_t>(v.frequency) << 32) / static_cast<uint64_t>(m.rate);
  if (!s.encoded) {
    const int16_t* pcm = s.pcm.pcm.data();
    const size_t last = static_cast<size_t>(s.pcm.channels) - 1;
    MixFrames(v, s.frames, step, acc, frames, [pcm, last](uint32_t index, int16_t out[2]) {
      const int16_t* frame = pcm + index * (last + 1);
      out[0] = frame[0];
      out[1] = frame[last];
    });
    return;
  }
  StreamCursor& cursor = *v.stream;
  const uint32_t from = static_cast<uint32_t>(v.position >> 32);
  MixFrames(v, s.frames, step, acc, frames,
            [&s, &cursor, from, ahead](uint32_t index, int16_t out[2]) {
              cursor.Frame(s, index, ahead ? from : index, out);
            });
}

void ResetLimiter(Limiter& l, int rate) {
  l.lookAhead = std::max(1, static_cast<int>(std::lround(rate * kLimiterLookAhead)));
  l.release = 1 - std::exp(-1 / (rate * kLimiterRelease));
  l.envelope = 1;
  l.deficits.assign(static_cast<size_t>(l.lookAhead) + 1, 0);
  l.next = 0;
  l.deficitSum = 0;
}

// Writes the block's `frames` frames from the accumulator (which holds lookAhead frames more)
// to `out`. The gain wanted at a frame is what keeps the loudest frame of the next lookAhead
// frames within the ceiling, or, when that asks for less, the release's climb back to unity;
// the gain applied is the mean of the wanted gains of the last lookAhead + 1 frames. Each of
// those wanted no more than the current frame allows, so the mean keeps it within the ceiling
// too, while the gain glides down over the look-ahead instead of jumping. Both channels share
// the gain, so the stereo image stays put. With unity gain and no loud frame ahead the samples
// pass unchanged.
void Limit(Mixer& m, int16_t* out, int frames) {
  Limiter& l = m.limiter;
  const int64_t* acc = m.accumulator.data();
  const int total = frames + l.lookAhead;
  l.peaks.resize(static_cast<size_t>(total));
  int64_t loudest = 0;
  for (int i = 0; i < total; ++i) {
    l.peaks[static_cast<size_t>(i)] = std::max(std::abs(acc[2 * i]), std::abs(acc[2 * i + 1]));
    loudest = std::max(loudest, l.peaks[static_cast<size_t>(i)]);
  }
  if (loudest <= kThreshold && l.deficitSum == 0) {
    for (int i = 0; i < frames * 2; ++i) out[i] = static_cast<int16_t>(acc[i] / 255);
    return;
  }

  l.candidates.clear();
  size_t first = 0;  // candidates before it have left the window
  int pushed = 0;
  const double span = static_cast<double>(l.deficits.size()) * kGainUnit;
  for (int i = 0; i < frames; ++i) {
    for (; pushed <= i + l.lookAhead; ++pushed) {
      while (l.candidates.size() > first && l.peaks[static_cast<size_t>(l.candidates.back())] <=
                                                l.peaks[static_cast<size_t>(pushed)]) {
        l.candidates.pop_back();
      }
      l.candidates.push_back(pushed);
    }
    while (l.candidates[first] < i) ++first;
    const int64_t ahead = l.peaks[static_cast<size_t>(l.candidates[first])];
    const double wanted = ahead > kThreshold ? static_cast<double>(kThreshold) / ahead : 1.0;
    l.envelope = std::min(wanted, l.envelope + (1 - l.envelope) * l.release);
    double shortfall = (1 - l.envelope) * kGainUnit;
    if (shortfall < kUnityShortfall) {  // within half a step of the output from unity
      l.envelope = 1;
      shortfall = 0;
    }
    const auto deficit = static_cast<int64_t>(std::ceil(shortfall));  // up: never too loud
    l.deficitSum += deficit - l.deficits[l.next];
    l.deficits[l.next] = deficit;
    l.next = (l.next + 1) % l.deficits.size();

    double gain = 1 - static_cast<double>(l.deficitSum) / span;
    const int64_t peak = l.peaks[static_cast<size_t>(i)];
    if (static_cast<double>(peak) * gain > kThreshold) {
      gain = static_cast<double>(kThreshold) / peak;  // a sound started unforeseen
    }
    for (int c = 0; c < 2; ++c) {
      const int64_t v = acc[2 * i + c];
      const int64_t level = gain == 1 ? v / 255 : std::llround(static_cast<double>(v) * gain / 255);
      out[2 * i + c] =
          static_cast<int16_t>(std::clamp<int64_t>(level, -kOutputCeiling, kOutputCeiling));
    }
  }
}

void ShutdownAtExit() { Shutdown(); }

}  // namespace

bool Init(int mixRate, int channels) {
  if (mixRate < kMinMixRate || mixRate > kMaxMixRate || channels < 1 || channels > kMaxChannels) {
    return false;
  }
  Shutdown();
  static bool hooked = false;
  if (!hooked) {
    AtProcessEnd(ShutdownAtExit);
    hooked = true;
  }

  std::unique_ptr<AudioDevice> device = CreateAudioDevice();
  Mixer& m = State();
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    m.rate = mixRate;
    m.voices.assign(static_cast<size_t>(channels), Voice{});
    m.startCounter = 0;
    ResetLimiter(m.limiter, mixRate);
    m.running = true;
    m.silent = true;
  }
  // Opened outside the lock: the device may pull at once, and Render takes the lock.
  bool opened = device->Open(mixRate, [](int16_t* out, int frames) { Render(out, frames); });
  if (!opened) {
    static bool told = false;
    if (!told) {
      std::fprintf(stderr, "No audio output could be opened; the game runs without sound.\n");
      told = true;
    }
    device = MakeSilentAudioDevice();
    device->Open(mixRate, nullptr);
  }
  std::lock_guard<std::mutex> lock(m.mutex);
  m.device = std::move(device);
  m.silent = !opened;
  return true;
}

void Shutdown() {
  Mixer& m = State();
  std::unique_ptr<AudioDevice> device;
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    device = std::move(m.device);
  }
  // Closed outside the lock: closing waits for a pull in progress, which needs the lock.
  if (device) device->Close();
  std::lock_guard<std::mutex> lock(m.mutex);
  for (auto& module : m.modules) FreeModule(*module);
  m.modules.clear();
  m.samples.clear();
  m.voices.clear();
  m.running = false;
  m.silent = true;
}

bool IsSilent() {
  Mixer& m = State();
  std::lock_guard<std::mutex> lock(m.mutex);
  return m.silent;
}

namespace {

// `copy`: a streamed sample keeps a copy of the bytes rather than the bytes themselves.
int LoadSampleFrom(const void* data, size_t size, bool copy) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  Sample sample;
  if (bytes != nullptr && size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) {
    // A long one keeps its bytes and only its head decoded.
    VorbisStream stream;
    if (stream.Open(BytesStream(bytes, size)) && stream.Frames() > kStreamAboveFrames &&
        stream.Frames() <= kMaxDecodedFrames) {
      PcmSample& head = sample.pcm;
      head.channels = stream.Channels();
      head.rate = stream.Rate();
      head.pcm.resize(static_cast<size_t>(kStreamHeadFrames) * head.channels);
      while (head.frames < kStreamHeadFrames) {
        uint32_t got = stream.Read(head.pcm.data() + head.frames * head.channels,
                                   kStreamHeadFrames - head.frames);
        if (got == 0) break;
        head.frames += got;
      }
      if (head.frames == kStreamHeadFrames) {
        sample.frames = static_cast<uint32_t>(stream.Frames());
        sample.encoded = bytes;
        sample.encodedSize = size;
        if (copy) {
          auto owned = std::make_shared<const std::vector<uint8_t>>(bytes, bytes + size);
          sample.encoded = owned->data();
          sample.owner = std::move(owned);
        }
      } else {
        sample = Sample{};  // shorter than it says: decoded whole, or refused, below
      }
    }
  }
  if (sample.encoded == nullptr) {
    if (!DecodeSample(bytes, size, sample.pcm)) return 0;
    sample.frames = sample.pcm.frames;
  }
  Mixer& m = State();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (!m.running) return 0;
  m.samples.push_back(std::move(sample));
  return static_cast<int>(m.samples.size());
}

}  // namespace

int LoadSample(const void* data, size_t size) { return LoadSampleFrom(data, size, true); }

int LoadStaticSample(const void* data, size_t size) { return LoadSampleFrom(data, size, false); }

int LoadModule(const void* data, size_t size) {
  if (data == nullptr || size == 0 || size > static_cast<size_t>(INT32_MAX)) return 0;
  auto module = std::make_unique<Module>();
  module->context = xmp_create_context();
  if (module->context == nullptr) return 0;
  if (xmp_load_module_from_memory(module->context, const_cast<void*>(data),
                                  static_cast<long>(size)) != 0) {
    FreeModule(*module);
    return 0;
  }
  module->loaded = true;
  Mixer& m = State();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (!m.running) {
    FreeModule(*module);
    return 0;
  }
  m.modules.push_back(std::move(module));
  return static_cast<int>(m.modules.size());
}

int StartSample(int sample, int channel) {
  Mixer& m = State();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (!m.running || sample <= 0 || static_cast<size_t>(sample) > m.samples.size()) {
    return kNoChannel;
  }
  int index = OwnChannelIndex(m, channel);
  if (index < 0) index = FreeChannelIndex(m);
  if (index < 0) return kNoChannel;

  Voice& v = m.voices[static_cast<size_t>(index)];
  uint32_t generation = v.generation >= kMaxGeneration ? 1 : v.generation + 1;
  v = Voice{};
  v.generation = generation;
  v.sample = sample;
  v.paused = true;
  const Sample& s = m.samples[static_cast<size_t>(sample) - 1];
  v.frequency = s.pcm.rate;
  if (s.encoded) v.stream = std::make_shared<StreamCursor>(s);
  v.started = ++m.startCounter;
  return static_cast<int>((generation << kIndexBits) | static_cast<uint32_t>(index));
}

void SetLoopMode(int channel, LoopMode mode) {
  OnVoice(channel, [mode](Voice& v) { v.loop = mode == LoopMode::kForward; });
}

void SetPriority(int channel, int priority) {
  OnVoice(channel, [priority](Voice& v) { v.priority = std::clamp(priority, 0, 255); });
}

void SetVolume(int channel, int volume) {
  OnVoice(channel, [volume](Voice& v) { v.volume = std::clamp(volume, 0, 255); });
}

void SetFrequency(int channel, int hz) {
  OnVoice(channel, [hz](Voice& v) { v.frequency = std::clamp(hz, 1, kMaxFrequency); });
}

void SetPosition(int channel, int64_t frame) {
  OnVoice(channel, [frame](Voice& v) {
    if (frame >= 0 && frame < State().samples[static_cast<size_t>(v.sample) - 1].frames) {
      v.position = static_cast<uint64_t>(frame) << 32;
    }
  });
}

void SetPaused(int channel, bool paused) {
  OnVoice(channel, [paused](Voice& v) { v.paused = paused; });
}

void SetAllPaused(bool paused) {
  Mixer& m = State();
  std::lock_guard<std::mutex> lock(m.mutex);
  for (Voice& v : m.voices) v.paused = paused;
}

int Volume(int channel) {
  return ReadVoice(channel, 0, [](const Voice& v) { return v.volume; });
}

int Frequency(int channel) {
  return ReadVoice(channel, 0, [](const Voice& v) { return v.frequency; });
}

int Priority(int channel) {
  return ReadVoice(channel, 0, [](const Voice& v) { return v.priority; });
}

int64_t Position(int channel) {
  return ReadVoice(channel, int64_t{0},
                   [](const Voice& v) { return static_cast<int64_t>(v.position >> 32); });
}

bool IsPlaying(int channel) {
  return ReadVoice(channel, false, [](const Voice& v) { return !v.paused; });
}

void SetModuleLooping(int module, bool loop) {
  OnModule(module, [loop](Module& mod) { mod.looping = loop; });
}

void SetModuleVolume(int module, int volume) {
  OnModule(module, [volume](Module& mod) { mod.volume = std::clamp(volume, 0, 255); });
}

void SetModuleSpeed(int module, double factor) {
  if (!std::isfinite(factor) || factor <= 0) return;
  factor = std::clamp(factor, kMinModuleSpeed, kMaxModuleSpeed);
  auto step = static_cast<uint64_t>(std::llround(factor * static_cast<double>(kOne)));
  OnModule(module, [step](Module& mod) { mod.step = step; });
}

void PlayModule(int module) {
  OnModule(module, [](Module& mod) {
    StopModule(mod);
    mod.buffer.clear();
    mod.frames = 0;
    mod.cursor = 0;
    mod.paused = false;
    mod.playing = xmp_start_player(mod.context, State().rate, 0) == 0;
  });
}

void SetModulePaused(int module, bool paused) {
  OnModule(module, [paused](Module& mod) { mod.paused = paused; });
}

void StopAllModules() {
  Mixer& m = State();
  std::lock_guard<std::mutex> lock(m.mutex);
  for (auto& module : m.modules) StopModule(*module);
}

bool IsModulePlaying(int module) {
  bool playing = false;
  OnModule(module, [&playing](Module& mod) { playing = mod.playing && !mod.paused; });
  return playing;
}

void Render(int16_t* out, int frames) {
  if (out == nullptr || frames <= 0) return;
  Mixer& m = State();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (!m.running) {
    std::fill_n(out, static_cast<size_t>(frames) * 2, int16_t{0});
    return;
  }
  const int ahead = m.limiter.lookAhead;
  m.accumulator.assign(static_cast<size_t>(frames + ahead) * 2, 0);
  int64_t* acc = m.accumulator.data();
  for (Voice& v : m.voices) {
    if (v.sample != 0 && !v.paused) MixVoice(m, v, acc, frames, false);
  }
  for (auto& module : m.modules) {
    if (module->playing && !module->paused) MixModule(*module, acc, frames);
  }
  // The frames after the block as the voices stand now, for the limiter to look ahead at.
  int64_t* later = acc + static_cast<size_t>(frames) * 2;
  for (const Voice& v : m.voices) {
    if (v.sample == 0 || v.paused) continue;
    Voice copy = v;
    MixVoice(m, copy, later, ahead, true);
  }
  for (const auto& module : m.modules) {
    if (module->playing && !module->paused) PeekModule(*module, later, ahead);
  }
  Limit(m, out, frames);
}

}  // namespace platform::sound
