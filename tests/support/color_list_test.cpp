/*
 * Checks the colour values, the named paint colours, the brushes and the desktop colours they
 * start from. Most tests pass in a fixed set of desktop colours, so their results don't depend on
 * the machine; the palette test builds its lists without arguments and so goes through the running
 * application. Colours are integers with red in the low byte and are turned into QColor for
 * brushes. The last test drives the global lists, which must be created before use and freed
 * afterwards.
 */
#include "support/color_list.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>
#include <memory>
#include <string>

namespace tavlin {
namespace {

// Twelve different components, so a swapped field or channel can't pass unnoticed.
const TSystemColors Desktop{RGBColor(1, 2, 3), RGBColor(4, 5, 6), RGBColor(7, 8, 9), RGBColor(10, 11, 12)};

TEST(ColorTest, StoredLayoutIsRedInTheLowByte) {
  // Red 0 is the low byte, green 120 (0x78) the next and blue 215 (0xD7) the third, the reverse of
  // the usual RRGGBB notation.
  EXPECT_EQ(RGBColor(0, 120, 215), 0x00D77800u);
  EXPECT_EQ(ToQColor(0x00D77800), QColor(0, 120, 215));
  EXPECT_EQ(FromQColor(QColor(0, 120, 215)), 0x00D77800u);
  // This QColor is held as hue, saturation and value, so FromQColor must deliver RGB components
  // whatever form the colour is stored in.
  EXPECT_EQ(FromQColor(QColor::fromHsv(0, 255, 255)), ColorRed);
  // The high byte is no colour component.
  EXPECT_EQ(ToQColor(0x800000FF), QColor(255, 0, 0));
}

TEST(ColorTest, NameTableValues) {
  struct {
    const char* Name;
    TColor Value;
  } const expected[] = {
      {"clBlack", 0},         {"clMaroon", 128},       {"clGreen", 32768},   {"clOlive", 32896},
      {"clNavy", 8388608},    {"clPurple", 8388736},   {"clTeal", 8421376},  {"clGray", 8421504},
      {"clSilver", 12632256}, {"clRed", 255},          {"clLime", 65280},    {"clYellow", 65535},
      {"clBlue", 16711680},   {"clFuchsia", 16711935}, {"clAqua", 16776960}, {"clLtGray", 12632256},
      {"clDkGray", 8421504},  {"clWhite", 16777215},
  };
  // Has to stop the test on a mismatch, because the loop indexes the expected rows by the real
  // table's size.
  ASSERT_EQ(std::size(expected), ColorNames.size());
  for (size_t i = 0; i < ColorNames.size(); ++i) {
    // The order counts as well as the values: two greys stand in the table twice under different
    // names, and a lookup by value depends on which entry it meets.
    EXPECT_STREQ(ColorNames[i].Name, expected[i].Name);
    EXPECT_EQ(ColorNames[i].Value, expected[i].Value) << expected[i].Name;
  }
}

TEST(ColorListTest, StartsWithDesktopAndFixedColours) {
  TColorList list(Desktop);
  EXPECT_EQ(list.HighlightColor, Desktop.Highlight);
  EXPECT_EQ(list.TextColor, Desktop.WindowText);
  EXPECT_EQ(list.HighlightTextColor, Desktop.HighlightText);
  EXPECT_EQ(list.ReplaceColor, 8388608u);
  EXPECT_EQ(list.JumpColor, 32768u);
  EXPECT_EQ(list.MarkColor, 8388608u);
  EXPECT_EQ(list.PlainColor, 0u);
}

TEST(ColorListTest, ColourByPaintFlags) {
  TColorList list(Desktop);
  // Bit 256 wins over bit 512 and gives the highlight text colour for both text and marks. Bit 512
  // alone switches the text to ReplaceColor and leaves marks at MarkColor. 127 sets the seven
  // lowest bits, none of which affects the colour.
  struct {
    uint32_t Flags;
    TColor Text, Mark;
  } const cases[] = {
      {0, Desktop.WindowText, ColorNavy},   {256, Desktop.HighlightText, Desktop.HighlightText},
      {512, ColorNavy, ColorNavy},          {256 | 512, Desktop.HighlightText, Desktop.HighlightText},
      {127, Desktop.WindowText, ColorNavy},
  };
  list.ReplaceColor = ColorNavy;
  list.MarkColor = ColorNavy;
  for (const auto& c : cases) {
    EXPECT_EQ(list.TextColorOf(c.Flags), c.Text) << c.Flags;
    EXPECT_EQ(list.MarkColorOf(c.Flags), c.Mark) << c.Flags;
  }
}

// Each row: the call, then what both kinds and an unknown kind read back.
TEST(ColorListTest, SetByNameAndReadBack) {
  // A colour is kept as a value, not as a name, so a shared value reads back under the later table
  // entry: clSilver and clLtGray are both 12632256, and clLtGray comes out. Kinds are matched with
  // their case, so "replaceables" changes nothing.
  struct {
    const char* Kind;
    const char* Name;
    const char* Replaceables;
    const char* Jumps;
  } const cases[] = {
      {"Replaceables", "clSilver", "clLtGray", "clGreen"},
      {"Replaceables", "clGray", "clDkGray", "clGreen"},
      {"Replaceables", "clRed", "clRed", "clGreen"},
      {"Jumps", "clBlue", "clNavy", "clBlue"},
      {"Jumps", "clBlack", "clNavy", "clBlack"},
      // Unknown or differently cased names and the system names change nothing.
      {"Replaceables", "clsilver", "clNavy", "clGreen"},
      {"Replaceables", "clHighlight", "clNavy", "clGreen"},
      {"Jumps", "", "clNavy", "clGreen"},
      {"Colors", "clRed", "clNavy", "clGreen"},
      {"replaceables", "clRed", "clNavy", "clGreen"},
  };
  for (const auto& c : cases) {
    // A new list for each row, so that the kind not set still shows its default, navy or green.
    TColorList list(Desktop);
    list.SetColorByName(c.Kind, c.Name);
    EXPECT_EQ(list.ColorName("Replaceables"), c.Replaceables) << c.Kind << " " << c.Name;
    EXPECT_EQ(list.ColorName("Jumps"), c.Jumps) << c.Kind << " " << c.Name;
    // Reading an unknown kind gives the name of black, not an empty string.
    EXPECT_EQ(list.ColorName("Colors"), "clBlack");
  }
}

TEST(ColorListTest, UnnamedColourHasNoName) {
  TColorList list(Desktop);
  // 1, 2, 3 is in no table row; the result is then empty, with no search for the nearest name.
  list.JumpColor = RGBColor(1, 2, 3);
  EXPECT_EQ(list.ColorName("Jumps"), "");
}

TEST(BrushListTest, IndexedAndNamedBrushes) {
  TBrushList brushes(Desktop);
  EXPECT_EQ(brushes.GetCount(), 3);
  EXPECT_EQ(brushes.BlackBrush().color(), QColor(Qt::black));
  EXPECT_EQ(brushes.BlackBrush().style(), Qt::SolidPattern);
  EXPECT_EQ(brushes.GetBrush(1).color(), QColor(Qt::white));
  EXPECT_EQ(brushes.GetBrush(2).color(), QColor(Qt::cyan));
  EXPECT_EQ(brushes.SelectionBrush().color(), ToQColor(Desktop.Highlight));
  EXPECT_EQ(brushes.WindowBrush().color(), ToQColor(Desktop.Window));
  // Indexes outside 0 to 2 fall back to the black brush. The addresses are compared, so it must be
  // the very same object and not an equal copy.
  for (int index : {0, -1, 3, 99}) EXPECT_EQ(&brushes.GetBrush(index), &brushes.BlackBrush()) << index;
}

TEST(BrushListTest, AddedBrushesKeepTheirPlace) {
  TBrushList brushes(Desktop);
  // This reference is held while 101 brushes are added. A container that moves its elements when
  // it grows would leave it dangling.
  const QBrush& white = brushes.GetBrush(1);
  // The returned index is the count before the addition: three brushes exist, so the new one is
  // number 3.
  EXPECT_EQ(brushes.AddBrush(ColorRed), 3);
  for (int i = 0; i < 100; ++i) brushes.AddBrush(RGBColor(uint8_t(i), 0, 0));
  EXPECT_EQ(&brushes.GetBrush(1), &white);
  EXPECT_EQ(brushes.GetBrush(3).color(), QColor(Qt::red));
  EXPECT_EQ(brushes.GetBrush(3).style(), Qt::SolidPattern);
}

TEST(SystemColorsTest, WindowsDefaultsWithoutAnApplication) {
  // With an application, the colours would come from its palette and the fixed values below would
  // not apply.
  if (QCoreApplication::instance()) GTEST_SKIP() << "an application exists";
  TSystemColors colors = SystemColors();
  EXPECT_EQ(colors.Highlight, 0x00D77800u);
  EXPECT_EQ(colors.HighlightText, ColorWhite);
  EXPECT_EQ(colors.WindowText, ColorBlack);
  EXPECT_EQ(colors.Window, ColorWhite);
}

TEST(SystemColorsTest, ApplicationPaletteWhenThereIsOne) {
  // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so both are
  // static.
  static int argc = 1;
  static char name[] = "support_test";
  static char* argv[] = {name, nullptr};
  std::unique_ptr<QGuiApplication> own;
  if (!QCoreApplication::instance()) own = std::make_unique<QGuiApplication>(argc, argv);
  // The palette belongs to the whole application, which may outlast this test, so it is put back
  // at the end.
  const QPalette saved = QGuiApplication::palette();
  QPalette palette = saved;
  palette.setColor(QPalette::Highlight, QColor(10, 20, 30));
  palette.setColor(QPalette::HighlightedText, QColor(40, 50, 60));
  // Text and Base are the roles set, so TextColor and the window brush must come from these and
  // not from the WindowText and Window roles.
  palette.setColor(QPalette::Text, QColor(70, 80, 90));
  palette.setColor(QPalette::Base, QColor(100, 110, 120));
  QGuiApplication::setPalette(palette);

  // Built after setPalette, because the expected colours are those of the changed palette.
  TColorList list;
  EXPECT_EQ(list.HighlightColor, RGBColor(10, 20, 30));
  EXPECT_EQ(list.HighlightTextColor, RGBColor(40, 50, 60));
  EXPECT_EQ(list.TextColor, RGBColor(70, 80, 90));
  TBrushList brushes;
  EXPECT_EQ(brushes.SelectionBrush().color(), QColor(10, 20, 30));
  EXPECT_EQ(brushes.WindowBrush().color(), QColor(100, 110, 120));
  QGuiApplication::setPalette(saved);
}

TEST(ColorGlobalsTest, CreatedAndFreedByTheRun) {
  // Gives a known start whatever ran before: with no list present, access through the global must
  // throw and not reach a null object.
  ColorList.Free();
  EXPECT_THROW(ColorList->TextColorOf(0), Exception);
  ColorList.Create(Desktop);
  BrushList.Create(Desktop);
  EXPECT_EQ(ColorList->TextColorOf(0), Desktop.WindowText);
  EXPECT_EQ(&BrushList->GetBrush(0), &BrushList->BlackBrush());
  ColorList.Free();
  BrushList.Free();
  EXPECT_FALSE(ColorList.Exists());
}

}  // namespace
}  // namespace tavlin
