// The scripted input source (see input_script.h).
#include "platform/input_script.h"

#include "platform/clock.h"

namespace platform {

// Maps each event kind to one sink call; kKeyDown and kKeyRepeat both reach OnKeyDown and differ
// only in the repeat flag.
void Deliver(InputSink& sink, const InputEvent& event) {
  using Kind = InputEvent::Kind;
  switch (event.kind) {
    case Kind::kKeyDown:
      sink.OnKeyDown(event.a, false);
      break;
    case Kind::kKeyRepeat:
      sink.OnKeyDown(event.a, true);
      break;
    case Kind::kKeyUp:
      sink.OnKeyUp(event.a);
      break;
    case Kind::kChar:
      sink.OnChar(static_cast<uint32_t>(event.a));
      break;
    case Kind::kMouseMove:
      sink.OnMouseMove(event.a, event.b);
      break;
    case Kind::kMouseDown:
      sink.OnMouseDown(event.a);
      break;
    case Kind::kMouseUp:
      sink.OnMouseUp(event.a);
      break;
    case Kind::kTerminate:
      sink.OnTerminate();
      break;
    case Kind::kFocus:
      sink.OnFocus(event.a != 0);
      break;
  }
}

void ScriptedInput::Push(Step step) {
  // A step queued behind nothing counts its pumps from the next pump.
  if (queue_.empty()) frontSince_ = pumps_ + 1;
  queue_.push_back(step);
}

ScriptedInput& ScriptedInput::Add(InputEvent event, int skipPumps) {
  // A negative skip is clamped to 0, so the step never fires before the event ahead of it.
  Push({event, skipPumps < 0 ? 0 : skipPumps, false, 0});
  return *this;
}

ScriptedInput& ScriptedInput::AddAt(uint32_t clockMs, InputEvent event) {
  Push({event, 0, true, clockMs});
  return *this;
}

ScriptedInput& ScriptedInput::Tap(int code, int skipPumps) {
  // The release is added with skip 0, so it lands in the same pump as the press.
  return Add(InputEvent::KeyDown(code), skipPumps).Add(InputEvent::KeyUp(code));
}

ScriptedInput& ScriptedInput::Type(const std::string& text, int skipPumps) {
  for (size_t i = 0; i < text.size(); ++i) {
    // Only the first character waits skipPumps; the rest follow in that same pump. For example,
    // "ab" with skip 2 delivers both characters two pumps after the previous event.
    Add(InputEvent::Char(static_cast<unsigned char>(text[i])), i == 0 ? skipPumps : 0);
  }
  return *this;
}

ScriptedInput& ScriptedInput::Click(int button, int skipPumps) {
  return Add(InputEvent::MouseDown(button), skipPumps).Add(InputEvent::MouseUp(button));
}

void ScriptedInput::Pump(InputSink& sink) {
  ++pumps_;
  // The clock is read at most once per pump, and only when a timed step reaches the front.
  bool haveTime = false;
  uint32_t now = 0;
  while (!queue_.empty()) {
    const Step& step = queue_.front();
    if (step.timed) {
      if (!haveTime) {
        now = CurrentClock().Millis();
        haveTime = true;
      }
      // The signed difference survives wraparound. At now 5 and atMs 0xFFFFFFF0, now - atMs is 21,
      // not negative, so the step fires.
      if (static_cast<int32_t>(now - step.atMs) < 0) break;
    } else if (pumps_ - frontSince_ < step.skipPumps) {
      break;
    }
    // The event is copied before pop_front, because the step reference dies with the front
    // element.
    InputEvent event = step.event;
    queue_.pop_front();
    // The next step counts from this pump, so a skip of 0 fires in this same loop.
    frontSince_ = pumps_;
    Deliver(sink, event);
  }
}

}  // namespace platform
