// The tool bar's state for what the document window reports.
#include <gtest/gtest.h>

#include "shell/tool_bar_state.h"

namespace tavlin {
namespace {

using C = TToolControl;

// Checks ToolBarState, which turns a TToolBarInfo into an enabled flag and a down flag for the
// tool controls. The first test fixes the result for a default info. The second is a table: each
// case starts from a fresh info, sets a few fields and checks both flags of one control. The two
// flags are independent, so a control can be down while it is disabled.
TEST(ToolBarState, ANewInfoEnablesOnlyWhatNeedsNothing) {
  const TToolBarState state = ToolBarState({});
  for (C on : {C::Open, C::Save, C::PgPreview, C::Print, C::Debug, C::Paragraph})
    EXPECT_TRUE(state.IsEnabled(on)) << static_cast<int>(on);
  for (C off : {C::Cut, C::Copy, C::Paste, C::NumDigUp, C::NumDigDn, C::EditMode, C::Replaceable, C::Bold, C::Bullet,
                C::LeftAlign, C::IncIndent, C::StyleCombo, C::SizeCombo})
    EXPECT_FALSE(state.IsEnabled(off)) << static_cast<int>(off);
  // LeftAlign is the one control that is down for a default info, although it is disabled there.
  // The loop runs over all the control numbers, so it also covers controls that neither list above
  // names.
  for (int i = 0; i < ToolControlCount; ++i)
    EXPECT_EQ(state.Down[static_cast<std::size_t>(i)], static_cast<C>(i) == C::LeftAlign) << i;
}

TEST(ToolBarState, EachControlFollowsItsCondition) {
  struct TCase {
    const char* What;
    // A plain function pointer is enough because the lambdas capture nothing; a case whose lambda
    // captured a local would not compile.
    void (*Set)(TToolBarInfo&);
    C Control;
    bool Enabled;
    bool Down;
  };
  // Cases for the same control are meant to be read together. Paste stays disabled with CanPaste
  // and IsTextSelection until Editable is set as well, and Minimized turns off PgPreview and
  // Paragraph but leaves Print enabled.
  const std::vector<TCase> cases = {
      {"minimized", [](TToolBarInfo& i) { i.Minimized = true; }, C::PgPreview, false, false},
      {"preview", [](TToolBarInfo& i) { i.PreviewOn = true; }, C::PgPreview, true, true},
      {"markers", [](TToolBarInfo& i) { i.MarkersOn = true; }, C::Paragraph, true, true},
      {"minimized markers", [](TToolBarInfo& i) { i.Minimized = true; }, C::Paragraph, false, false},
      {"minimized print", [](TToolBarInfo& i) { i.Minimized = true; }, C::Print, true, false},
      {"selection", [](TToolBarInfo& i) { i.HasSelection = true; }, C::Cut, true, false},
      {"paste, not editable", [](TToolBarInfo& i) { i.CanPaste = i.IsTextSelection = true; }, C::Paste, false, false},
      {"paste", [](TToolBarInfo& i) { i.CanPaste = i.IsTextSelection = i.Editable = true; }, C::Paste, true, false},
      {"math highlight", [](TToolBarInfo& i) { i.HasMathHighlight = true; }, C::NumDigDn, true, false},
      {"completion", [](TToolBarInfo& i) { i.CanComplete = i.CompletionShowing = true; }, C::EditMode, true, true},
      {"rule part", [](TToolBarInfo& i) { i.InRulePart = i.Replaceable = true; }, C::Replaceable, true, true},
      {"details", [](TToolBarInfo& i) { i.DetailsShown = true; }, C::Debug, true, true},
      {"bold, not editable", [](TToolBarInfo& i) { i.HasCharAttrs = i.Bold = true; }, C::Bold, false, true},
      {"bold", [](TToolBarInfo& i) { i.Editable = i.HasCharAttrs = i.Bold = true; }, C::Bold, true, true},
      {"italic", [](TToolBarInfo& i) { i.Editable = i.HasCharAttrs = i.Italic = true; }, C::Italic, true, true},
      {"underline", [](TToolBarInfo& i) { i.Editable = i.HasCharAttrs = i.Underline = true; }, C::Underline, true,
       true},
      {"bullet", [](TToolBarInfo& i) { i.Editable = i.HasCharAttrs = i.Bullet = true; }, C::Bullet, true, true},
      {"bullet in an equation", [](TToolBarInfo& i) { i.Editable = i.HasCharAttrs = i.EquationMode = true; }, C::Bullet,
       false, false},
      {"centred",
       [](TToolBarInfo& i) {
         i.Editable = i.HasCharAttrs = true;
         i.Justification = TJustification::Center;
       },
       C::CenterAlign, true, true},
      {"right",
       [](TToolBarInfo& i) {
         i.Editable = i.HasCharAttrs = true;
         i.Justification = TJustification::Right;
       },
       C::RightAlign, true, true},
      {"left when right",
       [](TToolBarInfo& i) {
         i.Editable = i.HasCharAttrs = true;
         // Right justification releases LeftAlign but leaves it enabled, so the user can still
         // switch back to it.
         i.Justification = TJustification::Right;
       },
       C::LeftAlign, true, false},
      {"indent", [](TToolBarInfo& i) { i.Editable = true; }, C::DecIndent, true, false},
      {"minimized indent", [](TToolBarInfo& i) { i.Editable = i.Minimized = true; }, C::IncIndent, false, false},
      {"style without paragraph", [](TToolBarInfo& i) { i.Editable = true; }, C::StyleCombo, false, false},
      {"style", [](TToolBarInfo& i) { i.Editable = i.HasParagraph = true; }, C::StyleCombo, true, false},
      {"font minimized", [](TToolBarInfo& i) { i.Editable = i.HasParagraph = i.Minimized = true; }, C::FontCombo, false,
       false},
  };
  for (const TCase& c : cases) {
    TToolBarInfo info;
    c.Set(info);
    const TToolBarState state = ToolBarState(info);
    EXPECT_EQ(state.IsEnabled(c.Control), c.Enabled) << c.What;
    // The down flag is compared for disabled controls too: "bold, not editable" expects false for
    // enabled and true for down.
    EXPECT_EQ(state.IsDown(c.Control), c.Down) << c.What;
  }
}

}  // namespace
}  // namespace tavlin
