// PNG decoding and encoding through libpng's simplified API, memory to memory.
#include "platform/image.h"

#include <png.h>

#include <cstring>

namespace platform {

bool DecodePng(const uint8_t* data, size_t size, TPixmap& out, bool& hasAlpha) {
  // Null or empty input fails before libpng is called.
  if (data == nullptr || size == 0) return false;
  png_image image;
  // libpng's simplified API needs a zeroed structure with its version set before reading starts.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  // The header read supplies the sides. A side of 0 or above kMaxPictureSide is refused before any
  // pixel buffer is allocated, and after a successful begin_read every exit frees the image.
  if (image.width == 0 || image.height == 0 ||
      image.width > static_cast<png_uint_32>(kMaxPictureSide) ||
      image.height > static_cast<png_uint_32>(kMaxPictureSide)) {
    png_image_free(&image);
    return false;
  }
  // The file's own alpha flag is read here, before format is overwritten to request RGBA8 output.
  hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_RGBA;
  // With format RGBA this is width * height * 4 bytes, so 4096 x 4096 gives at most 64 MiB.
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // A stride of 0 means tightly packed rows, top row first.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  // out is written only on success.
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba = std::move(pixels);
  return true;
}

bool EncodePng(const TPixmap& pixmap, int compression, std::vector<uint8_t>& out) {
  (void)compression;  // the simplified writer picks its own zlib level
  // The buffer must match the sides exactly: 2 x 2 needs 16 bytes.
  if (pixmap.width <= 0 || pixmap.height <= 0 ||
      pixmap.rgba.size() != static_cast<size_t>(pixmap.width) * pixmap.height * 4) {
    return false;
  }
  std::vector<uint8_t> rgb(static_cast<size_t>(pixmap.width) * pixmap.height * 3);
  for (size_t i = 0, j = 0; j < rgb.size(); i += 4, j += 3) {
    rgb[j] = pixmap.rgba[i];
    rgb[j + 1] = pixmap.rgba[i + 1];
    rgb[j + 2] = pixmap.rgba[i + 2];
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pixmap.width);
  image.height = static_cast<png_uint_32>(pixmap.height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t bytes = 0;
  // This first call, with a null buffer, only asks for the encoded size. The second call writes
  // the data, and the final resize trims to the bytes actually written.
  if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, rgb.data(), 0, nullptr)) return false;
  out.resize(bytes);
  if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, rgb.data(), 0, nullptr)) {
    return false;
  }
  out.resize(bytes);
  return true;
}

}  // namespace platform
