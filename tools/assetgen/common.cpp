// Canvas, file writers and the random generator of the asset generator (see gen.h).
#include <png.h>
#include <sys/stat.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "tools/assetgen/gen.h"

namespace assetgen {

uint64_t Rng::Next() {
  // The three shift-and-xor steps scramble state_. They are invertible, so the nonzero state the
  // constructor guarantees stays nonzero and the sequence never sticks at zero.
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  // Only the returned value is multiplied, wrapping modulo 2^64. state_ keeps the plain xorshift
  // value for the next call.
  return state_ * 0x2545F4914F6CDD1Dull;
}

// Keeps the top 53 bits and divides by 2^53, so every result is an exact double multiple of 2^-53
// in [0, 1). The largest possible value is 1 - 2^-53.
double Rng::Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }

// For lo < hi the result includes lo and excludes hi, because Unit never returns 1. Noise uses
// Range(-1, 1).
double Rng::Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

double GlowProfile(double d) {
  // d is a fraction of the radius. Returning 0 from the rim outward lets callers skip those
  // pixels.
  if (d >= 1.0) return 0.0;
  // A thin hot core, a bright inner glow and a wide faint halo; the last factor brings the
  // halo smoothly to 0 at the rim so that strip caps and particles show no edge.
  const double core = std::exp(-(d * d) / (0.06 * 0.06));
  const double inner = 0.5 * std::exp(-(d * d) / (0.18 * 0.18));
  const double halo = 0.32 * std::exp(-(d * d) / (0.45 * 0.45));
  const double rim = (1.0 - d * d) * (1.0 - d * d);
  // The sum is capped at 1 before the rim factor. At d = 0 it is 1 + 0.5 + 0.32 = 1.82, clipped to
  // 1, times rim 1. At d = 0.5 it is about 0 + 0.0002 + 0.093, times rim 0.5625, giving about
  // 0.053.
  return std::min(1.0, core + inner + halo) * rim;
}

static double SegmentDistance(double px, double py, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double len2 = dx * dx + dy * dy;
  // t is the projection of the point onto the segment as a fraction of its length. A zero-length
  // segment uses t = 0 and so measures to its single point without dividing by zero.
  double t = len2 > 0 ? ((px - x1) * dx + (py - y1) * dy) / len2 : 0.0;
  // Clamping measures points past either end to that endpoint, which gives the strip round caps.
  t = std::clamp(t, 0.0, 1.0);
  const double ex = x1 + t * dx - px, ey = y1 + t * dy - py;
  return std::sqrt(ex * ex + ey * ey);
}

void Canvas::GlowLine(double x1, double y1, double x2, double y2, uint32_t rgb, double alpha,
                      double half) {
  const float r = float((rgb >> 16) & 255) / 255.f, g = float((rgb >> 8) & 255) / 255.f,
              b = float(rgb & 255) / 255.f;
  // The scan box is the segment's bounds grown by half and clipped to the canvas. For example, x1
  // = 10, x2 = 20 and half = 4 scan columns 6 to 24.
  const int x0 = std::max(0, int(std::floor(std::min(x1, x2) - half)));
  const int xe = std::min(w - 1, int(std::ceil(std::max(x1, x2) + half)));
  const int y0 = std::max(0, int(std::floor(std::min(y1, y2) - half)));
  const int ye = std::min(h - 1, int(std::ceil(std::max(y1, y2) + half)));
  for (int y = y0; y <= ye; ++y) {
    for (int x = x0; x <= xe; ++x) {
      // Pixels are sampled at their centres. Dividing by half makes d reach 1 exactly at the
      // strip's edge.
      const double d = SegmentDistance(x + 0.5, y + 0.5, x1, y1, x2, y2) / half;
      if (d >= 1.0) continue;
      // Light is added rather than blended, so overlapping strips brighten past 1. LightToRgba and
      // OnBlack clamp it later.
      const float k = float(GlowProfile(d) * alpha);
      float* p = At(x, y);
      p[0] += r * k;
      p[1] += g * k;
      p[2] += b * k;
    }
  }
}

