// The colours and brushes with which documents are painted.
//
// A `TColor` is the stored 32-bit colour number: red in the low byte, then
// green, then blue; the high byte is not a colour component and is ignored
// when drawing. Colours become QColor only at ToQColor / FromQColor.
// `TColorList` holds the text colours that painting picks by paint flags and
// the user-settable colours of replaceable parameters and jumps, which the
// settings keep by name; `TBrushList` holds the solid brushes of selection
// fills and editor marks. Both are global objects of a run, made when the
// application window is created.
#pragma once

#include <QBrush>
#include <QColor>
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "persist/object.h"

namespace tavlin {

using TColor = uint32_t;

constexpr TColor RGBColor(uint8_t red, uint8_t green, uint8_t blue) {
  return TColor(red) | TColor(green) << 8 | TColor(blue) << 16;
}

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

inline constexpr TColor ColorBlack = 0;
inline constexpr TColor ColorMaroon = 128;
inline constexpr TColor ColorGreen = 32768;
inline constexpr TColor ColorOlive = 32896;
inline constexpr TColor ColorNavy = 8388608;
inline constexpr TColor ColorPurple = 8388736;
inline constexpr TColor ColorTeal = 8421376;
inline constexpr TColor ColorGray = 8421504;
inline constexpr TColor ColorSilver = 12632256;
inline constexpr TColor ColorRed = 255;
inline constexpr TColor ColorLime = 65280;
inline constexpr TColor ColorYellow = 65535;
inline constexpr TColor ColorBlue = 16711680;
inline constexpr TColor ColorFuchsia = 16711935;
inline constexpr TColor ColorAqua = 16776960;
inline constexpr TColor ColorWhite = 16777215;

struct TColorName {
  const char* Name;
  TColor Value;
};

// The names that the settings may give a colour, in lookup order. The
// names "clHighlight" and "clWindow" stand for system colours and are never
// looked up, so they are not listed.
inline constexpr std::array<TColorName, 18> ColorNames{{
    {"clBlack", ColorBlack},
    {"clMaroon", ColorMaroon},
    {"clGreen", ColorGreen},
    {"clOlive", ColorOlive},
    {"clNavy", ColorNavy},
    {"clPurple", ColorPurple},
    {"clTeal", ColorTeal},
    {"clGray", ColorGray},
    {"clSilver", ColorSilver},
    {"clRed", ColorRed},
    {"clLime", ColorLime},
    {"clYellow", ColorYellow},
    {"clBlue", ColorBlue},
    {"clFuchsia", ColorFuchsia},
    {"clAqua", ColorAqua},
    {"clLtGray", ColorSilver},
    {"clDkGray", ColorGray},
    {"clWhite", ColorWhite},
}};

// The desktop's colours. With a QGuiApplication they come from its palette
// (Highlight, HighlightedText, Text and Base); without one they are the
// Windows 10 defaults of the same system colours.
struct TSystemColors {
  TColor Highlight = RGBColor(0, 120, 215);
  TColor HighlightText = ColorWhite;
  TColor WindowText = ColorBlack;
  TColor Window = ColorWhite;
};
TSystemColors SystemColors();

// Paint flags that choose a text colour.
inline constexpr uint32_t PaintSelected = 256;
inline constexpr uint32_t PaintReplaceable = 512;

class TColorList : public TObject {
public:
  explicit TColorList(const TSystemColors& system = SystemColors());

  TColor TextColorOf(uint32_t flags) const;
  TColor MarkColorOf(uint32_t flags) const;

  // kind is "Replaceables" or "Jumps"; an unknown kind or name changes
  // nothing.
  void SetColorByName(std::string_view kind, std::string_view name);
  // The last listed name of the kind's colour, empty when it has none; any
  // other kind reads as black.
  std::string ColorName(std::string_view kind) const;

  TColor HighlightColor;
  TColor TextColor;
  TColor HighlightTextColor;
  TColor ReplaceColor = ColorNavy;
  TColor JumpColor = ColorGreen;
  TColor MarkColor = ColorNavy;
  TColor PlainColor = ColorBlack;
};

// Brush 0 is the black brush, and any index outside the list gives it too.
class TBrushList : public TObject {
public:
  explicit TBrushList(const TSystemColors& system = SystemColors());

  const QBrush& GetBrush(int index) const;
  // Returns the index of the new brush.
  int AddBrush(TColor color);
  int GetCount() const { return static_cast<int>(Brushes.size()); }

  const QBrush& SelectionBrush() const { return Selection; }
  const QBrush& WindowBrush() const { return Window; }
  const QBrush& BlackBrush() const { return Brushes.front(); }

private:
  QBrush Selection;
  QBrush Window;
  // A deque keeps the brushes that callers hold in place as it grows.
  std::deque<QBrush> Brushes;
};

inline TRunGlobal<TColorList> ColorList("ColorList");
inline TRunGlobal<TBrushList> BrushList("BrushList");

}  // namespace tavlin
