/*
 * Drives a scroller over a scripted window and two scripted bars, then reads back what it asked of
 * them. Positions, ranges and scroll codes go in; the resulting position and page are read from
 * the scroller's fields, while the window collects pixel scrolls, invalidated areas and a count of
 * updates. The fixture sets the page size and then the range, and the expected limits follow from
 * both: a range of 2000 less a page of 300 lets Y reach 1700.
 */
#include "support/scroller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "harness/surface_fixtures.h"

namespace tavlin {
namespace {

using test::TScriptedBar;
using test::TScriptedWindow;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ScrollerTest : public ::testing::Test {
protected:
  ScrollerTest() {
    scroller.SetPageSize();  // 400 by 300 pixels
    scroller.SetRange(1000, 2000);
    // The setup calls may already have touched the window, so its records are emptied and the
    // tests count from nothing.
    window.Invalidated.clear();
    window.Updates = 0;
  }

  // Declaration order matters: the surface takes the window's address, and the scroller takes the
  // surface and both bars, so these must be built before it and destroyed after it.
  TScriptedWindow window{{400, 300}};
  TDC surface{&window};
  TScriptedBar vertBar;
  TScriptedBar horzBar;
  TScroller scroller{surface, &vertBar, &horzBar};
};

TEST_F(ScrollerTest, ThePageIsTheClientAreaInScrollUnits) {
  EXPECT_EQ(scroller.ClientWidth, 400);
  EXPECT_EQ(scroller.ClientHeight, 300);
  EXPECT_EQ(scroller.XPage, 400);
  EXPECT_EQ(scroller.YPage, 300);
  scroller.XUnit = 10;
  scroller.YUnit = 10;
  scroller.SetPageSize();
  EXPECT_EQ(scroller.XPage, 39);
  EXPECT_EQ(scroller.YPage, 29);
  // A client width of zero is recorded, but the page keeps its last value, 39.
  window.Client = {0, 300};
  scroller.SetPageSize();
  EXPECT_EQ(scroller.ClientWidth, 0);
  EXPECT_EQ(scroller.XPage, 39);
}

TEST_F(ScrollerTest, OnlyTheVerticalPositionIsClamped) {
  struct TCase {
    int32_t X, Y, XPos, YPos;
  };
  for (const TCase c :
       {TCase{0, -5, 0, 0}, TCase{0, 5000, 0, 1700}, TCase{5000, 10, 5000, 10}, TCase{-20, 1700, -20, 1700}}) {
    scroller.ScrollTo(c.X, c.Y);
    EXPECT_EQ(scroller.XPos, c.XPos) << c.X << "," << c.Y;
    EXPECT_EQ(scroller.YPos, c.YPos) << c.X << "," << c.Y;
  }
  // The limit would be 100 - 300 = -200; it is held at 0, so the position cannot leave the top.
  scroller.SetRange(100, 100);  // shorter than a page
  scroller.ScrollTo(0, 50);
  EXPECT_EQ(scroller.YPos, 0);
}

TEST_F(ScrollerTest, ASmallMoveScrollsThePixelsAndAPageRepaints) {
  scroller.ScrollTo(0, 10);
  EXPECT_THAT(window.Scrolled, ElementsAre(QPoint(0, -10)));
  EXPECT_THAT(window.Invalidated, IsEmpty());
  EXPECT_EQ(window.Updates, 1);
  EXPECT_EQ(vertBar.Thumb, 10);

  // From 10 to 310 is a full page of 300, which leaves no old pixels to reuse. The window is
  // invalidated as a whole, recorded as nullopt, and no second pixel scroll is added.
  scroller.ScrollTo(0, 310);
  EXPECT_EQ(window.Scrolled.size(), 1u);
  EXPECT_THAT(window.Invalidated, ElementsAre(std::nullopt));
  // One short of the 400-pixel page, so the pixels are still moved.
  scroller.ScrollTo(399, 310);
  EXPECT_THAT(window.Scrolled, ElementsAre(QPoint(0, -10), QPoint(-399, 0)));

  window.Updates = 0;
  scroller.ScrollTo(399, 310);  // no change
  EXPECT_EQ(window.Updates, 0);
}

TEST_F(ScrollerTest, WithoutAWindowNothingMoves) {
  window.Handle = 0;
  scroller.ScrollTo(0, 100);
  EXPECT_EQ(scroller.YPos, 0);
  EXPECT_THAT(window.Scrolled, IsEmpty());
}

TEST_F(ScrollerTest, SetRangeLimitsTheBarsAndThePosition) {
  scroller.ScrollTo(0, 1700);
  // Shrinking the range pulls the position back from 1700 to 500 - 300 = 200.
  scroller.SetRange(1000, 500);
  EXPECT_EQ(scroller.YPos, 200);
  scroller.SetRange(100000, -5);
  EXPECT_EQ(horzBar.Range, 32767);
  EXPECT_EQ(vertBar.Range, 0);
  EXPECT_EQ(scroller.YRange, 0);
  EXPECT_EQ(scroller.YPos, 0);
}

TEST_F(ScrollerTest, LongRangesMapOntoTheBarAndBack) {
  scroller.SetRange(100000, 2000);
  // Positions run to 99600 and thumbs to 32767 - 400 = 32367, so a thumb is the position times
  // 32367 / 99600. The vertical range of 2000 fits the bar and maps one to one.
  const int32_t last = 100000 - 400;
  EXPECT_EQ(scroller.XThumb(last), 32767 - 400);
  EXPECT_EQ(scroller.XPosOfThumb(32767 - 400), last);
  EXPECT_EQ(scroller.XThumb(0), 0);
  EXPECT_EQ(scroller.XThumb(49800), 16184);  // half-way, 16183.5 to even
  EXPECT_EQ(scroller.YThumb(123), 123);
  scroller.ScrollTo(last, 0);
  EXPECT_EQ(horzBar.Thumb, 32367);

  // A page as wide as the bar leaves only the two ends.
  scroller.XPage = 32767;
  EXPECT_EQ(scroller.XPosOfThumb(0), 0);
  EXPECT_EQ(scroller.XPosOfThumb(5), 100000 - 32767);
}

TEST_F(ScrollerTest, ABarThatGoesAwayTakesItsPositionWithIt) {
  scroller.ScrollTo(50, 60);
  window.Invalidated.clear();
  // Hiding a bar resets only its own axis; a missing bar, below, counts as a hidden one.
  horzBar.Visible = false;
  scroller.UpdateBars();
  EXPECT_EQ(scroller.XPos, 0);
  EXPECT_EQ(scroller.YPos, 60);
  EXPECT_THAT(window.Invalidated, ElementsAre(std::nullopt));

  TScroller noBars(surface, nullptr, nullptr);
  noBars.XPos = 3;
  noBars.YPos = 4;
  noBars.UpdateBars();
  EXPECT_EQ(noBars.XPos, 0);
  EXPECT_EQ(noBars.YPos, 0);
}

TEST_F(ScrollerTest, ScrollCodesStepByLinesPagesAndThumbs) {
  struct TCase {
    TScrollCode Code;
    int32_t Thumb;
    int32_t YPos;
  };
  using enum TScrollCode;
  scroller.ScrollTo(0, 500);
  // A line is 10 and a page 300. The unknown code 6 leaves 77 in place, and the last PageUp would
  // reach -223 but stops at 0.
  for (const TCase c : {TCase{LineDown, 0, 510}, TCase{LineUp, 0, 500}, TCase{PageDown, 0, 800}, TCase{PageUp, 0, 500},
                        TCase{ThumbPosition, 1234, 1234}, TCase{ThumbTrack, 77, 77}, TCase{TScrollCode{6}, 999, 77},
                        TCase{PageUp, 0, 0}}) {
    scroller.VScroll(c.Code, c.Thumb);
    EXPECT_EQ(scroller.YPos, c.YPos) << int(c.Code);
  }
  // Here the YPos field holds the expected XPos. A page is 400, and 5 - 400 stays at -395 because
  // X is not clamped.
  for (const TCase c : {TCase{LineDown, 0, 10}, TCase{PageDown, 0, 410}, TCase{LineUp, 0, 400}, TCase{ThumbTrack, 5, 5},
                        TCase{PageUp, 0, -395}}) {
    scroller.HScroll(c.Code, c.Thumb);
    EXPECT_EQ(scroller.XPos, c.YPos) << int(c.Code);
  }
}

}  // namespace
}  // namespace tavlin
