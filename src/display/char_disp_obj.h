// A display object drawn with a text style and font flags.
//
// The style belongs to a style sheet and is only referred to; objects that
// move to another sheet are re-pointed with RebindStyle. Loading resolves
// the stored style number against the current style sheet, where an
// unknown number gives the sheet's base style.
#pragma once

#include <cstdint>

#include "display/display_obj.h"

namespace tavlin {

class TStyleList;
class TStyleObj;
class TFontSpec;

// Font flag bits.
inline constexpr uint8_t ffBold = 1;
inline constexpr uint8_t ffItalic = 2;
inline constexpr uint8_t ffUnderline = 4;

// The kinds of SetFontFlag.
inline constexpr int fkBold = 1;
inline constexpr int fkUnderline = 2;
inline constexpr int fkItalic = 3;

class TCharDispObj : public TDisplayObj {
public:
  TCharDispObj() = default;
  explicit TCharDispObj(TStyleObj* style) : Style(style) {}

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  virtual void SetStyle(TStyleObj* style);
  virtual void SetFontFlags(uint8_t flags) { FontFlags = flags; }
  virtual void RebindStyle(TStyleList& sheet);
  // The style's font at factor times its height, with the font flags;
  // none without a style or when the font cannot be made.
  virtual const TFontSpec* MakeFont(double factor) const;
  virtual bool GetFontFlags(bool& bold, bool& italic, bool& strike, bool& underline) const;
  virtual void SetFontFlag(int kind, bool on);
  virtual void StyleChanged(TStyleObj* style) { LayoutValid = 0; }
  virtual bool ReplaceStyle(TStyleObj* oldStyle, TStyleObj* newStyle);
  virtual bool UsesStyle(const TStyleObj* style) const { return Style == style; }
  virtual bool SameFormat(const TCharDispObj& other) const;

  // The style's font height in logical units (positive); 0 without style.
  int32_t StyleFontHeight() const;

  TStyleObj* Style = nullptr;
  uint8_t FontFlags = 0;
  uint8_t Placed = 0;
};

}  // namespace tavlin
