/*
 * Binds dinfo's statics to session members, so the stack and overlay reset with the session. Push
 * copies the drawing layer's state into a dinfo on the stack, and Pop writes the top one back.
 * Echo brackets its drawing in Push and Pop, so the overlay never changes the caller's state.
 */
#include "game/core/renderstate.h"

#include "game/core/programstate.h"
#include "game/core/text.h"
#include "platform/numeric.h"
#include "platform/system.h"

std::vector<std::string>& dinfo::list = gSession.overlayLines;
std::vector<dinfo>& dinfo::RenderStateList = gSession.renderStack;
float& dinfo::textScale = gSession.overlayScale;
float& dinfo::textAlpha = gSession.overlayAlpha;
int& dinfo::x = gSession.overlayX;
int& dinfo::y = gSession.overlayY;
int& dinfo::drawMem = gSession.overlayMemory;
int64_t& dinfo::peakMemory = gSession.peakMemory;

void dinfo::Push() {
  using namespace platform;
  dinfo s;
  s.Alpha = GetAlpha();
  s.Blend = GetBlend();
  GetClsColor(s.ClsColor_R, s.ClsColor_G, s.ClsColor_B);
  GetColor(s.Color_R, s.Color_G, s.Color_B);
  GetHandle(s.Handle_X, s.Handle_Y);
  s.ImageFont = GetImageFont();
  s.LineWidth = GetLineWidth();
  GetMaskColor(s.MaskColor_R, s.MaskColor_G, s.MaskColor_B);
  GetOrigin(s.Origin_X, s.Origin_Y);
  s.Rotation = GetRotation();
  GetScale(s.Scale_X, s.Scale_Y);
  GetViewport(s.Viewport_X, s.Viewport_Y, s.Viewport_Width, s.Viewport_Height);
  RenderStateList.push_back(std::move(s));
}

void dinfo::Pop() {
  using namespace platform;
  if (RenderStateList.empty()) return;
  // The entry is moved out before pop_back destroys it.
  dinfo s = std::move(RenderStateList.back());
  RenderStateList.pop_back();
  SetAlpha(s.Alpha);
  SetBlend(s.Blend);
  SetClsColor(s.ClsColor_R, s.ClsColor_G, s.ClsColor_B);
  SetColor(s.Color_R, s.Color_G, s.Color_B);
  SetHandle(s.Handle_X, s.Handle_Y);
  SetImageFont(s.ImageFont);
  SetLineWidth(s.LineWidth);
  SetMaskColor(s.MaskColor_R, s.MaskColor_G, s.MaskColor_B);
  SetOrigin(s.Origin_X, s.Origin_Y);
  SetRotation(s.Rotation);
  SetScale(s.Scale_X, s.Scale_Y);
  SetViewport(s.Viewport_X, s.Viewport_Y, s.Viewport_Width, s.Viewport_Height);
}

void dinfo::AddText(const std::string& text) { list.push_back(text); }

void dinfo::Echo() {
  using namespace platform;
  Push();
  const int64_t memory = AllocatedMemory();
  // The peak is raised before the overlay line is built, so the line never shows a peak below the
  // current figure.
  if (memory > peakMemory) peakMemory = memory;
  SetHandle(0, 0);
  SetRotation(0);
  SetScale(textScale, textScale);
  SetAlpha(textAlpha);
  SetColor(255, 255, 255);
  // Lines are spaced by the scaled height of "O"; a scale of 2 on 12-pixel text gives 24.
  const int lineHeight = Int(TextHeight("O") * textScale);
  if (drawMem == 1) {
    // Inserted at the front so that it heads the column.
    list.insert(list.begin(), std::to_string(memory) + " -> " + std::to_string(peakMemory));
  }
  int lineY = y;
  for (const std::string& line : list) {
    ::DrawText(line, x, lineY);
    lineY += lineHeight;
  }
  list.clear();
  Pop();
}
