// Polled input: keys, mouse, typed characters, the terminate request and the suspended state.
//
// Key codes follow the game's key-name table (Escape 27, Return 13, Space 32, arrows 37-40,
// A-Z 65-90, F1-F12 112-123, ...); codes outside 1..255 are never reported. Mouse buttons:
// 1 left, 2 right, 3 middle; others are never reported. Hit counts are kept per key and cleared
// only when that key (or button) is queried or flushed, never per frame. Mouse coordinates are
// display pixels of the 1024 x 768 picture (mapped through any letterbox).
//
// Events come from an InputSource: the SDL one in the real game, a scripted one in tests.
// Every query first pumps the source (PollSystem).
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// The state machine that events are fed into; the sources call these.
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void OnKeyDown(int code, bool repeat) = 0;
  virtual void OnKeyUp(int code) = 0;
  virtual void OnChar(uint32_t ch) = 0;
  virtual void OnMouseMove(int x, int y) = 0;
  virtual void OnMouseDown(int button) = 0;
  virtual void OnMouseUp(int button) = 0;
  virtual void OnTerminate() = 0;
  virtual void OnFocus(bool focused) = 0;  // window gained/lost focus (minimised counts as lost)
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void Pump(InputSink& sink) = 0;          // deliver every pending event
  virtual void WarpMouse(int x, int y) = 0;        // display pixels; takes effect at once
  virtual void SetCursorVisible(bool visible) = 0;
};

void SetInputSource(std::shared_ptr<InputSource> source);  // nullptr: no events at all
InputSource* CurrentInputSource();
InputSink& CurrentInputSink();  // lets tests and tools feed events directly

void PollSystem();
int KeyHit(int code);
int KeyDown(int code);
int MouseHit(int button);
int MouseDown(int button);
int GetChar();
int GetLastKey();
int GetLastMouseButton();
void FlushKeys();
void FlushMouse();
int WaitKey();  // flushes, then blocks (pumping events, sleeping 1 ms) until a key is hit
int AppTerminate();  // 1 once per request (window close, SIGINT, SIGTERM)
int AppSuspended();
int MouseX();
int MouseY();
void MoveMouse(int x, int y);
void ShowMouse();
void HideMouse();

// Forgets everything the input state holds, including a pending terminate request and the
// focus history (a fresh window that never had focus); for tests and tools.
void ResetInputState();

}  // namespace platform
