// The SDL input source (see input_sdl.h). Keys are mapped by scancode, i.e. by their place on
// the keyboard, to the game's key numbering; typed text arrives as characters, with Return (13)
// and Backspace (8) added as characters the way a classic console reader gives them. Mouse
// coordinates go through the display's letterbox mapping; on each new window the pointer starts
// where the system has it (outside the window: off the display). Focus loss and minimising
// count as losing focus; a window close or a quit event is a terminate request.
#include "platform/input_sdl.h"

#include <SDL.h>

#include <array>

#include "platform/sdl_display.h"

namespace platform {

namespace {

constexpr std::array<int, SDL_NUM_SCANCODES> BuildKeyTable() {
  std::array<int, SDL_NUM_SCANCODES> t{};
  for (int i = 0; i < 26; ++i) t[SDL_SCANCODE_A + i] = 65 + i;
  for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_1 + i] = 49 + i;
  t[SDL_SCANCODE_0] = 48;
  for (int i = 0; i < 12; ++i) t[SDL_SCANCODE_F1 + i] = 112 + i;
  for (int i = 0; i < 12; ++i) t[SDL_SCANCODE_F13 + i] = 124 + i;
  for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_KP_1 + i] = 97 + i;
  t[SDL_SCANCODE_KP_0] = 96;
  t[SDL_SCANCODE_KP_MULTIPLY] = 106;
  t[SDL_SCANCODE_KP_PLUS] = 107;
  t[SDL_SCANCODE_KP_MINUS] = 109;
  t[SDL_SCANCODE_KP_PERIOD] = 110;
  t[SDL_SCANCODE_KP_DIVIDE] = 111;
  t[SDL_SCANCODE_KP_ENTER] = 13;
  t[SDL_SCANCODE_NUMLOCKCLEAR] = 144;
  t[SDL_SCANCODE_BACKSPACE] = 8;
  t[SDL_SCANCODE_TAB] = 9;
  t[SDL_SCANCODE_CLEAR] = 12;
  t[SDL_SCANCODE_RETURN] = 13;
  t[SDL_SCANCODE_RETURN2] = 13;
  t[SDL_SCANCODE_PAUSE] = 19;
  t[SDL_SCANCODE_CAPSLOCK] = 20;
  t[SDL_SCANCODE_ESCAPE] = 27;
  t[SDL_SCANCODE_SPACE] = 32;
  t[SDL_SCANCODE_PAGEUP] = 33;
  t[SDL_SCANCODE_PAGEDOWN] = 34;
  t[SDL_SCANCODE_END] = 35;
  t[SDL_SCANCODE_HOME] = 36;
  t[SDL_SCANCODE_LEFT] = 37;
  t[SDL_SCANCODE_UP] = 38;
  t[SDL_SCANCODE_RIGHT] = 39;
  t[SDL_SCANCODE_DOWN] = 40;
  t[SDL_SCANCODE_SELECT] = 41;
  t[SDL_SCANCODE_EXECUTE] = 43;
  t[SDL_SCANCODE_PRINTSCREEN] = 44;
  t[SDL_SCANCODE_INSERT] = 45;
  t[SDL_SCANCODE_DELETE] = 46;
  t[SDL_SCANCODE_LGUI] = 91;
  t[SDL_SCANCODE_RGUI] = 92;
  t[SDL_SCANCODE_APPLICATION] = 93;
  t[SDL_SCANCODE_SCROLLLOCK] = 145;
  t[SDL_SCANCODE_LSHIFT] = 160;
  t[SDL_SCANCODE_RSHIFT] = 161;
  t[SDL_SCANCODE_LCTRL] = 162;
  t[SDL_SCANCODE_RCTRL] = 163;
  t[SDL_SCANCODE_LALT] = 164;
  t[SDL_SCANCODE_RALT] = 165;
  t[SDL_SCANCODE_SEMICOLON] = 186;
  t[SDL_SCANCODE_EQUALS] = 187;
  t[SDL_SCANCODE_COMMA] = 188;
  t[SDL_SCANCODE_MINUS] = 189;
  t[SDL_SCANCODE_PERIOD] = 190;
  t[SDL_SCANCODE_SLASH] = 191;
  t[SDL_SCANCODE_GRAVE] = 192;
  t[SDL_SCANCODE_LEFTBRACKET] = 219;
  t[SDL_SCANCODE_BACKSLASH] = 220;
  t[SDL_SCANCODE_RIGHTBRACKET] = 221;
  t[SDL_SCANCODE_APOSTROPHE] = 222;
  t[SDL_SCANCODE_NONUSBACKSLASH] = 226;
  return t;
}

constexpr std::array<int, SDL_NUM_SCANCODES> kKeyTable = BuildKeyTable();

int ButtonOf(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 3;
    default:
      return 0;
  }
}

