// Editing inside one equation (highlight mode Equation): the caret is a
// highlighted node of the expression; keys move it through the tree, type
// into it (a name or a number) or become keystrokes of the engines bound
// to them, whose results replace the node or open the choice list.
#pragma once

#include <cstdint>
#include <memory>

#include "editing/align_highlight.h"

namespace tavlin {

class TDefaults;
class TMathObj;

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
  void ShowCompletion(bool on) override;
  bool KeyDelete(uint8_t shift) override;
  bool KeyBackspace(uint8_t shift) override;
  bool KeyCommand(uint8_t shift, uint16_t key) override;
  bool KeyChar(uint8_t ch, uint16_t shortcut) override;
  bool EngineKey(uint16_t shortcut, uint8_t ch) override;
  void ReplaceObject(TMathObj& owner, TMathObj& old, std::unique_ptr<TMathObj> replacement) override;
  bool RunEngines(TEngCallInfo& call) override;
  void FollowJump(TLPoint point) override;
  void CentreHorizontally() override;
  void CentreVertically() override;

  // ---- Queries of the window (meaningful in equation mode)
  bool CanEditEquation() const;
  bool AtPlaceholder() const;
  bool CanComplete() const;
  bool InRulePart() const;
  bool AtMatrix() const;
  bool HasPlaceholder() const;
  uint8_t GetReplaceable() const;
  bool ToggleReplaceable();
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
};

}  // namespace tavlin
