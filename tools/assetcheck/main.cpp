// Asset checker: verifies every one of the 38 files under assets/ the way the game will use
// it, independently of the generator. Fonts have a glyph for every character 32-126 at every
// size in use; pictures decode at their sizes; the atlas index has exactly as many rows as its
// count line, two groups of 95 frames in their cell sizes, and small glyphs narrow enough for
// the 14-pixel score columns; each shape has the vertex, stroke and collision counts the game
// expects, and the training rooms clear the ship's start and the pickups; every sound decodes,
// is not silent and has no DC offset; the loops have no click at the seam; the module plays.
// Usage: assetcheck [assets-folder]. Prints one line per failure; exit status 1 if any.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>
#include <vorbis/vorbisfile.h>
#include <xmp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::string gRoot;
int gFailures = 0;

void Fail(const std::string& what) {
  std::printf("FAIL %s\n", what.c_str());
  ++gFailures;
}

// Returns the whole file as bytes. A file that cannot be opened yields an empty vector, which main
// reports as missing or empty and which later checks then see as malformed.
std::vector<uint8_t> Read(const std::string& rel) {
  std::ifstream in(gRoot + "/" + rel, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The 38 files in the game's registration order.
const char* const kFiles[] = {"gfx/radiostars.ttf",    "gfx/whitrabt.ttf",
                              "gfx/zantiv.png",        "gfx/gage.png",
                              "gfx/glowing_dot.png",   "gfx/blob.png",
                              "gfx/part5.png",         "gfx/radiofont.pac",
                              "gfx/radiofont.png",     "gfx/thrust.png",
                              "poly/quarrix.poly",     "poly/first.poly",
                              "poly/pbullet2.poly",    "poly/bum.poly",
                              "poly/fighter.poly",     "poly/bomber.poly",
                              "poly/bomb.poly",        "poly/splitter.poly",
                              "poly/minifighter.poly", "poly/hole.poly",
                              "poly/room1.poly",       "poly/room2.poly",
                              "snd/boom.wav",          "snd/bigboom.wav",
                              "snd/playerboom.ogg",    "bsnd/enhit.wav",
                              "bsnd/endie.ogg",        "bsnd/holehit.wav",
                              "snd/engine.wav",        "snd/mylaser.wav",
                              "snd/alarm.wav",         "bsnd/shieldhit.wav",
                              "bsnd/pickupget.wav",    "bsnd/pickuphit.wav",
                              "snd/swarmer.wav",       "snd/click.wav",
                              "music/echos.ogg",       "music/Fennik - Pressure.xm"};

// For each pixel size, every printable ASCII character must map to a real glyph and render to a
// bitmap with at least one row. The space (32) is excused from the ink test because it has no
// bitmap.
void CheckFont(const std::string& rel, std::vector<int> sizes) {
  FT_Library lib;
  FT_Face face;
  // If either call fails, the font is reported as unopenable and none of its sizes are tested.
  if (FT_Init_FreeType(&lib) || FT_New_Face(lib, (gRoot + "/" + rel).c_str(), 0, &face)) {
    Fail(rel + ": FreeType cannot open it");
    return;
  }
  for (int px : sizes) {
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
    for (int c = 32; c <= 126; ++c) {
      // Index 0 is FreeType's undefined glyph, so a character that falls back to it counts as
      // missing even if something renders.
      const bool missing = FT_Get_Char_Index(face, FT_ULong(c)) == 0;
      const bool renders = !FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER);
      const bool inked = c == 32 || (renders && face->glyph->bitmap.rows > 0);
      if (missing || !inked)
        Fail(rel + ": no glyph for " + std::to_string(c) + " at " + std::to_string(px));
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}

// 8-bit RGBA, row-major, 4 bytes per pixel. Alpha reads the fourth byte of pixel (x, y) with no
// bounds check, so callers keep x below w and y below h.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  uint8_t Alpha(int x, int y) const { return rgba[(size_t(y) * w + x) * 4 + 3]; }
};

// Uses libpng's simplified API. The header is read from memory first, and then the output format
// is fixed, so any PNG colour type arrives as 4 bytes per pixel. On failure it reports the reason
// and returns false.
bool LoadPng(const std::string& rel, Picture* out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  const auto bytes = Read(rel);
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    Fail(rel + ": not a PNG");
    return false;
  }
  // The format must be set before PNG_IMAGE_SIZE, because the buffer size depends on it.
  image.format = PNG_FORMAT_RGBA;
  out->rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out->rgba.data(), 0, nullptr)) {
    Fail(rel + ": PNG does not decode");
    return false;
  }
  out->w = int(image.width);
  out->h = int(image.height);
  return true;
}

