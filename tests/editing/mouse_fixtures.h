// The mouse tests' document: the editing fixture with a file record (its
// engines built from a rule script, its modified flag), a recording window,
// equations written in the text notation, and gestures over objects.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "document/file_manager.h"
#include "document/file_use_obj.h"
#include "editing/highlight_fixtures.h"
#include "editing/mouse_highlight.h"
#include "editing/queue_obj.h"
#include "editing/recording_view.h"
#include "engines/math_eng_list.h"
#include "engines/rule_script.h"
#include "math/expr_text.h"
#include "math/file_rules.h"
#include "math/math_only_obj.h"
#include "persist/key_list.h"
#include "styles/style_list.h"

namespace tavlin::test {

class TMouseTest : public THighlightTest {
protected:
  void SetUp() override {
    THighlightTest::SetUp();
    Manager = std::make_unique<TFileManagerObj>();
    File = &Manager->CreateRecord(std::make_unique<TFileNameObj>("", "/nowhere/mouse.equ"));
    File->Engines = std::make_unique<TMathEngList>();
  }
  void TearDown() override {
    Highlight.reset();
    Manager.reset();
    THighlightTest::TearDown();
  }

  // Once the content is in: the document attached, a highlight of class T
  // made in caret mode at the caret, with the file and the window.
  template <class T>
  T& StartAs() {
    Document->Attach(Surface);
    AttachStacks();
    auto highlight = std::make_unique<T>(Surface, Caret, File, *Document, &View);
    T& made = *highlight;
    Highlight = std::move(highlight);
    return made;
  }

  // The file's rules and engines, written as a rule script.
  void Script(std::string_view text) {
    TRuleScript script = ParseRuleScript(text, "test");
    BuildRuleScript(script, *File->Rules, *File->Engines);
  }

  // The expression in the text notation as an equation at (x, y), not
  // selected.
  TMathObj* AddEquation(int32_t x, int32_t y, std::string_view text) {
    std::unique_ptr<TMathObj> equation = ParseExpr(text)->ToMathObj(false);
    equation->RebindStyle(*Defaults->Styles);
    equation->SetPos(x, y, TAnchor::TopLeft);
    equation->Deselect();
    auto* placed = static_cast<TMathObj*>(Doc->InsertNew(std::move(equation), 0, uaNone, TInsertMode::New));
    placed->Layout(Surface);
    Doc->RecomputeBottom();
    return placed;
  }
  static std::string TextOf(const TMathObj& obj) { return PrintExpr(*TMathOnlyObj::FromMathObj(obj)); }

  // A sweep with the left button inside obj's box, corner to corner, with
  // the shift state held throughout.
  static void SweepInside(TMouseHighlightObj& h, TDisplayObj& obj, uint8_t shift = 0) {
    const TLRect r = obj.GetBounds();
    SweepFromTo(h, TLPoint{r.Left + 1, r.Top + 1}, TLPoint{r.Right - 1, r.Bottom - 1}, shift);
  }
  // A sweep from just outside the box of first to just outside that of
  // last: both and what lies between are swept whole.
  static void SweepAround(TMouseHighlightObj& h, TDisplayObj& first, TDisplayObj& last, uint8_t shift = 0) {
    const TLRect a = first.GetBounds();
    const TLRect b = last.GetBounds();
    SweepFromTo(h, TLPoint{a.Left - 5, a.Top - 5}, TLPoint{b.Right + 5, b.Bottom + 5}, shift);
  }
  static void SweepFromTo(TMouseHighlightObj& h, TLPoint from, TLPoint to, uint8_t shift, uint8_t upShift) {
    h.MouseDown(from, shift);
    h.MouseMove(TLPoint{(from.X + to.X) / 2, (from.Y + to.Y) / 2});
    h.MouseUp(input::mbLeft, to, upShift);
  }
  static void SweepFromTo(TMouseHighlightObj& h, TLPoint from, TLPoint to, uint8_t shift) {
    SweepFromTo(h, from, to, shift, shift);
  }

  std::unique_ptr<TFileManagerObj> Manager;
  TFileUseObj* File = nullptr;
  TRecordingView View;
};

}  // namespace tavlin::test
