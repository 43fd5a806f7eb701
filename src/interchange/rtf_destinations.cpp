/*
 * Collects the entries of an RTF font table and style sheet and hands each finished one to the
 * reader. Commands fill in the current font or style, characters build its name, and a semicolon
 * completes the entry and passes its ownership on. Styles look up their faces among the reader's
 * fonts, so the font table has to be read first. Parameters are clamped to their fields' widths
 * before they are stored.
 */
#include "interchange/rtf_destinations.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "interchange/rtf_keywords.h"
#include "interchange/rtf_reader.h"

namespace tavlin {

namespace {

// The largest size whose leading (1.2 times, in twips) fits 16 bits.
constexpr int32_t MaxPoints = std::numeric_limits<int16_t>::max() / 24;

// Appends c to a font or style name: blanks before the name are dropped.
void AppendName(std::string& name, char c, const char* overflow) {
  // Zero characters are dropped anywhere in a name, blanks only while it is still empty, so "Times
  // New Roman" keeps its inner ones.
  if (c == '\0' || (c == ' ' && name.empty())) return;
  // Checked before appending: the 250th character still fits and the 251st raises.
  if (name.size() >= MaxRTFName) throw ERTFError(overflow);
  name += c;
}

// Call it only for bold, italic or underline; any other action would come out as underline.
uint8_t FlagOf(TRTFAction action) {
  switch (action) {
    case TRTFAction::Bold: return fsBold;
    case TRTFAction::Italic: return fsItalic;
    default: return fsUnderline;
  }
}

}  // namespace

// Clamping before the cast keeps the sign: 40000 becomes 32767, where a bare cast would wrap to
// -25536.
int16_t RTFValue16(int32_t param) {
  return static_cast<int16_t>(
      std::clamp<int32_t>(param, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

int16_t RTFDistance(int32_t param) {
  return std::max<int16_t>(0, RTFValue16(param));
}

int16_t RTFLineSpacing(int32_t param) {
  // The smallest 32-bit value has no positive counterpart, so abs must not see it; it gets the
  // largest spacing instead. Otherwise -240 gives 240.
  return param == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int16_t>::max()
                                                      : RTFDistance(std::abs(param));
}

uint8_t RTFAlignment(int32_t param) {
  return param == AlignRight || param == AlignCentre ? static_cast<uint8_t>(param) : AlignLeft;
}

void TRTFDestObj::PutText(std::string_view text, TRTFReader& reader) {
  // PutChar is virtual, so a destination that overrides only PutChar also receives whole runs
  // correctly.
  for (const char c : text) PutChar(c, reader);
}

// ---------------------------------------------------------------------------
// The font table

void TRTFFontDestObj::Command(const TRTFCmdObj& cmd, TRTFReader& reader) {
  if (!Font) Font = std::make_unique<TRTFFont>();
  switch (cmd.Action) {
    case TRTFAction::Font: Font->FontNumber = RTFValue16(cmd.Param); break;
    case TRTFAction::CharSet:
      // A value outside the range is ignored and the earlier one stays.
      if (cmd.Param >= 0 && cmd.Param <= 255) Font->CharSet = static_cast<uint8_t>(cmd.Param);
      break;
    case TRTFAction::Pitch:
      if (cmd.Param >= 0 && cmd.Param <= 2) Font->Pitch = static_cast<uint8_t>(cmd.Param);
      break;
    case TRTFAction::Char:
      // An escaped character belongs to the name.
      AppendName(NameText, static_cast<char>(cmd.Param), "Font name overflow");
      break;
    default: break;
  }
}

void TRTFFontDestObj::PutChar(char c, TRTFReader& reader) {
  if (c != ';') {
    AppendName(NameText, c, "Font name overflow");
    return;
  }
  // Happens only when no command has come since construction or Reset, because each finished font
  // is followed by a fresh one.
  if (!Font) throw ERTFError("Illegal font in font table");
  Font->SetFace(NameText);
  reader.AddFont(std::move(Font));
  Font = std::make_unique<TRTFFont>();
  NameText.clear();
}

void TRTFFontDestObj::Reset() {
  NameText.clear();
  Font.reset();
}

// ---------------------------------------------------------------------------
// The style sheet

void TRTFStyleDestObj::Command(const TRTFCmdObj& cmd, TRTFReader& reader) {
  if (!Style) {
    Style = std::make_unique<TStyleObj>();
    Flags = 0;
  }
  TParaData& para = Style->ParaData;
  switch (cmd.Action) {
    case TRTFAction::Font:
      // An unknown font number leaves the style's face as it is.
      if (const TRTFFont* font = reader.FontNumbered(cmd.Param)) Style->SetFace(font->GetFace());
      break;
    case TRTFAction::FontSize: {
      // MaxPoints is 32767 / 24 = 1365, so the upper limit is 2730 half-points, whose leading of
      // 2730 * 12 = 32760 still fits 16 bits. A parameter of 24 gives 12 points and a leading of
      // 288.
      const int32_t halfPoints = std::clamp(cmd.Param, 2, 2 * MaxPoints);
      Style->SetSize(halfPoints / 2);
      // The size also sets the leading, so a line spacing command counts only if it comes after
      // the size; an earlier one is overwritten here.
      para.SetLineSpacing(static_cast<int16_t>(halfPoints * 12));
      break;
    }
    case TRTFAction::Style: Style->RTFStyleNumber = RTFValue16(cmd.Param); break;
    case TRTFAction::NextStyle: Style->RTFNextNumber = RTFValue16(cmd.Param); break;
    case TRTFAction::Bold:
    case TRTFAction::Italic:
    case TRTFAction::Underline:
      // "\b0" turns bold off, as in the text.
      if (cmd.Param == 0)
        Flags &= static_cast<uint8_t>(~FlagOf(cmd.Action));
      else
        Flags |= FlagOf(cmd.Action);
      break;
    case TRTFAction::LeftIndent: para.SetLeftIndent(RTFDistance(cmd.Param)); break;
    case TRTFAction::RightIndent: para.SetRightIndent(RTFDistance(cmd.Param)); break;
    // Unlike the other indents this one may be negative, which gives a hanging first line.
    case TRTFAction::FirstIndent: para.SetFirstIndent(RTFValue16(cmd.Param)); break;
    case TRTFAction::SpaceBefore: para.SetSpaceBefore(RTFDistance(cmd.Param)); break;
    case TRTFAction::SpaceAfter: para.SetSpaceAfter(RTFDistance(cmd.Param)); break;
    case TRTFAction::LineSpacing:
      // "\sl0" is the automatic spacing: the leading of the size stays.
      if (cmd.Param != 0) para.SetLineSpacing(RTFLineSpacing(cmd.Param));
      break;
    case TRTFAction::LineMultiple: Style->SetLineSpacingLines(cmd.Param); break;
    case TRTFAction::Alignment: Style->SetAlignment(RTFAlignment(cmd.Param)); break;
    case TRTFAction::Char: AppendName(NameText, static_cast<char>(cmd.Param), "Style name overflow"); break;
    default: break;
  }
}

void TRTFStyleDestObj::PutChar(char c, TRTFReader& reader) {
  if (c != ';') {
    AppendName(NameText, c, "Style name overflow");
    return;
  }
  if (!Style) throw ERTFError("Illegal style in style sheet");
  // The flags are gathered in Flags while commands arrive and reach the style only here, so they
  // must be applied before it is moved away.
  Style->SetStyle(Flags);
  Style->SetName(NameText);
  // The move leaves Style null: the next entry needs a command to start its style, and a semicolon
  // without one raises.
  reader.AddStyle(std::move(Style));
  NameText.clear();
  Flags = 0;
}

void TRTFStyleDestObj::Reset() {
  NameText.clear();
  Style.reset();
  Flags = 0;
}

}  // namespace tavlin
