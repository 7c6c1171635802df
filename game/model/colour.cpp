/*
 * Builds, packs, unpacks, adjusts and fades TARGB colours; every path that changes a channel ends
 * by repacking argb or taking it whole.
 */
#include "game/model/colour.h"

#include <cmath>

#include "game/core/fatal.h"
#include "game/core/helpers.h"
#include "platform/numeric.h"

std::shared_ptr<TARGB> TARGB::Create(const std::vector<int>& values) {
  auto colour = std::make_shared<TARGB>();
  colour->Set(values);
  return colour;
}

void TARGB::Set(const std::vector<int>& values) {
  switch (values.size()) {
    case 1:
      _FromInt(values[0]);
      break;
    case 3: {
      // Three values are taken as opaque red, green and blue: alpha 255 goes in front.
      const int v[4] = {255, values[0], values[1], values[2]};
      _FromArray(v);
      break;
    }
    case 4:
      _FromArray(values.data());
      break;
    default:
      RuntimeError("Error in Dimensions of TARGB Create");
  }
}

int TARGB::Blend() {
  // The fade mixes from blendcolor toward the colour as blendframe counts down. With blendframes
  // 10 and a channel of 100 against 255, step 10 gives 100 + 155 × 1 = 255 and step 5 gives
  // Int(177.5). Step 0 gives exactly 100, and then blendframe drops to -1 and the fade stops.
  if (!(blendframe > -1 && blendframes > 0)) return argb;
  const float f = blendframe / blendframes;
  const uint32_t packed = static_cast<uint32_t>(argb);
  const uint32_t blendFrom = static_cast<uint32_t>(blendcolor);
  // Alpha comes from a and takes no part in the fade.
  uint32_t result = static_cast<uint32_t>(a) << 24;
  for (int shift = 16; shift >= 0; shift -= 8) {
    const int c = static_cast<int>((packed >> shift) & 255);
    const int k = static_cast<int>((blendFrom >> shift) & 255);
    const int channel = platform::Int(c + std::abs(c - k) * f);
    result |= static_cast<uint32_t>(channel) << shift;
  }
  blendframe = blendframe - 1;
  return static_cast<int>(result);
}

void TARGB::AdjARGB(int da, int dr, int dg, int db) {
  a = ClampChannel(a + da);
  r = ClampChannel(r + dr);
  g = ClampChannel(g + dg);
  b = ClampChannel(b + db);
  _SetARGB();
}

void TARGB::_SetARGB() {
  argb = static_cast<int>((static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
                          (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b));
}

void TARGB::_FromInt(int v) {
  const uint32_t u = static_cast<uint32_t>(v);
  // Alpha needs no mask: the unsigned shift leaves only the top byte, so a colour given as
  // 0xRRGGBB gets alpha 0.
  a = static_cast<int>(u >> 24);
  r = static_cast<int>((u >> 16) & 255);
  g = static_cast<int>((u >> 8) & 255);
  b = static_cast<int>(u & 255);
  argb = v;
}

void TARGB::_FromArray(const int values[4]) {
  a = values[0];
  r = values[1];
  g = values[2];
  b = values[3];
  _SetARGB();
}
