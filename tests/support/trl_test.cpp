// Logic clock on a fake millisecond clock: steps due, capture before the last step, tween,
// rate changes, the counter's wrap and the meters.
#include "support/trl/trl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/clock.h"

namespace {

class TrlTest : public ::testing::Test {
 protected:
  void Start(uint32_t ms) {
    clock_ = std::make_shared<platform::FakeClock>(ms, 0);
    platform::SetClock(clock_);
  }
  void TearDown() override { platform::SetClock(nullptr); }

  // Runs one Update and returns its tween; the callbacks write "C" and "L" into `events`.
  double Run(TRL& trl) {
    return trl.Update([this] { events += 'C'; }, [this] { events += 'L'; });
  }

  std::shared_ptr<platform::FakeClock> clock_;
  std::string events;
};

TEST_F(TrlTest, NewClockRunsOneStepAtOnceWhateverTheCounterReads) {
  for (uint32_t start : {0u, 1000u, 12345u, 999999u, 0x7FFFFFF0u, 0xFFFFFFF0u}) {
    Start(start);
    TRL trl;
    events.clear();
    EXPECT_EQ(Run(trl), 0) << start;
    EXPECT_EQ(events, "CL") << start;
  }
}

TEST_F(TrlTest, RateSetAfterCreationKeepsTheFirstPeriodBack) {
  Start(5000);
  TRL trl;
  trl.SetUpdateRate(50);
  EXPECT_DOUBLE_EQ(trl.framePeriod, 20);
  clock_->Advance(2);  // 16.67 + 2 ms elapsed: short of one 20 ms step
  const double tween = Run(trl);
  EXPECT_EQ(events, "");
  EXPECT_GT(tween, 0.83);
  EXPECT_LT(tween, 1);
  clock_->Advance(2);  // 20.67 ms: one step, a third of a millisecond into the next
  EXPECT_NEAR(Run(trl), 0.67 / 20, 1e-3);
  EXPECT_EQ(events, "CL");
}

TEST_F(TrlTest, StallRunsEveryMissedStepWithCaptureBeforeTheLast) {
  Start(1000);
  TRL trl;
  Run(trl);
  events.clear();
  clock_->Advance(1000);
  EXPECT_EQ(Run(trl), 0);
  EXPECT_EQ(events, std::string(59, 'L') + "CL");
}

TEST_F(TrlTest, TweenIsTheFractionPastTheLastWholeStep) {
  struct {
    uint32_t advance;
    const char* events;
    double tween;
  } cases[] = {
      {40, "LCL", 0},
      {45, "LCL", 0.25},
      {10, "", 0.75},  // 15 ms past the last step: none due
  };
  Start(0);
  TRL trl;
  trl.SetUpdateRate(50);
  trl.ResetCounters();  // one 20 ms step due
  Run(trl);
  for (const auto& c : cases) {
    clock_->Set(clock_->Now() + c.advance);
    events.clear();
    EXPECT_DOUBLE_EQ(Run(trl), c.tween) << c.advance;
    EXPECT_EQ(events, c.events) << c.advance;
  }
}

TEST_F(TrlTest, UpdateInTheSameMillisecondWaitsForTheClockToMove) {
  Start(0);
  TRL trl;
  trl.SetUpdateRate(50);
  trl.ResetCounters();
  Run(trl);  // logic has now run up to the clock reading exactly
  clock_->SetAdvancePerRead(1);
  EXPECT_DOUBLE_EQ(Run(trl), 1.0 / 20);
  EXPECT_EQ(events, "CL");
}

TEST_F(TrlTest, CounterWrapDoesNotStopTheLogic) {
  for (uint32_t start : {0x7FFFFFF0u, 0xFFFFFFF0u}) {
    Start(start);
    TRL trl;
    Run(trl);
    events.clear();
    clock_->Advance(100);  // crosses the signed and the unsigned wrap respectively
    Run(trl);
    EXPECT_EQ(events, "LLLLLCL") << start;
  }
}

TEST_F(TrlTest, ResetCountersDropsTheBacklog) {
  Start(0);
  TRL trl;
  clock_->Advance(5000);
  trl.ResetCounters();
  Run(trl);
  EXPECT_EQ(events, "CL");
}

// The meters are shared by every clock and keep their window across tests. Ticks spaced a
// quarter of the 32-bit counter's half range apart close any window left open, so the last of
// them leaves a clean one: count 0, starting at the returned time.
template <typename Tick>
uint32_t SettleMeter(platform::FakeClock& clock, Tick tick, int& reading) {
  const uint32_t base = clock.Now();
  for (uint32_t k = 0; k < 8; ++k) {
    clock.Set(base + (k << 29));
    reading = tick();
  }
  return clock.Now();
}

TEST_F(TrlTest, FrameMeterReadsTicksOfTheLastClosedWindow) {
  Start(123456);
  TRL trl;
  int before = 0;
  const uint32_t t0 = SettleMeter(*clock_, [&] { return trl.GetFPS(); }, before);
  // 700 frames per second: the reading holds until the first tick 1002 ms after the window
  // opened, which is counted in the window.
  for (uint32_t ms = 10; ms <= 1000; ms += 10) {
    clock_->Set(t0 + ms);
    for (int k = 0; k < 7; ++k) ASSERT_EQ(trl.GetFPS(), before) << ms;
  }
  clock_->Set(t0 + 1001);
  EXPECT_EQ(trl.GetFPS(), before);
  clock_->Set(t0 + 1002);
  EXPECT_EQ(trl.GetFPS(), 702);
}

TEST_F(TrlTest, LogicMeterIsFedByUpdateAndShownByGetUps) {
  Start(98765);
  TRL settle;
  int ignored = 0;
  const uint32_t t0 = SettleMeter(*clock_, [&] { return settle.GetGameLogicFrames(); }, ignored);
  TRL trl;  // created at t0
  EXPECT_EQ(trl.GetUPS(), 0);
  Run(trl);  // one step, counted in the window opened at t0
  clock_->Set(t0 + 1002);
  Run(trl);  // 60 steps; the first closes the window with 2 counted
  EXPECT_EQ(trl.GetUPS(), 2);
  clock_->Set(t0 + 2004);
  Run(trl);  // 60 more; the first closes the window with 60 counted
  EXPECT_EQ(trl.GetUPS(), 60);
  const int ups = trl.GetUPS();
  clock_->Set(t0 + 2005);
  Run(trl);  // no step due: the reading is kept
  EXPECT_EQ(trl.GetUPS(), ups);
}

TEST(TrlTween, Interpolates) { EXPECT_DOUBLE_EQ(TRL::GetTween(10, 20, 0.25), 12.5); }

}  // namespace
