// A named text style: a font, paragraph settings, the style it is based on,
// the style of the next paragraph and a shortcut key.
//
// A style belongs to one style sheet, which owns it; `BasedOn` (in
// `ParaData`) and `NextStyle` refer to styles of the same sheet, or to its
// "_Base" and "_Control" styles. `FontCache` always names the font-cache list
// of the current face: every font change fetches it again, so the run's
// `FontManager` must exist before styles are made. `Name` never exceeds
// `MaxStyleName` characters. Sizes are whole points, paragraph values
// twips. The stored record is read at every file version since 1042 and
// always written in the current layout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "persist/object_stream.h"
#include "styles/font.h"
#include "styles/font_manager.h"
#include "styles/para_data.h"

namespace tavlin {

inline constexpr std::size_t MaxStyleName = 40;
inline constexpr int16_t BaseStyleNumber = 30000;
inline constexpr int16_t ControlStyleNumber = 30001;

// The leading that goes with a point size: round(|size| × 1.2 × 20) twips.
int16_t DefaultLeading(int32_t points);

class TStyleObj : public TFont {
public:
  // "Times New Roman", 12 points, black, no style bits, number 0, no name,
  // no shortcut, next style itself, leading 288 twips.
  TStyleObj();

  // From a style: font, name, Reserved, Number, paragraph values and
  // based-on style, next style and shortcut. From a plain font: the font,
  // and otherwise what a new style has, with the default name and the
  // default leading of the font's size.
  void Assign(const TFont& source) override;

  const std::string& GetName() const { return Name; }
  // Cuts the name to MaxStyleName characters.
  void SetName(std::string_view name);
  // Face, "-" and Number, cut to MaxStyleName characters.
  std::string DefaultName() const;

  const TFontSpec* MakeFont(int32_t height, int32_t widthPercent, uint8_t flags) const;
  const TLogFont& FontTemplate() const { return FontCache->Template; }

  // For the RTF reader: leading of the font size plus extra, or n lines of
  // the font size (0 < n < 50, else unchanged).
  void SetLineSpacingExtra(int32_t extra);
  void SetLineSpacingLines(int32_t lines);
  void SetAlignment(uint8_t alignment);
  // The leading in logical units.
  int32_t LeadingUnits() const;

  // False only when line spacing, indents, spacing, alignment, style bits,
  // face (exact) and based-on style are all equal.
  bool DiffersFrom(const TStyleObj& other) const;

  // The stored style record; Load reads the layout of stream.Version into
  // a new style, which gets UseCount 0 and NextStyle itself.
  void Load(TObjectStream& stream);
  void Store(TObjectStream& stream) const;

  // RTF output (rtf_style_sheet.cpp). The family keyword of the face:
  // "\froman", "\fswiss", "\fmodern", "\fscript", "\fdecor" or "\fnil".
  std::string FontFamilyKeyword() const;
  // Sets RTFStyleNumber and RTFFontNumber and writes the style's entry of
  // the RTF style sheet.
  void WriteStyleSheetEntry(TExportStream& stream, int16_t index, int16_t defaultFont, int16_t fontNumber);
  // "\s" and "\f" with the numbers of the last WriteStyleSheetEntry.
  void WriteStyleRef(TExportStream& stream) const;

  int16_t Reserved = 0;
  int16_t RTFFontNumber = 0;
  int16_t Number = 0;
  THandleList* FontCache;
  TParaData ParaData;
  // Filled by the document before the styles dialog is shown.
  int16_t UseCount = 0;
  int16_t RTFStyleNumber = 0;
  int16_t RTFNextNumber = 0;
  TStyleObj* NextStyle = this;
  // Key code in the low byte, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt; 0: none.
  uint16_t ShortCut = 0;

protected:
  void Changed() override;

private:
  std::string Name;
};

}  // namespace tavlin
