/*
 * Loads a sprite sheet from a text list of entries with a PNG of the same name beside it, and
 * draws its entries and text set in it. Each entry row gives a pixel rectangle, a character width,
 * a group name and a frame number. Rectangles become texture coordinates over the image size
 * rounded up to powers of two, and rows are gathered by group into shared frame arrays. A
 * TPacImage views one group: it maps frames to entries to draw them, and it maps the frame number
 * to a character code minus 32 to draw and measure text. DrawText and TextWidth read text through
 * the same NextToken, so colour codes never count as glyphs.
 */
#include "support/pacimage/pacimage.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/numeric.h"
#include "platform/stream.h"

namespace {

// An integer column: leading blanks, an optional sign and decimal digits, up to the first other
// character; anything else reads 0. Saturates instead of overflowing.
int ParseInt(const std::string& text) {
  // Only spaces and tabs count as blanks; empty or all-blank text returns before text[i] is read.
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos) return 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // The cap at 2^32 keeps value*10 within long long; the clamp below then saturates, so
    // "99999999999" gives 2147483647 and "-3000000000" gives -2147483648.
    value = std::min(value * 10 + (text[i] - '0'), 1LL << 32);
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp(value, -2147483648LL, 2147483647LL));
}

// A real column in decimal notation (sign, digits, point, exponent), up to the first character
// that does not fit; no "inf", "nan" or hexadecimal forms.
float ParseReal(const std::string& text) {
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos) return 0;
  const size_t start = i;
  // Advances the shared position i over digits and reports whether it took any.
  auto digits = [&] {
    size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i > from;
  };
  if (text[i] == '+' || text[i] == '-') ++i;
  bool any = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    any = digits() || any;
  }
  // A bare sign or point, such as "-." , gives 0 without calling strtod.
  if (!any) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t mark = i++;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // An exponent without digits, as in "2e+", is backed out, so only "2" is parsed.
    if (!digits()) i = mark;
  }
  // strtod sees only the span checked above; the clamp keeps the float conversion finite.
  const double value = std::strtod(text.substr(start, i - start).c_str(), nullptr);
  return static_cast<float>(std::clamp(value, -1e30, 1e30));
}

// The path with its extension (the part after the last "." of the last path element) replaced.
std::string ReplaceExtension(const std::string& path, const std::string& extension) {
  // Both "/" and ":" end a path element, so in "dir.v/font" the dot lies before the slash and the
  // result is "dir.v/font.png".
  const size_t slash = path.find_last_of("/:");
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return path + extension;
  }
  return path.substr(0, dot) + extension;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Reads at most two hex digits and stops at the first other character, so "4g" gives 4 and "zz"
// gives 0; both positions must exist in the text.
int HexPair(const std::string& text, size_t at) {
  int value = 0;
  for (size_t i = at; i < at + 2; ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      break;
    }
    value = value * 16 + digit;
  }
  return value;
}

// One step of reading a text with colour codes, shared by drawing and measuring so that both
// see the same glyphs.
struct Token {
  enum Kind { kNewline, kNothing, kColour, kGlyph } kind;
  int r = 0, g = 0, b = 0;  // kColour
  size_t next = 0;          // position of the next character to read
};

// A "\$" code needs all eight characters, so "\$FF8000" gives colour 255,128,0 with next at i+8,
// while a shorter one falls through and its backslash becomes a glyph. After a doubled backslash,
// reading resumes at the second backslash.
Token NextToken(const std::string& text, size_t i) {
  const char c = text[i];
  if (c == '\n') return {Token::kNewline, 0, 0, 0, i + 1};
  if (c == '\\' && i + 1 < text.size()) {
    if (text[i + 1] == '\\') return {Token::kNothing, 0, 0, 0, i + 1};
    if (text[i + 1] == '$' && i + 7 < text.size()) {
      return {Token::kColour, HexPair(text, i + 2), HexPair(text, i + 4), HexPair(text, i + 6),
              i + 8};
    }
  }
  return {Token::kGlyph, 0, 0, 0, i + 1};
}

}  // namespace

// --- TPac ---------------------------------------------------------------------------------

std::string TPac::ShiftText(std::string& text, const std::string& separator) {
  // Cuts off the text before the separator along with the separator itself: "a, b" returns "a" and
  // leaves "b". Without the separator the whole text is returned and text is left empty.
  const size_t at = text.find(separator);
  if (at == std::string::npos) {
    std::string head;
    head.swap(text);
    return head;
  }
  std::string head = text.substr(0, at);
  text.erase(0, at + separator.size());
  return head;
}

// The smallest power of two not below n, e.g. 300 gives 512; n of 1 or less gives 1.
float TPac::Pow2Size(int n) {
  double t = 1;
  while (t < n) t *= 2;
  return static_cast<float>(t);
}

