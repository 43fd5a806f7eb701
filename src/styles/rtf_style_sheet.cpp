/*
 * Writes the font table and the style sheet of an RTF document. Distinct faces are collected
 * first, and a face's position in that list is its font number throughout. Each style then writes
 * its own entry and remembers its style and font numbers, which WriteStyleRef repeats, so the
 * sheet has to be written before any reference to it. The family keyword of a face comes from
 * creating a font and reading its OS/2 table.
 */
#include "styles/rtf_style_sheet.h"

#include <cstdlib>
#include <vector>

#include <QByteArray>
#include <QFontInfo>
#include <QRawFont>

#include "styles/style.h"
#include "styles/style_list.h"
#include "support/number_utils.h"
#include "support/units.h"

namespace tavlin {

namespace {

// The families of the pitch-and-family byte, and its pitch bits.
constexpr uint8_t FamilyRoman = 0x10;
constexpr uint8_t FamilySwiss = 0x20;
constexpr uint8_t FamilyModern = 0x30;
constexpr uint8_t FamilyScript = 0x40;
constexpr uint8_t FamilyDecorative = 0x50;
constexpr uint8_t VariablePitch = 0x01;
constexpr uint8_t OutlineFont = 0x02 | 0x04;

// Where the OS/2 table holds the IBM family class and the PANOSE digits.
constexpr int FamilyClassOffset = 30;
constexpr int PanoseOffset = 32;
constexpr int PanoseLength = 10;
// PANOSE digits: family kind, serif style, proportion.
constexpr uint8_t PanoseScript = 3;
constexpr uint8_t PanoseDecorative = 4;
constexpr uint8_t PanoseMonospaced = 9;

// Takes the high byte of the big-endian class field, which is why offset 30 alone is enough.
// Classes not listed give 0, which ends up as \fnil.
uint8_t FamilyFromClass(uint8_t familyClass) {
  switch (familyClass) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 7: return FamilyRoman;  // the serif classes
    case 8: return FamilySwiss;
    case 9: return FamilyDecorative;  // ornamentals
    case 10: return FamilyScript;
    default: return 0;
  }
}

// The family as the platform derives it: script and decorative faces by
// their PANOSE kind, fixed-pitch faces modern, the rest by serif style,
// else by the family class.
uint8_t FamilyFromTable(const QByteArray& table, bool fixedPitch) {
  // The cast keeps bytes above 127 from turning negative where char is signed. Offsets are not
  // checked here; the caller has tested the table's size.
  const auto byte = [&table](int offset) { return static_cast<uint8_t>(table[offset]); };
  const uint8_t kind = byte(PanoseOffset);
  const uint8_t serif = byte(PanoseOffset + 1);
  const uint8_t proportion = byte(PanoseOffset + 3);
  if (kind == PanoseScript) return FamilyScript;
  if (kind == PanoseDecorative) return FamilyDecorative;
  // Comes after the script and decorative tests, so a fixed-pitch script face still counts as
  // script.
  if (fixedPitch || proportion == PanoseMonospaced) return FamilyModern;
  // Serif digits 0 and 1 say nothing about the shape, so they fall through to the family class.
  if (serif >= 2 && serif <= 10) return FamilyRoman;
  if (serif >= 11 && serif <= 15) return FamilySwiss;
  return FamilyFromClass(byte(FamilyClassOffset));
}

// Keyword("\\fi", -360) gives \fi-360. No delimiter is added, so what follows must not be a digit
// or a letter.
std::string Keyword(const char* name, int32_t value) {
  return name + std::to_string(value);
}

}  // namespace

std::string RTFEscaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    // "a{b" becomes "a\{b"; all other bytes pass through unchanged.
    if (c == '\\' || c == '{' || c == '}') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

uint8_t PitchAndFamilyOf(const TFontSpec& font) {
  const bool fixedPitch = QFontInfo(font.QtFont()).fixedPitch();
  const uint8_t pitch = fixedPitch ? 0 : VariablePitch;
  const QByteArray table = QRawFont::fromFont(font.QtFont()).fontTable("OS/2");
  // A table under 42 bytes, including the empty one of a font without OS/2, is not read. The
  // result is then 0x30 for a fixed pitch or 0x01 for a variable one, with the outline bits clear.
  if (table.size() < PanoseOffset + PanoseLength) return (fixedPitch ? FamilyModern : 0) | pitch;
  // A variable-pitch serif face gives 0x10, 0x01 and 0x06 together, 0x17, which FamilyKeywordOf
  // shifts down to 1 for \froman.
  return FamilyFromTable(table, fixedPitch) | pitch | OutlineFont;
}