void CheckImages() {
  struct Want {
    const char* rel;
    int w, h;
    bool clearRim;  // every border pixel fully transparent
  };
  // A width of 0 accepts any size. Only the size test is skipped; the rim and emptiness tests
  // still run.
  const Want wants[] = {
      {"gfx/zantiv.png", 0, 0, true},        {"gfx/gage.png", 0, 0, true},
      {"gfx/glowing_dot.png", 64, 64, true}, {"gfx/blob.png", 0, 0, true},
      {"gfx/part5.png", 64, 2, false},       {"gfx/radiofont.png", 512, 512, false},
      {"gfx/thrust.png", 0, 0, true}};
  for (const Want& want : wants) {
    Picture p;
    if (!LoadPng(want.rel, &p)) continue;
    if (want.w && (p.w != want.w || p.h != want.h))
      Fail(std::string(want.rel) + ": size " + std::to_string(p.w) + " x " + std::to_string(p.h));
    int inked = 0;
    for (int y = 0; y < p.h; ++y) {
      for (int x = 0; x < p.w; ++x) {
        inked += p.Alpha(x, y) > 0;
        const bool rim = x == 0 || y == 0 || x == p.w - 1 || y == p.h - 1;
        if (want.clearRim && rim && p.Alpha(x, y) != 0) {
          Fail(std::string(want.rel) + ": border not transparent");
          // Setting y to p.h and breaking leaves both loops, so a picture reports its border once.
          // The offending pixel was already counted as inked, so the empty check cannot fire as
          // well.
          y = p.h;
          break;
        }
      }
    }
    if (inked == 0) Fail(std::string(want.rel) + ": empty");
  }
  Picture dot;
  // The dot is decoded a second time for this test, so a decode failure is reported twice. The
  // test requires the centre pixel of the 64-wide picture to be nearly opaque.
  if (LoadPng("gfx/glowing_dot.png", &dot) && dot.w == 64 && dot.Alpha(32, 32) < 250)
    Fail("gfx/glowing_dot.png: core not bright");
  Picture strip;
  if (LoadPng("gfx/part5.png", &strip) && strip.w == 64) {
    // For the 64 x 2 strip, (0, 0) and (63, 1) are the two ends and (32, 0) is the middle of the
    // top row.
    if (strip.Alpha(0, 0) != 0 || strip.Alpha(63, 1) != 0 || strip.Alpha(32, 0) < 250)
      Fail("gfx/part5.png: not a glow cross-section (clear ends, bright middle)");
  }
}

