#include "game/core/images.h"

#include "game/core/fatal.h"

platform::ImagePtr LoadImage(const std::string& path, int flags) {
  platform::ImagePtr image = platform::LoadImage(path, flags);
  if (!image) RuntimeError("The following image failed to load: " + path);
  platform::DrawImage(image, 0, 0, 0);
  return image;
}
