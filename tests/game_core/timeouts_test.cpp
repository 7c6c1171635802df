// Named time-outs on a fake clock.
#include "game/core/timeouts.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/app/programreset.h"
#include "platform/clock.h"

namespace {

// Each test starts from a reset program state with a fake clock at 10000 ms. TADelay::map is
// static, so TearDown empties it and removes the clock; otherwise time-outs would carry over
// between tests.
class Timeouts : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    clock_ = std::make_shared<platform::FakeClock>(10000);
    platform::SetClock(clock_);
  }
  void TearDown() override {
    platform::SetClock(nullptr);
    TADelay::map.clear();
  }
  std::shared_ptr<platform::FakeClock> clock_;
};

// ADelay gives 1 only while now < endms: with a 4000 ms time-out started at 10000, it still runs
// at 13999 and has ended at 14000.
TEST_F(Timeouts, RunsUntilStrictlyBelowItsEnd) {
  EXPECT_EQ(ADelay("banner"), 0);  // never started
  auto d = TADelay::Make("banner", 4000);
  EXPECT_EQ(d->startms, 10000);
  EXPECT_EQ(d->endms, 14000);
  EXPECT_EQ(ADelay("banner"), 1);
  clock_->Set(13999);
  EXPECT_EQ(ADelay("banner"), 1);
  clock_->Set(14000);
  EXPECT_EQ(ADelay("banner"), 0);
  EXPECT_EQ(ADelay("Banner"), 0);  // names are exact
}

TEST_F(Timeouts, ZeroDurationHasEndedAtOnce) {
  TADelay::Make("pfireM", 0);
  EXPECT_EQ(ADelay("pfireM"), 0);
}

// Make under an existing name replaces the entry even when the new end (10100) comes before the
// old one (15500), so after 100 ms the time-out has ended.
TEST_F(Timeouts, RestartReplacesEvenWithAnEarlierEnd) {
  TADelay::Make("gameover", 5500);
  auto later = TADelay::Make("gameover", 100);
  EXPECT_EQ(TADelay::map.size(), 1u);
  EXPECT_EQ(TADelay::map["gameover"], later);
  clock_->Advance(100);
  EXPECT_EQ(ADelay("gameover"), 0);
}

// AddTime moves endms later: 10000 + 3500 + 500 = 14000. It returns 0 both here and for an unknown
// name, so only the map shows whether anything changed.
TEST_F(Timeouts, AddTimeExtendsOnlyAnExistingTimeout) {
  TADelay::Make("train", 3500);
  EXPECT_EQ(TADelay::AddTime("train", 500), 0);
  EXPECT_EQ(TADelay::map["train"]->endms, 14000);
  EXPECT_EQ(TADelay::AddTime("endgame", 500), 0);
  EXPECT_EQ(TADelay::map.count("endgame"), 0u);  // no entry is made
  clock_->Set(13999);
  EXPECT_EQ(ADelay("train"), 1);
  clock_->Set(14000);
  EXPECT_EQ(ADelay("train"), 0);
}

// 0x7FFFFF00 is 256 ms short of the sign change and 0xFFFFFF00 is 256 ms short of the wrap. A
// 12500 ms time-out passes each one, so the end test must still hold when endms is numerically
// below startms.
TEST_F(Timeouts, EndsOnTimeAcrossTheClockWrap) {
  // The 32-bit clock passes both its sign change and its wrap while time-outs run.
  for (uint32_t start : {0x7FFFFF00u, 0xFFFFFF00u}) {
    TADelay::map.clear();
    clock_->Set(start);
    TADelay::Make("endgame", 12500);
    clock_->Advance(12499);
    EXPECT_EQ(ADelay("endgame"), 1) << start;
    clock_->Advance(1);
    EXPECT_EQ(ADelay("endgame"), 0) << start;
    EXPECT_EQ(TADelay::map["endgame"]->endms - TADelay::map["endgame"]->startms, 12500);
  }
}

}  // namespace