// Parses the atlas index independently of the game's loader. Each group must have frames 0 to 94
// at its own cell size, with advances inside the cell, no cell outside the 512 x 512 picture or
// overlapping another, and ink in every glyph but the space.
void CheckAtlas() {
  const auto bytes = Read("gfx/radiofont.pac");
  std::string text(bytes.begin(), bytes.end());
  std::istringstream in(text);
  std::string line;
  // A count of -1 means no count line has been seen. Since rows is never negative, an index
  // without a count line always fails the comparison below.
  int count = -1, rows = 0;
  struct Entry {
    int x, y, w, h, charW;
  };
  std::map<std::string, std::map<int, Entry>> groups;
  while (std::getline(in, line)) {
    // Dropping the trailing CR lets CRLF files, as the generator writes them, parse like LF files.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // rfind at position 0 is a prefix test, and atoi reads after the 9-character prefix. Only the
    // first count line is kept, whatever its value.
    if (line.rfind("#frames: ", 0) == 0) {
      if (count < 0) count = std::atoi(line.c_str() + 9);
      continue;
    }
    if (!line.empty() && line[0] == '#') continue;
    ++rows;  // every other line, an empty one too, is an entry row
    std::vector<std::string> col;
    size_t p;
    // Columns are split on comma-space, and the remainder becomes the last column. A name
    // containing ", " would therefore shift every later column.
    while ((p = line.find(", ")) != std::string::npos) {
      col.push_back(line.substr(0, p));
      line.erase(0, p + 2);
    }
    col.push_back(line);
    // The eight columns are name, x, y, w, h, charW, parent and frame. A short row is counted in
    // rows but not stored.
    if (col.size() != 8) {
      Fail("gfx/radiofont.pac: row " + std::to_string(rows) + " has " + std::to_string(col.size()) +
           " columns");
      continue;
    }
    // Rows are keyed by group (column 6) and then frame number (column 7). A duplicate frame
    // overwrites the earlier row, so 95 rows with one duplicate leave a group of 94, and the frame
    // check below catches it.
    groups[col[6]][std::atoi(col[7].c_str())] = {
        std::atoi(col[1].c_str()), std::atoi(col[2].c_str()), std::atoi(col[3].c_str()),
        std::atoi(col[4].c_str()), std::atoi(col[5].c_str())};
  }
  if (count != rows)
    Fail("gfx/radiofont.pac: count line " + std::to_string(count) + ", rows " +
         std::to_string(rows));
  Picture atlas;
  // Ink is measured only when the picture is exactly 512 x 512. This keeps Alpha inside the
  // picture for cells already proven to lie within 512.
  const bool havePicture = LoadPng("gfx/radiofont.png", &atlas) && atlas.w == 512 && atlas.h == 512;
  // Holds one cell id per atlas pixel, with -1 for free. Ids keep counting across both groups, so
  // overlaps between the large and small fonts are found too.
  std::vector<int> owner(512 * 512, -1);
  int id = 0;
  for (const auto& [name, cw, ch] :
       {std::tuple{"Radio Stars_32", 34, 32}, std::tuple{"Radio Stars_32_2", 25, 19}}) {
    // Short-circuit evaluation keeps begin() from being read on an empty group, which operator[]
    // creates for a missing name.
    const auto& g = groups[name];
    // The keys are distinct integers, so a size of 95 together with a first key of 0 and a last
    // key of 94 proves the frames are exactly 0 through 94.
    if (g.size() != 95 || g.begin()->first != 0 || g.rbegin()->first != 94)
      Fail(std::string("gfx/radiofont.pac: group ") + name + " lacks frames 0-94");
    for (const auto& [frame, e] : g) {
      const std::string where = std::string(name) + " frame " + std::to_string(frame);
      if (e.w != cw || e.h != ch) Fail("gfx/radiofont.pac: " + where + " cell size");
      if (e.charW < 1 || e.charW > cw)
        Fail("gfx/radiofont.pac: " + where + " advance " + std::to_string(e.charW));
      // Cells outside the picture skip the overlap and ink tests and take no id.
      if (e.x < 0 || e.y < 0 || e.x + e.w > 512 || e.y + e.h > 512) {
        Fail("gfx/radiofont.pac: " + where + " outside the picture");
        continue;
      }
      for (int y = e.y; y < e.y + e.h; ++y) {
        for (int x = e.x; x < e.x + e.w; ++x) {
          // On an overlap the scan of this cell stops. Pixels it marked before that point stay
          // owned by it.
          if (owner[size_t(y) * 512 + x] >= 0) {
            Fail("gfx/radiofont.pac: " + where + " overlaps another cell");
            y = e.y + e.h;
            break;
          }
          owner[size_t(y) * 512 + x] = id;
        }
      }
      ++id;
      if (!havePicture) continue;
      // left and right are relative to the cell. They start at e.w and -1, so right below 0
      // afterwards means no pixel had alpha above 40.
      int left = e.w, right = -1;
      for (int y = e.y; y < e.y + e.h; ++y)
        for (int x = e.x; x < e.x + e.w; ++x)
          if (atlas.Alpha(x, y) > 40)
            left = std::min(left, x - e.x), right = std::max(right, x - e.x);
      // Frame 0 is the space, which may be blank.
      if (frame != 0 && right < 0) Fail("gfx/radiofont.png: " + where + " has no ink");
      // Score rows advance the small font 14 pixels per character.
      if (ch == 19 && right >= 0 && right - left + 1 > 13)
        Fail("gfx/radiofont.png: " + where + " wider than 13 px");
    }
  }
}

