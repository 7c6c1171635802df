/*
 * Reads the source's bytes and decodes them through the drawing layer. When either step fails,
 * ImageFailed ends the program, so a caller never receives a null image.
 */
#include "game/core/images.h"

#include <cstdint>
#include <vector>

#include "game/core/fatal.h"

namespace {

// The source's bytes; false when a path cannot be read or there is no stream.
bool SourceBytes(const ImageSource& source, std::vector<uint8_t>& bytes) {
  if (source.isPath) return platform::LoadBytes(source.path, bytes);
  if (!source.stream) return false;
  bytes = source.stream->ReadAll();
  return true;
}

[[noreturn]] void ImageFailed(const ImageSource& source) {
  // A stream source has no path, so the message ends after the colon.
  RuntimeError("The following image failed to load: " + (source.isPath ? source.path : ""));
}

}  // namespace

platform::ImagePtr LoadImage(const ImageSource& source, int flags) {
  std::vector<uint8_t> bytes;
  platform::ImagePtr image;
  // Decoding is tried only when the bytes were read; an unreadable source and a failed decode
  // reach the same fatal message.
  if (SourceBytes(source, bytes)) {
    image = platform::LoadImageFromMemory(bytes.data(), bytes.size(), flags);
  }
  if (!image) ImageFailed(source);
  platform::DrawImage(image, 0, 0, 0);
  return image;
}

platform::ImagePtr LoadAnimImage(const ImageSource& source, int cellWidth, int cellHeight,
                                 int firstCell, int cellCount, int flags) {
  std::vector<uint8_t> bytes;
  platform::ImagePtr image;
  if (SourceBytes(source, bytes)) {
    image = platform::LoadAnimImageFromMemory(bytes.data(), bytes.size(), cellWidth, cellHeight,
                                              firstCell, cellCount, flags);
  }
  if (!image) ImageFailed(source);
  // Frames 0 to cellCount - 1 are each drawn once; a cellCount of zero or less draws none.
  for (int frame = 0; frame < cellCount; ++frame) platform::DrawImage(image, 0, 0, frame);
  return image;
}
