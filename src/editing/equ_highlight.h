// Editing inside one equation (highlight mode Equation): the caret is a
// highlighted node of the expression; keys move it through the tree, type
// into it (a name or a number) or become keystrokes of the engines bound
// to them, whose results replace the node or open the choice list.
//
// What always holds in equation mode: Equation is an item of the document
// and Current a node of its tree (Equation itself when nothing inside is
// highlighted). Every edit pushes its undo group first (the selection,
// then the equation as it was) and drops it again when nothing changed;
// an edit that would make the equation deeper than the depth budget beeps
// and is refused. A choice list that is open remembers the equation and
// the node its results would replace; a choice is applied only while both
// are still there, so a late or stale choice changes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "editing/align_highlight.h"

namespace tavlin {

class TDefaults;
class TMathEngList;
class TMathObj;
class TMathOnlyObj;
class TSetObj;

class TEquHighlightObj : public TAlignHighlightObj {
public:
  using TAlignHighlightObj::TAlignHighlightObj;

  std::unique_ptr<TDisplayObj> CloneMe() const override;
  void Assign(const TBaseHighlightObj& other) override;
  void MoveTo(int32_t x, int32_t y, TAnchor anchor) override;
  int32_t Layout(TDC& dc) override;
  void ApplyFormat(const TFormatCmdObj& command) override;

  std::vector<TMathDispObj*> GetHighlighted(TDisplayState state) override;
  std::string GetStatusText() override;
  void StartAt(TCharDispObj* obj) override;
  void SetMode(THighlightMode mode) override;
  void Select(TCharDispObj* obj) override;
  std::unique_ptr<TDisplayCollection> Cut() override;
  std::unique_ptr<TDisplayCollection> CopySelection() override;
  TLRect GetFocusRect() override;
  bool HasMathHighlight(int ruleFilter, TDisplayState state) override;
  bool HasSelection() const override;
  bool HasEquationSelected() const override;
  TStyleObj* GetStyle() const override;
  bool GetCharAttrs(bool& bold, bool& italic, bool& bullet, bool& underline) const override;
  std::string GetSelectedText() const override;
  bool KeyDelete(uint8_t shift) override;
  bool KeyBackspace(uint8_t shift) override;
  bool KeyCommand(uint8_t shift, uint16_t key) override;
  bool KeyChar(uint8_t ch, uint16_t shortcut) override;
  bool EngineKey(uint16_t shortcut, uint8_t ch) override;
  void ReplaceObject(TMathObj& owner, TMathObj& old, std::unique_ptr<TMathObj> replacement) override;
  bool RunEngines(TEngCallInfo& call) override;
  void FollowJump(TLPoint point) override;

  // ---- Equation mode
  // Offers ch to Current (pushing the undo group first); whether it was
  // taken. A character not taken leaves no undo group.
  bool TypeChar(uint8_t ch);
  // Runs the call on Current; whether it changed the equation (or opened
  // the choice list).
  bool RunOnEquation(TEngCallInfo& call);
  // The choice list remembers what it was opened for.
  void OfferChoice(const TSetObj& results, TMathObj& owner, TMathObj& node) override;
  // The user picked result in the choice list: it replaces the node the
  // list was opened for, when that is still in the document.
  void Choose(const TMathOnlyObj& result);
  // The choice list closed without a choice: the keystroke's undo group
  // goes when nothing came after it.
  void ChoiceDismissed();
  bool ChoicePending() const { return ChoiceOwner != nullptr; }

  // ---- Queries of the window (meaningful in equation mode)
  bool CanEditEquation() const;
  bool AtPlaceholder() const;
  bool CanComplete() const;
  bool InRulePart() const;
  bool AtMatrix() const;
  bool HasPlaceholder() const;
  uint8_t GetReplaceable() const;
  bool ToggleReplaceable();
  // The object dialog on a copy of Current; raises "TEquKeyObj.EditObject:
  // Attempt to edit a rule" for a rule. Whether the edit was applied.
  bool EditObject(TDefaults& defaults);
  void EditMatrix();
  // The highlight moves to another node of Equation.
  void MoveCurrent(TMathObj* node);

  // ---- Fields
  // Equation changed since equation mode began or since the last
  // automatic run.
  bool Changed = false;
  // The equation being edited; none outside equation mode.
  TMathObj* Equation = nullptr;
  // The highlighted node inside Equation (Equation itself when nothing
  // inside is highlighted).
  TMathObj* Current = nullptr;

protected:
  // In equation mode with Equation still in the document; Current then
  // names the node the equation highlights (an undo restores the
  // highlight after the selection took its state), Equation itself when
  // none. An equation that left the document ends equation mode here.
  bool Editing();
  // The document holds obj, found by identity alone: obj may be gone, so
  // nothing of it is read.
  bool Holds(const TObject* obj) const;
  // The file's engines; none without a file or engines.
  TMathEngList* Engines() const;
  // Pushes the selection and, unless exprUndo is false, the equation's
  // undo record; whether a new group began (none without an undo stack).
  bool BeginEdit(uint8_t kind, bool exprUndo = true);
  // Drops the group BeginEdit began.
  void DiscardEdit(bool begun);
  // RunOnEquation inside the group BeginEdit began, which goes again when
  // nothing changed.
  bool RunInEdit(TEngCallInfo& call, bool begun);
  // The highlight moves to the node Equation highlights, or on to the
  // first "DefBox" inside it.
  void MoveToPlaceholder();
  // Equation laid out again after a change, its old and new boxes
  // repainted; the highlight needs layout.
  void EquationChanged(const TLRect& before);
  bool IsPlaceholder(const TMathObj* node) const;
  // Removes Equation from the document (a deletion record holds it) and
  // begins caret mode at the caret.
  void RemoveEquation();
  // A display collection of its own holding copy, unhighlighted, where
  // copy stood.
  std::unique_ptr<TDisplayCollection> CollectionOf(std::unique_ptr<TMathObj> copy);
  // Offers c to node of holder as typing does: a placeholder or a number
  // takes it, a matrix passes it on to its elements' highlighted nodes.
  bool TypeInto(TMathObj& holder, TMathObj* node, char c);
  // Moves Equation in place, recorded, keeping the document's order.
  void MoveEquation(const std::function<void()>& move);
  // The "Auto" engine on Equation when automatic rules are on, its
  // messages shown and the details window refreshed.
  void RunAuto();

private:
  void ForgetChoice();

  TMathObj* ChoiceOwner = nullptr;
  TMathObj* ChoiceNode = nullptr;
  // The top of the undo stack when the list opened, and its count.
  const TUndo* ChoiceGroup = nullptr;
  int ChoiceDepth = 0;
};

}  // namespace tavlin