// Holds draw vertices as (x, y, pen) and collision vertices as (x, y). whole turns false when the
// file ends inside a record.
struct ShapeFile {
  std::vector<std::array<int, 3>> draw;  // x, y, pen
  std::vector<std::array<int, 2>> collide;
  bool whole = true;
};

// Records are little-endian int32 values: tag, x and y. Tag 0 adds pen, colour and a reserved word
// (24 bytes in all) and is a draw vertex. Any other tag is a 12-byte collision vertex. A missing
// file yields empty lists with whole still true.
ShapeFile ReadShape(const std::string& rel) {
  const auto b = Read(rel);
  ShapeFile s;
  size_t at = 0;
  // Assembles four bytes least significant first. It fails without advancing when fewer than four
  // bytes remain.
  auto get = [&](int32_t* v) {
    if (at + 4 > b.size()) return false;
    *v = int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                 uint32_t(b[at + 3]) << 24);
    at += 4;
    return true;
  };
  while (at < b.size()) {
    int32_t tag, x, y, pen, colour, reserved;
    if (!get(&tag) || !get(&x) || !get(&y)) {
      s.whole = false;
      break;
    }
    if (tag == 0) {
      if (!get(&pen) || !get(&colour) || !get(&reserved)) {
        s.whole = false;
        break;
      }
      s.draw.push_back({x, y, pen});
    } else {
      s.collide.push_back({x, y});
    }
  }
  return s;
}

// Squared distance from a point to a segment.
double SegDist2(double px, double py, double x1, double y1, double x2, double y2) {
  // t is the projection of the point onto the segment, clamped to [0, 1]. A zero-length segment
  // uses t = 0, so the result is the distance to its endpoint. For example, the point (0, 1)
  // against (0, 0)-(2, 0) gives t = 0 and a squared distance of 1.
  const double dx = x2 - x1, dy = y2 - y1, l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((px - x1) * dx + (py - y1) * dy) / l2, 0.0, 1.0) : 0.0;
  const double ex = x1 + t * dx - px, ey = y1 + t * dy - py;
  return ex * ex + ey * ey;
}

// Nearest wall edge (drawn with pen) of a room at scale 35 centred on the 1024 x 768 screen.
double WallDistance(const ShapeFile& room, double x, double y) {
  double best = 1e18;
  // A vertex with a nonzero pen is joined to the one before it, while pen 0 starts a new stroke. A
  // room with no such edges returns 1e9, and every place passes.
  for (size_t i = 1; i < room.draw.size(); ++i) {
    if (!room.draw[i][2]) continue;
    // Room units map to pixels as 512 + 35x and 384 + 35y.
    best = std::min(
        best, SegDist2(x, y, 512 + 35.0 * room.draw[i - 1][0], 384 + 35.0 * room.draw[i - 1][1],
                       512 + 35.0 * room.draw[i][0], 384 + 35.0 * room.draw[i][1]));
  }
  return std::sqrt(best);
}

