// Polled input over a scripted source: hit counts, held state, last key, the character queue,
// terminate requests, the suspended state, the pointer, and the scripted source's timing.
#include "platform/input.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include "platform/clock.h"
#include "platform/input_script.h"
#include "platform/input_sdl.h"

namespace {

using platform::InputEvent;
using platform::ScriptedInput;

class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetInputState();
    clock_ = std::make_shared<platform::FakeClock>(5000);
    platform::SetClock(clock_);
    script_ = std::make_shared<ScriptedInput>();
    platform::SetInputSource(script_);
  }
  void TearDown() override {
    platform::SetInputSource(nullptr);
    platform::SetClock(nullptr);
    platform::ResetInputState();
  }
  std::shared_ptr<platform::FakeClock> clock_;
  std::shared_ptr<ScriptedInput> script_;
};

TEST_F(Input, HitsSurviveFramesAndClearPerKeyOnQuery) {
  script_->Tap(32).Tap(32).Tap(65);
  platform::PollSystem();
  for (int frame = 0; frame < 5; ++frame) platform::PollSystem();  // frames pass: hits stay
  EXPECT_EQ(platform::KeyHit(32), 2);
  EXPECT_EQ(platform::KeyHit(32), 0);  // cleared by its query
  EXPECT_EQ(platform::KeyHit(65), 1);  // untouched by the other key's query
  EXPECT_EQ(platform::KeyHit(65), 0);
}

TEST_F(Input, KeyDownWhileHeldAndRepeatMakesNoHit) {
  script_->Add(InputEvent::KeyDown(38))
      .Add(InputEvent::KeyRepeat(38), 1)
      .Add(InputEvent::Char('w'))
      .Add(InputEvent::KeyRepeat(38), 1)
      .Add(InputEvent::Char('w'))
      .Add(InputEvent::KeyUp(38), 1);
  EXPECT_EQ(platform::KeyDown(38), 1);
  EXPECT_EQ(platform::KeyDown(38), 1);
  EXPECT_EQ(platform::KeyDown(38), 1);
  EXPECT_EQ(platform::KeyDown(38), 0);
  EXPECT_EQ(platform::KeyHit(38), 1);  // the repeats added nothing
  // Repeated typed characters are kept.
  EXPECT_EQ(platform::GetChar(), 'w');
  EXPECT_EQ(platform::GetChar(), 'w');
  EXPECT_EQ(platform::GetChar(), 0);
}

TEST_F(Input, CodesAndButtonsOutsideTheirRangesAreNeverReported) {
  for (int code : {0, -1, 256, 1000}) {
    script_->Add(InputEvent::KeyDown(code));
    EXPECT_EQ(platform::KeyHit(code), 0) << code;
    EXPECT_EQ(platform::KeyDown(code), 0) << code;
    script_->Add(InputEvent::KeyUp(code));
    EXPECT_EQ(platform::GetLastKey(), 0) << code;
  }
  for (int button : {0, 4, -1}) {
    script_->Click(button);
    EXPECT_EQ(platform::MouseHit(button), 0) << button;
    EXPECT_EQ(platform::GetLastMouseButton(), 0) << button;
  }
  EXPECT_EQ(platform::KeyHit(255), 0);
  script_->Tap(255).Click(3);
  EXPECT_EQ(platform::KeyHit(255), 1);
  EXPECT_EQ(platform::MouseHit(3), 1);
}

TEST_F(Input, LastKeyAndButtonAfterReleaseOnce) {
  script_->Add(InputEvent::KeyDown(27));
  EXPECT_EQ(platform::GetLastKey(), 0);  // pressed, not yet released
  script_->Add(InputEvent::KeyUp(27));
  EXPECT_EQ(platform::GetLastKey(), 27);
  EXPECT_EQ(platform::GetLastKey(), 0);  // once

  script_->Add(InputEvent::MouseDown(2));
  EXPECT_EQ(platform::GetLastMouseButton(), 0);
  EXPECT_EQ(platform::MouseDown(2), 1);
  script_->Add(InputEvent::MouseUp(2));
  EXPECT_EQ(platform::GetLastMouseButton(), 2);
  EXPECT_EQ(platform::GetLastMouseButton(), 0);

  // A key held across a flush and released afterwards was not pressed since the flush.
  script_->Add(InputEvent::KeyDown(13)).Add(InputEvent::MouseDown(1));
  platform::FlushKeys();
  platform::FlushMouse();
  script_->Add(InputEvent::KeyUp(13)).Add(InputEvent::MouseUp(1));
  EXPECT_EQ(platform::GetLastKey(), 0);
  EXPECT_EQ(platform::GetLastMouseButton(), 0);
}

