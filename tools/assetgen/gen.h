// Shared pieces of the asset generator: a float RGBA canvas with the glow-line look of the game,
// PNG, WAV and Ogg Vorbis writers, the shape records and a seeded random generator.
//
// Everything here is deterministic: no clock, no std:: distributions (their output differs
// between library versions), only the fixed-seed generator below. Writers throw
// std::runtime_error with the path when a file cannot be written, which ends the generator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// xorshift64*: the same numbers on every machine and library.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  uint64_t Next();
  double Unit();                       // [0, 1)
  double Range(double lo, double hi);  // [lo, hi)
  double Noise() { return Range(-1.0, 1.0); }

 private:
  uint64_t state_;
};

// Premultiplied light, added up: r, g, b may exceed 1 until Finish turns them into RGBA.
struct Canvas {
  int w = 0, h = 0;
  std::vector<float> px;  // r, g, b per pixel, rows top first

  Canvas(int width, int height) : w(width), h(height), px(size_t(width) * height * 3, 0.f) {}
  float* At(int x, int y) { return &px[(size_t(y) * w + x) * 3]; }

  // A glow strip like the game's: the glowing-dot profile of the distance from the segment,
  // `half` pixels wide on each side, colour 0xRRGGBB at `alpha`. Adds light.
  void GlowLine(double x1, double y1, double x2, double y2, uint32_t rgb, double alpha,
                double half);
  // Copies an RGBA8 picture in at (x, y), alpha-blended over what is there.
  void Blit(const std::vector<uint8_t>& rgba, int sw, int sh, int x, int y, uint32_t tint);
  void FillRect(int x, int y, int rw, int rh, uint32_t rgb, float alpha);
  // RGBA8 with straight alpha: light becomes colour with alpha = its brightest channel.
  std::vector<uint8_t> LightToRgba() const;
  // RGBA8 on black, opaque: for the preview sheet.
  std::vector<uint8_t> OnBlack() const;
};

// The cross-section of the glowing dot at distance d (0 centre, 1 rim): 1 at the core, 0 at and
// beyond the rim. Shared by the dot image, the strip image and the preview's glow lines.
double GlowProfile(double d);

void WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h);
std::vector<uint8_t> ReadPng(const std::string& path, int* w, int* h);  // RGBA8

// 16-bit PCM mono WAV; samples are clipped to [-1, 1].
void WriteWav(const std::string& path, const std::vector<float>& mono, int rate);
// Ogg Vorbis through libvorbisenc; `channels` interleaved planes in `planes`.
void WriteOgg(const std::string& path, const std::vector<std::vector<float>>& planes, int rate,
              float quality, int serial);
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFile(const std::string& path);
void MakeDirs(const std::string& dir);

// A shape file in the game's record format.
struct Shape {
  struct Vertex {
    int x, y, pen;
  };
  std::string file;  // relative to assets/, e.g. "poly/first.poly"
  std::vector<Vertex> draw;
  std::vector<Vertex> collide;  // pen unused
  uint32_t colour;              // colour and scale the game gives it, for the preview
  double scale;
};

std::vector<Shape> AllShapes();
std::vector<uint8_t> EncodeShape(const Shape& s);

// Generators; `root` is the assets folder.
void MakeImages(const std::string& root);
void MakeAtlas(const std::string& root);
void MakeFonts(const std::string& root);
void MakeShapes(const std::string& root);
void MakeSounds(const std::string& root);
void MakeMenuMusic(const std::string& root);
void MakeScoreModule(const std::string& root);
void MakePreview(const std::string& root, const std::string& out);

// The studio brand drawn on the banner and named in the credits.
inline constexpr const char* kStudio = "VOLTWREN";

}  // namespace assetgen