TPacPtr TPac::LoadPac(const std::string& path, int flags) {
  platform::StreamPtr stream = platform::ReadStream(path);
  if (!stream) return nullptr;
  std::vector<std::string> lines;
  while (!stream->Eof()) lines.push_back(stream->ReadLine());
  stream->Close();

  int count = -1;  // from the first count line only, whatever its value
  bool counted = false;
  size_t rows = 0;
  for (const std::string& line : lines) {
    // Only the first count line is used; rows are counted by the same "#" rule the filling pass
    // uses, so index stays below slots.
    if (!counted && StartsWith(line, "#frames: ")) {
      std::string rest = line;
      ShiftText(rest, "#frames: ");
      count = ParseInt(rest);
      counted = true;
    }
    if (!StartsWith(line, "#")) ++rows;
  }

  auto pac = std::make_shared<TPac>();
  pac->image = platform::LoadImage(ReplaceExtension(path, ".png"), flags);
  // Without its image the whole sheet is dropped and null is returned.
  if (!pac->image) return nullptr;
  const float pw = Pow2Size(pac->image->width);
  const float ph = Pow2Size(pac->image->height);

  // Sized by the larger of the declared count and the rows found, so a wrong count line never
  // lets a row write outside the arrays.
  const size_t slots = std::max(rows, static_cast<size_t>(std::max(count, 0)));
  for (auto* a : {&pac->u0, &pac->v0, &pac->u1, &pac->v1}) a->assign(slots, 0.0f);
  for (auto* a : {&pac->w, &pac->h, &pac->charW}) a->assign(slots, 0);

  std::map<std::string, std::vector<int>> groups;
  size_t index = 0;
  for (const std::string& row : lines) {
    if (StartsWith(row, "#")) continue;
    std::string rest = row;
    ShiftText(rest, ", ");  // the entry name plays no part
    // A missing column reads as 0 because ShiftText returns "" once the text is used up. For
    // example, x 32 and w 16 in a 256-pixel-wide image give u0 0.125 and u1 0.1875.
    const float x = ParseReal(ShiftText(rest, ", "));
    const float y = ParseReal(ShiftText(rest, ", "));
    const float w = ParseReal(ShiftText(rest, ", "));
    const float h = ParseReal(ShiftText(rest, ", "));
    pac->u0[index] = x / pw;
    pac->v0[index] = y / ph;
    pac->u1[index] = (x + w) / pw;
    pac->v1[index] = (y + h) / ph;
    pac->w[index] = platform::Int(w);
    pac->h[index] = platform::Int(h);
    pac->charW[index] = ParseInt(ShiftText(rest, ", "));
    const std::string parent = ShiftText(rest, ", ");
    const int frame = ParseInt(ShiftText(rest, ", "));
    // A frame outside 0 to kMaxFrame keeps its entry slot but joins no group. Gaps in a group stay
    // 0, which is entry 0, and a repeated frame number keeps the later row.
    if (frame >= 0 && frame <= kMaxFrame) {
      std::vector<int>& frames = groups[parent];
      if (frames.size() <= static_cast<size_t>(frame)) frames.resize(frame + 1, 0);
      frames[frame] = static_cast<int>(index);
    }
    ++index;
  }
  // Each group becomes an immutable shared array, so every view of a name shares it.
  for (auto& [name, frames] : groups) {
    pac->names[name] = std::make_shared<const std::vector<int>>(std::move(frames));
  }
  return pac;
}

TPacImagePtr TPac::GetImage(const std::string& name) {
  // weak_from_this yields a usable pointer only when this TPac is owned by a shared_ptr, as
  // LoadPac makes it.
  return TPacImage::GetImage(weak_from_this().lock(), name);
}

// Only the image is released; later Draw calls return at their image check and draw nothing.
void TPac::Free() { image.reset(); }

int TPac::GetIndex(const std::string& name) const {
  const FrameArray frames = GetFrameArray(name);
  // The entry of frame 0, or -1 for an unknown name or an empty group.
  return frames->empty() ? -1 : (*frames)[0];
}

FrameArray TPac::GetFrameArray(const std::string& name) const {
  auto it = names.find(name);
  if (it != names.end()) return it->second;
  // Unknown names all get this one empty array, so callers never receive a null array.
  static const FrameArray empty = std::make_shared<const std::vector<int>>();
  return empty;
}

void TPac::Draw(float x, float y, int index, float hx, float hy, float ox, float oy) {
  if (!image || index < 0 || index >= Count() || image->frames.empty()) return;
  const size_t i = static_cast<size_t>(index);
  platform::SetImageHandle(image, hx, hy);
  // The image's first frame is overwritten with this entry's texture rectangle on every draw.
  image->frames[0] = platform::ImageFrame{u0[i], v0[i], u1[i], v1[i]};
  platform::DrawImageRect(image, x + ox, y + oy, static_cast<float>(w[i]), static_cast<float>(h[i]),
                          0);
}

