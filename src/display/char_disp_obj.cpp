/*
 * Saves, changes and compares the style pointer and the font flag bits of a display object. Files
 * hold the style as a number, whereas matching across sheets goes by name. After loading, the
 * style changes here through SetStyle, which clears LayoutValid so that the next Invalidate
 * measures the object again.
 */
#include "display/char_disp_obj.h"

#include <cstdlib>

#include "persist/object_stream.h"
#include "styles/style_list.h"
#include "support/number_utils.h"

namespace tavlin {

void TCharDispObj::Load(TObjectStream& stream) {
  TDisplayObj::Load(stream);
  int16_t number = stream.ReadInt16();
  TStyleList* sheet = stream.Context.StyleSheet;
  Style = sheet ? &sheet->StyleOrBase(number) : nullptr;
  FontFlags = stream.ReadByte();
}

void TCharDispObj::Store(TObjectStream& stream) const {
  TDisplayObj::Store(stream);
  // An object without a style is stored with the base style's number, so loading it with a style
  // sheet gives it a style.
  stream.WriteInt16(Style ? Style->Number : BaseStyleNumber);
  stream.WriteByte(FontFlags);
}

void TCharDispObj::SetStyle(TStyleObj* style) {
  Style = style;
  LayoutValid = 0;
}

void TCharDispObj::RebindStyle(TStyleList& sheet) {
  if (!Style) return;
  TStyleObj* same = sheet.FindByName(Style->GetName());
  if (!same) same = sheet.AddCopy(Style->GetName(), *Style);
  if (same != Style) SetStyle(same);
}

int32_t TCharDispObj::StyleFontHeight() const {
  return Style ? std::abs(Style->GetHeight()) : 0;
}

const TFontSpec* TCharDispObj::MakeFont(double factor) const {
  if (!Style) return nullptr;
  return Style->MakeFont(RoundToInt32(factor * StyleFontHeight()), 0, FontFlags);
}

bool TCharDispObj::GetFontFlags(bool& bold, bool& italic, bool& strike, bool& underline) const {
  bold = (FontFlags & ffBold) != 0;
  italic = (FontFlags & ffItalic) != 0;
  strike = false;
  underline = (FontFlags & ffUnderline) != 0;
  return true;
}

void TCharDispObj::SetFontFlag(int kind, bool on) {
  // Kinds and bits are numbered differently: fkItalic is 3 but its bit is 2. An unknown kind
  // changes nothing.
  uint8_t bit = kind == fkBold ? ffBold : kind == fkUnderline ? ffUnderline : kind == fkItalic ? ffItalic : 0;
  if (bit == 0) return;
  SetFontFlags(on ? FontFlags | bit : FontFlags & ~bit);
}

bool TCharDispObj::ReplaceStyle(TStyleObj* oldStyle, TStyleObj* newStyle) {
  if (Style != oldStyle) return false;
  SetStyle(newStyle);
  return true;
}

bool TCharDispObj::SameFormat(const TCharDispObj& other) const {
  if (FontFlags != other.FontFlags) return false;
  // Two objects without a style match; one with and one without do not.
  if (!Style || !other.Style) return Style == other.Style;
  return Style->GetName() == other.Style->GetName();
}

}  // namespace tavlin
