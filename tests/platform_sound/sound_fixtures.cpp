/*
 * Builds sound data in memory for the mixer tests: WAV files around raw PCM, an Ogg Vorbis sine
 * encoded through libvorbis, and an XM module assembled field by field. All numbers are written
 * little-endian by the Put helpers. Pull and Peak render and measure the mixer's interleaved
 * stereo output. MixerTest installs the silent device before Init, so frames move only when a test
 * calls Pull. Its TearDown shuts the mixer down and clears the device factory, so each test starts
 * from nothing.
 */
#include "tests/platform_sound/sound_fixtures.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/audio.h"
#include "platform/sound.h"

namespace soundtest {
namespace {

void Put16(Bytes& b, int v) {
  // Little-endian, low byte first; negative values go through two's complement, so -10000 becomes
  // 0xF0 then 0xD8.
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, static_cast<int>(v & 0xFFFF));
  Put16(b, static_cast<int>(v >> 16));
}
// Pads with zero bytes up to width, and cuts off text that is longer than width.
void PutText(Bytes& b, const std::string& text, size_t width) {
  for (size_t i = 0; i < width; ++i) b.push_back(i < text.size() ? text[i] : 0);
}
void PutZeros(Bytes& b, size_t count) { b.insert(b.end(), count, 0); }

}  // namespace

Bytes Wav(int channels, int bits, int rate, const Bytes& pcm) {
  Bytes b;
  PutText(b, "RIFF", 4);
  // The RIFF size counts everything after this field: 4 bytes for WAVE, 24 for fmt and 8 for the
  // data header, plus the data itself. The pad byte is not counted.
  Put32(b, static_cast<uint32_t>(36 + pcm.size()));
  PutText(b, "WAVEfmt ", 8);
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, channels);
  Put32(b, static_cast<uint32_t>(rate));
  // The byte rate is rate times block align; for example, 22050 Hz stereo 16-bit gives 22050 * 4 =
  // 88200.
  Put32(b, static_cast<uint32_t>(rate * channels * bits / 8));
  Put16(b, channels * bits / 8);
  Put16(b, bits);
  PutText(b, "data", 4);
  Put32(b, static_cast<uint32_t>(pcm.size()));
  b.insert(b.end(), pcm.begin(), pcm.end());
  // RIFF chunks are padded to an even length. The data size field keeps the odd count, so a reader
  // must not take the pad byte as a sample.
  if (pcm.size() & 1) b.push_back(0);
  return b;
}

Bytes Wav16(int rate, const std::vector<int16_t>& samples) {
  Bytes pcm;
  for (int16_t s : samples) Put16(pcm, s);
  return Wav(1, 16, rate, pcm);
}

Bytes OggSine(int rate, double seconds, int channels) {
  vorbis_info info;
  vorbis_info_init(&info);
  // VBR at quality 0.4. EXPECT_EQ records a failure but lets the encoder carry on.
  EXPECT_EQ(vorbis_encode_init_vbr(&info, channels, rate, 0.4f), 0);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1234);

  Bytes out;
  ogg_page page;
  auto writePage = [&out](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  ogg_packet header, commentHeader, codeHeader;
  // The three header packets are flushed onto pages before any audio packet, so audio starts on a
  // page of its own, as Ogg Vorbis streams require.
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

  int frames = static_cast<int>(rate * seconds);
  // The whole signal is submitted in a single buffer of frames per channel.
  float** buffer = vorbis_analysis_buffer(&dsp, frames);
  for (int c = 0; c < channels; ++c) {
    const double hz = c == 0 ? 440.0 : 660.0;
    for (int i = 0; i < frames; ++i) {
      // Amplitude 0.5 is half of full scale.
      buffer[c][i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * hz * i / rate));
    }
  }
  vorbis_analysis_wrote(&dsp, frames);
  // Writing zero frames marks the end of the stream, so the encoder releases its final blocks.
  vorbis_analysis_wrote(&dsp, 0);
  ogg_packet packet;
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
      ogg_stream_packetin(&stream, &packet);
      while (ogg_stream_pageout(&stream, &page) != 0) writePage(page);
    }
  }
  while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

  // Each libvorbis and libogg state is cleared in the reverse order of its setup.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