TEST_F(Input, FlushForgetsHitsHeldStateCharsAndLastKey) {
  script_->Tap(65).Add(InputEvent::KeyDown(66)).Type("ab").Click(1).Add(InputEvent::MouseDown(3));
  platform::FlushKeys();
  EXPECT_EQ(platform::KeyHit(65), 0);
  EXPECT_EQ(platform::KeyDown(66), 0);
  EXPECT_EQ(platform::GetChar(), 0);
  EXPECT_EQ(platform::GetLastKey(), 0);
  EXPECT_EQ(platform::MouseHit(1), 1);  // the mouse is flushed on its own
  EXPECT_EQ(platform::MouseDown(3), 1);
  platform::FlushMouse();
  EXPECT_EQ(platform::MouseDown(3), 0);
  EXPECT_EQ(platform::GetLastMouseButton(), 0);
}

TEST_F(Input, CharQueueHolds256AndDropsTheRest) {
  for (int i = 0; i < 300; ++i) script_->Add(InputEvent::Char('A' + i % 26));
  platform::PollSystem();
  for (int i = 0; i < 256; ++i) ASSERT_EQ(platform::GetChar(), 'A' + i % 26) << i;
  EXPECT_EQ(platform::GetChar(), 0);
  script_->Add(InputEvent::Char(8)).Add(InputEvent::Char(13)).Add(InputEvent::Char(0));
  EXPECT_EQ(platform::GetChar(), 8);
  EXPECT_EQ(platform::GetChar(), 13);
  EXPECT_EQ(platform::GetChar(), 0);
}

TEST_F(Input, TerminateIsReportedOncePerRequest) {
  EXPECT_EQ(platform::AppTerminate(), 0);
  script_->Add(InputEvent::Terminate());
  EXPECT_EQ(platform::AppTerminate(), 1);
  EXPECT_EQ(platform::AppTerminate(), 0);
  script_->Add(InputEvent::Terminate(), 2);
  EXPECT_EQ(platform::AppTerminate(), 0);
  EXPECT_EQ(platform::AppTerminate(), 0);
  EXPECT_EQ(platform::AppTerminate(), 1);
}

TEST_F(Input, SignalsBecomeTerminateRequests) {
  platform::PollSystem();  // installs the handlers
  for (int sig : {SIGINT, SIGTERM}) {
    ASSERT_EQ(std::raise(sig), 0);
    EXPECT_EQ(platform::AppTerminate(), 1) << sig;
    EXPECT_EQ(platform::AppTerminate(), 0) << sig;
  }
}

