// Menu buttons: creation defaults, finding and highlighting by name, the hit box and pointer
// test, hover, the Up/Down neighbour rule over the real screens, bars and drawing.
#include "game/ui/button.h"

#include <gtest/gtest.h>

#include "game/core/sound.h"
#include "game/menu/screens.h"
#include "game/pages/pages.h"
#include "platform/gfx.h"
#include "tests/game_menu/menu_fixture.h"

namespace {

// Counts the clicks instead of playing them.
class CountingSound : public TSND {
 public:
  // Counts each PlaySFX call that reaches this object through CLICK, so a test can tell how many
  // times a highlight change asked for the click sound.
  int plays = 0;
  int PlaySFX(float, float, float, int) override {
    ++plays;
    return 0;
  }
};

// Every test gets a fresh empty ButtonList and the counting sound installed as the global CLICK,
// so hover and Up/Down clicks are counted from zero.
class Buttons : public qxtest::AtlasFixture {
 protected:
  void SetUp() override {
    AtlasFixture::SetUp();
    click = std::make_shared<CountingSound>();
    // CLICK is set before any button exists, so the very first highlight change in a test is
    // already counted.
    CLICK = click;
    screen = std::make_shared<ButtonList>();
  }
  void TearDown() override {
    // Dropping the global here keeps one test's counter from being reached by the next test's
    // buttons.
    CLICK.reset();
    AtlasFixture::TearDown();
  }
  // Returns "none" when nothing is highlighted, so the expectations can compare plain strings
  // instead of testing a null pointer.
  std::string Current() const { return TMButton::current ? TMButton::current->name : "none"; }

