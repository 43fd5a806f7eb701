/*
 * Converts between the program's colour values and Qt's, and supplies the colours and brushes used
 * for painting. SystemColors reads the palette, and TColorList and TBrushList start from such a
 * set. Colours that can be chosen are addressed by a kind and a colour name, and ColorOfKind turns
 * the kind into the field for both reading and writing.
 */
#include "support/color_list.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

namespace tavlin {

namespace {

constexpr std::string_view ReplaceablesKind = "Replaceables";
constexpr std::string_view JumpsKind = "Jumps";

// The field of a kind, for a const or a changeable list; nil for any other
// kind.
template <class List>
auto ColorOfKind(List& list, std::string_view kind) -> decltype(&list.ReplaceColor) {
  if (kind == ReplaceablesKind) return &list.ReplaceColor;
  if (kind == JumpsKind) return &list.JumpColor;
  return nullptr;
}

}  // namespace

QColor ToQColor(TColor color) {
  // Red is the lowest byte: 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF.
  return QColor(color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
}

TColor FromQColor(const QColor& color) {
  // The colour may be held in another model such as HSV, so it is converted first; its
  // transparency is dropped.
  QColor rgb = color.toRgb();
  return RGBColor(uint8_t(rgb.red()), uint8_t(rgb.green()), uint8_t(rgb.blue()));
}

TSystemColors SystemColors() {
  TSystemColors colors;
  // Without a GUI application there is no palette to ask, and the defaults of TSystemColors stay.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QPalette palette = QGuiApplication::palette();
    colors.Highlight = FromQColor(palette.color(QPalette::Active, QPalette::Highlight));
    colors.HighlightText = FromQColor(palette.color(QPalette::Active, QPalette::HighlightedText));
    colors.WindowText = FromQColor(palette.color(QPalette::Active, QPalette::Text));
    colors.Window = FromQColor(palette.color(QPalette::Active, QPalette::Base));
  }
  return colors;
}

TColorList::TColorList(const TSystemColors& system)
    : HighlightColor(system.Highlight), TextColor(system.WindowText), HighlightTextColor(system.HighlightText) {}

TColor TColorList::TextColorOf(uint32_t flags) const {
  // Selection is tested first, so selected replaceable text gets the highlight colour.
  if (flags & PaintSelected) return HighlightTextColor;
  if (flags & PaintReplaceable) return ReplaceColor;
  return TextColor;
}

TColor TColorList::MarkColorOf(uint32_t flags) const {
  return flags & PaintSelected ? HighlightTextColor : MarkColor;
}

void TColorList::SetColorByName(std::string_view kind, std::string_view name) {
  TColor* target = ColorOfKind(*this, kind);
  auto entry =
      std::find_if(ColorNames.begin(), ColorNames.end(), [name](const TColorName& e) { return name == e.Name; });
  // An unknown kind or name changes nothing.
  if (target && entry != ColorNames.end()) *target = entry->Value;
}

std::string TColorList::ColorName(std::string_view kind) const {
  const TColor* source = ColorOfKind(*this, kind);
  TColor color = source ? *source : ColorBlack;
  // Searched from the end, so the last of several names for one value is given. An unknown kind
  // counts as black, and a value without a name gives an empty string.
  auto entry =
      std::find_if(ColorNames.rbegin(), ColorNames.rend(), [color](const TColorName& e) { return e.Value == color; });
  return entry != ColorNames.rend() ? entry->Name : "";
}

TBrushList::TBrushList(const TSystemColors& system)
    : Selection(ToQColor(system.Highlight)), Window(ToQColor(system.Window)) {
  for (TColor color : {ColorBlack, ColorWhite, ColorAqua}) AddBrush(color);
}

const QBrush& TBrushList::GetBrush(int index) const {
  // Index 0, negative indices and those past the end get the black brush.
  return index >= 1 && index < GetCount() ? Brushes[size_t(index)] : BlackBrush();
}

int TBrushList::AddBrush(TColor color) {
  Brushes.emplace_back(ToQColor(color), Qt::SolidPattern);
  return GetCount() - 1;
}

}  // namespace tavlin
