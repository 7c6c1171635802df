// The polled input state: every query pumps the installed InputSource into one InputState and
// answers from it. Codes outside 1..255 and buttons outside 1..3 are dropped on arrival.
//
// Hit counts live until their key is queried or flushed, never per frame. A key repeat makes
// no hit. The last key (button) is the last one released after a press since the last flush.
// SIGINT and SIGTERM only set a flag that the next pump turns into a terminate request; a
// second signal while one is still unhandled ends the process the default way, so a game that
// no longer polls can still be stopped.
#include "platform/input.h"

#include <atomic>
#include <csignal>
#include <deque>

#include "platform/clock.h"

namespace platform {

namespace {

constexpr int kKeys = 256;
constexpr int kButtons = 4;
constexpr size_t kCharQueue = 256;

std::atomic<int> g_signalled{0};

void OnSignal(int sig) {
  if (g_signalled.exchange(1) != 0) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }
}

void InstallSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int sig : {SIGINT, SIGTERM}) {
    struct sigaction old {};
    // An ignored signal stays ignored; any other handler (a library's) gives way to ours.
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction act {};
    act.sa_handler = OnSignal;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESTART;
    sigaction(sig, &act, nullptr);
  }
}

bool ValidKey(int code) { return code >= 1 && code < kKeys; }
bool ValidButton(int button) { return button >= 1 && button < kButtons; }

class InputState : public InputSink {
 public:
  void OnKeyDown(int code, bool repeat) override {
    if (!ValidKey(code) || repeat) return;
    ++keyHits[code];
    keyDown[code] = true;
  }
  void OnKeyUp(int code) override {
    if (!ValidKey(code) || !keyDown[code]) return;  // pressed before a flush: not a release
    keyDown[code] = false;
    lastKey = code;
  }
  void OnChar(uint32_t ch) override {
    if (ch == 0 || ch > 0x7FFFFFFF || chars.size() >= kCharQueue) return;
    chars.push_back(static_cast<int>(ch));
  }
  void OnMouseMove(int x, int y) override {
    mouseX = x;
    mouseY = y;
  }
  void OnMouseDown(int button) override {
    if (!ValidButton(button)) return;
    ++mouseHits[button];
    mouseDown[button] = true;
  }
  void OnMouseUp(int button) override {
    if (!ValidButton(button) || !mouseDown[button]) return;
    mouseDown[button] = false;
    lastButton = button;
  }
  void OnTerminate() override { terminate = true; }
  void OnFocus(bool focused) override {
    if (focused) hadFocus = true;
    bool nowSuspended = hadFocus && !focused;
    if (nowSuspended == suspended) return;
    suspended = nowSuspended;
    ClearKeys();
    ClearMouse();
  }

  void ClearKeys() {
    for (int i = 0; i < kKeys; ++i) keyHits[i] = 0, keyDown[i] = false;
    chars.clear();
    lastKey = 0;
  }
  void ClearMouse() {
    for (int i = 0; i < kButtons; ++i) mouseHits[i] = 0, mouseDown[i] = false;
    lastButton = 0;
  }

  int keyHits[kKeys] = {};
  bool keyDown[kKeys] = {};
  std::deque<int> chars;
  int lastKey = 0;
  int mouseHits[kButtons] = {};
  bool mouseDown[kButtons] = {};
  int lastButton = 0;
  int mouseX = 0, mouseY = 0;
  bool terminate = false;
  bool hadFocus = false;
  bool suspended = false;
};

InputState& State() {
  static InputState state;
  return state;
}

std::shared_ptr<InputSource>& Source() {
  static std::shared_ptr<InputSource> source;
  return source;
}

bool g_cursorVisible = true;  // handed on to a source installed later

int Take(int& value) {
  int v = value;
  value = 0;
  return v;
}

}  // namespace

void SetInputSource(std::shared_ptr<InputSource> source) {
  InstallSignalHandlers();
  Source() = std::move(source);
  if (Source()) Source()->SetCursorVisible(g_cursorVisible);
}

InputSource* CurrentInputSource() { return Source().get(); }

InputSink& CurrentInputSink() { return State(); }

void PollSystem() {
  InstallSignalHandlers();
  if (Source()) Source()->Pump(State());
  if (g_signalled.exchange(0) != 0) State().OnTerminate();
}

int KeyHit(int code) {
  PollSystem();
  return ValidKey(code) ? Take(State().keyHits[code]) : 0;
}

int KeyDown(int code) {
  PollSystem();
  return ValidKey(code) && State().keyDown[code] ? 1 : 0;
}

int MouseHit(int button) {
  PollSystem();
  return ValidButton(button) ? Take(State().mouseHits[button]) : 0;
}

int MouseDown(int button) {
  PollSystem();
  return ValidButton(button) && State().mouseDown[button] ? 1 : 0;
}

int GetChar() {
  PollSystem();
  auto& chars = State().chars;
  if (chars.empty()) return 0;
  int ch = chars.front();
  chars.pop_front();
  return ch;
}

int GetLastKey() {
  PollSystem();
  return Take(State().lastKey);
}

int GetLastMouseButton() {
  PollSystem();
  return Take(State().lastButton);
}

void FlushKeys() {
  PollSystem();  // events that arrived before the flush are forgotten too
  State().ClearKeys();
}

void FlushMouse() {
  PollSystem();
  State().ClearMouse();
}

int WaitKey() {
  FlushKeys();
  if (!Source()) return 0;  // nothing could ever press a key
  InputState& s = State();
  for (;;) {
    PollSystem();
    if (s.terminate) return 0;  // left pending for AppTerminate
    for (int code = 1; code < kKeys; ++code) {
      if (s.keyHits[code] > 0) {
        --s.keyHits[code];
        return code;
      }
    }
    CurrentClock().Sleep(1);
  }
}

int AppTerminate() {
  PollSystem();
  bool requested = State().terminate;
  State().terminate = false;
  return requested ? 1 : 0;
}

int AppSuspended() {
  PollSystem();
  return State().suspended ? 1 : 0;
}

int MouseX() {
  PollSystem();
  return State().mouseX;
}

int MouseY() {
  PollSystem();
  return State().mouseY;
}

void MoveMouse(int x, int y) {
  State().OnMouseMove(x, y);
  if (Source()) Source()->WarpMouse(x, y);
}

void ShowMouse() {
  g_cursorVisible = true;
  if (Source()) Source()->SetCursorVisible(true);
}

void HideMouse() {
  g_cursorVisible = false;
  if (Source()) Source()->SetCursorVisible(false);
}

void ResetInputState() {
  State() = InputState();
  g_cursorVisible = true;
  g_signalled = 0;
}

}  // namespace platform