// Feeds the code points of a UTF-8 text to the sink; malformed bytes are skipped.
void DeliverText(const char* text, InputSink& sink) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    uint32_t cp = *p;
    int extra = cp < 0x80             ? 0
                : (cp & 0xE0) == 0xC0 ? 1
                : (cp & 0xF0) == 0xE0 ? 2
                : (cp & 0xF8) == 0xF0 ? 3
                                      : -1;
    ++p;
    if (extra < 0) continue;
    if (extra > 0) cp &= 0x3F >> extra;
    bool ok = true;
    for (int i = 0; i < extra; ++i, ++p) {
      if ((*p & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = cp << 6 | (*p & 0x3F);
    }
    if (ok) sink.OnChar(cp);
  }
}

class SdlInputSource : public InputSource {
 public:
  void Pump(InputSink& sink) override {
    SDL_Window* window = detail::DisplayWindow();
    if (!window) return;  // no window: no events to read, nothing to touch
    // By id: a new window may reuse the address of the one closed before it.
    const bool newWindow = SDL_GetWindowID(window) != appliedWindow_;
    if (newWindow) {
      appliedWindow_ = SDL_GetWindowID(window);
      SDL_ShowCursor(cursorVisible_ ? SDL_ENABLE : SDL_DISABLE);
      SDL_StartTextInput();
    }
    // Every input query pumps, and asking the window system costs microseconds: a page that
    // scans all 255 keys per frame would spend milliseconds. Ask it at most once per
    // millisecond; events already queued are always delivered.
    Uint64 now = SDL_GetTicks64();
    if (now != lastPumpMs_ || newWindow) {
      lastPumpMs_ = now;
      SDL_PumpEvents();
    }
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Handle(e, sink);
    // After the queue, so that no older motion overrides it.
    if (newWindow) ReportPointer(window, sink);
  }

  void WarpMouse(int x, int y) override {
    SDL_Window* window = detail::DisplayWindow();
    if (!window) return;
    int wx, wy;
    detail::DisplayToWindow(x, y, wx, wy);
    // The warp comes back as a motion event at (wx, wy); report it as the asked position,
    // which the window-to-display rounding might not give back exactly.
    warp_ = {true, wx, wy, x, y};
    SDL_WarpMouseInWindow(window, wx, wy);
  }

  void SetCursorVisible(bool visible) override {
    cursorVisible_ = visible;
    if (detail::DisplayWindow()) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  }

 private:
  // Until the pointer moves over a new window no motion event comes: start from where the
  // system has it, which outside the window lies off the display (over nothing).
  void ReportPointer(SDL_Window* window, InputSink& sink) {
    int gx = 0, gy = 0, winX = 0, winY = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window, &winX, &winY);
    warp_.pending = false;
    Moved(gx - winX, gy - winY, sink);
  }

  void Moved(int wx, int wy, InputSink& sink) {
    int dx, dy;
    if (warp_.pending && wx == warp_.wx && wy == warp_.wy) {
      dx = warp_.dx;
      dy = warp_.dy;
    } else {
      detail::WindowToDisplay(wx, wy, dx, dy);
    }
    warp_.pending = false;
    sink.OnMouseMove(dx, dy);
  }

  void Handle(const SDL_Event& e, InputSink& sink) {
    switch (e.type) {
      case SDL_QUIT:
        sink.OnTerminate();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            sink.OnFocus(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            sink.OnFocus(false);
            break;
          case SDL_WINDOWEVENT_CLOSE:
            sink.OnTerminate();
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN: {
        int code = KeyCodeOfScancode(e.key.keysym.scancode);
        if (code) sink.OnKeyDown(code, e.key.repeat != 0);
        // Return and Backspace are typed characters too (repeating with the key).
        if (code == 13 || code == 8) sink.OnChar(static_cast<uint32_t>(code));
        break;
      }
      case SDL_KEYUP: {
        int code = KeyCodeOfScancode(e.key.keysym.scancode);
        if (code) sink.OnKeyUp(code);
        break;
      }
      case SDL_TEXTINPUT:
        DeliverText(e.text.text, sink);
        break;
      case SDL_MOUSEMOTION:
        // Motion over a window closed since is in coordinates that no longer mean anything.
        if (e.motion.windowID == appliedWindow_) Moved(e.motion.x, e.motion.y, sink);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int button = ButtonOf(e.button.button);
        if (!button) break;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          sink.OnMouseDown(button);
        } else {
          sink.OnMouseUp(button);
        }
        break;
      }
      default:
        break;
    }
  }

  struct Warp {
    bool pending = false;
    int wx = 0, wy = 0;  // window coordinates the pointer was sent to
    int dx = 0, dy = 0;  // the display position that was asked for
  };
  Warp warp_;
  bool cursorVisible_ = true;
  Uint32 appliedWindow_ = 0;  // id of the window the settings above were applied to
  Uint64 lastPumpMs_ = 0;
};

}  // namespace

int KeyCodeOfScancode(int scancode) {
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return kKeyTable[static_cast<size_t>(scancode)];
}

std::shared_ptr<InputSource> MakeSdlInputSource() { return std::make_shared<SdlInputSource>(); }

}  // namespace platform
