// TMathObj: typing, editing keys, rule labels and rule variables.
#include "math/math_obj.h"

#include <algorithm>

#include "display/math_name_list.h"
#include "math/math_const_obj.h"
#include "styles/style_list.h"
#include "support/message_box.h"

namespace tavlin {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// Entry point for a typed character. An empty box is swapped for a new object: a digit or the
// decimal separator starts a number, a letter starts a plain object with a one-letter name, and
// other characters are refused with false. An object that already has content takes the character
// itself, through TypeChar. A null target is refused too.
bool TMathObj::TypeAt(TMathObj* target, char c, TStyleList& sheet) {
  if (!target) return false;
  if (!target->IsPlaceholder()) return target->TypeChar(c);
  std::unique_ptr<TMathObj> typed;
  if (IsDigit(c) || c == UserDecimalSeparator()) {
    TStyleObj* symbols = &sheet.SymbolsStyle();
    typed = CreateHolding("Num", symbols, TMathConstObj::CreateTyped(c, symbols));
  } else if (IsLetter(c)) {
    typed = std::make_unique<TMathObj>(std::string(1, c), &sheet.ParamStyle());
  } else {
    return false;
  }
  return ReplaceTarget(target, std::move(typed));
}

bool TMathObj::TypeChar(char c) {
  // A number whose part refuses the character beeps and stops here, so the character never reaches
  // the name test below. An object named as a number but without a TNumberPart falls through to
  // that test.
  if (NameID == NameList->NumID && (IsDigit(c) || c == UserDecimalSeparator())) {
    if (auto* number = dynamic_cast<TNumberPart*>(GetNumber())) {
      if (number->TypeDigit(c)) return true;
      Beep();
      return false;
    }
  }
  if (!IsPlain()) return false;
  // The length is tested before the character is added, so typing cannot push a name past MaxName.
  if (Name.size() >= MaxName) {
    Beep();
    return false;
  }
  SetName(Name + c);
  return true;
}

// The placeholder is made before anything is replaced, so a failure beeps and leaves this object
// as it was. No member is used after ReplaceTarget, because another object then stands in this
// one's place.
bool TMathObj::BecomePlaceholder() {
  std::unique_ptr<TMathObj> placeholder = NewPlaceholder();
  if (!placeholder) {
    Beep();
    return false;
  }
  ReplaceTarget(this, std::move(placeholder));
  return true;
}

// Tries the cases in order: plain name, number, matrix, anything else. A plain "ab" becomes "a",
// and the next call turns "a" into a placeholder, so a plain object is not left with an empty
// name.
bool TMathObj::DeleteChar() {
  if (IsPlain()) {
    if (Name.size() <= 1) return BecomePlaceholder();
    SetName(std::string_view(Name).substr(0, Name.size() - 1));
    return true;
  }
  if (auto* number = dynamic_cast<TNumberPart*>(GetNumber())) {
    // A false from DeleteLast means the number could not be shortened further, so the whole object
    // gives way to a placeholder.
    if (!number->DeleteLast()) BecomePlaceholder();
    return true;
  }
  if (auto* matrix = dynamic_cast<TMatrixPart*>(GetMatrix())) {
    if (State != TDisplayState::Selected) return matrix->KeyCommand(0, vkBack);
    return BecomePlaceholder();
  }
  // An object with parameter slots is not removed by this key, which would take the contents of
  // its slots along with it.
  if (IsPlaceholder() || ParamSlotCount() > 0) return false;
  return BecomePlaceholder();
}

bool TMathObj::IsPlaceholder() const {
  return NameID == NameList->DefBoxID;
}

// Depth first in slot order, with the object itself tested before its slots. Returns null when no
// box is left to fill.
TMathObj* TMathObj::FirstPlaceholder() {
  if (IsPlaceholder()) return this;
  for (TMathObj* slot : ParamSlots())
    if (TMathObj* found = slot->FirstPlaceholder()) return found;
  return nullptr;
}

// Selects the neighbour of target among its owner's slots and wraps at both ends. Returns false
// when target has no math owner or is not one of the owner's slots.
bool TMathObj::SelectSlotBeside(TMathObj* target, int step) {
  auto* owner = dynamic_cast<TMathObj*>(FindOwnerOf(target));
  if (!owner) return false;
  const std::vector<TMathObj*> paramSlots = owner->ParamSlots();
  const auto at = std::find(paramSlots.begin(), paramSlots.end(), target);
  if (at == paramSlots.end()) return false;
  const int count = static_cast<int>(paramSlots.size());
  // Adding count keeps the dividend from going negative for a step of -1. With three slots, index
  // 0 and step -1 give (0 - 1 + 3) % 3 = 2, and index 2 with step 1 gives 6 % 3 = 0. A single slot
  // selects itself again.
  paramSlots[(static_cast<int>(at - paramSlots.begin()) + step + count) % count]->Select();
  return true;
}

bool TMathObj::KeyCommand(uint8_t shift, uint16_t key, TMathObj* target) {
  if (!target) return false;
  // A target that is not selected can still hold the selection or cursor inside its matrix, so the
  // key goes there. Unshifted Home is the exception: it selects the object around the matrix.
  if (target->State != TDisplayState::Selected) {
    auto* matrix = dynamic_cast<TMatrixPart*>(target->GetMatrix());
    if (!matrix) return false;
    if (key == vkHome && shift == 0) {
      target->Select();
      return true;
    }
    return matrix->KeyCommand(shift, key);
  }
  target->Deselect();
  bool used = false;
  if (shift == 0) {
    switch (key) {
      case vkBack:
        used = target->DeleteChar();
        // The edit may have changed the rule's pattern, so its variables are gathered and marked
        // again, provided this object carries a rule marker.
        if (FindRuleMarker()) MarkRuleVariables();
        break;
      case vkLeft:
      case vkRight: used = SelectSlotBeside(target, key == vkLeft ? -1 : 1); break;
      case vkUp:
        if (auto* owner = dynamic_cast<TMathObj*>(FindOwnerOf(target))) {
          owner->Select();
          used = true;
        }
        break;
      case vkDown:
        // Slots are numbered from 1, so Down enters the first one. Without a slot the key stays
        // unused.
        if (TMathObj* first = target->GetParamSlot(1)) {
          first->Select();
          used = true;
        }
        break;
      default: break;
    }
  }
  // Whatever moved, one object ends selected: the target when nothing else.
  if (!FindInState(TDisplayState::Selected)) target->Select();
  return used;
}

// ---- Rule labels and variables

void TMathObj::AttachRule(std::unique_ptr<TMathDispObj> marker, bool markVariables) {
  // A null marker leaves the present rule as it is. DetachRule has to run before
  // MarkRuleVariables, since it clears the variable flags that the latter sets.
  if (!marker) return;
  DetachRule();
  // Delivers the postponed shift to the old parts before the marker joins them, or the marker
  // would receive it too. It also resets Moves, whose cached answer no longer holds once there is
  // a marker.
  CatchUp();
  if (!Parts) Parts = std::make_unique<TCollection>();
  if (markVariables) MarkRuleVariables();
  marker->SetScale(Scale);
  Parts->Add(std::move(marker));
  // Makes the next Layout run in full, which is where the marker gets its height.
  Placed = 0;
}

void TMathObj::DetachRule() {
  if (TakeRuleMarker()) ClearVariables();
}

void TMathObj::ClearVariables() {
  IsVariable = 0;
  for (TMathObj* slot : ParamSlots()) slot->ClearVariables();
  if (auto* matrix = dynamic_cast<TMatrixPart*>(GetMatrix()))
    matrix->ForEachElement([](TMathObj& element) { element.ClearVariables(); });
}

// Compares whole expressions and stops at a match, so the flag lands on the topmost equal object
// and the objects inside it keep theirs.
void TMathObj::MarkVariables(const TMathObj& variable, bool flag) {
  if (IsEqualExpr(variable)) {
    IsVariable = flag ? 1 : 0;
    return;
  }
  for (TMathObj* slot : ParamSlots()) slot->MarkVariables(variable, flag);
  if (auto* matrix = dynamic_cast<TMatrixPart*>(GetMatrix()))
    matrix->ForEachElement([&](TMathObj& element) { element.MarkVariables(variable, flag); });
}

void TMathObj::MarkAllVariables(const std::vector<const TMathObj*>& variables) {
  for (const TMathObj* variable : variables) MarkVariables(*variable, true);
}

// The pointers are borrowed from this tree and hold as long as its objects do. Nothing is
// collected from inside a marked object.
void TMathObj::CollectVariables(std::vector<const TMathObj*>& variables) const {
  if (IsVariable) {
    variables.push_back(this);
    return;
  }
  for (TMathObj* slot : ParamSlots()) slot->CollectVariables(variables);
  if (auto* matrix = dynamic_cast<TMatrixPart*>(GetMatrix()))
    matrix->ForEachElement([&](TMathObj& element) { element.CollectVariables(variables); });
}

// Marks while it collects. A plain object counts as a variable if its name has one character or is
// listed as a number or matrix variable. A variable that occurs twice in the pattern is listed
// twice.
void TMathObj::CollectPatternVariables(std::vector<const TMathObj*>& variables) {
  const TMathNameList& names = *NameList;
  const bool variable =
      IsVariable || (IsPlain() && (Name.size() == 1 || names.IsNumVariable(NameID) || names.IsMatrixVariable(NameID)));
  if (variable) {
    IsVariable = 1;
    variables.push_back(this);
    return;
  }
  for (TMathObj* slot : ParamSlots()) slot->CollectPatternVariables(variables);
  if (auto* matrix = dynamic_cast<TMatrixPart*>(GetMatrix()))
    matrix->ForEachElement([&](TMathObj& element) { element.CollectPatternVariables(variables); });
}

void TMathObj::MarkRuleVariables() {
  const TMathNameList& names = *NameList;
  // An else object holds rules in its first two slots, so each is handled as a rule of its own, to
  // whatever depth they nest.
  if (NameID == names.ElseID) {
    for (int i = 1; i <= 2; ++i)
      if (TMathObj* slot = GetParamSlot(i)) slot->MarkRuleVariables();
    return;
  }
  if (NameID != names.AssertID && NameID != names.ClearAssertID) return;
  TMathObj* pattern = GetParamSlot(1);
  if (!pattern) return;
  // The pattern in slot 1 decides what is a variable, and slot 2 merely has the same expressions
  // marked. A name found in the replacement alone gets no mark here.
  std::vector<const TMathObj*> variables;
  pattern->CollectPatternVariables(variables);
  if (TMathObj* replacement = GetParamSlot(2)) replacement->MarkAllVariables(variables);
}

}  // namespace tavlin
