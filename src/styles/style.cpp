/*
 * Keeps one text style consistent: its font, the font-cache list of its face, its paragraph values
 * and its stored record. Changed fetches the list for the current face, and MakeFont takes fonts
 * from that list. Load turns the older record layouts into today's values, while Store writes the
 * newest layout, so a new field needs the same place in both and a version test in Load. Links to
 * other styles are not part of the record; the style sheet stores them and sets them once its
 * styles are loaded.
 */
#include "styles/style.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "support/number_utils.h"
#include "support/units.h"

namespace tavlin {

namespace {

// File versions at which the style record changed.
constexpr int16_t FirstLeadingVersion = 1053;   // a leading after the colour
constexpr int16_t TwipsLeadingVersion = 1055;   // that leading in twips, not logical units
constexpr int16_t FirstParaDataVersion = 1057;  // paragraph data after the face
constexpr int16_t FirstBulletVersion = 1059;    // Bullet in the paragraph data
constexpr int16_t FirstShortCutVersion = 1061;
constexpr int16_t NoPaddingVersion = 1063;    // older records pad Number with 50 bytes
constexpr int16_t ParaLeadingVersion = 1065;  // the leading moves into the paragraph data

constexpr int OldPadding = 50;

long double AbsSize(const TFont& font) {
  return std::abs(static_cast<long double>(font.GetSize()));
}

}  // namespace

int16_t DefaultLeading(int32_t points) {
  // The sign of the size is dropped, so -10 and 10 points both give 240 twips.
  return RoundToInt16(std::abs(static_cast<long double>(points)) * 24);
}

TStyleObj::TStyleObj() : FontCache(&FontManager->GetFaceCache(GetFace())) {
  ParaData.SetLineSpacing(DefaultLeading(GetSize()));
}

void TStyleObj::Changed() {
  FontCache = &FontManager->GetFaceCache(GetFace());
}

void TStyleObj::Assign(const TFont& source) {
  if (&source == this) return;
  TFont::Assign(source);
  // A plain font has none of the style fields, so it takes the other branch, which resets them.
  if (const auto* style = dynamic_cast<const TStyleObj*>(&source)) {
    Name = style->Name;
    Reserved = style->Reserved;
    Number = style->Number;
    ParaData.CopyFrom(style->ParaData);
    // Taking the source's based-on style must not close a loop through this
    // style; the values stay as the source has them.
    if (ParaData.ChainReaches(this)) ParaData.RebaseKeepingValues(nullptr);
    NextStyle = style->NextStyle;
    ShortCut = style->ShortCut;
  } else {
    Reserved = 0;
    // Must be zero before the name is made, because DefaultName reads it: the face Arial gives
    // "Arial-0".
    Number = 0;
    SetName(DefaultName());
    ParaData.Clear();
    // The font was copied at the top, so this is the leading of the new size; it follows Clear so
    // that it stays.
    ParaData.SetLineSpacing(DefaultLeading(GetSize()));
    NextStyle = this;
    ShortCut = 0;
  }
}

void TStyleObj::SetName(std::string_view name) {
  Name = std::string(name.substr(0, MaxStyleName));
}

std::string TStyleObj::DefaultName() const {
  return (GetFace() + "-" + std::to_string(Number)).substr(0, MaxStyleName);
}

const TFontSpec* TStyleObj::MakeFont(int32_t height, int32_t widthPercent, uint8_t flags) const {
  return FontCache->GetFont(height, widthPercent, flags);
}

void TStyleObj::SetLineSpacingExtra(int32_t extra) {
  // The factor 1.2 of DefaultLeading is left out here: 10 points with 40 extra give 10 × 20 + 40 =
  // 240 twips.
  ParaData.SetLineSpacing(RoundToInt16(AbsSize(*this) * TwipsPerPoint + extra));
}

void TStyleObj::SetLineSpacingLines(int32_t lines) {
  if (lines > 0 && lines < 50) ParaData.SetLineSpacing(RoundToInt16(AbsSize(*this) * TwipsPerPoint * lines));
}

void TStyleObj::SetAlignment(uint8_t alignment) {
  ParaData.SetAlignment(alignment);
}

int32_t TStyleObj::LeadingUnits() const {
  // The division is done in floating point, so 250 twips count as 12.5 points and not as 12.
  return PointsToLogical(static_cast<double>(ParaData.GetLineSpacing()) / TwipsPerPoint);
}

// Based-on styles are compared by address, so like-named bases of two sheets count as different.
bool TStyleObj::DiffersFrom(const TStyleObj& other) const {
  const TParaData& a = ParaData;
  const TParaData& b = other.ParaData;
  return a.GetLineSpacing() != b.GetLineSpacing() || a.GetFirstIndent() != b.GetFirstIndent() ||
         a.GetLeftIndent() != b.GetLeftIndent() || a.GetRightIndent() != b.GetRightIndent() ||
         a.GetSpaceBefore() != b.GetSpaceBefore() || a.GetSpaceAfter() != b.GetSpaceAfter() ||
         a.GetAlignment() != b.GetAlignment() || GetStyle() != other.GetStyle() || GetFace() != other.GetFace() ||
         a.GetBasedOn() != b.GetBasedOn();
}

void TStyleObj::Load(TObjectStream& stream) {
  const int16_t version = stream.Version;
  SetName(stream.ReadStr());
  Number = stream.ReadInt16();
  if (version < NoPaddingVersion) {
    std::array<uint8_t, OldPadding> padding;
    // The bytes are dropped, but they must be read to bring the stream to Reserved.
    stream.Read(padding.data(), OldPadding);
  }
  Reserved = stream.ReadInt16();
  SetStyle(stream.ReadByte());
  const int16_t size = stream.ReadInt16();
  SetSize(size);
  SetColor(stream.ReadValue<uint32_t>());

  // Stays in force for records before 1053, which hold no leading.
  int16_t leading = DefaultLeading(size);
  // Versions 1053 to 1064 hold the leading here, between colour and face; from 1065 on it is read
  // among the paragraph values below.
  if (version >= FirstLeadingVersion && version < ParaLeadingVersion) {
    const int16_t stored = stream.ReadInt16();
    leading = version < TwipsLeadingVersion ? RoundToInt16(LogicalToTwips(stored)) : stored;
  }
  SetFace(stream.ReadStr());

  ParaData.Clear();
  if (version >= FirstParaDataVersion) {
    ParaData.SetFirstIndent(stream.ReadInt16());
    // A negative left or right indent is raised to 0, while the first-line indent keeps its sign.
    ParaData.SetLeftIndent(std::max<int16_t>(0, stream.ReadInt16()));
    ParaData.SetRightIndent(std::max<int16_t>(0, stream.ReadInt16()));
    ParaData.SetSpaceBefore(stream.ReadInt16());
    ParaData.SetSpaceAfter(stream.ReadInt16());
    if (version >= ParaLeadingVersion) leading = stream.ReadInt16();
    ParaData.SetAlignment(stream.ReadByte());
    if (version >= FirstBulletVersion) ParaData.SetBullet(stream.ReadByte());
  }
  ParaData.SetLineSpacing(leading);
  ShortCut = version >= FirstShortCutVersion ? stream.ReadWord() : 0;
  UseCount = 0;
  // A safe start until the sheet resolves the links; it also remains when the next style is
  // missing.
  NextStyle = this;
}

void TStyleObj::Store(TObjectStream& stream) const {
  stream.WriteStr(Name);
  stream.WriteInt16(Number);
  stream.WriteInt16(Reserved);
  stream.WriteByte(GetStyle());
  stream.WriteInt16(RoundToInt16(GetSize()));
  stream.WriteValue<uint32_t>(GetColor());
  stream.WriteStr(GetFace());
  stream.WriteInt16(ParaData.GetFirstIndent());
  stream.WriteInt16(ParaData.GetLeftIndent());
  stream.WriteInt16(ParaData.GetRightIndent());
  stream.WriteInt16(ParaData.GetSpaceBefore());
  stream.WriteInt16(ParaData.GetSpaceAfter());
  stream.WriteInt16(ParaData.GetLineSpacing());
  stream.WriteByte(ParaData.GetAlignment());
  stream.WriteByte(ParaData.GetBullet());
  stream.WriteWord(ShortCut);
}

}  // namespace tavlin
