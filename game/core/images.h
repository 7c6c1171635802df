// The game's image loader: a failed load is fatal, and every image is drawn once as it loads.
// It stands beside platform::LoadImage; game code calls it unqualified, the layer's qualified.
#pragma once

#include <string>

#include "platform/gfx.h"

// Loads through the drawing layer (flags -1 = its defaults; the handle is centred while
// automatic mid-handles are on), draws frame 0 once at (0, 0) with the state in force, and
// returns it. A failed load ends the program: "The following image failed to load: " + path.
platform::ImagePtr LoadImage(const std::string& path, int flags);