  std::shared_ptr<CountingSound> click;
  ButtonListPtr screen;
};

// A null font falls back to PACFONT24 and zero flags fall back to 18. The second of the three flag
// arguments makes the new button the highlighted one, and Create also makes its list the shown
// one.
TEST_F(Buttons, CreateKeepsDefaultsForNoFontAndZeroFlags) {
  TMButtonPtr a = TMButton::Create(screen, "a", "A", 10, 20, 1, 0, 0, nullptr, 0);
  EXPECT_EQ(a->pacFont, PACFONT24);
  EXPECT_EQ(a->flags, 18);
  EXPECT_EQ(a->scale, 1.0f);
  EXPECT_EQ(a->barValue, 1.0f);
  EXPECT_EQ(TMButton::cList, screen);
  EXPECT_FALSE(TMButton::current);
  TMButtonPtr b = TMButton::Create(screen, "b", "B", 0, 0, 0, 1, 1, PACFONT16, 17);
  EXPECT_EQ(b->pacFont, PACFONT16);
  EXPECT_EQ(b->flags, 17);
  EXPECT_EQ(TMButton::current, b);
  EXPECT_EQ(screen->Count(), 2u);
}

// Find takes the first button with the exact, case-sensitive name, while SetCurrent ends on the
// last one of two twins.
TEST_F(Buttons, FindAndSetCurrentByName) {
  TMButtonPtr first = TMButton::Create(screen, "twin", "1", 0, 0, 1, 0, 0);
  TMButtonPtr second = TMButton::Create(screen, "twin", "2", 0, 0, 1, 0, 0);
  auto other = std::make_shared<ButtonList>();
  TMButtonPtr elsewhere = TMButton::Create(other, "x", "X", 0, 0, 1, 1, 0);

  EXPECT_EQ(TMButton::Find(screen, "twin"), first);
  EXPECT_FALSE(TMButton::Find(screen, "Twin"));
  TMButton::SetCurrent(screen, "twin");
  EXPECT_EQ(TMButton::current, second);
  TMButton::SetCurrent(other, "missing");  // shows the list, keeps the highlight
  // SetCurrent switches the shown list even when the name is not found.
  EXPECT_EQ(TMButton::cList, other);
  EXPECT_EQ(TMButton::current, second);

  // Clear unlinks every button of the list and drops the highlight that pointed into it.
  TMButton::Clear(screen);
  EXPECT_FALSE(TMButton::current);
  EXPECT_TRUE(screen->IsEmpty());
  EXPECT_FALSE(first->link.Linked());
}

// With the default flags 18 the box is centred on x: "Back" at 512 starts half its text width to
// the left, and its height is the font height less 10. With flags 17 the box starts at x itself
// and is the font height less 3.
TEST_F(Buttons, HitBoxDependsOnFontAndFlags) {
  TMButtonPtr big = TMButton::Create(screen, "b", "Back", 512, 300, 1, 0, 0);
  TMButtonPtr small = TMButton::Create(screen, "s", "Fire", 512, 400, 1, 0, 0, PACFONT16, 17);
  float x, y, w, hgt;
  big->GetXYWH(x, y, w, hgt);
  const float bigW = static_cast<float>(PACFONT24->TextWidth("Back", 1.0f, 0));
  EXPECT_EQ(w, bigW);
  EXPECT_EQ(hgt, PACFONT24->Height(0) - 10);
  EXPECT_EQ(x, 512 - bigW / 2);
  EXPECT_EQ(y, 300 - hgt / 2);
  small->GetXYWH(x, y, w, hgt);
  EXPECT_EQ(hgt, PACFONT16->Height(0) - 3);
  EXPECT_EQ(x, 512);
  EXPECT_EQ(y, 400 - hgt / 2);
  // A bar's box is the whole text's, whatever part of it shows.
  small->barValue = 0.1f;
  float barW;
  small->GetXYWH(x, y, barW, hgt);
  EXPECT_EQ(barW, w);
}

TEST_F(Buttons, PointerInsideExcludesEdgesAndMeasuresFromTheRealLeftEdge) {
  // Pick a text of odd width so that the centred box starts on a half pixel.
  std::string text = "A";
  while (PACFONT24->TextWidth(text, 1.0f, 0) % 2 == 0) text += "i";
  TMButtonPtr b = TMButton::Create(screen, "b", text, 500, 300, 1, 1, 0);
  float x, y, w, hgt;
  b->GetXYWH(x, y, w, hgt);
  // Without a fractional x, the truncated left edge and the real one would coincide, and the test
  // could not tell which one the fraction is measured from.
  ASSERT_NE(x, static_cast<float>(static_cast<int>(x)));  // a half pixel
  // Integer edges: the pointer at left, right, top or bottom is outside, and one pixel inward is
  // inside.
  const int left = static_cast<int>(x), top = static_cast<int>(y);
  const int right = left + static_cast<int>(w), bottom = top + static_cast<int>(hgt);
  struct Case {
    int px, py;
    bool over;
  } cases[] = {{left, 300, false},     {left + 1, 300, true},  {right, 300, false},
               {right - 1, 300, true}, {500, top, false},      {500, top + 1, true},
               {500, bottom, false},   {500, bottom - 1, true}};
  for (const Case& c : cases) {
    Pointer(c.px, c.py);
    // MouseOn gives how far across the box the pointer stands, from 0 to 1, and exactly 0 when it
    // is outside.
    const float f = TMButton::MouseOn(b);
    if (c.over) {
      // The fraction uses the unrounded x: with x = 480.5 and w = 39, a pointer at 482 gives 1.5 /
      // 39.
      EXPECT_FLOAT_EQ(f, (c.px - x) / w) << c.px << "," << c.py;
    } else {
      EXPECT_EQ(f, 0) << c.px << "," << c.py;
    }
  }
  // A null button counts as not under the pointer.
  EXPECT_EQ(TMButton::MouseOn(nullptr), 0);
  Pointer(500, 300);
  // SetBarValue stores the pointer's current fraction across the box as the bar's value.
  b->SetBarValue();
  EXPECT_FLOAT_EQ(b->barValue, (500 - x) / w);
}

// The first button, flagged as a label, and the invisible second one never take the highlight. A
// pointer over nothing keeps the old highlight, and one click plays only when the highlight
// actually moves.
TEST_F(Buttons, HoverHighlightsSelectableButtonsWithOneClickPerChange) {
  TMButton::Create(screen, "label", "Label", 512, 100, 1, 0, 1);
  TMButton::Create(screen, "hidden", "Hidden", 512, 200, 0, 0, 0);
  TMButton::Create(screen, "one", "One", 512, 300, 1, 1, 0);
  TMButton::Create(screen, "two", "Two", 512, 400, 1, 0, 0);
  struct Step {
    int y;
    const char* current;
    int clicks;
  } steps[] = {{100, "one", 0}, {200, "one", 0}, {400, "two", 1},
               {400, "two", 1}, {300, "one", 2}, {700, "one", 2}};
  for (const Step& s : steps) {
    Pointer(512, s.y);
    TMButton::UpdateAll();
    EXPECT_EQ(Current(), s.current) << s.y;
    EXPECT_EQ(click->plays, s.clicks) << s.y;
  }
}

TEST_F(Buttons, UpAndDownSkipOneUnselectableButtonAndNeverWrap) {
  TMenuRun run;
  struct Case {
    bool gameInProgress;
    MenuScreen screen;
    const char* from;
    int key;  // -1 Up, 1 Down
    const char* to;
  } cases[] = {
      {false, kMainScreen, "mNew", -1, "mNew"},  // hidden "Resume" with nothing before it
      {true, kMainScreen, "mNew", -1, "mResume"},
      {false, kMainScreen, "mCredits", -1, "mNew"},
      {false, kMainScreen, "mQuit", 1, "mQuit"},
      {false, kMainScreen, "mNew", 1, "mCredits"},
      {false, kGameTypeScreen, "sNormal", 1, "sEasy"},
      {false, kGameTypeScreen, "sBack", -1, "sEasy"},
      {false, kQuitScreen, "qYes", -1, "qYes"},  // "Quit?" is a label with nothing before it
      {false, kQuitScreen, "qNo", 1, "qNo"},
      {false, kQuitScreen, "qNo", -1, "qYes"},
      {false, kOptionsScreen, "oMFire", 1, "oBack"},  // hidden "Apply" skipped
      {false, kOptionsScreen, "oBack", -1, "oMFire"},
      {false, kOptionsScreen, "oDriver", -1, "oDriver"},
      {false, kOptionsScreen, "oMouseLeft", 1, "oMouseBar"},
      {false, kLocalScoresScreen, "lsBack", -1, "lsGoOnline"},
  };
  for (const Case& c : cases) {
    // A game in progress makes "Resume" visible on the main screen, which changes what Up from
    // "mNew" reaches.
    BuildScreens(run, c.gameInProgress);
    TMButton::SetCurrent(run.screens[c.screen], c.from);
    const int before = click->plays;
    if (c.key < 0) {
      TMButton::SetPrev();
    } else {
      TMButton::SetNext();
    }
    EXPECT_EQ(Current(), c.to) << c.from << " " << c.key;
    // Exactly one click when the highlight moves, none when Up or Down is refused at an end.
    EXPECT_EQ(click->plays - before, std::string(c.from) == c.to ? 0 : 1) << c.from;
    // Clearing every screen before the next BuildScreens also drops the highlight, which the final
    // SetNext relies on.
    for (const ButtonListPtr& s : run.screens) TMButton::Clear(s);
  }
  // With no highlighted button nothing happens.
  TMButton::SetNext();
  EXPECT_EQ(Current(), "none");
}

// The walk steps over one unselectable button and takes the next one even when that is a label.
TEST_F(Buttons, TheButtonBeyondAnUnselectableOneIsTakenWhateverItIs) {
  TMButton::Create(screen, "a", "A", 0, 0, 1, 1, 0);
  TMButton::Create(screen, "hidden", "H", 0, 0, 0, 0, 0);
  TMButton::Create(screen, "label", "L", 0, 0, 1, 0, 1);
  TMButton::SetNext();
  EXPECT_EQ(Current(), "label");
}

// Flags 17 draw only the leading part of the text in proportion to the value: 0.55 of ten glyphs
// shows six. Even a value below zero shows one glyph, and Draw stores the value clamped to 0..1.
TEST_F(Buttons, BarShowsPartOfItsTextAndStoresTheClampedValue) {
  TMButtonPtr bar = TMButton::Create(screen, "bar", "^^^^^^^^^^", 100, 100, 1, 0, 0, PACFONT16, 17);
  struct Case {
    float value;
    size_t glyphs;
    float stored;
  } cases[] = {{0.05f, 1, 0.05f}, {0.55f, 6, 0.55f}, {0.95f, 10, 0.95f},
               {1.0f, 10, 1.0f},  {1.3f, 10, 1.0f},  {-0.2f, 1, 0.0f}};
  for (const Case& c : cases) {
    h.recorder->Clear();
    bar->barValue = c.value;
    bar->Draw();
    EXPECT_EQ(h.recorder->Primitives().size(), c.glyphs) << c.value;
    EXPECT_EQ(bar->barValue, c.stored) << c.value;
  }
  bar->text = "^^";
  bar->barValue = 0.55f;
  h.recorder->Clear();
  bar->Draw();
  EXPECT_EQ(h.recorder->Primitives().size(), 2u);  // a shorter text shows whole
}

// A label draws at alpha 0.8, a plain button at 0.5 and the highlighted one at 1.0. The first
// primitive always uses ALPHABLEND, and Draw leaves LIGHTBLEND set afterwards.
TEST_F(Buttons, DrawLooksAndCaption) {
  TMButtonPtr label = TMButton::Create(screen, "l", "Quit?", 512, 100, 1, 0, 1);
  TMButtonPtr plain = TMButton::Create(screen, "p", "No", 512, 200, 1, 0, 0);
  TMButtonPtr lit = TMButton::Create(screen, "c", "Yes", 512, 300, 1, 1, 0);
  lit->labelText = "Caption";
  struct Case {
    TMButtonPtr button;
    float alpha;
  } cases[] = {{label, 0.8f}, {plain, 0.5f}, {lit, 1.0f}};
  for (const Case& c : cases) {
    h.recorder->Clear();
    // The handle is set to a known value before each Draw, so the handle read at the end can only
    // come from the caption drawing.
    platform::SetHandle(40, 40);
    c.button->Draw();
    const auto prims = h.recorder->Primitives();
    ASSERT_FALSE(prims.empty());
    EXPECT_EQ(prims[0]->state.alpha, c.alpha) << c.button->name;
    EXPECT_EQ(prims[0]->blend, platform::ALPHABLEND) << c.button->name;
    EXPECT_EQ(platform::GetBlend(), platform::LIGHTBLEND) << c.button->name;
  }
  // The caption of the centred "Yes": right-aligned, additive, alpha 0.8, ending at x - 10.
  const auto prims = h.recorder->Primitives();
  // The caption is drawn last, after the button text.
  const platform::GfxRecord* last = prims.back();
  EXPECT_EQ(last->blend, platform::LIGHTBLEND);
  EXPECT_EQ(last->state.alpha, 0.8f);
  float hx, hy;
  platform::GetHandle(hx, hy);
  EXPECT_EQ(hx, PACFONT24->TextWidth("Caption", 1.0f, 0));
  EXPECT_EQ(hy, PACFONT24->TextHeight("Caption") / 2);
}

}  // namespace
