// The render-state stack and the debug overlay.
//
// dinfo::Push saves every value of the drawing layer's state (colour, alpha, blend, clear and
// mask colours, handle, image font, line width, origin, rotation, scale, viewport); dinfo::Pop
// puts the last saved state back. Pop on an empty stack does nothing.
// The overlay: the loops queue lines with AddText during a frame; Echo draws them in a column
// at (x, y), headed by the allocated-memory line "<bytes> -> <peak bytes>", then empties the
// queue and leaves the drawing state as it found it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx.h"

class dinfo {
 public:
  float Alpha = 0;
  int Blend = 0;
  int ClsColor_R = 0, ClsColor_G = 0, ClsColor_B = 0;
  int Color_R = 0, Color_G = 0, Color_B = 0;
  float Handle_X = 0, Handle_Y = 0;
  platform::ImageFontPtr ImageFont;
  float LineWidth = 0;
  int MaskColor_R = 0, MaskColor_G = 0, MaskColor_B = 0;
  float Origin_X = 0, Origin_Y = 0;
  float Rotation = 0;
  float Scale_X = 0, Scale_Y = 0;
  int Viewport_X = 0, Viewport_Y = 0, Viewport_Width = 0, Viewport_Height = 0;

  static std::vector<std::string>& list;       // overlay lines queued since the last Echo
  static std::vector<dinfo>& RenderStateList;  // the stack; its last entry is the top
  static float& textScale;
  static float& textAlpha;
  static int& x;
  static int& y;
  static int& drawMem;
  static int64_t& peakMemory;  // bytes; never falls

  static void Push();
  static void Pop();
  static void AddText(const std::string& text);
  static void Echo();
};
