/*
 * Checks a single style object in memory, without a sheet or a stream: its defaults, unit
 * conversions, names, copying, line spacing and comparison. The tests build their styles as locals
 * and link them by address, so a linked style has to live as long as the one that points to it.
 * The fixture sets up a new font manager before each test, and the copy test looks up its face
 * cache there. Where many values are tried, a local table drives the loop and the row is named in
 * the failure message.
 */
#include "styles/style.h"

#include <functional>

#include <gtest/gtest.h>

#include "styles_fixtures.h"

namespace tavlin::test {
namespace {

using StyleTest = TStylesTest;

TEST_F(StyleTest, ANewStyleHasTheDocumentedDefaults) {
  TStyleObj style;
  EXPECT_EQ(style.GetFace(), "Times New Roman");
  EXPECT_EQ(style.GetSize(), 12);
  // Heights are negative and count pixels at 254 per inch: 12 x 254 / 72 = 42.33, rounded to 42.
  EXPECT_EQ(style.GetHeight(), -42);
  EXPECT_EQ(style.GetColor(), ColorBlack);
  EXPECT_EQ(style.GetStyle(), 0);
  EXPECT_EQ(style.Number, 0);
  EXPECT_EQ(style.GetName(), "");
  EXPECT_EQ(style.ShortCut, 0);
  // A new style is followed by itself, not by null; null means that it has no next style.
  EXPECT_EQ(style.NextStyle, &style);
  EXPECT_EQ(style.ParaData.GetBasedOn(), nullptr);
  EXPECT_EQ(style.ParaData.GetLineSpacing(), 288);
  EXPECT_EQ(style.Reserved, 0);
}

TEST_F(StyleTest, SizesAndHeightsConvertAt254PixelsPerInch) {
  TStyleObj style;
  // Each pair must convert both ways. 18 points give 63.5, rounded to 64, and 64 x 72 / 254 =
  // 18.14 gives 18 again.
  const struct { int32_t Size, Height; } rows[] = {{9, -32}, {10, -35}, {12, -42}, {18, -64}, {72, -254}};
  for (const auto& row : rows) {
    style.SetSize(row.Size);
    EXPECT_EQ(style.GetHeight(), row.Height) << row.Size;
    style.SetHeight(row.Height);
    EXPECT_EQ(style.GetSize(), row.Size) << row.Height;
  }
}

TEST_F(StyleTest, NamesAreCutTo40Characters) {
  TStyleObj style;
  style.SetName(std::string(50, 'x'));
  EXPECT_EQ(style.GetName(), std::string(40, 'x'));
  style.Number = 3;
  EXPECT_EQ(style.DefaultName(), "Times New Roman-3");
  style.SetFace(std::string(38, 'F'));
  style.Number = 123;
  // The limit of 40 also cuts the default name: 38 letters leave room for "-1" of "-123". Default
  // names of long faces are therefore not unique, since number 1 gives the same text.
  EXPECT_EQ(style.DefaultName(), std::string(38, 'F') + "-1");
}

TEST_F(StyleTest, AssignFromAStyleCopiesEverythingThatDefinesIt) {
  TStyleObj base, next, source;
  source.SetFace("Arial");
  source.SetSize(14);
  source.SetColor(ColorRed);
  source.SetStyle(fsBold);
  source.SetName("Heading");
  source.Reserved = 5;
  source.Number = 7;
  source.ParaData.SetBasedOn(&base);
  source.ParaData.SetSpaceBefore(240);
  source.NextStyle = &next;
  source.ShortCut = 0x4031;
  source.UseCount = 9;

  TStyleObj copy;
  copy.Assign(source);
  EXPECT_EQ(copy.GetFace(), "Arial");
  EXPECT_EQ(copy.GetSize(), 14);
  EXPECT_EQ(copy.GetColor(), ColorRed);
  EXPECT_EQ(copy.GetStyle(), fsBold);
  EXPECT_EQ(copy.GetName(), "Heading");
  EXPECT_EQ(copy.Reserved, 5);
  EXPECT_EQ(copy.Number, 7);
  EXPECT_EQ(copy.ParaData.GetBasedOn(), &base);
  EXPECT_EQ(copy.ParaData.GetSpaceBefore(), 240);
  EXPECT_EQ(copy.NextStyle, &next);
  EXPECT_EQ(copy.ShortCut, 0x4031);
  // Compares addresses: the copy must use the manager's own cache entry for its face, not the one
  // for Times New Roman that it started with.
  EXPECT_EQ(copy.FontCache, &FontManager->GetFaceCache("Arial"));
}

TEST_F(StyleTest, AssignNeverBasesAStyleOnItself) {
  TStyleObj style, other;
  // Copying this link as it stands would make the style its own base, a chain without end, so
  // Assign must leave it null.
  other.ParaData.SetBasedOn(&style);
  style.ParaData.SetLeftIndent(360);
  other.ParaData.SetRightIndent(100);
  style.Assign(other);
  EXPECT_EQ(style.ParaData.GetBasedOn(), nullptr);
  // The left indent was set on the target and the right one on the source; both values are
  // expected afterwards.
  EXPECT_EQ(style.ParaData.GetLeftIndent(), 360);
  EXPECT_EQ(style.ParaData.GetRightIndent(), 100);
}

TEST_F(StyleTest, AssignFromAPlainFontGivesANewStyleOfThatFont) {
  TFont font;
  font.SetFace("Arial");
  font.SetSize(10);
  font.SetStyle(fsItalic);
  TStyleObj style, next;
  style.Number = 4;
  style.SetName("Old");
  style.ShortCut = 65;
  style.NextStyle = &next;
  style.ParaData.SetLeftIndent(720);
  style.ParaData.SetBasedOn(&next);
  // A plain font has no style data, so everything beyond the font returns to its defaults: number,
  // shortcut, links and indents. The name is built from the new face and number 0, and the leading
  // follows the new size.
  style.Assign(font);
  EXPECT_EQ(style.GetFace(), "Arial");
  EXPECT_EQ(style.GetStyle(), fsItalic);
  EXPECT_EQ(style.Number, 0);
  EXPECT_EQ(style.GetName(), "Arial-0");
  EXPECT_EQ(style.ShortCut, 0);
  EXPECT_EQ(style.NextStyle, &style);
  EXPECT_EQ(style.ParaData.GetBasedOn(), nullptr);
  EXPECT_EQ(style.ParaData.GetLeftIndent(), 0);
  EXPECT_EQ(style.ParaData.GetLineSpacing(), 240) << "round(10 x 1.2 x 20)";
}

TEST_F(StyleTest, LineSpacingHelpersOfTheRtfReader) {
  TStyleObj style;
  style.SetSize(10);
  // The extra is added to the font size in twips: 10 x 20 + 40 = 240. Setting the size alone
  // leaves the line spacing at 288.
  style.SetLineSpacingExtra(40);
  EXPECT_EQ(style.ParaData.GetLineSpacing(), 240);
  // Two lines of the bare size, without the factor 1.2: 2 x 10 x 20 = 400.
  style.SetLineSpacingLines(2);
  EXPECT_EQ(style.ParaData.GetLineSpacing(), 400);
  // A refused count leaves the earlier spacing in place; it neither resets nor clamps it.
  for (int refused : {0, -1, 50}) {
    style.SetLineSpacingLines(refused);
    EXPECT_EQ(style.ParaData.GetLineSpacing(), 400) << refused;
  }
  style.SetAlignment(AlignCentre);
  EXPECT_EQ(style.ParaData.GetAlignment(), AlignCentre);
  EXPECT_EQ(DefaultLeading(12), 288);
  // The sign is ignored, and 5000 would give 120000 twips, so the result stops at 32767, the
  // largest 16-bit value.
  EXPECT_EQ(DefaultLeading(-10), 240);
  EXPECT_EQ(DefaultLeading(5000), 32767);
}

TEST_F(StyleTest, LeadingUnitsAreTheLineSpacingInLogicalUnits) {
  TStyleObj style;
  const struct {
    int16_t Twips;
    int32_t Units;
  } rows[] = {{288, 51}, {240, 42}, {1440, 254}, {0, 0}};
  for (const auto& row : rows) {
    style.ParaData.SetLineSpacing(row.Twips);
    EXPECT_EQ(style.LeadingUnits(), row.Units) << row.Twips;
  }
}

TEST_F(StyleTest, DiffersFromComparesFormatButNotSizeColourOrBullet) {
  TStyleObj base;
  const struct {
    const char* What;
    std::function<void(TStyleObj&)> Change;
    bool Differs;
  } rows[] = {
      {"nothing", [](TStyleObj&) {}, false},
      {"size", [](TStyleObj& s) { s.SetSize(20); }, false},
      {"colour", [](TStyleObj& s) { s.SetColor(ColorRed); }, false},
      {"bullet", [](TStyleObj& s) { s.ParaData.SetBullet(1); }, false},
      {"name", [](TStyleObj& s) { s.SetName("Other"); }, false},
      {"leading", [](TStyleObj& s) { s.ParaData.SetLineSpacing(300); }, true},
      {"first indent", [](TStyleObj& s) { s.ParaData.SetFirstIndent(1); }, true},
      {"left indent", [](TStyleObj& s) { s.ParaData.SetLeftIndent(1); }, true},
      {"right indent", [](TStyleObj& s) { s.ParaData.SetRightIndent(1); }, true},
      {"space before", [](TStyleObj& s) { s.ParaData.SetSpaceBefore(1); }, true},
      {"space after", [](TStyleObj& s) { s.ParaData.SetSpaceAfter(1); }, true},
      {"alignment", [](TStyleObj& s) { s.ParaData.SetAlignment(AlignRight); }, true},
      {"style bits", [](TStyleObj& s) { s.SetStyle(fsUnderline); }, true},
      {"face case", [](TStyleObj& s) { s.SetFace("times new roman"); }, true},
      {"based on", [&base](TStyleObj& s) { s.ParaData.SetBasedOn(&base); }, true},
  };
  for (const auto& row : rows) {
    // New objects for each row keep the changes from adding up, so a result belongs to one change.
    // Both directions are checked because the comparison must be symmetric.
    TStyleObj a, b;
    row.Change(b);
    EXPECT_EQ(a.DiffersFrom(b), row.Differs) << row.What;
    EXPECT_EQ(b.DiffersFrom(a), row.Differs) << row.What;
  }
}

}  // namespace
}  // namespace tavlin::test