// The picture must hold sw * sh * 4 bytes. Its colour is multiplied by the tint, destination
// pixels off the canvas are skipped, and its own alpha blends it over the light already there.
void Canvas::Blit(const std::vector<uint8_t>& rgba, int sw, int sh, int x, int y, uint32_t tint) {
  const float tr = float((tint >> 16) & 255) / 255.f, tg = float((tint >> 8) & 255) / 255.f,
              tb = float(tint & 255) / 255.f;
  for (int j = 0; j < sh; ++j) {
    for (int i = 0; i < sw; ++i) {
      const int dx = x + i, dy = y + j;
      if (dx < 0 || dy < 0 || dx >= w || dy >= h) continue;
      const uint8_t* s = &rgba[(size_t(j) * sw + i) * 4];
      const float a = s[3] / 255.f;
      float* p = At(dx, dy);
      p[0] = p[0] * (1 - a) + s[0] / 255.f * tr * a;
      p[1] = p[1] * (1 - a) + s[1] / 255.f * tg * a;
      p[2] = p[2] * (1 - a) + s[2] / 255.f * tb * a;
    }
  }
}

void Canvas::FillRect(int x, int y, int rw, int rh, uint32_t rgb, float alpha) {
  // The loop bounds clip the rectangle to the canvas. A rectangle wholly outside, or with zero or
  // negative size, changes nothing.
  for (int j = std::max(0, y); j < std::min(h, y + rh); ++j) {
    for (int i = std::max(0, x); i < std::min(w, x + rw); ++i) {
      float* p = At(i, j);
      p[0] = p[0] * (1 - alpha) + float((rgb >> 16) & 255) / 255.f * alpha;
      p[1] = p[1] * (1 - alpha) + float((rgb >> 8) & 255) / 255.f * alpha;
      p[2] = p[2] * (1 - alpha) + float(rgb & 255) / 255.f * alpha;
    }
  }
}

// Clamps to [0, 1] and rounds halves away from zero, so 0.5 becomes 128.
static uint8_t ToByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

std::vector<uint8_t> Canvas::LightToRgba() const {
  std::vector<uint8_t> out(size_t(w) * h * 4);
  for (size_t i = 0; i < size_t(w) * h; ++i) {
    const float* p = &px[i * 3];
    // Alpha is the brightest channel, capped at 1. For light (0.4, 0.2, 0), a = 0.4 and the pixel
    // becomes colour (255, 128, 0) with alpha 102.
    const float a = std::min(1.f, std::max({p[0], p[1], p[2]}));
    uint8_t* o = &out[i * 4];
    // Pixels whose alpha byte would be 0 become transparent black, which also avoids dividing by a
    // near-zero a.
    if (ToByte(a) == 0) {
      o[0] = o[1] = o[2] = o[3] = 0;
      continue;
    }
    // Each channel is capped before the division, so colour never exceeds 1. Light (2, 0.5, 0)
    // gives a = 1 and colour (1, 0.5, 0).
    o[0] = ToByte(std::min(p[0], 1.f) / a);
    o[1] = ToByte(std::min(p[1], 1.f) / a);
    o[2] = ToByte(std::min(p[2], 1.f) / a);
    o[3] = ToByte(a);
  }
  return out;
}

std::vector<uint8_t> Canvas::OnBlack() const {
  std::vector<uint8_t> out(size_t(w) * h * 4);
  for (size_t i = 0; i < size_t(w) * h; ++i) {
    // Each channel is clamped straight to a byte, so bright overlaps saturate towards white.
    out[i * 4] = ToByte(px[i * 3]);
    out[i * 4 + 1] = ToByte(px[i * 3 + 1]);
    out[i * 4 + 2] = ToByte(px[i * 3 + 2]);
    out[i * 4 + 3] = 255;
  }
  return out;
}

void WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports encoding errors by jumping back here. The handler frees the structs, closes the
  // file and throws.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    throw std::runtime_error("cannot encode " + path);
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  // Rows are written top first at w * 4 bytes each, so rgba must hold w * h * 4 bytes.
  for (int y = 0; y < h; ++y) png_write_row(png, &rgba[size_t(y) * w * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

std::vector<uint8_t> ReadPng(const std::string& path, int* w, int* h) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  // libpng's simplified read API expects a zeroed struct with only the version set.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    throw std::runtime_error("cannot read " + path);
  // The format is set after the header is read, so PNG_IMAGE_SIZE sizes out for 8-bit RGBA
  // whatever the file stores.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> out(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means the rows are packed with no padding.
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr))
    throw std::runtime_error("cannot decode " + path);
  *w = int(image.width);
  *h = int(image.height);
  return out;
}

// WAV stores its fields little-endian, low byte first.
static void Put16(std::vector<uint8_t>& b, unsigned v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
static void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

void WriteWav(const std::string& path, const std::vector<float>& mono, int rate) {
  std::vector<uint8_t> b;
  const uint32_t data = uint32_t(mono.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size excludes its first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the data
  // header make 36 plus the sample bytes.
  Put32(b, 36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, uint32_t(rate));
  Put32(b, uint32_t(rate * 2));
  Put16(b, 2);
  Put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, data);
  for (float s : mono) {
    // Scaling by 32767 maps -1 to -32767. 0.5 becomes 16384.
    const long v = std::lround(std::clamp(s, -1.f, 1.f) * 32767.f);
    // Casting through int16_t and then uint16_t keeps the two's-complement bits, so -1 is written
    // as 0xFFFF.
    Put16(b, unsigned(uint16_t(int16_t(v))));
  }
  WriteFile(path, b);
}

void WriteOgg(const std::string& path, const std::vector<std::vector<float>>& planes, int rate,
              float quality, int serial) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  // The channel count is the number of planes; quality selects the VBR target.
  if (vorbis_encode_init_vbr(&vi, long(planes.size()), rate, quality) != 0)
    throw std::runtime_error("vorbis encoder refused " + path);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "quarrix assetgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);
  std::vector<uint8_t> out;
  ogg_page og;
  ogg_packet op;
  auto flushPage = [&](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  {
    ogg_packet h1, h2, h3;
    // The three Vorbis header packets come first. Flushing forces them onto their own pages, so
    // audio starts on a fresh page.
    vorbis_analysis_headerout(&vd, &vc, &h1, &h2, &h3);
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    ogg_stream_packetin(&os, &h3);
    while (ogg_stream_flush(&os, &og)) flushPage(og);
  }
  // The sample count comes from the first plane, so every plane must hold at least n samples.
  const size_t n = planes[0].size();
  const size_t chunk = 1024;
  for (size_t pos = 0;; pos += chunk) {
    // Once the samples run out, count is 0, and passing 0 to vorbis_analysis_wrote marks the end
    // of the stream. For n = 2500 the chunks are 1024, 1024, 452 and then 0, which drains and
    // breaks.
    const size_t count = pos < n ? std::min(chunk, n - pos) : 0;
    if (count > 0) {
      float** buf = vorbis_analysis_buffer(&vd, int(count));
      for (size_t c = 0; c < planes.size(); ++c)
        for (size_t i = 0; i < count; ++i) buf[c][i] = planes[c][pos + i];
    }
    vorbis_analysis_wrote(&vd, int(count));
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) flushPage(og);
      }
    }
    if (count == 0) break;
  }
  while (ogg_stream_flush(&os, &og)) flushPage(og);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  WriteFile(path, out);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  // The file is closed before either failure is checked, so a short write or a failed close both
  // throw without leaking the handle.
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !ok) throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw std::runtime_error("cannot read " + path);
  std::vector<uint8_t> out;
  uint8_t buf[65536];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + got);
  std::fclose(f);
  return out;
}

void MakeDirs(const std::string& dir) {
  // Starting at 1 skips a leading '/'. Each prefix ending before a '/', and then the whole path,
  // is created in turn, so "a/b" makes "a" and then "a/b". mkdir's result is ignored, so folders
  // that already exist are passed over.
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i == dir.size() || dir[i] == '/') mkdir(dir.substr(0, i).c_str(), 0755);
  }
}

}  // namespace assetgen