const char* FamilyKeywordOf(uint8_t pitchAndFamily) {
  switch (pitchAndFamily >> 4) {
    case 1: return "\\froman";
    case 2: return "\\fswiss";
    case 3: return "\\fmodern";
    case 4: return "\\fscript";
    case 5: return "\\fdecor";
    default: return "\\fnil";
  }
}

std::string TStyleObj::FontFamilyKeyword() const {
  const TFontSpec* font = MakeFont(GetHeight(), 50, 0);
  // A font that cannot be created costs only the family hint; the export goes on.
  return font ? FamilyKeywordOf(PitchAndFamilyOf(*font)) : "\\fnil";
}

void TStyleObj::WriteStyleSheetEntry(TExportStream& stream, int16_t index, int16_t defaultFont, int16_t fontNumber) {
  // Remembered for WriteStyleRef.
  RTFStyleNumber = index;
  RTFFontNumber = fontNumber;
  // Doubling before rounding preserves half sizes: height -37 is about 10.49 points, so 21
  // half-points. Height -42 gives 23.8, rounded to 24.
  const int32_t halfPoints = RoundToInt32(LogicalToPoints(std::abs(static_cast<double>(GetHeight()))) * 2);

  std::string entry = Keyword("{\\s", index);
  // Style 0 states its font and size outright; later styles leave out the font when it is the
  // \deff one and the size when it is 24 half-points.
  if (index == 0) {
    entry += Keyword("\\f", fontNumber) + Keyword("\\fs", halfPoints) + "\\snext0";
  } else {
    if (fontNumber != defaultFont) entry += Keyword("\\f", fontNumber);
    if (halfPoints != RTFDefaultHalfPoints) entry += Keyword("\\fs", halfPoints);
  }
  const struct {
    const char* Name;
    int16_t Value;
  } values[] = {{"\\fi", ParaData.GetFirstIndent()},
                {"\\li", ParaData.GetLeftIndent()},
                {"\\ri", ParaData.GetRightIndent()},
                {"\\sb", ParaData.GetSpaceBefore()},
                {"\\sa", ParaData.GetSpaceAfter()}};
  for (const auto& value : values)
    if (value.Value != 0) entry += Keyword(value.Name, value.Value);
  // Written even when 0, unlike the five values above.
  entry += Keyword("\\sl", ParaData.GetLineSpacing());
  if (GetStyle() & fsBold) entry += "\\b";
  if (GetStyle() & fsItalic) entry += "\\i";
  if (GetStyle() & fsUnderline) entry += "\\ul";
  if (GetStyle() & (fsBold | fsItalic | fsUnderline)) entry += ' ';
  entry += " " + RTFEscaped(GetName()) + ";}";
  stream.WriteText(entry);
}

// Uses the numbers of the last sheet written, so a style added since then has none from it.
void TStyleObj::WriteStyleRef(TExportStream& stream) const {
  stream.WriteText(Keyword("\\s", RTFStyleNumber) + Keyword("\\f", RTFFontNumber));
}

void WriteFontTableAndStyleSheet(TExportStream& stream, TStyleList& sheet) {
  // Has to run before the faces are collected: it may add the "Text" style, whose face must be in
  // the list for \deff to find a number.
  const std::string defaultFace = sheet.TextStyle().GetFace();
  // The first style of each face; a face's position is its font number.
  std::vector<const TStyleObj*> faces;
  const auto fontNumberOf = [&faces](const std::string& face) -> int16_t {
    for (std::size_t i = 0; i < faces.size(); ++i)
      if (faces[i]->GetFace() == face) return static_cast<int16_t>(i);
    return -1;
  };
  // Faces A, B, A in list order give A number 0 and B number 1; the repeat adds nothing.
  for (int i = 0; i < sheet.GetCount(); ++i)
    if (fontNumberOf(sheet.At(i)->GetFace()) < 0) faces.push_back(sheet.At(i));
  const int16_t defaultFont = fontNumberOf(defaultFace);

  stream.WriteText(Keyword("\\deff", defaultFont) + "{\\fonttbl");
  for (std::size_t i = 0; i < faces.size(); ++i)
    stream.WriteText(Keyword("{\\f", static_cast<int32_t>(i)) + faces[i]->FontFamilyKeyword() + " " +
                     RTFEscaped(faces[i]->GetFace()) + ";}");
  stream.WriteText("}{\\stylesheet");
  for (int i = 0; i < sheet.GetCount(); ++i) {
    TStyleObj& style = *sheet.At(i);
    // The list position becomes the \s number, and the face lookup cannot fail because the first
    // loop covered the same styles.
    style.WriteStyleSheetEntry(stream, static_cast<int16_t>(i), defaultFont, fontNumberOf(style.GetFace()));
  }
  stream.WriteText("}");
}

}  // namespace tavlin
