// The undo record that brings a selection back: the caret, a clone of the
// highlight as it stood, and the highlight of each item of its range. It
// is the first record of every editing action; its kind is the action's
// code, by which the undo stack merges runs of typing.
//
// Undoing restores the items' highlights and the caret; it only adds
// highlight, so the window clears its own first, and it takes the saved
// highlight as its own (Assign from Highlight, or TakeHighlight). A record
// whose highlight was never taken frees it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/highlight_undo.h"

namespace tavlin {

class TBaseHighlightObj;

// The action codes of the editing actions, beside those the undo stack
// itself knows (uaTyping, uaNewText, uaBackspace, uaDeleteChar,
// uaSelection).
inline constexpr uint8_t uaEditEquation = 2;  // an equation edit; F2 entering an equation
inline constexpr uint8_t uaEnter = 8;
inline constexpr uint8_t uaCommand = 9;        // format commands, engine runs on a block, rules
inline constexpr uint8_t uaDeleteBlock = 12;
inline constexpr uint8_t uaJump = 14;          // setting or clearing a jump
inline constexpr uint8_t uaEquationKeys = 15;  // navigation keys inside an equation
inline constexpr uint8_t uaJoin = 16;          // Backspace or Delete across a boundary or in empty space
inline constexpr uint8_t uaParaFormat = 24;

class THighlightUndo : public TCaretUndo {
public:
  THighlightUndo(TBaseHighlightObj& highlight, uint8_t kind, TCaretObj& caret);
  ~THighlightUndo() override;

  // Nothing when done; the selection record the window pushes when it
  // undoes (kind 21) is the opposite, so none is made here.
  std::unique_ptr<TUndo> Undo(TUndoTarget& target, TDC& dc) override;
  // The saved highlight, once: the window installs it.
  std::unique_ptr<TBaseHighlightObj> TakeHighlight() { return std::move(Highlight); }

  std::unique_ptr<TBaseHighlightObj> Highlight;
  std::vector<std::unique_ptr<TUndo>> ItemUndos;
  std::unique_ptr<TExprHighlightUndo> EquationUndo;
  TDisplayObj* FirstItem = nullptr;
  TDisplayObj* LastItem = nullptr;
};

}  // namespace tavlin