void CheckShapes() {
  struct Want {
    const char* rel;
    size_t draw;
    int strokes;
    size_t collide;
  };
  const Want wants[] = {{"poly/quarrix.poly", 58, 9, 6},    {"poly/first.poly", 6, 1, 6},
                        {"poly/pbullet2.poly", 4, 2, 2},    {"poly/bum.poly", 5, 1, 5},
                        {"poly/fighter.poly", 4, 1, 4},     {"poly/bomber.poly", 10, 2, 5},
                        {"poly/bomb.poly", 4, 2, 5},        {"poly/splitter.poly", 10, 2, 5},
                        {"poly/minifighter.poly", 4, 1, 4}, {"poly/hole.poly", 17, 1, 17},
                        {"poly/room1.poly", 15, 1, 0},      {"poly/room2.poly", 10, 2, 0}};
  double shipRadius = 0;
  for (const Want& want : wants) {
    const ShapeFile s = ReadShape(want.rel);
    // The first vertex starts one stroke, and every later pen-0 vertex starts another. For
    // example, pens 1, 1, 0, 1 make 2 strokes.
    int strokes = s.draw.empty() ? 0 : 1;
    for (size_t i = 1; i < s.draw.size(); ++i) strokes += s.draw[i][2] == 0;
    if (!s.whole) Fail(std::string(want.rel) + ": ends inside a record");
    if (s.draw.size() != want.draw || strokes != want.strokes || s.collide.size() != want.collide) {
      Fail(std::string(want.rel) + ": " + std::to_string(s.draw.size()) + " vertices in " +
           std::to_string(strokes) + " strokes, " + std::to_string(s.collide.size()) +
           " collision vertices");
    }
    if (!s.draw.empty() && s.draw[0][2] != 1) Fail(std::string(want.rel) + ": first pen is not 1");
    if (std::string(want.rel) == "poly/first.poly") {
      // The ship's radius is the farthest draw vertex from the origin, times the scale of 4. It is
      // set inside this loop, before the room checks below use it.
      for (const auto& v : s.draw) shipRadius = std::max(shipRadius, 4 * std::hypot(v[0], v[1]));
    }
  }
  // The training rooms: the ship's start and every pickup keep clear of the walls by more than
  // their size (ship outline at scale 4, pickups of radius 0.375 at scale 18) plus 20 pixels.
  struct Place {
    double x, y, size;
  };
  // A pickup's radius is 6.75 pixels, so each pickup needs more than 26.75 pixels of clearance.
  const double pickup = 0.375 * 18;
  const std::vector<Place> room1 = {{700, 384, shipRadius},
                                    {316, 195, pickup},
                                    {316, 573, pickup},
                                    {512, 250, pickup},
                                    {512, 518, pickup}};
  const std::vector<Place> room2 = {{828, 384, shipRadius}, {160, 130, pickup}, {160, 638, pickup},
                                    {864, 130, pickup},     {864, 638, pickup}, {512, 210, pickup},
                                    {512, 558, pickup}};
  for (const auto& [rel, places] :
       {std::pair{"poly/room1.poly", room1}, std::pair{"poly/room2.poly", room2}}) {
    const ShapeFile room = ReadShape(rel);
    for (const Place& p : places) {
      const double d = WallDistance(room, p.x, p.y);
      if (d < p.size + 20)
        Fail(std::string(rel) + ": wall " + std::to_string(int(d)) + " px from (" +
             std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) + ")");
    }
  }
}

// A loop has no click at its seam when the step from its last sample to its first is no larger
// than the steps inside it (the 99.9th percentile of them).
void CheckSeam(const std::string& rel, const std::vector<float>& s, int channels) {
  // Samples are interleaved, and each channel is checked on its own.
  for (int c = 0; c < channels; ++c) {
    std::vector<float> steps;
    const size_t frames = s.size() / size_t(channels);
    for (size_t i = 1; i < frames; ++i)
      steps.push_back(std::fabs(s[i * channels + c] - s[(i - 1) * channels + c]));
    std::sort(steps.begin(), steps.end());
    // The index is floor(n x 0.999). With 1000 steps this is index 999, the largest step. With
    // 100000 steps it is index 99900, which ignores the top hundred.
    const float typical = steps[size_t(double(steps.size()) * 0.999)];
    // This is the jump from the channel's last frame back to its first, as heard when the sound
    // loops.
    const float seam = std::fabs(s[size_t(c)] - s[(frames - 1) * channels + c]);
    if (seam > typical + 1e-4f)
      Fail(rel + ": click at the loop seam (" + std::to_string(seam) + " against " +
           std::to_string(typical) + ")");
  }
}

