// PNG decoding and encoding for the drawing layer (libpng), in memory only.
//
// DecodePng gives RGBA8 pixels, top row first, whatever the file's colour type or bit depth,
// and says whether the file carried transparency (an alpha channel or a tRNS chunk). Corrupt,
// truncated or absurdly large input gives false, never a crash. EncodePng writes an opaque RGB
// PNG (the pixmap's alpha is dropped).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx.h"

namespace platform {

// Pictures larger than this on either side are refused (a hostile header could ask for
// gigabytes); the game's largest picture is 1024 pixels wide.
constexpr int kMaxPictureSide = 4096;

bool DecodePng(const uint8_t* data, size_t size, TPixmap& out, bool& hasAlpha);
bool EncodePng(const TPixmap& pixmap, int compression, std::vector<uint8_t>& out);

}  // namespace platform
