/*
 * Tests how a paragraph breaks its text into lines, maps between positions and points, and paints
 * itself. Most tests use the fixed-metrics surface, where widths can be worked out by hand and
 * drawing calls are read back from a log; a few use an image context with real fonts and count
 * pixels. The usual path is to make a paragraph, set its format or tab control, then lay it out or
 * paint it, and compare line spans, rectangles or log entries. Queries that measure text take the
 * drawing surface, so with an image they have to run before drawing ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "display/paint_info.h"
#include "support/painter_context.h"
#include "text/paragraph_fixtures.h"

namespace tavlin::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// One copy is 336 wide and fits the column of 600, but two copies never do (672 even without a
// gap), so each copy lands on its own line.
const std::string Ten(10, 'm');

// Lines and Widths run in parallel, one entry per expected line. Name becomes part of the test's
// name, so it must be unique and hold only letters, digits and underscores.
struct TBreakCase {
  const char* Name;
  std::string Text;
  std::vector<TLineSpan> Lines;
  std::vector<int32_t> Widths;
};

class ParagraphBreakTest : public TParagraphTest, public ::testing::WithParamInterface<TBreakCase> {};

// The column runs from 0 to 600; tabs every 127 from the left margin.
TEST_P(ParagraphBreakTest, BreaksIntoLines) {
  const TBreakCase& row = GetParam();
  auto paragraph = Make(row.Text);
  TTabCtrlObj tabs(true, 127);
  paragraph->SetTabCtrl(&tabs);
  // Layout returns the change in height, not the height. A new paragraph starts from zero, so here
  // both are the same, and an empty text gives no lines and a change of 0.
  const int32_t change = paragraph->Layout(Fixed.DC);

  EXPECT_THAT(LineSpans(*paragraph), ElementsAreArray(row.Lines));
  std::vector<int32_t> widths;
  for (const TAttrLineObj* line : paragraph->Lines()) widths.push_back(line->Width());
  EXPECT_THAT(widths, ElementsAreArray(row.Widths));
  const int32_t height = static_cast<int32_t>(row.Lines.size()) * BaseLineHeight;
  EXPECT_EQ(paragraph->Height, height);
  EXPECT_EQ(change, height);
  EXPECT_TRUE(paragraph->IsLayoutValid());
  // Every position, the end included, has a place for the caret.
  for (int32_t pos = 0; pos <= paragraph->TextLength(); ++pos) {
    // Some positions lie in no line: with five blanks between the words, the first line ends at 17
    // and the second starts at 22, yet 18 to 21 must still be located without an exception.
    int32_t x = -1, y = -1;
    EXPECT_NO_THROW(paragraph->LocationOf(Fixed.DC, pos, x, y)) << pos;
  }
}

// The blanks or the tab at which a line breaks belong to neither line, but blanks at the end of
// the text stay in the last line and may pass the margin. A word wider than the column is not
// split. Widths are rounded once per text: 17 times 33.6 is 571.2, so 571, and three blanks of
// 10.5 make it 602.7, so 603. A leading tab gives 127 plus 134.4, so 261.
INSTANTIATE_TEST_SUITE_P(
    Rows, ParagraphBreakTest,
    ::testing::Values(
        // "m" x 10 is 336 wide; both words and the space are 682.
        TBreakCase{"TwoWordsWrapWithTheGapInNoLine", Ten + " " + Ten, {{0, 10}, {11, 10}}, {336, 336}},
        TBreakCase{"ThreeLines", Ten + " " + Ten + " " + Ten, {{0, 10}, {11, 10}, {22, 10}}, {336, 336, 336}},
        TBreakCase{"ALongWordOverflows", std::string(20, 'm'), {{0, 20}}, {672}},
        TBreakCase{"ALongWordOverflowsThenTheNextLine", std::string(20, 'm') + " aa", {{0, 20}, {21, 2}}, {672, 42}},
        // a (21), the tab to 127, b (21).
        TBreakCase{"ATabInTheLine", "a\tb", {{0, 3}}, {148}},
        // "m" x 16 ends at 538; its tab would reach 635.
        TBreakCase{"ATabPastTheMarginBreaksBeforeIt", std::string(16, 'm') + "\tword", {{0, 16}, {17, 4}}, {538, 88}},
        TBreakCase{"ALeadingTab", "\tmmmm", {{0, 5}}, {261}},
        // "m" x 17 ends at 571; the third blank reaches 603.
        TBreakCase{"TrailingBlanksPastTheMarginHang", std::string(17, 'm') + "   ", {{0, 20}}, {603}},
        TBreakCase{"BlanksPastTheMarginBetweenWords", std::string(17, 'm') + "     mm", {{0, 17}, {22, 2}}, {571, 67}},
        TBreakCase{"AnEmptyText", "", {}, {}}),
    [](const auto& row) { return std::string(row.param.Name); });

// Types one blank at a time, as an editor would, and lays out, paints and locates the caret after
// each. The 17 letters and 40 blanks reach about 991, far past the margin of 600, but must stay
// one line of 57 characters with the caret at its top.
TEST_F(TParagraphTest, TypingBlanksPastTheMarginAtTheEndLaysOutNormally) {
  auto paragraph = Make(std::string(17, 'm'));
  paragraph->SetCaret(17);
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(paragraph->InsertChar(' '));
    ASSERT_NO_THROW(paragraph->Layout(Fixed.DC));
    TPaintInfo info;
    info.ClipRect = {-1000, -1000, 5000, 5000};
    ASSERT_NO_THROW(paragraph->Paint(Fixed.DC, info));
    int32_t x = 0, y = 0;
    ASSERT_NO_THROW(paragraph->LocationOf(Fixed.DC, paragraph->GetCaret(), x, y));
    EXPECT_EQ(y, 0);
  }
  EXPECT_THAT(LineSpans(*paragraph), ElementsAre(TLineSpan{0, 57}));
}

// With the real fonts of a screen each line is as wide as its text
// measured in one piece, and takes every word that fits: the next word
// would reach past the margin.
TEST_F(TParagraphTest, RealFontsBreakWhereTheWholeLineMeasures) {
  // The image is tiny because it is only measured on, never looked at; what matters is its
  // resolution and the real fonts.
  TImageContext screen({4, 4}, 96);
  TDC dc(nullptr);
  dc.BeginDraw(&screen);
  std::string text;
  const char* const words[] = {"the", "illuminating", "integral", "of", "a", "bounded", "sequence", "W", "fij"};
  // Stepping by 7 through 9 words visits each word once in every nine steps, in a mixed order.
  // Every eleventh word is followed by two blanks, so some gaps are longer than one character.
  for (int i = 0; i < 120; ++i) text += std::string(words[(i * 7) % 9]) + (i % 11 == 10 ? "  " : " ");
  auto paragraph = Make(text);
  paragraph->Layout(dc);
  const auto lines = paragraph->Lines();
  ASSERT_GT(lines.size(), 5u);
  // Layout leaves the surface with the font it had before, so the font of the text must be
  // selected here for widthOf to measure as the layout did. It stays selected until ClearFont
  // below.
  paragraph->SelectRunFont(dc, 0, false);
  auto widthOf = [&](int32_t start, int32_t end) {
    TLSize size;
    dc.GetTextExtentL(text.data() + start, end - start, size);
    return size.Width;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TAttrLineObj& line = *lines[i];
    EXPECT_EQ(line.Width(), widthOf(line.Start, line.End())) << i;
    EXPECT_LE(line.Width(), TestColumnRight) << i;
    if (i + 1 < lines.size()) {
      // Finds the end of the next line's first word. The search cannot fail, because every word in
      // the text is followed by a blank. Measuring from the start of the current line to that
      // point includes the gap, and the sum must exceed the column, or the line broke too early.
      const auto nextWord = text.find(' ', lines[i + 1]->Start);
      EXPECT_GT(widthOf(line.Start, static_cast<int32_t>(nextWord)), TestColumnRight) << i;
    }
  }
  dc.ClearFont();
  dc.EndDraw();
}

// Alignment 1 is right: 600 less 336 puts the left edge at 264. Alignment 2 is centred: half of
// the remaining 264 is 132, and the right edge is 468. The bounds still start at the column's left
// edge, 0, and not at the line's 132.
TEST_F(TParagraphTest, AlignmentPlacesTheLines) {
  auto paragraph = Make(Ten + " " + Ten);
  paragraph->ApplyFormat(TFormatCmdObj::Alignment(1));
  paragraph->Layout(Fixed.DC);
  EXPECT_EQ(paragraph->Lines()[0]->Rect, (TLRect{264, 0, 600, 51}));
  // The flag selects which edge of the line holding the position is returned: false the left one,
  // true the right one.
  EXPECT_EQ(paragraph->LineLeft(2, false), 264);
  EXPECT_EQ(paragraph->LineLeft(2, true), 600);
  paragraph->ApplyFormat(TFormatCmdObj::Alignment(2));
  paragraph->Layout(Fixed.DC);
  EXPECT_EQ(paragraph->Lines()[1]->Rect, (TLRect{132, 51, 468, 102}));
  EXPECT_EQ(paragraph->GetBounds(), (TLRect{0, 0, 468, 102}));
}

// Both runs of the gap lie at the line break. If each of them moved the pen down, the second word
// would be drawn at 102 instead of 51. The gap itself must produce no text entry. Nothing is laid
// out beforehand, so Paint has to see to that itself.
TEST_F(TParagraphTest, PaintingTheGapMovesToTheNextLineOnce) {
  auto paragraph = Make(Ten + "  " + Ten);
  // The two blanks of the gap are two runs.
  Mark(*paragraph, akBold, 11, 1);
  TPaintInfo info;
  info.ClipRect = {0, 0, 1000, 1000};
  paragraph->Paint(Fixed.DC, info);
  std::vector<std::string> texts;
  for (const std::string& entry : Fixed.Log())
    if (entry.rfind("Text", 0) == 0) texts.push_back(entry);
  EXPECT_THAT(texts, ElementsAre("Text 0,0 \"" + Ten + "\" Times New Roman 42 #000000",
                                 "Text 0,51 \"" + Ten + "\" Times New Roman 42 #000000"));
}

TEST_F(TParagraphTest, PaintingStopsBelowTheClipAndMarksFormatting) {
  auto paragraph = Make(Ten + " " + Ten + " a\tb");
  TTabCtrlObj tabs(true, 127);
  paragraph->SetTabCtrl(&tabs);
  TPaintInfo info;
  // The clip ends at 40, inside the first line, which is 51 high, so the second line must not be
  // drawn.
  info.ClipRect = {0, 0, 1000, 40};
  paragraph->Paint(Fixed.DC, info);
  int texts = 0;
  for (const std::string& entry : Fixed.Log()) texts += entry.rfind("Text", 0) == 0;
  EXPECT_EQ(texts, 1);

  // Without clearing the log, entries of the first painting would mix with those checked below.
  Fixed.Context.Log.clear();
  info.ClipRect = {0, 0, 1000, 1000};
  info.Options = poFormatMarks;
  paragraph->Paint(Fixed.DC, info);
  // With format marks on, a blank shows as a dot, a tab as drawn lines, and the paragraph mark is
  // the last thing painted.
  EXPECT_THAT(Fixed.Log(), Contains(HasSubstr("\"\xB7\"")));
  EXPECT_THAT(Fixed.Log(), Contains(HasSubstr("Line ")));
  EXPECT_THAT(Fixed.Log().back(), HasSubstr("\"\xB6\""));
}

TEST_F(TParagraphTest, SelectedRunsAreFilledAndDrawnInTheHighlightColour) {
  auto paragraph = Make("abcd");
  // The second argument is the end of the selection, not its length: 1 to 3 covers "bc". At 21 a
  // letter the fill runs from 21 to 63, and the selected letters are drawn as a run of their own.
  paragraph->SetSelection(1, 3);
  TPaintInfo info;
  info.ClipRect = {0, 0, 1000, 1000};
  paragraph->Paint(Fixed.DC, info);
  const std::string highlight = ToQColor(ColorList->HighlightTextColor).name().toStdString();
  EXPECT_THAT(Fixed.Log(), Contains("Fill 21,0 63,51 " + BrushList->SelectionBrush().color().name().toStdString()));
  EXPECT_THAT(Fixed.Log(), Contains("Text 21,0 \"bc\" Times New Roman 42 " + highlight));
}

// X and Y are the point asked for. CharAt takes them by reference and overwrites them with the
// snapped point, which SnappedX and SnappedY hold.
struct TCharAtCase {
  int32_t X, Y;
  int32_t Pos, SnappedX, SnappedY;
};

// A point inside a line snaps to the nearer edge of a character and to the line's top. In the
// second line, x 40 is nearer to 34 than to 67, so the result is one past the line's start at 11,
// which is 12. Right of a line the answer is its end, 10, and not the start of the next line.
TEST_F(TParagraphTest, CharAtSnapsToTheNearestEdge) {
  auto paragraph = Make(Ten + " " + Ten);
  // "m" edges: 0, 34, 67, ...
  const TCharAtCase rows[] = {
      {-50, 10, 0, 0, 0},      // left of the line: its first character
      {16, 10, 0, 0, 0},       // nearer the left edge
      {17, 10, 1, 34, 0},      // exactly midway: after the character
      {40, 60, 12, 34, 51},    // second line
      {900, 10, 10, 336, 0},   // past the right margin: the line's end
      {40, -5, 0, 40, -5},     // above the text: the start, the point kept
      {40, 200, 21, 40, 200},  // below it: the end
  };
  for (const TCharAtCase& row : rows) {
    int32_t x = row.X, y = row.Y;
    EXPECT_EQ(paragraph->CharAt(Fixed.DC, x, y), row.Pos) << row.X << "," << row.Y;
    EXPECT_EQ(x, row.SnappedX) << row.X << "," << row.Y;
    EXPECT_EQ(y, row.SnappedY) << row.X << "," << row.Y;
  }
}

TEST_F(TParagraphTest, LocationOfEveryLine) {
  auto paragraph = Make(Ten + " " + Ten);
  // Position 10, before the blank of the gap, is the end of the first line; position 11, after it,
  // is already the start of the second. One position past the text's end of 21 throws.
  const int32_t rows[][3] = {{0, 0, 0}, {1, 34, 0}, {10, 336, 0}, {11, 0, 51}, {21, 336, 51}};
  for (const auto& row : rows) {
    int32_t x = -1, y = -1;
    paragraph->LocationOf(Fixed.DC, row[0], x, y);
    EXPECT_EQ(x, row[1]) << row[0];
    EXPECT_EQ(y, row[2]) << row[0];
  }
  int32_t x = 0, y = 0;
  EXPECT_THROW(paragraph->LocationOf(Fixed.DC, 22, x, y), ETextException);
  auto empty = Make("");
  x = 7;
  // An empty text has no lines to look in; position 0 is still accepted, and x keeps the value the
  // caller gave it.
  empty->LocationOf(Fixed.DC, 0, x, y);
  EXPECT_EQ(x, 7);
}

TEST_F(TParagraphTest, LineTopAboveBelowAndHere) {
  auto paragraph = Make(Ten + " " + Ten);
  paragraph->Layout(Fixed.DC);
  struct TRow {
    int32_t Y;
    TWhichLine Which;
    bool Found;
    int32_t Top;
  };
  using enum TWhichLine;
  // The lines cover 0 to 51 and 51 to 102, each without its bottom edge. A y outside both finds
  // nothing, even when asking for the line above: at 102 the answer is false although two lines
  // lie over it. The top is compared only when a line was found.
  const TRow rows[] = {{60, Above, true, 0},  {0, Above, false, 0}, {102, Above, false, 0}, {10, Below, true, 51},
                       {60, Below, false, 0}, {60, At, true, 51},   {102, At, false, 0},    {-1, At, false, 0}};
  for (const TRow& row : rows) {
    int32_t top = -99;
    EXPECT_EQ(paragraph->LineTop(row.Y, row.Which, top), row.Found) << row.Y << " " << int(row.Which);
    if (row.Found) {
      EXPECT_EQ(top, row.Top) << row.Y << " " << int(row.Which);
    }
  }
  EXPECT_EQ(paragraph->LeftAt(10), paragraph->FirstLeft());
}

// Laying out selects each run's font on the surface while it measures the
// run and leaves the surface with the font it had: over plain lines, runs
// of other fonts, a tab, and a line that breaks back before a run of
// spaces, which measures the line's end again from its start.
TEST_F(TParagraphTest, LayingOutLeavesTheSurfaceWithItsOwnFont) {
  // A BoldLength of 0 means no bold range. The range "bold spaces" covers 8 to 14, so it takes in
  // the whole gap and letters on both sides of it.
  struct TCase {
    const char* Name;
    std::string Text;
    int16_t BoldStart, BoldLength;
  };
  const TCase cases[] = {{"plain", Ten + " " + Ten + " " + Ten, 0, 0},
                         {"bold run", Ten + " " + Ten + " " + Ten, 5, 12},
                         {"tab", "mm\tmm " + Ten + " " + Ten, 0, 0},
                         {"spaces", Ten + "   " + Ten, 0, 0},
                         {"bold spaces", Ten + "   " + Ten, 8, 6}};
  const TFontSpec* own = Base()->FontCache->GetFont(100, 0, 0);
  ASSERT_NE(own, nullptr);
  Fixed.DC.SetFont(own, ColorBlack);
  // The surface's font is checked through what it measures: the same three letters must have the
  // same width and height before and after each layout.
  TLSize before;
  Fixed.DC.GetTextExtentL("mmm", 3, before);
  for (const TCase& c : cases) {
    auto paragraph = Make(c.Text);
    if (c.BoldLength > 0) Mark(*paragraph, akBold, c.BoldStart, c.BoldLength);
    paragraph->Layout(Fixed.DC);
    // Makes sure the case really breaks a line, since a single line would not reach the path that
    // measures again.
    EXPECT_GE(paragraph->Lines().size(), 2u) << c.Name;
    TLSize after;
    Fixed.DC.GetTextExtentL("mmm", 3, after);
    EXPECT_EQ(after.Width, before.Width) << c.Name;
    EXPECT_EQ(after.Height, before.Height) << c.Name;
  }
  Fixed.DC.ClearFont();
}

// Indents are in twips and positions in tenths of a millimetre, so 1440 twips, an inch, are 254. X
// counts for the left side: 100 plus 254 is 354, and the first line starts 127 before that. The
// right margin does not move with X: 1000 less 25.4 rounds to 975.
TEST_F(TParagraphTest, GeometryFollowsTheFormat) {
  auto paragraph = Make("text", 1000);
  paragraph->X = 100;
  TParaData& format = paragraph->EditFormat();
  format.SetLeftIndent(1440);   // 254
  format.SetFirstIndent(-720);  // -127
  format.SetRightIndent(144);   // 25.4
  format.SetSpaceBefore(288);   // 50.8
  EXPECT_EQ(paragraph->TextLeft(), 354);
  EXPECT_EQ(paragraph->FirstLeft(), 227);
  EXPECT_EQ(paragraph->TextRight(), 975);
  EXPECT_EQ(paragraph->TextTop(), 51);
  EXPECT_EQ(paragraph->ClampX(-5), 0);
  EXPECT_EQ(paragraph->ClampX(800), 492);
  paragraph->BulletOn();
  // With a bullet the first line's text starts where the other lines do, and the bullet takes the
  // hanging space of 127 to its left.
  EXPECT_EQ(paragraph->FirstLeft(), paragraph->TextLeft());
  EXPECT_EQ(paragraph->BulletX(), paragraph->TextLeft() - 127);
}

// The line height has a floor of 1. With a height of 0 no y would fall into a line; with 1, y 1 is
// in the second line, where x 40 snaps to one character past 11, giving 12.
TEST_F(TParagraphTest, ALineSpacingOfZeroStillGivesLines) {
  auto paragraph = Make(Ten + " " + Ten);
  paragraph->EditFormat().SetLineSpacing(0);
  int32_t x = 40, y = 1;
  EXPECT_EQ(paragraph->CharAt(Fixed.DC, x, y), 12);
  EXPECT_EQ(paragraph->LineHeight(), 1);
  int32_t top = 0;
  EXPECT_TRUE(paragraph->LineTop(1, TWhichLine::At, top));
}

// X is where the run of Count tabs starts and Stop is where it ends. Stop is a position, not a
// width: from 126 a single tab ends at 254.
struct TTabCase {
  const char* Name;
  bool HasControl;
  bool TabsOn;
  int16_t Spacing;
  int16_t LeftMargin;
  int32_t X;
  int32_t Count;
  int32_t Stop;
};

class ParagraphTabStopTest : public TParagraphTest, public ::testing::WithParamInterface<TTabCase> {};

TEST_P(ParagraphTabStopTest, TabRunsEndAtTheirStop) {
  const TTabCase& row = GetParam();
  auto paragraph = Make("\t\t\t", 2000);
  paragraph->SetMargins(row.LeftMargin, 2000);
  TTabCtrlObj tabs(row.TabsOn, row.Spacing);
  paragraph->SetTabCtrl(row.HasControl ? &tabs : nullptr);
  // Stops are counted from the left margin: with margin 50 and spacing 100, a tab from 60 goes to
  // 150. Left of the margin, the margin itself is the first stop. Without a control, with tabs
  // off, or with a spacing of 0 or less, the run advances by a fixed 101, and the row with two
  // tabs ends at 151 just like those with one.
  EXPECT_EQ(paragraph->RunWidth(Fixed.DC, row.X, KindBit(akTab), row.Count, "\t\t\t"), row.Stop);
}

INSTANTIATE_TEST_SUITE_P(Rows, ParagraphTabStopTest,
                         ::testing::Values(TTabCase{"FirstStop", true, true, 127, 0, 0, 1, 127},
                                           TTabCase{"JustBeforeAStopGoesPastIt", true, true, 127, 0, 126, 1, 254},
                                           TTabCase{"ThreeStops", true, true, 127, 0, 0, 3, 381},
                                           TTabCase{"FromTheLeftMargin", true, true, 100, 50, 60, 1, 150},
                                           TTabCase{"LeftOfTheMarginGoesToIt", true, true, 100, 500, 60, 1, 500},
                                           TTabCase{"SpacingZeroFromAFile", true, true, 0, 0, 50, 1, 151},
                                           TTabCase{"NegativeSpacing", true, true, -5, 0, 50, 2, 151},
                                           TTabCase{"TabsOff", true, false, 127, 0, 50, 1, 151},
                                           TTabCase{"NoControl", false, true, 127, 0, 50, 1, 151}),
                         [](const auto& row) { return std::string(row.param.Name); });

// All six characters must stay on one line with a spacing of 0. The painting then covers the
// bullet and the tab marks with the same spacing.
TEST_F(TParagraphTest, ASpacingOfZeroLaysOutAndPaints) {
  auto paragraph = Make("a\tb\t\tc");
  TTabCtrlObj tabs(true, 0);
  paragraph->SetTabCtrl(&tabs);
  paragraph->Layout(Fixed.DC);
  EXPECT_THAT(LineSpans(*paragraph), ElementsAre(TLineSpan{0, 6}));
  paragraph->BulletOn();
  TPaintInfo info;
  info.ClipRect = {-1000, 0, 1000, 1000};
  info.Options = poFormatMarks;
  EXPECT_NO_THROW(paragraph->Paint(Fixed.DC, info));
}

// The constructor cuts a longer text to MaxParagraphText, and InsertChar refuses to go beyond it
// by returning false.
TEST_F(TParagraphTest, AMaximalParagraphStaysInRange) {
  std::string text;
  while (static_cast<int32_t>(text.size()) < MaxParagraphText) text += "mm ";
  auto paragraph = Make(text + "more");
  EXPECT_EQ(paragraph->TextLength(), MaxParagraphText);
  EXPECT_FALSE(paragraph->InsertChar('x'));
  // The large font makes the many lines taller than a 16-bit height can hold. Height is then
  // clamped to INT16_MAX with a diagnostic, while the line rectangles keep their real values
  // beyond it, so the last position can still be located.
  paragraph->SetFontSize(300);
  paragraph->Layout(Fixed.DC);
  EXPECT_EQ(paragraph->Height, INT16_MAX);
  const auto lines = paragraph->Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()->End(), MaxParagraphText);
  EXPECT_GT(lines.back()->Rect.Top, INT16_MAX);
  EXPECT_THAT(Diagnostics(), Contains(HasSubstr("Extent clamped")));
  int32_t x = 0, y = 0;
  EXPECT_NO_THROW(paragraph->LocationOf(Fixed.DC, MaxParagraphText, x, y));
}

// A paragraph with mixed formatting, a tab and a jump, painted into an
// image with the real fonts.
TEST_F(TParagraphTest, PaintsItsTextIntoAnImage) {
  auto paragraph = Make("Plain bold italic\tjump and more words to wrap", 700);
  paragraph->X = 20;
  paragraph->SetMargins(20, 700);
  Mark(*paragraph, akBold, 6, 4);
  Mark(*paragraph, akItalic, 11, 6);
  Jump(*paragraph, 18, 4, "/docs/target.equ");
  paragraph->SetSelection(23, 26);

  constexpr int Dpi = 150;
  TImageContext image({600, 160}, Dpi);
  TDC dc(nullptr);
  dc.BeginDraw(&image);
  TPaintInfo info;
  info.ClipRect = {0, 0, 4000, 4000};
  paragraph->Paint(dc, info);
  // Both positions must be on the same line, as the height is taken from the first one alone. It
  // measures on the surface, so all rectangles are collected before EndDraw.
  auto rectOf = [&](int32_t from, int32_t to) {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    paragraph->LocationOf(dc, from, x1, y1);
    paragraph->LocationOf(dc, to, x2, y2);
    return TLRect{x1, y1, x2, y1 + paragraph->LineHeight()};
  };
  // Stops the test here if the text did not wrap, because the second line is used next.
  ASSERT_GE(paragraph->Lines().size(), 2u);
  const TAttrLineObj& second = *paragraph->Lines()[1];
  const TLRect plain = rectOf(0, 5), bold = rectOf(6, 10), jump = rectOf(18, 22), selection = rectOf(23, 26),
               secondLine = rectOf(second.Start, second.End());
  TLRect tab = rectOf(17, 18);
  // Clear of the overhangs of the italic c and of the j's tail.
  tab.Left += 10;
  tab.Right -= 10;
  dc.EndDraw();
  image.End();
  const QImage& picture = image.Image();
  // Setting this variable to a folder keeps the painted picture for looking at; without it nothing
  // is saved.
  if (const QString folder = qEnvironmentVariable("TAVLIN_KEEP_PICTURES"); !folder.isEmpty())
    picture.save(folder + "/paragraph.png");

  // Counts the pixels of a rectangle that pass a test. Positions are tenths of a millimetre, so
  // Dpi / 254 turns them into pixels, and the right and bottom edges are limited to the picture.
  auto pixels = [&](const TLRect& r, auto test) {
    int count = 0;
    const double scale = Dpi / 254.0;
    for (int y = int(r.Top * scale); y < std::min(int(r.Bottom * scale), picture.height()); ++y)
      for (int x = int(r.Left * scale); x < std::min(int(r.Right * scale), picture.width()); ++x)
        count += test(picture.pixelColor(x, y));
    return count;
  };
  // The thresholds leave out the pale pixels of smoothed letter edges. The selection test wants
  // the exact fill colour instead, and ink takes whatever is not pure white, so it suits the areas
  // that must stay empty.
  auto dark = [](const QColor& c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; };
  auto green = [](const QColor& c) { return c.green() > 60 && c.red() < 90 && c.blue() < 90; };
  const QColor fill = BrushList->SelectionBrush().color();
  auto selected = [&](const QColor& c) { return c == fill; };
  auto ink = [](const QColor& c) { return c != QColor(Qt::white); };

  EXPECT_GT(pixels(plain, dark), 20);
  EXPECT_GT(pixels(bold, dark), 20);
  EXPECT_GT(pixels(jump, green), 10);
  EXPECT_EQ(pixels(jump, dark), 0);
  EXPECT_GT(pixels(selection, selected), 50);
  // The tab draws nothing, nor does anything fall left of the column.
  EXPECT_EQ(pixels(tab, ink), 0);
  EXPECT_EQ(pixels(TLRect{0, 0, 19, 100}, ink), 0);
  // The second line holds text, and nothing lies below the paragraph.
  EXPECT_GT(pixels(secondLine, dark), 20);
  // Starts 2 units below the paragraph, so that rounding to pixels does not pick up its last row.
  EXPECT_EQ(pixels(TLRect{0, paragraph->GetY(TAnchor::BottomLeft) + 2, 1000, 400}, ink), 0);
}

TEST_F(TParagraphTest, PaintsBulletAndFormattingMarksIntoAnImage) {
  auto paragraph = Make("a b\tc", 1000);
  paragraph->X = 20;
  paragraph->SetMargins(20, 1000);
  TTabCtrlObj tabs(true, 254);
  paragraph->SetTabCtrl(&tabs);
  paragraph->BulletOn();

  constexpr int Dpi = 150;
  TImageContext image({600, 60}, Dpi);
  TDC dc(nullptr);
  dc.BeginDraw(&image);
  TPaintInfo info;
  info.ClipRect = {0, 0, 4000, 4000};
  info.Options = poFormatMarks;
  paragraph->Paint(dc, info);
  int32_t tabX = 0, endX = 0, y = 0;
  // Position 3 is between the b and the tab, and 5 is the end of the text. Both are on the only
  // line, so y can be shared and ignored.
  paragraph->LocationOf(dc, 3, tabX, y);
  paragraph->LocationOf(dc, 5, endX, y);
  dc.EndDraw();
  image.End();
  const QImage& picture = image.Image();
  if (const QString folder = qEnvironmentVariable("TAVLIN_KEEP_PICTURES"); !folder.isEmpty())
    picture.save(folder + "/paragraph-marks.png");

  // Looks only at the first line height from the top of the picture, which is enough because the
  // paragraph is a single line at y 0.
  auto inkIn = [&](int32_t left, int32_t right) {
    const double scale = Dpi / 254.0;
    int count = 0;
    for (int py = 0; py < int(paragraph->LineHeight() * scale); ++py)
      for (int px = std::max(0, int(left * scale)); px < std::min(picture.width(), int(right * scale)); ++px)
        count += picture.pixelColor(px, py) != QColor(Qt::white);
    return count;
  };
  // The bullet hangs left of the text, the tab shows its arrow between the
  // b and the c, and the paragraph mark follows the text.
  EXPECT_GT(inkIn(paragraph->BulletX(), paragraph->TextLeft()), 10);
  EXPECT_GT(inkIn(tabX + 10, tabX + 240), 5);
  EXPECT_GT(inkIn(endX + 2, endX + 40), 10);
}

}  // namespace
}  // namespace tavlin::test