// RMS and peak are taken over all samples regardless of channel. The max with 1 avoids dividing by
// zero, so empty input gives an RMS of 0 and fails as silent.
void CheckLoud(const std::string& rel, const std::vector<float>& s) {
  double sum = 0;
  float peak = 0;
  for (float v : s) sum += double(v) * v, peak = std::max(peak, std::fabs(v));
  const double rms = std::sqrt(sum / double(std::max<size_t>(1, s.size())));
  if (rms < 0.01 || peak < 0.1) Fail(rel + ": silent (rms " + std::to_string(rms) + ")");
}

// A sound's DC offset is the mean of each channel over the whole file. An offset wastes headroom
// in the mix and clicks where the sound starts or stops; a pulse wave off its centre or an
// unbalanced loop shows it at -40 to -25 dBFS. A balanced sound stays below kMaxDc even when
// its first thump swings one way (the explosions reach about -50 dBFS).
constexpr double kMaxDc = 0.004;  // -48 dBFS

void CheckDc(const std::string& rel, const std::vector<float>& s, int channels) {
  const size_t frames = s.size() / size_t(channels);
  // The frames > 0 guard keeps the mean from dividing by zero on empty input.
  for (int c = 0; c < channels && frames > 0; ++c) {
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) sum += s[i * size_t(channels) + size_t(c)];
    const double mean = sum / double(frames);
    if (std::fabs(mean) > kMaxDc)
      Fail(rel + ": DC offset " + std::to_string(mean) + " (channel " + std::to_string(c) + ")");
  }
}

// Walks the RIFF chunks after the 12-byte header. It needs a fmt chunk describing mono 16-bit PCM
// before the data chunk, and converts the samples to floats in [-1, 1).
bool DecodeWav(const std::string& rel, std::vector<float>* out, int* rate) {
  const auto b = Read(rel);
  auto u32 = [&](size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
  };
  auto u16 = [&](size_t at) { return unsigned(b[at]) | unsigned(b[at + 1]) << 8; };
  // 44 bytes is the size of the smallest canonical WAVE header.
  if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) {
    Fail(rel + ": not a RIFF WAVE file");
    return false;
  }
  size_t at = 12;
  bool fmtOk = false;
  while (at + 8 <= b.size()) {
    const uint32_t size = u32(at + 4);
    // A chunk that claims more bytes than remain ends the walk, and the file is reported as
    // failing.
    if (at + 8 + size > b.size()) break;
    if (!std::memcmp(&b[at], "fmt ", 4) && size >= 16) {
      *rate = int(u32(at + 12));
      // Offsets are measured from the chunk start: +8 is the format tag (1 for PCM), +10 the
      // channel count, +12 the sample rate and +22 the bits per sample.
      fmtOk = u16(at + 8) == 1 && u16(at + 10) == 1 && u16(at + 22) == 16 &&
              (*rate == 22050 || *rate == 44100);
    } else if (!std::memcmp(&b[at], "data", 4)) {
      // A data chunk arriving before a valid fmt chunk ends the walk as a failure.
      if (!fmtOk) break;
      // The i + 1 < size test drops a trailing odd byte.
      for (size_t i = 0; i + 1 < size; i += 2)
        out->push_back(float(int16_t(u16(at + 8 + i))) / 32768.f);
      return true;
    }
    // RIFF pads odd-sized chunks to an even length, so the pad byte is skipped.
    at += 8 + size + (size & 1);
  }
  Fail(rel + ": not 16-bit PCM mono at 22050 or 44100 Hz");
  return false;
}

bool DecodeOgg(const std::string& rel, std::vector<float>* out, int* channels, int* rate) {
  OggVorbis_File vf;
  if (ov_fopen((gRoot + "/" + rel).c_str(), &vf) != 0) {
    Fail(rel + ": ov_open refuses it");
    return false;
  }
  const vorbis_info* vi = ov_info(&vf, -1);
  *channels = vi->channels;
  *rate = int(vi->rate);
  float** pcm;
  int section;
  long got;
  // ov_read_float returns planar buffers, one per channel. The nested loop interleaves them as
  // CheckDc and CheckSeam expect.
  while ((got = ov_read_float(&vf, &pcm, 4096, &section)) > 0) {
    for (long i = 0; i < got; ++i)
      for (int c = 0; c < *channels; ++c) out->push_back(pcm[c][i]);
  }
  ov_clear(&vf);
  if (got < 0) Fail(rel + ": decoding error");
  // Returns true only when the stream ends cleanly, that is, when the last read returns 0.
  return got == 0;
}

