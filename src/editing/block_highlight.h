// Keyboard editing outside equations: caret movement and extension,
// typing, Enter, Backspace and Delete in and between paragraphs, Page
// keys, engine runs on a block, format commands, paragraph format, jumps
// and rules.
//
// Keys arrive as the window's key-downs (KeyCommand, KeyPage), typed
// characters (KeyChar) and keys bound to engines (EngineKey). shift is
// 0 none, 1 Shift, 4 Ctrl, 5 Ctrl+Shift; 2 and 3 are the Alt
// combinations. A refused key beeps and changes nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "editing/mouse_highlight.h"

namespace tavlin {

class TCaretInfo;
class TCompletionWindow;
class TEngCallInfo;
class TFormatCmdObj;
class TMathObj;
class TParagraphObj;
class TSetObj;
class TUndo;

class TBlockHighlightObj : public TMouseHighlightObj {
public:
  using TMouseHighlightObj::TMouseHighlightObj;

  std::unique_ptr<TDisplayObj> CloneMe() const override;
  void SetMode(THighlightMode mode) override;
  bool Contains(int32_t x, int32_t y) override;
  // Refines Left, Right and Inside by the selected text of the paragraph
  // at the caret (BeforeText, AfterText).
  TWhereIs WhereIs(int32_t x, int32_t y) override;
  // The display objects' format command, applied to the selection.
  void ApplyFormat(const TFormatCmdObj& command) override;

  // Shows or hides the completion list (nothing outside equations).
  virtual void ShowCompletion(bool on) {}
  virtual void MoveRight(uint8_t shift);
  virtual void MoveLeft(uint8_t shift);
  virtual void MoveUp(uint8_t shift);
  virtual void MoveDown(uint8_t shift);
  virtual void MoveHome(uint8_t shift);
  virtual void MoveEnd(uint8_t shift);
  virtual bool KeyEnter(uint8_t shift);
  virtual bool KeyDelete(uint8_t shift);
  virtual bool KeyBackspace(uint8_t shift);
  // Page Up (33) and Page Down (34); pageHeight is the window's client
  // height in pixels.
  virtual void KeyPage(uint8_t shift, uint16_t key, int32_t pageHeight);
  // A key-down that types nothing; true when handled.
  virtual bool KeyCommand(uint8_t shift, uint16_t key);
  // A typed character (Windows-1252) with its key's shortcut; true when
  // handled.
  virtual bool KeyChar(uint8_t ch, uint16_t shortcut);
  // A key bound to math engines; true when handled.
  virtual bool EngineKey(uint16_t shortcut, uint8_t ch);
  // Something inside owner was replaced from outside (a choice of the
  // completion list); owner takes replacement in place of old.
  virtual void ReplaceObject(TMathObj& owner, TMathObj& old, std::unique_ptr<TMathObj> replacement);
  // An engine keystroke gave two or more results for node of owner: the
  // window's choice list offers them.
  virtual void OfferChoice(const TSetObj& results, TMathObj& owner, TMathObj& node);
  // Runs the call on every highlighted equation of the range; true when
  // any changed.
  virtual bool RunEngines(TEngCallInfo& call);
  // Opens the target of the jump under the caret.
  virtual void FollowJump(TLPoint point);
  // Edits the paragraph format of the selection.
  virtual void ParagraphFormat();

  // Sets or clears a jump on the selected text.
  void SetJump(bool on);
  // Turns the highlighted equations into rules.
  void MakeRule();

  // The window's completion list; none until it has one.
  TCompletionWindow* Completion = nullptr;

protected:
  // Pushes the selection record that begins an action of that kind;
  // true when it began a group of its own (a run of typing merges).
  bool BeginAction(uint8_t kind);
  // A further record of the action.
  void Push(std::unique_ptr<TUndo> record);
  // The action changed nothing: its group goes again.
  void DiscardAction(bool began);
  void MarkModified();
  // Caret mode in the paragraph (none: at the caret between objects).
  void CaretModeIn(TParagraphObj* paragraph);
  // The engines bound to the shortcut run on the selection; false
  // without engines for it.
  bool RunBoundEngines(uint16_t shortcut, uint8_t ch);

private:
  // Keys outside equations (block_keys.cpp).
  void StepRight(bool word);
  void StepLeft(bool word);
  void LineUp();
  void LineDown();
  // Plain: caret mode where the step left the caret; with Shift the
  // selection extends to it.
  void AfterStep(uint8_t shift);
  void SelectEquation(TMathObj* equation);
  void ExtendToEquation(TMathObj* equation, bool up);
  // Typing (block_highlight.cpp).
  void TypeIntoEmptySpace(uint8_t ch, bool begun);
  // Backspace and Delete (block_edit.cpp).
  // Whether anything changed.
  bool BackspaceAtStart();
  bool BackspaceInEmptySpace(const TCaretInfo& info);
  void DeleteAtEnd(const TCaretInfo& info);
  void DeleteInEmptySpace(const TCaretInfo& info);
  // Backspace or Delete of one character in Paragraph.
  void EraseInText(bool forward);
  // An emptied paragraph leaves the document.
  void RemoveEmptyParagraph();
  // The item leaves the document with its undo, moving what follows by
  // shift.
  void RemoveItem(TDisplayObj& item, int32_t shift);
  // Nothing of the document stands on the line.
  bool LineIsFree(const TLRect& line);
};

}  // namespace tavlin