TEST(InputDeathTest, ASecondSignalBeforeThePollEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A game that no longer polls (hung) can still be stopped from the terminal.
  EXPECT_EXIT(
      {
        platform::PollSystem();
        std::raise(SIGTERM);
        std::raise(SIGTERM);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

TEST_F(Input, SuspendedAfterLosingFocusAndEachChangeFlushes) {
  // A window that never had focus is not in the background.
  script_->Add(InputEvent::Focus(false));
  EXPECT_EQ(platform::AppSuspended(), 0);

  script_->Add(InputEvent::Focus(true)).Tap(65).Click(1).Type("x");
  EXPECT_EQ(platform::AppSuspended(), 0);
  script_->Add(InputEvent::Focus(false));
  EXPECT_EQ(platform::AppSuspended(), 1);
  EXPECT_EQ(platform::KeyHit(65), 0);  // flushed on entering the background
  EXPECT_EQ(platform::MouseHit(1), 0);
  EXPECT_EQ(platform::GetChar(), 0);

  script_->Tap(66).Add(InputEvent::Focus(false)).Tap(67);  // no change: no flush
  EXPECT_EQ(platform::KeyHit(66), 1);
  script_->Add(InputEvent::Focus(true));
  EXPECT_EQ(platform::AppSuspended(), 0);
  EXPECT_EQ(platform::KeyHit(67), 0);  // flushed on leaving it
}

TEST_F(Input, MoveMouseTakesEffectAtOnceAndWarpsThePointer) {
  script_->Add(InputEvent::MouseMove(10, 20));
  EXPECT_EQ(platform::MouseX(), 10);
  EXPECT_EQ(platform::MouseY(), 20);
  platform::MoveMouse(512, 384);
  EXPECT_EQ(platform::MouseX(), 512);
  EXPECT_EQ(platform::MouseY(), 384);
  ASSERT_EQ(script_->Warps().size(), 1u);
  EXPECT_EQ(script_->Warps()[0], std::make_pair(512, 384));
  platform::HideMouse();
  EXPECT_FALSE(script_->CursorVisible());
  // A source installed later (the display's, after start-up hid the pointer) keeps it hidden.
  auto later = std::make_shared<ScriptedInput>();
  platform::SetInputSource(later);
  EXPECT_FALSE(later->CursorVisible());
  platform::ShowMouse();
  EXPECT_TRUE(later->CursorVisible());
}

TEST_F(Input, WaitKeyFlushesThenReturnsTheNextKeyHit) {
  script_->Tap(65);  // before the wait: flushed
  script_->Add(InputEvent::Char('q'), 3).Tap(70, 2);
  EXPECT_EQ(platform::WaitKey(), 70);
  EXPECT_EQ(platform::KeyHit(70), 0);  // the wait used the hit up
  EXPECT_GE(clock_->Now(), 5004u);     // it slept between pumps
  EXPECT_EQ(platform::GetChar(), 'q');
}

TEST_F(Input, WaitKeyReturnsOnTerminateAndLeavesItPending) {
  script_->Add(InputEvent::Terminate(), 5);
  EXPECT_EQ(platform::WaitKey(), 0);
  EXPECT_EQ(platform::AppTerminate(), 1);
  platform::SetInputSource(nullptr);
  EXPECT_EQ(platform::WaitKey(), 0);  // no source could ever press a key
}

TEST_F(Input, ScriptTimingByPumpsAndClock) {
  script_->AddAt(5100, InputEvent::KeyDown(49)).Add(InputEvent::KeyDown(50), 2);
  platform::PollSystem();
  EXPECT_EQ(platform::KeyDown(49), 0);
  clock_->Advance(100);
  EXPECT_EQ(platform::KeyDown(49), 1);  // due at 5100
  EXPECT_EQ(platform::KeyDown(50), 0);  // two pumps after it
  EXPECT_EQ(platform::KeyDown(50), 1);
  EXPECT_TRUE(script_->Done());
}

TEST(SdlKeys, PhysicalKeysMapToTheGameNumbering) {
  // SDL scancode values are the USB usage ids, fixed by the USB HID tables.
  struct Case {
    int scancode, code;
  };
  const Case cases[] = {
      {4, 65},    {29, 90},   {30, 49},   {39, 48},   {40, 13},   {41, 27},  {42, 8},   {43, 9},
      {44, 32},   {58, 112},  {69, 123},  {79, 39},   {80, 37},   {81, 40},  {82, 38},  {98, 96},
      {89, 97},   {85, 106},  {87, 107},  {86, 109},  {99, 110},  {84, 111}, {88, 13},  {225, 160},
      {229, 161}, {224, 162}, {228, 163}, {226, 164}, {230, 165}, {53, 192}, {45, 189}, {46, 187},
      {47, 219},  {48, 221},  {100, 226}, {51, 186},  {52, 222},  {54, 188}, {55, 190}, {56, 191},
      {73, 45},   {76, 46},   {74, 36},   {77, 35},   {75, 33},   {78, 34},  {227, 91}, {0, 0},
      {-1, 0},    {100000, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(platform::KeyCodeOfScancode(c.scancode), c.code) << c.scancode;
}

}  // namespace
