// Image fonts: a TrueType face rasterised once, at load, into one glyph texture.
//
// Glyph metrics are whole pixels: `left`/`top` place the glyph's box relative to the pen on the
// baseline (top counts up), `advance` moves the pen. Codes are 8-bit (Latin-1, so code c is
// Unicode c); a code the face lacks, and every control code, has no glyph and advances 0.
// Failure: LoadImageFont (gfx.h) gives nullptr when the bytes are not a usable face.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx.h"

namespace platform {

class TImageFont {
 public:
  struct Glyph {
    bool present = false;
    int advance = 0;
    int left = 0, top = 0;
    int width = 0, height = 0;  // 0 x 0 for a blank glyph such as the space
    int frame = -1;             // frame of `atlas`; -1 when there is nothing to draw
  };

  // Rasterises codes 32..255 of the face in `bytes` at `size` pixels; false when unusable.
  bool Build(const std::vector<uint8_t>& bytes, int size, bool smooth);

  const Glyph& GlyphFor(unsigned char code) const { return glyphs_[code]; }
  int LineHeight() const { return lineHeight_; }
  int Ascender() const { return ascender_; }
  int Width(const std::string& text) const;
  const ImagePtr& Atlas() const { return atlas_; }

 private:
  std::array<Glyph, 256> glyphs_{};
  int lineHeight_ = 0;
  int ascender_ = 0;
  ImagePtr atlas_;
};

}  // namespace platform
