// What the tool bar shows for the active document: which controls are
// enabled, which buttons are down, and the combo boxes' texts, worked out
// from what the document window reports (TToolBarInfo).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tavlin {

// The tool bar's controls, buttons in layout order (the digits slot holds
// NumDigUp above NumDigDn), then the combo boxes.
enum class TToolControl : uint8_t {
  Open,
  Save,
  PgPreview,
  Print,
  Cut,
  Copy,
  Paste,
  NumDigUp,
  EditMode,
  Replaceable,
  Debug,
  Paragraph,
  Bold,
  Italic,
  Underline,
  IncIndent,
  DecIndent,
  Bullet,
  LeftAlign,
  CenterAlign,
  RightAlign,
  NumDigDn,
  StyleCombo,
  FontCombo,
  SizeCombo,
};
inline constexpr int ToolControlCount = static_cast<int>(TToolControl::SizeCombo) + 1;
// The buttons that stand in a slot of their own, in layout order.
inline constexpr int ToolButtonSlots = static_cast<int>(TToolControl::RightAlign) + 1;
inline constexpr int ToolDigitsSlot = static_cast<int>(TToolControl::NumDigUp);

// Paragraph justification as the format commands number it.
enum class TJustification : uint8_t { Left = 0, Right = 1, Center = 2 };

// The document window's answers to the tool bar.
struct TToolBarInfo {
  bool Minimized = false;
  bool PreviewOn = false;
  bool MarkersOn = false;
  bool HasSelection = false;
  // The clipboard holds something that can be pasted.
  bool CanPaste = false;
  bool IsTextSelection = false;
  bool Editable = false;
  bool HasMathHighlight = false;
  bool CanComplete = false;
  bool CompletionShowing = false;
  bool InRulePart = false;
  bool Replaceable = false;
  bool DetailsShown = false;
  // GetCharAttrs answered, and its four flags.
  bool HasCharAttrs = false;
  bool Bold = false;
  bool Italic = false;
  bool Bullet = false;
  bool Underline = false;
  bool EquationMode = false;
  TJustification Justification = TJustification::Left;
  // A paragraph is selected or there is a current paragraph.
  bool HasParagraph = false;
  // The common style, font and size of the paragraphs (empty: none).
  std::string StyleName;
  std::string FontName;
  std::string SizeText;
};

struct TToolBarState {
  std::array<bool, ToolControlCount> Enabled{};
  std::array<bool, ToolControlCount> Down{};

  bool IsEnabled(TToolControl control) const { return Enabled[static_cast<int>(control)]; }
  bool IsDown(TToolControl control) const { return Down[static_cast<int>(control)]; }
};

TToolBarState ToolBarState(const TToolBarInfo& info);

}  // namespace tavlin
