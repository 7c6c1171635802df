// A scripted input source for tests and the headless game: a queue of input events replayed
// deterministically through the same InputSink as the real source.
//
// Events are delivered in the order queued. Each waits, once the event before it has been
// delivered, for its own condition: a number of further pumps (0: the same pump) or a reading
// of the installed clock (milliseconds, compared modulo 2^32). Nothing is delivered outside
// Pump, so a script never races the game.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/input.h"

namespace platform {

struct InputEvent {
  enum class Kind {
    kKeyDown,
    kKeyRepeat,
    kKeyUp,
    kChar,
    kMouseMove,
    kMouseDown,
    kMouseUp,
    kTerminate,
    kFocus
  };
  Kind kind = Kind::kKeyDown;
  int a = 0;  // key code, button, character, x, or 1/0 for focus gained/lost
  int b = 0;  // y of a mouse move

  static InputEvent KeyDown(int code) { return {Kind::kKeyDown, code}; }
  static InputEvent KeyRepeat(int code) { return {Kind::kKeyRepeat, code}; }
  static InputEvent KeyUp(int code) { return {Kind::kKeyUp, code}; }
  static InputEvent Char(int ch) { return {Kind::kChar, ch}; }
  static InputEvent MouseMove(int x, int y) { return {Kind::kMouseMove, x, y}; }
  static InputEvent MouseDown(int button) { return {Kind::kMouseDown, button}; }
  static InputEvent MouseUp(int button) { return {Kind::kMouseUp, button}; }
  static InputEvent Terminate() { return {Kind::kTerminate}; }
  static InputEvent Focus(bool focused) { return {Kind::kFocus, focused ? 1 : 0}; }
};

class ScriptedInput : public InputSource {
 public:
  // Delivered `skipPumps` pumps after the event before it (0: in the same pump).
  ScriptedInput& Add(InputEvent event, int skipPumps = 0);
  // Delivered at the first pump at which the clock reads `clockMs` or later.
  ScriptedInput& AddAt(uint32_t clockMs, InputEvent event);
  // A key pressed and released within one pump.
  ScriptedInput& Tap(int code, int skipPumps = 0);
  // One character event per byte of `text`.
  ScriptedInput& Type(const std::string& text, int skipPumps = 0);
  // A mouse button pressed and released within one pump.
  ScriptedInput& Click(int button, int skipPumps = 0);

  bool Done() const { return queue_.empty(); }
  int Pumps() const { return pumps_; }

  // What the game asked of the pointer: every warp in display pixels, and its visibility.
  const std::vector<std::pair<int, int>>& Warps() const { return warps_; }
  bool CursorVisible() const { return cursorVisible_; }

  void Pump(InputSink& sink) override;
  void WarpMouse(int x, int y) override { warps_.emplace_back(x, y); }
  void SetCursorVisible(bool visible) override { cursorVisible_ = visible; }

 private:
  struct Step {
    InputEvent event;
    int skipPumps = 0;
    bool timed = false;
    uint32_t atMs = 0;
  };
  void Push(Step step);

  std::deque<Step> queue_;
  int frontSince_ = 0;  // the pump from which the front step's skipPumps count
  int pumps_ = 0;
  std::vector<std::pair<int, int>> warps_;
  bool cursorVisible_ = true;
};

// Hands one event to a sink; shared by the script and by tools that feed events directly.
void Deliver(InputSink& sink, const InputEvent& event);

}  // namespace platform