// Selects sounds from the file list by extension; fonts, pictures, shapes and the module are
// skipped. channels stays 1 for WAV, because DecodeWav accepts only mono.
void CheckSounds() {
  for (const char* rel : kFiles) {
    const std::string path = rel;
    std::vector<float> s;
    int rate = 0, channels = 1;
    if (path.ends_with(".wav")) {
      if (!DecodeWav(path, &s, &rate)) continue;
    } else if (path.ends_with(".ogg")) {
      if (!DecodeOgg(path, &s, &channels, &rate)) continue;
    } else {
      continue;
    }
    CheckLoud(path, s);
    CheckDc(path, s, channels);
    if (path == "snd/engine.wav" || path == "snd/alarm.wav" || path == "music/echos.ogg")
      CheckSeam(path, s, channels);
    if (path == "music/echos.ogg") {
      // The music loop must last between 30 and 60 seconds, computed as samples / channels / rate.
      const double seconds = double(s.size()) / channels / rate;
      if (seconds < 30 || seconds > 60) Fail(path + ": lasts " + std::to_string(seconds) + " s");
    }
  }
}

void CheckModule() {
  const std::string rel = "music/Fennik - Pressure.xm";
  const auto b = Read(rel);
  // This checks for the 17-character ID text and the 0x1A byte at offset 37. Failing it does not
  // stop the libxmp test that follows.
  if (b.size() < 80 || std::memcmp(b.data(), "Extended Module: ", 17) || b[37] != 0x1A)
    Fail(rel + ": no XM header");
  xmp_context ctx = xmp_create_context();
  if (xmp_load_module(ctx, (gRoot + "/" + rel).c_str()) != 0) {
    Fail(rel + ": libxmp cannot load it");
    xmp_free_context(ctx);
    return;
  }
  xmp_module_info info;
  xmp_get_module_info(ctx, &info);
  if (info.mod->pat < 2 || info.mod->len < 2 || info.mod->ins < 3 || info.mod->smp < 3)
    Fail(rel + ": too small a module (patterns, order, instruments)");
  std::vector<float> s;
  if (xmp_start_player(ctx, 44100, 0) == 0) {
    // The buffer holds one second of stereo audio at 44100 Hz (88200 samples). xmp_play_buffer
    // takes its size in bytes, hence the factor of 2.
    std::vector<int16_t> buf(44100 * 2);
    for (int second = 0; second < 6; ++second) {
      // At most six seconds are rendered. A nonzero return, at the module's end or on an error,
      // stops rendering early.
      if (xmp_play_buffer(ctx, buf.data(), int(buf.size() * 2), 0) != 0) break;
      for (int16_t v : buf) s.push_back(v / 32768.f);
    }
    xmp_end_player(ctx);
  }
  CheckLoud(rel, s);
  // The player output is interleaved stereo.
  CheckDc(rel, s, 2);
  xmp_release_module(ctx);
  xmp_free_context(ctx);
}

}  // namespace

int main(int argc, char** argv) {
  // With no argument, the compile-time QX_ASSETS_DIR is used.
  gRoot = argc > 1 ? argv[1] : QX_ASSETS_DIR;
  size_t total = 0;
  for (const char* rel : kFiles) {
    const auto b = Read(rel);
    // Every listed file must be readable and non-empty. Its size also adds to the byte total in
    // the summary line.
    if (b.empty()) Fail(std::string(rel) + ": missing or empty");
    total += b.size();
  }
  CheckFont("gfx/radiostars.ttf", {11, 16, 24, 76});
  CheckFont("gfx/whitrabt.ttf", {10});
  CheckImages();
  CheckAtlas();
  CheckShapes();
  CheckSounds();
  CheckModule();
  std::printf("%zu files, %zu bytes; %d failure(s)\n", std::size(kFiles), total, gFailures);
  // Any failure at all gives exit status 1.
  return gFailures ? 1 : 0;
}
