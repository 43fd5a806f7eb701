// TEquHighlightObj: the keys in equation mode. Non-character keys move the
// highlight through the tree or erase one character; characters type into
// a placeholder or a number; what the node does not take goes to the
// engines bound to the key.
#include <memory>

#include "display/math_name_list.h"
#include "document/defaults.h"
#include "document/doc_collection.h"
#include "editing/equ_highlight.h"
#include "editing/selection_undo.h"
#include "math/math_obj.h"
#include "persist/key_list.h"
#include "support/message_box.h"
#include "text/caret.h"

namespace tavlin {

namespace {

// The shortcut of Backspace without modifiers.
constexpr uint16_t scBackspace = vkBack;

bool IsArrow(uint16_t key) {
  return key >= vkLeft && key <= vkDown;
}

bool IsAltCombination(uint8_t shift) {
  return shift == 2 || shift == 3;
}

}  // namespace

bool TEquHighlightObj::KeyCommand(uint8_t shift, uint16_t key) {
  if (!Editing()) return TAlignHighlightObj::KeyCommand(shift, key);
  const bool begun = BeginEdit(uaEquationKeys);
  const TLRect before = Equation->GetBounds();
  TMathObj* matrixHolder = Current->GetMatrix() && Current->State != TDisplayState::Selected ? Current : nullptr;
  const bool handled = Equation->KeyCommand(shift, key, Current);
  if (handled) {
    if (key == vkBack) {
      Changed = true;
      EquationChanged(before);
    }
    // Keys among a matrix's elements keep the matrix as Current; Home
    // there takes the whole equation.
    TMathObj* node = Equation->FindInState(TDisplayState::Selected);
    if (matrixHolder) node = key == vkHome && shift == 0 ? Equation : matrixHolder;
    MoveCurrent(node ? node : Equation);
    // Moving about an equation is not undoable.
    if (shift == 0 && IsArrow(key)) DiscardEdit(begun);
    return true;
  }
  DiscardEdit(begun);
  switch (key) {
    case vkBack: return KeyBackspace(shift);
    case vkDelete: return KeyDelete(shift);
    case vkReturn: return KeyEnter(shift);
    case vkEscape:
      if (shift & 1) return false;
      CaretModeAt(Caret.X, Caret.Y);
      return true;
    default: break;
  }
  // Arrows without Ctrl stay inside the equation; Ctrl+Up and Ctrl+Down
  // select the equation above or below, and the other keys leave it as
  // they move the caret outside equations.
  if (IsArrow(key) && (shift & 4) == 0) return false;
  return TAlignHighlightObj::KeyCommand(shift, key);
}

bool TEquHighlightObj::KeyBackspace(uint8_t shift) {
  if (!Editing()) return TAlignHighlightObj::KeyBackspace(shift);
  if (IsAltCombination(shift)) {
    Beep();
    return false;
  }
  if (shift != 0) return false;
  if (Current == Equation && IsPlaceholder(Current)) {
    // Backspace on an empty equation deletes it.
    BeginEdit(uaEditEquation, false);
    RemoveEquation();
    return true;
  }
  if (KeyChar(vkBack, scBackspace)) return true;
  if (!Equation->SelectLastLeaf()) return false;
  if (TMathObj* leaf = Equation->FindInState(TDisplayState::Selected)) MoveCurrent(leaf);
  return true;
}

bool TEquHighlightObj::KeyDelete(uint8_t shift) {
  if (!Editing()) return TAlignHighlightObj::KeyDelete(shift);
  const TMathObj& box = *Document.GetDefaults().DefBox;
  const TLRect before = Equation->GetBounds();
  if (Current->State == TDisplayState::Selected) {
    if (Current == Equation) {
      BeginEdit(uaDeleteBlock, false);
      RemoveEquation();
      return true;
    }
    if (IsPlaceholder(Current)) return KeyBackspace(shift);
    const bool begun = BeginEdit(uaEditEquation);
    if (!Equation->ReplaceTarget(Current, CloneOf(box))) {
      DiscardEdit(begun);
      return false;
    }
    Current->SetSelected(true);
  } else if (Current->GetMatrix()) {
    BeginEdit(uaDeleteBlock);
    Equation->ReplaceSelection(CloneOf(box));
  } else {
    return false;
  }
  Changed = true;
  EquationChanged(before);
  return true;
}

bool TEquHighlightObj::KeyChar(uint8_t ch, uint16_t shortcut) {
  if (!Editing()) return TAlignHighlightObj::KeyChar(ch, shortcut);
  if (TypeChar(ch)) return true;
  if (ch == vkBack) return EngineKey(shortcut, vkBack);
  // Tab and the Ctrl+letters reach the engines by their key alone.
  return EngineKey(shortcut, ch == 0 || ch > 26 ? ch : 0);
}

bool TEquHighlightObj::TypeInto(TMathObj& holder, TMathObj* node, char c) {
  if (!node) return false;
  if (auto* matrix = dynamic_cast<TMatrixPart*>(node->GetMatrix()); matrix && node->State != TDisplayState::Selected) {
    bool taken = false;
    matrix->ForEachElement([&](TMathObj& element) {
      taken = TypeInto(element, element.FindInState(TDisplayState::Selected), c) || taken;
    });
    return taken;
  }
  // A name is extended through the engines (one more result), not here.
  if (!IsPlaceholder(node) && node->NameID != NameList->NumID) return false;
  return holder.TypeAt(node, c, Document.GetStyles());
}

bool TEquHighlightObj::TypeChar(uint8_t ch) {
  if (!Equation || !Current || ch == vkBack) return false;
  const bool begun = BeginEdit(uaEditEquation);
  const TLRect before = Equation->GetBounds();
  if (!TypeInto(*Equation, Current, static_cast<char>(ch))) {
    DiscardEdit(begun);
    return false;
  }
  Changed = true;
  EquationChanged(before);
  return true;
}

}  // namespace tavlin
