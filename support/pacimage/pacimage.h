// Sprite atlas (TPac) and views on one group of it (TPacImage), used as animations or as bitmap
// fonts. The atlas is one picture plus a text index (".pac") whose rows each give one entry's
// rectangle in pixels, its advance width as a font glyph, the group it belongs to and its frame
// number within the group. An entry is drawn by pointing the picture's single texture frame at
// it, so all glyphs share one texture.
//
// Index rows: "name, x, y, w, h, charW, parent, frame", columns separated by ", "; lines that
// begin with "#" are comments, "#frames: N" gives the row count. The picture lies beside the
// index with the extension ".png". Units: pixels; texture coordinates are fractions of the
// power-of-two texture sides.
//
// Failure: LoadPac returns nullptr when the index or its picture cannot be read. Bad rows never
// crash: numbers read as far as they make sense (else 0), the arrays are sized by the rows when
// the count line is missing or too small, and a frame number outside 0..kMaxFrame is ignored.
// A view on a missing group draws nothing and measures 0. A character without a glyph in the
// group is skipped alike by DrawText and TextWidth (it draws nothing and advances nothing).
//
// Text colour codes: "\$RRGGBB" sets the colour for the rest of the text (the colour in force
// before the call comes back after it); two backslashes stand for one drawn backslash.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "platform/list.h"

class TPac;
class TPacImage;
using TPacPtr = std::shared_ptr<TPac>;
using TPacImagePtr = std::shared_ptr<TPacImage>;
using FrameArray = std::shared_ptr<const std::vector<int>>;  // atlas index per frame number

class TPac : public std::enable_shared_from_this<TPac> {
 public:
  static constexpr int kMaxFrame = 65535;  // larger frame numbers in an index are ignored

  platform::TStringMap<FrameArray> names;  // group name -> frame array
  platform::ImagePtr image;                // the atlas picture; null after Free
  int width = 0, height = 0;               // declared by the format; stay 0
  std::vector<float> u0, v0, u1, v1;       // texture coordinates of each entry's edges
  std::vector<int> w, h;                   // entry size in pixels
  std::vector<int> charW;                  // advance width as a font glyph

  // Reads the index at path ("incbin::" names work) and its picture, loaded with the image
  // flags (-1: the drawing layer's defaults). nullptr when either cannot be read.
  static TPacPtr LoadPac(const std::string& path, int flags);
  TPacImagePtr GetImage(const std::string& name);
  static float Pow2Size(int n);  // smallest power of two >= n, from 1
  void Free();                   // drops the picture; nothing draws afterwards
  // Atlas index of frame 0 of the group; -1 when the group does not exist or is empty.
  int GetIndex(const std::string& name) const;
  // The group's frame array (shared), or an empty one.
  FrameArray GetFrameArray(const std::string& name) const;
  int Count() const { return static_cast<int>(w.size()); }
  // Draws entry `index` stretched into its w x h rectangle at (x + ox, y + oy), the rectangle
  // running from (-hx, -hy) about that point, with the current rotation, scale, colour, alpha
  // and blend. The picture's frame keeps the entry's coordinates afterwards. An index outside
  // the atlas draws nothing.
  void Draw(float x, float y, int index, float hx, float hy, float ox, float oy);
  // The part of `text` before the first `separator`; `text` keeps what follows it, or becomes
  // empty when there is no separator.
  static std::string ShiftText(std::string& text, const std::string& separator);
};

class TPacImage {
 public:
  // Called before each glyph with the accumulated glyph offsets (kept for later glyphs) and the
  // character's position in the text; the result is ignored.
  using GlyphCallback = std::function<int(float& dx, float& dy, int position)>;

  TPacPtr pac;
  FrameArray images = std::make_shared<const std::vector<int>>();
  int lastFrame = 0;  // number of frames - 1 (-1 for a missing group)
  int midHandle = 1;  // nonzero: Draw centres the frame on the point

  static TPacImagePtr GetImage(const TPacPtr& pac, const std::string& name);
  int Width(int frame) const;   // 0 for a frame the view does not have
  int Height(int frame) const;  // 0 for a frame the view does not have
  void Draw(float x, float y, int frame);
  // Draws text with the group as a font (glyph of code c = frame c - 32), placed by the
  // current drawing handle: the handle's point of the text's top-left-anchored layout falls on
  // (x, y). perGlyph nonzero turns and scales every glyph about its own point. Returns 0.
  int DrawText(const std::string& text, float x, float y, float spacing, int mono, int perGlyph,
               const GlyphCallback& callback = nullptr);
  // Width in pixels of the widest line, truncated to whole pixels after every glyph.
  int TextWidth(const std::string& text, float spacing, int mono) const;
  // Line height (of frame 0) times the number of lines.
  int TextHeight(const std::string& text) const;

 private:
  // Atlas index of a frame of this view (the glyph of code c is frame c - 32), or -1 when there
  // is no such frame or it points outside the atlas.
  int EntryOf(int frame) const;
};
