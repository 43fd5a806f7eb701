// Keys outside equations: the dispatch of key-downs, typing, the engine
// keys, and the selection queries this layer refines.
#include "editing/block_highlight.h"

#include <algorithm>
#include <cstdint>

#include "document/doc_collection.h"
#include "document/file_use_obj.h"
#include "document/undo_stack.h"
#include "editing/edit_view.h"
#include "editing/eng_call_info.h"
#include "editing/selection_undo.h"
#include "engines/math_eng_list.h"
#include "math/math_obj.h"
#include "persist/key_list.h"
#include "support/message_box.h"
#include "support/units.h"
#include "text/break_obj.h"
#include "text/caret.h"
#include "text/paragraph.h"

namespace tavlin {

namespace {

constexpr uint8_t chTab = 9;
// KeyChar refuses characters below this, except the tab. Escape's own character is 27 and would
// pass, which is why KeyCommand has to consume that key.
constexpr uint8_t chFirstTyped = 27;

}  // namespace

// Completion is a member of this class and is copied separately after Assign. The clone shares the
// pointer to the same window and does not own it.
std::unique_ptr<TDisplayObj> TBlockHighlightObj::CloneMe() const {
  auto clone = std::make_unique<TBlockHighlightObj>(DC, Caret, FileUse, Document, View);
  clone->Assign(*this);
  clone->Completion = Completion;
  return clone;
}

// ---------------------------------------------------------------------------
// Mode and geometry

void TBlockHighlightObj::SetMode(THighlightMode mode) {
  // The base class switches first, then caret mode sets the kind back to text and passes it to the
  // caret. Other modes keep the kind the base class left.
  TMouseHighlightObj::SetMode(mode);
  if (mode != THighlightMode::Caret) return;
  SelKind = TSelKind::Text;
  Caret.SetMode(SelKind);
}

bool TBlockHighlightObj::Contains(int32_t x, int32_t y) {
  const bool inside = TMouseHighlightObj::Contains(x, y);
  for (TDisplayObj* item : RangeItems()) {
    auto* paragraph = dynamic_cast<TParagraphObj*>(item);
    // Only a paragraph with selected text under the point can correct the base class, whose answer
    // is kept if the exact text test agrees with it.
    if (!paragraph || !paragraph->IsSelected() || !paragraph->ContainsPoint(x, y)) continue;
    const bool onText = paragraph->PointInSelection(DC, x, y);
    if (inside != onText) return onText;
  }
  return inside;
}

TWhereIs TBlockHighlightObj::WhereIs(int32_t x, int32_t y) {
  const TWhereIs where = TMouseHighlightObj::WhereIs(x, y);
  if (where != TWhereIs::Left && where != TWhereIs::Right && where != TWhereIs::Inside) return where;
  // Beside or inside the selection, the paragraph at the caret tells on
  // which side of its selected text the point lies; a paragraph without
  // selected text has no side to tell.
  TParagraphObj* paragraph = Document.ParagraphAt(Caret.X, Caret.Y);
  const TAttrObj* selection = paragraph ? paragraph->Selection() : nullptr;
  if (!selection) return where;
  // The start itself counts as after: with a selection starting at 10, caret offset 9 gives
  // BeforeText and 10 gives AfterText.
  return paragraph->GetCaret() < selection->Start ? TWhereIs::BeforeText : TWhereIs::AfterText;
}

// ---------------------------------------------------------------------------
// Actions

bool TBlockHighlightObj::BeginAction(uint8_t kind) {
  // Without an undo stack the result is false, which also turns a later DiscardAction into a
  // no-op, so callers need no check of their own.
  if (!Document.UndoStack) return false;
  return Document.UndoStack->Push(std::make_unique<THighlightUndo>(*this, kind, Caret));
}

void TBlockHighlightObj::Push(std::unique_ptr<TUndo> record) {
  if (Document.UndoStack) Document.UndoStack->Push(std::move(record));
}

void TBlockHighlightObj::DiscardAction(bool began) {
  // If the action merged into an earlier run of typing, the last group holds that run too, and
  // dropping it would lose the undo of text typed before. Hence began must be the value this
  // action's BeginAction returned.
  if (began && Document.UndoStack) Document.UndoStack->DropLast();
}

void TBlockHighlightObj::MarkModified() {
  if (FileUse) FileUse->Modified = 1;
}

void TBlockHighlightObj::CaretModeIn(TParagraphObj* paragraph) {
  if (paragraph)
    SetSelection(THighlightMode::Caret, paragraph);
  else
    CaretModeAt(Caret.X, Caret.Y);
}

// ---------------------------------------------------------------------------
// Key-downs

bool TBlockHighlightObj::KeyCommand(uint8_t shift, uint16_t key) {
  // True tells the caller that the key is used up. The editing keys pass on their own method's
  // answer, the movement keys count as handled even if the caret cannot move.
  switch (key) {
    case vkBack: return KeyBackspace(shift);
    case vkReturn: return KeyEnter(shift);
    case vkDelete: return KeyDelete(shift);
    case vkEscape:
      // Consumed in every mode, so that its character is never typed.
      if (!(shift & ssShift) && Mode == THighlightMode::Equation) CaretModeAt(Caret.X, Caret.Y);
      return true;
    case vkEnd:
    case vkHome:
    case vkLeft:
    case vkUp:
    case vkRight:
    case vkDown:
      // A run of typing ends at a caret movement: typed on elsewhere, it
      // would merge into a step that holds another paragraph's text.
      if (Document.UndoStack) Document.UndoStack->ResetMerge();
      if (key == vkEnd) MoveEnd(shift);
      if (key == vkHome) MoveHome(shift);
      if (key == vkLeft) MoveLeft(shift);
      if (key == vkUp) MoveUp(shift);
      if (key == vkRight) MoveRight(shift);
      if (key == vkDown) MoveDown(shift);
      return true;
    default: return false;
  }
}

// ---------------------------------------------------------------------------
// Typing

bool TBlockHighlightObj::RunBoundEngines(uint16_t shortcut, uint8_t ch) {
  if (!FileUse || !FileUse->Engines) return false;
  TMathEngList& engines = *FileUse->Engines;
  TEngCallInfo call(engines.EngineForKey(shortcut), engines);
  call.TypedChar = ch;
  return RunEngines(call);
}

bool TBlockHighlightObj::KeyChar(uint8_t ch, uint16_t shortcut) {
  // This stands before the control character test on purpose: Enter on selected equations arrives
  // here as 13 and has to reach the engines. They get 0 as the typed character and know the key by
  // its shortcut.
  if (HasMathHighlight(1, TDisplayState::Selected)) return RunBoundEngines(shortcut, 0);
  if (ch != chTab && ch < chFirstTyped) return false;

  bool begun = false;
  if (dynamic_cast<TBreakObj*>(AnchorObj)) {
    // A break takes no text: a line opens above it for a new paragraph.
    BeginAction(uaNewText);
    // Tells TypeIntoEmptySpace that the action is already open, so the opened line and the new
    // paragraph are undone in one step.
    begun = true;
    const int32_t top = Caret.Y;
    // The break and what follows move down by one default line, and the caret is then set at the
    // left margin of the gap, at the old top.
    Document.ShiftFrom(top, Document.DefaultLineHeight(), uaFurther);
    SetSelection(THighlightMode::Caret, nullptr);
    Caret.MoveTo(Document.LeftMarginAt(Caret.X, top), top);
  }
  if (Paragraph) {
    TParagraphObj* paragraph = Paragraph;
    const bool began = BeginAction(uaTyping);
    // The record follows BeginAction and precedes InsertChar, so it holds the text without the new
    // character.
    Push(std::make_unique<TTextUndo>(*paragraph, uaFurther));
    if (Mode != THighlightMode::Caret) SetSelection(THighlightMode::Caret, paragraph);
    // On a refusal the records go again only if this key began its own group; the key still counts
    // as handled, after a beep.
    if (!paragraph->InsertChar(static_cast<char>(ch))) {
      // A full paragraph takes nothing more.
      DiscardAction(began);
      Beep();
      return true;
    }
    Document.Relayout(*paragraph, TLayoutKind::Layout, uaFurther);
    // The caret is placed after the relayout, since the new character may have changed the line
    // breaks and with them its position.
    Caret.PlaceIn(paragraph);
    MarkModified();
    return true;
  }
  // An anchor that is still set here is an object that takes no typed text, so the key is refused.
  if (AnchorObj) return false;
  TypeIntoEmptySpace(ch, begun);
  MarkModified();
  return true;
}

// With begun false the action is opened here. The character goes into the new paragraph's
// constructor, so the paragraph is never in the document empty.
void TBlockHighlightObj::TypeIntoEmptySpace(uint8_t ch, bool begun) {
  if (!begun) BeginAction(uaNewText);
  // The margin is both the paragraph's left edge and the zero point of its indent. The indent is
  // limited before it is narrowed to 16 bits: 40000 twips become 32767, where a bare cast would
  // wrap to a negative value.
  const int32_t margin = Document.LeftMarginAt(Caret.X, Caret.Y);
  const int32_t top = Caret.Y;
  // The height the empty line had until now; a caret without a height counts as one default line.
  const int32_t lineHeight = Caret.CaretHeight > 0 ? Caret.CaretHeight : Document.DefaultLineHeight();
  auto paragraph = std::make_unique<TParagraphObj>(margin, &Document.StyleAt(Caret.X, top), static_cast<char>(ch), top);
  // The paragraph starts where the caret stood: its indent is the caret's
  // distance from the margin.
  paragraph->EditFormat().SetLeftIndent(
      static_cast<int16_t>(std::clamp<int32_t>(LogicalToTwips(Caret.X - margin), INT16_MIN, INT16_MAX)));
  // The document takes over the paragraph, and placed is the pointer to use from here on. Nothing
  // is shifted yet, as the height is known only after Layout.
  auto* placed = static_cast<TParagraphObj*>(Document.InsertNew(std::move(paragraph), 0, uaFurther, TInsertMode::New));
  placed->Layout(DC);
  // Only the difference moves the rest: a paragraph 20 high on a line of 16 pushes what is below
  // down by 4, one 12 high pulls it up by 4.
  const int32_t grown = placed->Height - lineHeight;
  if (grown != 0) Document.ShiftBelow(placed->GetX(TAnchor::TopLeft) + 1, top, uaFurther, false, grown);
  placed->SetCaret(placed->TextLength());
  SetSelection(THighlightMode::Caret, placed);
}

bool TBlockHighlightObj::EngineKey(uint16_t shortcut, uint8_t ch) {
  if (Mode == THighlightMode::Caret && !Paragraph && shortcut == ShortCutOf(vkF2, 0)) {
    // The equation under the caret, else the first one on the caret's line.
    auto* equation = dynamic_cast<TMathObj*>(Document.ObjectAt(Caret.X, Caret.Y));
    // At least one unit high, so a caret without a height can still meet an equation.
    const int32_t bottom = Caret.Y + std::max<int32_t>(1, Caret.CaretHeight);
    // With the caret at 100 and 20 high, an equation from 90 to 105 is taken and one from 80 to
    // 100 is not. The first equation starting at 120 or lower ends the search, which relies on the
    // document's order by top.
    for (int i = 0; !equation && i < Document.GetCount(); ++i) {
      auto* candidate = dynamic_cast<TMathObj*>(Document.At<TDisplayObj>(i));
      if (!candidate) continue;
      const TLRect r = candidate->GetBounds();
      if (r.Top >= bottom) break;
      if (r.Bottom > Caret.Y) equation = candidate;
    }
    if (!equation) return false;
    // The undo record has to note the caret before SetSelection changes the mode.
    BeginAction(uaEditEquation);
    SetSelection(THighlightMode::Equation, equation);
    return true;
  }
  // The typed character goes along here, while KeyChar passes 0. In the remaining cases the key is
  // left to the caller.
  if (Mode == THighlightMode::Block) return RunBoundEngines(shortcut, ch);
  return false;
}

void TBlockHighlightObj::OfferChoice(const TSetObj& results, TMathObj& owner, TMathObj& node) {
  if (View) View->OpenChoiceList(results, node.GetBounds());
}

void TBlockHighlightObj::ReplaceObject(TMathObj& owner, TMathObj& old, std::unique_ptr<TMathObj> replacement) {
  // The owner is invalidated twice, here with its old extent and after the relayout with its new
  // one, because the replacement may be larger or smaller.
  owner.Invalidate(DC, 4);
  // If the owner does not accept the replacement, its layout is left untouched.
  if (!owner.ReplaceTarget(&old, std::move(replacement))) return;
  Document.Relayout(owner, TLayoutKind::Layout, uaNone);
  owner.Invalidate(DC, 4);
}

}  // namespace tavlin
