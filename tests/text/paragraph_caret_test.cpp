/*
 * Follows a blinking text caret through its states and positions. Whether it shows depends on two
 * conditions, that it has been created and that the selection mode wants it; blinking then
 * switches a shown caret on and off. The tests read the outcome from the caret's fields, from the
 * rectangles the scripted window was asked to repaint, and from the fills logged by the drawing
 * context.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "harness/surface_fixtures.h"
#include "text/caret.h"
#include "text/paragraph_fixtures.h"

namespace tavlin::test {
namespace {

using ::testing::ElementsAre;

// A caret on a window that measures with fixed metrics at 96 dpi.
class ParagraphCaretTest : public TParagraphTest {
protected:
  void SetUp() override {
    TParagraphTest::SetUp();
    Surface.BeginDraw(&Context);
  }
  void TearDown() override {
    Surface.EndDraw();
    TParagraphTest::TearDown();
  }

  std::vector<std::string> Fills() const {
    std::vector<std::string> fills;
    for (const std::string& entry : Context.Log)
      if (entry.rfind("Fill", 0) == 0) fills.push_back(entry);
    return fills;
  }

  // Members are destroyed in reverse order, so Surface, which points to the window and draws on
  // the context, has to stay last.
  TScriptedWindow Window;
  TFixedMetricsContext Context;
  TDC Surface{&Window};
};

TEST_F(ParagraphCaretTest, ShowsOnlyWhileCreatedAndWanted) {
  TCaretObj caret(&Surface);
  EXPECT_EQ(caret.X, 0);
  EXPECT_EQ(caret.CaretWidth, 2);
  EXPECT_FALSE(caret.Created || caret.Wanted || caret.Shown);
  caret.SetHeight(51);
  caret.SetMode(TSelKind::Block);
  EXPECT_TRUE(caret.Wanted);
  EXPECT_FALSE(caret.Shown);
  EXPECT_TRUE(Window.Invalidated.empty());

  caret.CreateCaret();
  EXPECT_TRUE(caret.Created);
  EXPECT_FALSE(caret.Shown);
  // Creating the caret is not enough to show it, even though the mode already wants it; Update
  // brings the two conditions together. Once the caret exists, SetMode alone shows or hides it, as
  // the lines below rely on.
  caret.Update();
  EXPECT_TRUE(caret.Shown);
  EXPECT_TRUE(caret.IsVisible());
  EXPECT_FALSE(Window.Invalidated.empty());

  caret.SetMode(TSelKind::Equations);
  EXPECT_FALSE(caret.Shown);
  caret.SetMode(TSelKind::Equation);
  EXPECT_FALSE(caret.Shown);
  caret.SetMode(TSelKind{});
  EXPECT_TRUE(caret.Shown);
  caret.HideNow();
  EXPECT_FALSE(caret.Shown);
  caret.Update();
  caret.DestroyCaret();
  EXPECT_FALSE(caret.Created);
  EXPECT_FALSE(caret.Shown);
  caret.Update();
  EXPECT_FALSE(caret.Shown);
}

TEST_F(ParagraphCaretTest, BlinksAndPaintsWholePixels) {
  TCaretObj caret(&Surface);
  caret.SetHeight(51);
  caret.MoveTo(100, 40);
  caret.CreateCaret();
  caret.SetMode(TSelKind::Block);
  caret.Paint(Surface);
  const std::string color = ToQColor(ColorList->TextColor).name().toStdString();
  // Two units are less than a pixel: the caret paints one, 3 units.
  EXPECT_THAT(Fills(), ElementsAre("Fill 100,40 103,91 " + color));
  // GetRect keeps the nominal width of 2, although the fill was 3 wide: at 96 dpi a pixel is 254 /
  // 96 = 2.65 units, so one whole pixel reaches from 100 to 103.
  EXPECT_EQ(caret.GetRect(), (TLRect{100, 40, 102, 91}));

  Window.Invalidated.clear();
  caret.Blink();
  EXPECT_FALSE(caret.IsVisible());
  EXPECT_EQ(Window.Invalidated.size(), 1u);
  Context.Log.clear();
  caret.Paint(Surface);
  EXPECT_TRUE(Fills().empty());
  caret.Blink();
  caret.Paint(Surface);
  EXPECT_EQ(Fills().size(), 1u);
  // Hidden, it neither blinks nor paints.
  caret.HideNow();
  Window.Invalidated.clear();
  caret.Blink();
  EXPECT_TRUE(Window.Invalidated.empty());
}

TEST_F(ParagraphCaretTest, SettingTheHeightRemakesAShownCaret) {
  TCaretObj caret(&Surface);
  caret.CreateCaret();
  caret.SetMode(TSelKind::Block);
  // A new height needs a new caret, but the remaking must not lose the created or the shown state.
  caret.SetHeight(80);
  EXPECT_TRUE(caret.Created);
  EXPECT_TRUE(caret.Shown);
  EXPECT_EQ(caret.GetRect().Bottom, 80);
}

TEST_F(ParagraphCaretTest, MovesByStepsWithinItsLimit) {
  TCaretObj caret(&Surface);
  caret.MoveTo(100, 10);
  caret.MoveBy({TCaretStepKind::Right, 30, 0});
  EXPECT_EQ(caret.X, 130);
  // A step holds a direction, a distance and a limit. 130 - 50 would be 80, but the limit stops
  // the caret at 90. Kind 2 further down is neither left nor right and moves nothing.
  caret.MoveBy({TCaretStepKind::Left, 50, 90});
  EXPECT_EQ(caret.X, 90);
  caret.MoveBy({TCaretStepKind::Left, 5, 0});
  EXPECT_EQ(caret.X, 85);
  caret.MoveBy({TCaretStepKind{2}, 5, 0});
  EXPECT_EQ(caret.X, 85);
  EXPECT_EQ(caret.Y, 10);
}

TEST_F(ParagraphCaretTest, GoesIntoParagraphs) {
  const std::string ten(10, 'm');
  auto paragraph = Make(ten + " " + ten);
  paragraph->SetCaret(13);
  TCaretObj caret(&Surface);
  caret.PlaceIn(paragraph.get());
  EXPECT_EQ(caret.CaretHeight, BaseLineHeight);
  EXPECT_EQ(caret.X, 67);
  EXPECT_EQ(caret.Y, 51);
  caret.PlaceIn(nullptr);
  EXPECT_EQ(caret.X, 67);

  // The click at x 300 snaps to the nearest character boundary, 302 after nine letters, and sets
  // the paragraph's caret as well as this one.
  caret.ClickAt(300, 20, *paragraph);
  EXPECT_EQ(paragraph->GetCaret(), 9);
  EXPECT_EQ(caret.X, 302);
  EXPECT_EQ(caret.Y, 0);

  TParagraphObj blank;
  blank.X = 5;
  blank.Y = 6;
  caret.PlaceIn(&blank);
  EXPECT_EQ(caret.X, 5);
  EXPECT_EQ(caret.Y, 6);
  auto empty = Make("");
  empty->Y = 400;
  caret.PlaceIn(empty.get());
  EXPECT_EQ(caret.X, 0);
  EXPECT_EQ(caret.Y, 400);
}

}  // namespace
}  // namespace tavlin::test
