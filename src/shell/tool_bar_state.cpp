/*
 * Works out an enabled and a down flag for the tool bar's controls from one report of the document
 * window. The conditions that several controls share are computed first, and the set calls then
 * fill both arrays by enum value. Nothing is kept between calls, so a changed report needs a new
 * call.
 */
#include "shell/tool_bar_state.h"

namespace tavlin {

TToolBarState ToolBarState(const TToolBarInfo& info) {
  TToolBarState state;
  // Down is stored whatever Enabled says, so a disabled Bold button can still show as down.
  auto set = [&state](TToolControl control, bool enabled, bool down = false) {
    state.Enabled[static_cast<int>(control)] = enabled;
    state.Down[static_cast<int>(control)] = down;
  };
  const bool shown = !info.Minimized;
  const bool charFormat = info.HasCharAttrs && info.Editable;
  // In equation mode bold, italic and underline can stay enabled while bullets and alignment go
  // off.
  const bool paraFormat = charFormat && !info.EquationMode;
  // The combo boxes need a paragraph; the indent buttons do not.
  const bool paragraphs = info.Editable && shown && info.HasParagraph;
  set(TToolControl::Open, true);
  set(TToolControl::Save, true);
  set(TToolControl::PgPreview, shown, info.PreviewOn);
  set(TToolControl::Print, true);
  set(TToolControl::Cut, info.HasSelection);
  set(TToolControl::Copy, info.HasSelection);
  set(TToolControl::Paste, info.CanPaste && info.IsTextSelection && info.Editable);
  set(TToolControl::NumDigUp, info.HasMathHighlight);
  set(TToolControl::NumDigDn, info.HasMathHighlight);
  set(TToolControl::EditMode, info.CanComplete, info.CompletionShowing);
  set(TToolControl::Replaceable, info.InRulePart, info.Replaceable);
  set(TToolControl::Debug, shown, info.DetailsShown);
  set(TToolControl::Paragraph, shown, info.MarkersOn);
  set(TToolControl::Bold, charFormat, info.Bold);
  set(TToolControl::Italic, charFormat, info.Italic);
  set(TToolControl::Underline, charFormat, info.Underline);
  set(TToolControl::Bullet, paraFormat, info.Bullet);
  set(TToolControl::LeftAlign, paraFormat, info.Justification == TJustification::Left);
  set(TToolControl::CenterAlign, paraFormat, info.Justification == TJustification::Center);
  set(TToolControl::RightAlign, paraFormat, info.Justification == TJustification::Right);
  set(TToolControl::IncIndent, info.Editable && shown);
  set(TToolControl::DecIndent, info.Editable && shown);
  set(TToolControl::StyleCombo, paragraphs);
  set(TToolControl::FontCombo, paragraphs);
  set(TToolControl::SizeCombo, paragraphs);
  return state;
}

}  // namespace tavlin