Bytes Xm(int rows) {
  Bytes b;
  PutText(b, "Extended Module: ", 17);
  PutText(b, "test tune", 20);
  b.push_back(0x1A);
  PutText(b, "hand written", 20);
  // XM version field, followed by the header-size field counted from its own position.
  Put16(b, 0x0104);
  Put32(b, 276);     // header size from this field on: 4 + 16 + 256 order bytes
  Put16(b, 1);       // song length in orders
  Put16(b, 0);       // restart position
  Put16(b, 2);       // channels
  Put16(b, 1);       // patterns
  Put16(b, 1);       // instruments
  Put16(b, 1);       // linear frequency table
  Put16(b, 3);       // ticks per row
  Put16(b, 125);     // BPM
  // 256 zero order bytes: order 0 is pattern 0, and the song length of 1 uses only that entry.
  PutZeros(b, 256);  // order table: pattern 0

  // Pattern 0, packed: row 0 channel 0 holds C-4 with instrument 1, every other cell is empty.
  Bytes cells;
  // 0x83 is a packed cell whose flag bits say a note and an instrument follow; 49 is the note, 1
  // the instrument.
  cells.insert(cells.end(), {0x83, 49, 1});  // note and instrument present
  cells.push_back(0x80);                     // channel 1 empty
  // Each later row holds two empty packed cells, so the data size is 4 + 2 * (rows - 1); with 16
  // rows that is 34 bytes.
  for (int row = 1; row < rows; ++row) cells.insert(cells.end(), {0x80, 0x80});
  // The pattern header is 9 bytes: the length field itself, the packing type, the row count and
  // the packed data size.
  Put32(b, 9);
  b.push_back(0);
  Put16(b, rows);
  Put16(b, static_cast<int>(cells.size()));
  b.insert(b.end(), cells.begin(), cells.end());

  // Instrument 1 with one sample.
  Put32(b, 263);
  PutText(b, "square", 22);
  b.push_back(0);
  // One sample, whose 40-byte header follows the instrument header.
  Put16(b, 1);
  Put32(b, 40);     // sample header size
  PutZeros(b, 96);  // every note plays sample 0
  PutZeros(b, 96);  // volume and panning envelope points
  PutZeros(b, 14);  // envelope counts and flags, vibrato
  Put16(b, 0);      // fadeout
  PutZeros(b, 22);  // reserved

  // The sample: 64 frames of an 8-bit square wave, looping over all of it, delta-encoded.
  const int length = 64;
  // Length, loop start 0 and loop length equal to the length, so the loop covers every frame.
  Put32(b, length);
  Put32(b, 0);
  Put32(b, length);
  b.push_back(64);   // volume
  b.push_back(0);    // finetune
  b.push_back(1);    // forward loop, 8-bit
  b.push_back(128);  // panning
  b.push_back(0);    // relative note
  b.push_back(0);
  PutText(b, "square", 22);
  int previous = 0;
  for (int i = 0; i < length; ++i) {
    // A square wave: 8 frames of 100, then 8 frames of -100, repeated.
    int value = (i / 8) % 2 == 0 ? 100 : -100;
    // XM stores the difference from the previous value, so the bytes are 100, seven zeros, then
    // -200 as 0x38.
    b.push_back(static_cast<uint8_t>((value - previous) & 0xFF));
    previous = value;
  }
  return b;
}

std::unique_ptr<platform::AudioDevice> MakeRefusingDevice() {
  class Refusing : public platform::AudioDevice {
   public:
    // Refusing to open lets the tests see how Init behaves on a machine without sound.
    bool Open(int /*rate*/, Pull /*pull*/) override { return false; }
    void Close() override {}
  };
  return std::make_unique<Refusing>();
}

std::vector<int16_t> Pull(int frames) {
  // The buffer is pre-filled with 12345, so any value Render leaves unwritten shows up as
  // non-silent. It holds two values per frame.
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);
  platform::sound::Render(out.data(), frames);
  return out;
}

int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  // Widening to int before std::abs makes -32768 read as 32768 instead of overflowing.
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

void MixerTest::SetUp() {
  // The factory must be set before Init, which opens the device it returns.
  platform::SetAudioDeviceFactory([] { return platform::MakeSilentAudioDevice(); });
  // ASSERT inside SetUp stops the test if the mixer did not start.
  ASSERT_TRUE(platform::sound::Init(44100, 32));
}

void MixerTest::TearDown() {
  platform::sound::Shutdown();
  platform::SetAudioDeviceFactory(nullptr);
}

// Calls Init on a mixer that is already running; the tests that use Restart expect a fresh start
// with the new channel count.
void MixerTest::Restart(int channels) { ASSERT_TRUE(platform::sound::Init(44100, channels)); }

}  // namespace soundtest
