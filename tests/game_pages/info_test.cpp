// The instructions page's demo roids and the credits page's scroll restart.
#include <gtest/gtest.h>

#include "game/actors/roid.h"
#include "game/pages/pagehelpers.h"
#include "game/pages/pages.h"
#include "game/ui/atlastext.h"
#include "tests/game_pages/pages_fixture.h"

namespace {

using InfoTest = qxtest::PagesTest;

TEST_F(InfoTest, DemoRoidsArePlacedAndAllRoidsGoWhenThePageIsLeft) {
  const int count = TRoid::count;
  TRoid::Create(10, 10, 1, 0xFFFFFF);  // a roid that was there before: it goes too
  DisplayDoc(1);
  DisplayDoc(1);  // opened twice: a second set over the first
  EXPECT_EQ(TRoid::list().Count(), 9u);
  EXPECT_EQ(TRoid::count, count + 9);
  int turning = 0;
  for (TEntityPtr e : TRoid::list()) {
    if (e->stationary) {
      ++turning;
      EXPECT_NE(e->rotVel, 0);
    }
  }
  EXPECT_EQ(turning, 8);
  const float x = TRoid::list().Last()->position.x;
  TRoid::UpdateAll();
  DisplayDoc(0);
  EXPECT_EQ(TRoid::list().Last()->position.x, x);  // stationary: turns in place
  DisplayDoc(2);
  EXPECT_EQ(TRoid::list().Count(), 0u);
  EXPECT_EQ(TRoid::count, count);
}

TEST_F(InfoTest, CreditsRestartTheScrollOnceNoLineShows) {
  TEXTSCROLL = 310;
  DisplayCredit();
  EXPECT_EQ(TEXTSCROLL, 310);  // the first line shows below the band
  TEXTSCROLL = -5000;          // every line has faded out at the top
  DisplayCredit();
  EXPECT_EQ(TEXTSCROLL, 310);
}

}  // namespace