// --- TPacImage ------------------------------------------------------------------------------

TPacImagePtr TPacImage::GetImage(const TPacPtr& pac, const std::string& name) {
  auto view = std::make_shared<TPacImage>();
  view->pac = pac;
  if (pac) view->images = pac->GetFrameArray(name);
  view->lastFrame = static_cast<int>(view->images->size()) - 1;
  return view;
}

int TPacImage::EntryOf(int frame) const {
  // Rejects both a frame outside the group and an entry index outside the sheet; Width and Height
  // turn -1 into 0, and Draw skips it.
  if (!pac || !images || frame < 0 || static_cast<size_t>(frame) >= images->size()) return -1;
  const int index = (*images)[static_cast<size_t>(frame)];
  return index >= 0 && index < pac->Count() ? index : -1;
}

int TPacImage::Width(int frame) const {
  const int index = EntryOf(frame);
  return index < 0 ? 0 : pac->w[static_cast<size_t>(index)];
}

int TPacImage::Height(int frame) const {
  const int index = EntryOf(frame);
  return index < 0 ? 0 : pac->h[static_cast<size_t>(index)];
}

void TPacImage::Draw(float x, float y, int frame) {
  const int index = EntryOf(frame);
  if (index < 0) return;
  float hx = 0, hy = 0;
  // The handle moves to the centre in whole pixels: w 15 gives 7.
  if (midHandle != 0) {
    hx = static_cast<float>(pac->w[static_cast<size_t>(index)] / 2);
    hy = static_cast<float>(pac->h[static_cast<size_t>(index)] / 2);
  }
  pac->Draw(x, y, index, hx, hy, 0, 0);
}

int TPacImage::DrawText(const std::string& text, float x, float y, float spacing, int mono,
                        int perGlyph, const GlyphCallback& callback) {
  float hx = 0, hy = 0;
  platform::GetHandle(hx, hy);
  // The pen starts at the caller's handle and moves by lowering the handle. With charW 8 and
  // spacing 1 the second glyph's handle is 9 lower, so it appears 9 pixels further right. A
  // newline lowers cy the same way.
  float cx = hx, cy = hy;
  float dx = 0, dy = 0;
  int r, g, b;
  platform::GetColor(r, g, b);
  // Line height is the height of frame 0, the space character.
  const float lineHeight = static_cast<float>(Height(0));

  for (size_t i = 0; i < text.size();) {
    const Token token = NextToken(text, i);
    if (token.kind == Token::kNewline) {
      cx = hx;
      cy -= lineHeight;
    } else if (token.kind == Token::kColour) {
      platform::SetColor(token.r, token.g, token.b);
    } else if (token.kind == Token::kGlyph) {
      // The frame is the byte minus 32, so bytes below 32 give negative frames and are skipped.
      const int index = EntryOf(static_cast<unsigned char>(text[i]) - 32);
      if (index >= 0) {
        const size_t e = static_cast<size_t>(index);
        // In proportional mode the glyph is centred in its cell: w 12 and charW 8 give 2.
        const int centre = mono != 0 ? 0 : (pac->w[e] - pac->charW[e]) / 2;
        if (callback) callback(dx, dy, static_cast<int>(i));
        if (perGlyph == 0) {
          pac->Draw(x, y, index, cx + static_cast<float>(centre), cy, dx, dy);
        } else {
          // In per-glyph mode the pen moves the position instead, and the caller's handle is kept.
          pac->Draw(x - cx, y - cy, index, hx, hy, dx, dy);
        }
        const int advance = mono != 0 ? pac->w[e] : pac->charW[e];
        cx -= static_cast<float>(advance) + spacing;
      }
    }
    i = token.next;
  }
  // Restores the caller's colour so that colour codes in the text do not outlast the call.
  platform::SetColor(r, g, b);
  return 0;
}

int TPacImage::TextWidth(const std::string& text, float spacing, int mono) const {
  int widest = 0, line = 0;
  for (size_t i = 0; i < text.size();) {
    const Token token = NextToken(text, i);
    if (token.kind == Token::kNewline) {
      widest = std::max(widest, line);
      line = 0;
    } else if (token.kind == Token::kGlyph) {
      const int index = EntryOf(static_cast<unsigned char>(text[i]) - 32);
      if (index >= 0) {
        const size_t e = static_cast<size_t>(index);
        const int advance = mono != 0 ? pac->w[e] : pac->charW[e];
        // Every glyph adds its spacing, including the last one, so "ab" with charW 8 and spacing 1
        // measures 18.
        line = platform::Int(static_cast<float>(line) + (static_cast<float>(advance) + spacing));
      }
    }
    i = token.next;
  }
  return std::max(widest, line);
}

int TPacImage::TextHeight(const std::string& text) const {
  // Counts lines by newline bytes, so empty text is still one line high.
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  return Height(0) * lines;
}
