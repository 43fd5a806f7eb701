/*
 * Checks how a logical font description becomes a measurable Qt font, and how symbol bytes become
 * Unicode. Most tests fill a TLogFont through Face, build a TFontSpec from it and compare its
 * answers with what QFontInfo or QFontMetricsF says of the same QtFont, so expected widths come
 * from Qt and not from stored numbers. Raw bytes can be measured directly or decoded first and
 * measured as a QString, and both routes must agree. The symbol table is also checked on its own,
 * first its codes and then the glyphs behind them.
 */
#include "support/font_spec.h"

#include <gtest/gtest.h>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>

#include <string>
#include <string_view>

#include "harness/gui_app.h"
#include "support/number_utils.h"
#include "support/symbol_font.h"

namespace tavlin {
namespace {

TLogFont Face(const char* face, int32_t height) {
  TLogFont font;
  font.FaceName = face;
  font.Height = height;
  return font;
}

// Qt's font classes need a running QGuiApplication, so the measuring tests use a GUI fixture; the
// pure table test further down is a plain TEST.
class FontSpecTest : public test::TGuiTest {};

TEST_F(FontSpecTest, DocumentFacesResolveToTheirMetricTwins) {
  struct TCase {
    const char* Face;
    const char* Resolved;
  };
  // QFontInfo reports the family actually matched, so the Liberation and DejaVu fonts must be
  // installed for this to pass. The lower-case "symbol" shows that case does not matter.
  for (const TCase c :
       {TCase{"Times New Roman", "Liberation Serif"}, TCase{"Arial", "Liberation Sans"},
        TCase{"Courier New", "Liberation Mono"}, TCase{"Orbeck Math", "DejaVu Sans"}, TCase{"symbol", "DejaVu Sans"}}) {
    const TFontSpec font(Face(c.Face, -42));
    EXPECT_EQ(QFontInfo(font.QtFont()).family(), QString(c.Resolved)) << c.Face;
    EXPECT_EQ(font.QtFont().pixelSize(), 42);
    EXPECT_FALSE(font.QtFont().kerning());
  }
  EXPECT_TRUE(TFontSpec(Face("Orbeck Math", -42)).IsSymbol());
  EXPECT_FALSE(TFontSpec(Face("Arial", -42)).IsSymbol());
  TLogFont symbolSet = Face("Wingless", -42);
  // The character set alone has to be enough, whatever the face is called.
  symbolSet.CharSet = SymbolCharSet;
  EXPECT_TRUE(TFontSpec(symbolSet).IsSymbol());
}

TEST_F(FontSpecTest, HeightsAreEmsOrCells) {
  // A negative height is the em in pixels. A positive one is the whole cell, so its em must come
  // out below 100.
  const TFontSpec em(Face("Times New Roman", -100));
  EXPECT_EQ(em.Em(), 100);
  const TFontSpec cell(Face("Times New Roman", 100));
  EXPECT_LT(cell.Em(), 100);
  EXPECT_NEAR(cell.CellHeight(), 100, 1);
  EXPECT_EQ(TFontSpec(Face("Arial", 0)).Em(), DefaultFontEm);
  // A damaged height asks for no impossible glyphs.
  EXPECT_EQ(TFontSpec(Face("Arial", INT32_MIN)).Em(), MaxFontEm);
  EXPECT_EQ(TFontSpec(Face("Arial", INT32_MAX)).Em(), MaxFontEm);
}

TEST_F(FontSpecTest, StyleBitsAndWidthReachTheQtFont) {
  TLogFont log = Face("Arial", -100);
  log.Weight = FontWeightBold;
  log.Italic = true;
  log.Underline = true;
  log.StrikeOut = true;
  const TFontSpec font(log);
  EXPECT_EQ(font.QtFont().weight(), QFont::Bold);
  EXPECT_TRUE(font.QtFont().italic());
  EXPECT_TRUE(font.QtFont().underline());
  EXPECT_TRUE(font.QtFont().strikeOut());

  const TFontSpec plain(Face("Arial", -100));
  TLogFont wide = Face("Arial", -100);
  // Twice the average width asks for a stretch of 200 percent. The cast drops the fraction, so the
  // tolerance of 2 is needed: an average of 44.1 would give 88 instead of 88.2, a stretch of about
  // 199.5.
  wide.Width = static_cast<int32_t>(2 * QFontMetricsF(plain.QtFont()).averageCharWidth());
  EXPECT_NEAR(TFontSpec(wide).QtFont().stretch(), 200, 2);
}

TEST_F(FontSpecTest, TextDecodesByTheFace) {
  // Byte 0x80 is the euro sign in Windows-1252 but has no character in the symbol table, where it
  // becomes U+FFFD.
  EXPECT_EQ(TFontSpec(Face("Arial", -42)).Decode("a\x80"), QString::fromUtf16(u"a\u20AC"));
  EXPECT_EQ(TFontSpec(Face("Orbeck Math", -42)).Decode("a\x80p"), QString::fromUtf16(u"\u03B1\uFFFD\u03C0"));
}

TEST_F(FontSpecTest, AdvancesAddUpToTheRoundedWidth) {
  const TFontSpec font(Face("Times New Roman", -37));
  const QString text = QStringLiteral("illuminating");
  const std::vector<int32_t> advances = font.CharAdvances(text);
  ASSERT_EQ(advances.size(), 12u);
  int32_t sum = 0;
  for (int32_t a : advances) sum += a;
  EXPECT_EQ(sum, font.TextWidth(text));
  // Rounding each of the 12 advances on its own could drift by up to 6 pixels; the sum may be off
  // by half a pixel at most.
  EXPECT_NEAR(sum, QFontMetricsF(font.QtFont()).horizontalAdvance(text), 0.5);
}

// Every byte, a word, and text with the bytes that Windows-1252 and the
// symbol table map far from their codes: the table's sum is Qt's.
TEST_F(FontSpecTest, TheWidthTableMeasuresAsQtMeasures) {
  std::string everyByte;
  // This string starts with a zero byte, so it must travel with its length; as a C string it would
  // be empty.
  for (int code = 0; code < 256; ++code) everyByte.push_back(static_cast<char>(code));
  for (const char* face : {"Times New Roman", "Arial", "Courier New", "Orbeck Math"})
    for (int32_t height : {-9, -37, -42, 60}) {
      TLogFont log = Face(face, height);
      log.Italic = height == -37;
      const TFontSpec font(log);
      for (const std::string& text : {std::string("illuminating"), std::string("a\x80\x95\xB7 pq"), everyByte}) {
        EXPECT_EQ(font.TextWidth(std::string_view(text)), font.TextWidth(font.Decode(text))) << face << height;
        // Piece by piece, the running sum gives the width of all so far.
        double sum = 0;
        // The 12 characters of "illuminating" go in as pieces of 5, 5 and 2. The sum stays an
        // unrounded double between calls and is rounded only to compare, otherwise each piece
        // would add its own error.
        for (std::size_t cut = 0; cut < text.size(); cut += 5) {
          font.AddAdvances(sum, std::string_view(text).substr(cut, 5));
          const std::string sofar = text.substr(0, cut + 5);
          ASSERT_EQ(RoundToInt32(sum), font.TextWidth(font.Decode(sofar))) << face << height << " " << cut;
        }
      }
      const QFontMetricsF metrics(font.QtFont());
      EXPECT_EQ(font.Ascent(), metrics.ascent());
      EXPECT_EQ(font.CellHeight(), RoundToInt32(metrics.height()));
      EXPECT_EQ(font.AverageCharWidth(), RoundToInt32(metrics.averageCharWidth()));
    }
}

TEST_F(FontSpecTest, CopiesShareOneTableAndAMovedHandleStillMeasures) {
  TFontSpec font(Face("Arial", -42));
  const TFontSpec copy = font;
  EXPECT_EQ(&font.Measures(), &copy.Measures());
  const int32_t width = copy.TextWidth(std::string_view("moved"));
  const TFontSpec moved = std::move(font);
  EXPECT_EQ(moved.TextWidth(std::string_view("moved")), width);
  // What is left behind is assigned before use, but measuring it is safe.
  EXPECT_GE(font.CellHeight(), 0);  // NOLINT(bugprone-use-after-move)
}

TEST(SymbolFontTest, CodesFollowTheClassicSymbolTable) {
  struct TCase {
    uint8_t Code;
    char16_t Char;
  };
  // A result of 0 means that the code has no character; SymbolTextToUnicode turns such a byte into
  // U+FFFD.
  for (const TCase c :
       {TCase{'a', 0x03B1}, TCase{'p', 0x03C0}, TCase{'A', 0x0391}, TCase{'W', 0x03A9}, TCase{'"', 0x2200},
        TCase{'0', u'0'}, TCase{0xB3, 0x2265}, TCase{0xD6, 0x221A}, TCase{0xE5, 0x2211}, TCase{0xF2, 0x222B},
        TCase{0xE1, 0x27E8}, TCase{0xF1, 0x27E9}, TCase{0xA0, 0x20AC}, TCase{0x80, 0}, TCase{0xF0, 0}, TCase{0xFF, 0},
        TCase{0x1F, 0}, TCase{0x7F, 0}}) {
    EXPECT_EQ(SymbolToUnicode(c.Code), c.Char) << int(c.Code);
  }
  EXPECT_EQ(SymbolTextToUnicode("a\x01"), QString::fromUtf16(u"\u03B1\uFFFD"));
  EXPECT_TRUE(IsSymbolFace("ORBECK MATH"));
  EXPECT_TRUE(IsSymbolFace("Symbol"));
  EXPECT_FALSE(IsSymbolFace("Symbols"));
}

TEST_F(FontSpecTest, TheStandInFaceHasTheGlyphsOfTheTable) {
  // A QRawFont is one physical face without Qt's fallback fonts, so a glyph borrowed from another
  // face counts as missing.
  const QRawFont face = QRawFont::fromFont(QFont(QString::fromLatin1(SymbolDrawFace)));
  ASSERT_TRUE(face.isValid());
  QString missing;
  int mapped = 0;
  for (int code = 0x20; code <= 0xFF; ++code) {
    const char16_t c = SymbolToUnicode(uint8_t(code));
    if (!c) continue;
    ++mapped;
    if (!face.supportsCharacter(QChar(c))) missing += QChar(c);
  }
  // That is 95 + 95 - 1 codes.
  EXPECT_EQ(mapped, 189);  // 0x20..0x7E and 0xA0..0xFE but 0xF0
  // Only the arrow extenders are drawn from a fallback face.
  EXPECT_EQ(missing, QString::fromUtf16(u"\u23D0\u23AF"));
}

}  // namespace
}  // namespace tavlin
