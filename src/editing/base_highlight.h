// The selection and caret state of one document window: the range of
// document indices in which highlighted items may lie, the object the
// selection started in, the paragraph that holds the caret, and the copy
// and deletion of what is selected.
//
// The highlight is a display object itself: its box is the union of the
// boxes of the highlighted items (the caret's point when there are none).
// Items keep their own highlight state; the highlight only keeps where to
// look. FirstIndex and LastIndex may run past the document at either end:
// every reader goes through First() and Last(), which clamp, and a range
// with Last() < First() is empty.
//
// The document, the surface, the caret and the file object belong to the
// window and outlive the highlight; the anchor and drag points and the
// mover are the highlight's own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/display_obj.h"
#include "engines/dest_obj.h"

namespace tavlin {

class TCaretObj;
class TCharDispObj;
class TDisplayCollection;
class TDocCollection;
class TEditView;
class TFileUseObj;
class TMathDispObj;
class TMathObj;
class TMover;
class TParagraphObj;
class TStyleObj;
class TUndo;

// Highlight modes.
enum class THighlightMode : uint8_t {
  Equation = 2,
  Caret = 3,
  Block = 4,
  DragMove = 5,
  Sweep = 6,
  CtrlSweep = 7,
};

// Where a point lies relative to the selection (WhereIs).
enum class TWhereIs : uint8_t {
  Above = 0,
  Below = 1,
  Left = 2,
  Right = 3,
  Inside = 4,
  // In the paragraph at the caret, before or after its selected text.
  BeforeText = 5,
  AfterText = 6,
};

class TBaseHighlightObj : public TDisplayObj {
public:
  // Caret mode with an empty range at the caret. view is the window's;
  // a highlight kept by an undo record has none.
  TBaseHighlightObj(TDC& dc, TCaretObj& caret, TFileUseObj* fileUse, TDocCollection& document,
                    TEditView* view = nullptr);
  ~TBaseHighlightObj() override;
  TBaseHighlightObj(const TBaseHighlightObj&) = delete;
  TBaseHighlightObj& operator=(const TBaseHighlightObj&) = delete;

  // ---- Display-object operations
  // A clone shares the window's objects and copies the rest of the state
  // (not the mover).
  std::unique_ptr<TDisplayObj> CloneMe() const override;
  using TDisplayObj::CopySelection;
  // The highlight has no part of its own to copy.
  std::unique_ptr<TDisplayObj> CopySelection(TDisplayState) const override { return nullptr; }
  // The union of the boxes of the highlighted items of the range.
  int32_t Layout(TDC& dc) override;
  TLRect GetBounds() override;

  // ---- Highlight operations
  // Takes other's state (both highlights of the same window).
  virtual void Assign(const TBaseHighlightObj& other);
  // Clears every item of the range and repaints it.
  virtual void Unhighlight();
  // Every equation of the range between primary (off) and secondary (on)
  // highlight.
  virtual void SetSecondary(bool on);
  // The sub-expressions in state (TDisplayState::Selected, TDisplayState::Marked) inside the
  // equations of the range, in document order; the equations own them.
  virtual std::vector<TMathDispObj*> GetHighlighted(TDisplayState state);
  // Display-free copies of the same, in a set; none when there are none.
  virtual TSetPtr GetHighlightedSet(TDisplayState state);
  // A record of the highlight of every highlighted item of the range:
  // equations by their highlighted part, paragraphs by their selected
  // text, other objects as wholly selected.
  virtual std::vector<std::unique_ptr<TUndo>> SaveHighlights(uint8_t action);
  // " ", or the target of the jump under the caret.
  virtual std::string GetStatusText();
  // Collapses the selection to obj, or to the caret without one.
  virtual void StartAt(TCharDispObj* obj);
  // The object under the caret; a paragraph becomes Paragraph.
  virtual void SetCurrent(TDisplayObj* obj);
  virtual void SetMode(THighlightMode mode);
  // Selects one object with the mode its class implies.
  virtual void Select(TCharDispObj* obj);
  virtual bool Contains(int32_t x, int32_t y);
  virtual TWhereIs WhereIs(int32_t x, int32_t y);
  // CopySelection, then DeleteSelection; the copy.
  virtual std::unique_ptr<TDisplayCollection> Cut();
  // Deletes the selected parts and returns to caret mode.
  virtual void DeleteSelection();
  // Copies of the selected parts, placed as in the document, in a
  // collection of their own with its own defaults.
  virtual std::unique_ptr<TDisplayCollection> CopySelection();
  virtual void SetSelection(THighlightMode mode, TCharDispObj* obj);
  // What the window scrolls into view: the caret's rectangle.
  virtual TLRect GetFocusRect();
  // The caret back into Paragraph, the highlight laid out again.
  virtual void Refresh();
  // An equation of the range (not a rule when ruleFilter is 1) holds a
  // sub-expression in state.
  virtual bool HasMathHighlight(int ruleFilter, TDisplayState state);

  // ---- Range
  int First() const;
  int Last() const;
  // The items First() to Last(), in order.
  std::vector<TDisplayObj*> RangeItems() const;
  // CurrentObj, or the item at the caret.
  TDisplayObj* CurrentItem();
  // Removes the selected parts of the range; with join the remaining text
  // of a later partly selected paragraph joins the earlier one.
  void DeleteItems(bool join);
  // The first equation of the range holding a sub-expression in state.
  TMathObj* FirstHighlightedEquation(TDisplayState state);
  // The document changed under the selection: obj came in or is leaving.
  void ItemInserted(TDisplayObj& obj);
  void ItemRemoved(TDisplayObj& obj);
  // Caret mode at the text position at the point.
  void CaretModeAt(int32_t x, int32_t y);

  // ---- Sweeping the range from AnchorPoint
  // The indices a sweep to the point may reach: widened by 10 items
  // backwards and 1 forwards, for items that share lines with it.
  void GetItems(TLPoint point, int& first, int& last);
  // The selection kind a sweep to the point over first..last makes.
  TSelKind ClassifySweep(TLPoint point, int first, int last);
  TLRect SweepRect(TLPoint point) const;
  // Sweeps again from AnchorPoint to the point (kind TSelKind::Block from the
  // keyboard); returns the kind.
  TSelKind ExtendTo(TLPoint point, bool keyboard);
  // Shift with a movement key: block mode up to the caret, caret mode when
  // that highlights nothing.
  void ExtendToCaret();

  // ---- Menu and tool-bar queries
  virtual bool HasSelection() const;
  bool IsTextSelection() const { return SelKind == TSelKind::Text || SelKind == TSelKind::Block; }
  virtual bool HasEquationSelected() const;
  bool HasJumpAtCaret() const;
  bool HasTextOrBlock() const { return Paragraph || SelCount > 1; }
  bool IsBetweenObjects() const { return Mode == THighlightMode::Caret && !Paragraph; }
  bool HasParagraphSelected() const;
  // The justification the tool bar shows: Paragraph's in caret mode, else
  // the one the highlighted paragraphs share, MixedFormat when they differ
  // or there are none.
  uint8_t GetParaFormat() const;
  // The style the highlighted paragraphs share (none when they differ),
  // else Paragraph's.
  virtual TStyleObj* GetStyle() const;
  // The text the highlighted paragraphs share (ptStyleName, ptFontName,
  // ptFontSize), else Paragraph's; empty when they differ.
  std::string GetParaText(int which) const;
  // The flags common to the selected parts; false when nothing answers.
  virtual bool GetCharAttrs(bool& bold, bool& italic, bool& bullet, bool& underline) const;
  // The selected text of the highlighted paragraphs, concatenated, with
  // the characters from the 200th on shortened (SelectedTextLimit).
  virtual std::string GetSelectedText() const;

  // ---- Fields
  TDC& DC;
  TDocCollection& Document;
  TFileUseObj* FileUse;
  TCaretObj& Caret;
  TEditView* View;
  std::unique_ptr<TMover> Mover;
  std::unique_ptr<TPointObj> AnchorPoint;
  std::unique_ptr<TPointObj> DragStart;
  TCharDispObj* AnchorObj = nullptr;
  TDisplayObj* CurrentObj = nullptr;
  int16_t SelCount = 0;
  int16_t AnchorIndex = 0;
  int16_t FirstIndex = 0;
  int16_t LastIndex = -1;
  bool Backward = false;
  THighlightMode Mode = THighlightMode::Caret;
  TParagraphObj* Paragraph = nullptr;
  TSelKind SelKind = TSelKind::Text;

protected:
  // GetItems widened to the current range.
  void CandidateItems(TLPoint point, int& first, int& last);
  // Gives the items first..last the sweep test of kind and counts what
  // ends highlighted, widening the range to it; the caret goes to the text
  // position at the point, or to the point itself.
  void SweepItems(TLPoint point, int first, int last, TSelKind kind, bool caretAtText);
  // Highlighted by the sweep under way.
  bool Swept(const TDisplayObj& item) const;
  // The paragraphs of the range with selected text.
  std::vector<TParagraphObj*> SelectedParagraphs() const;
  // Highlighted in state (TDisplayState::Selected, TDisplayState::Marked) as a whole or in part.
  static bool HasHighlight(const TDisplayObj& obj, TDisplayState state);
  // Highlighted as a whole or in part, primary or secondary.
  static bool IsHighlighted(const TDisplayObj& obj);
  // The object is gone: no pointer of the highlight names it any more.
  void Forget(const TDisplayObj* obj);
  // Onto the document's undo stack, when it has one.
  void Record(std::unique_ptr<TUndo> record);

private:
  // The copy of a partly selected item, or an unhighlighted copy of a
  // wholly highlighted one; none for anything else.
  static std::unique_ptr<TDisplayObj> CopyOf(TDisplayObj& item);
  // Deletes the selected part of a partly selected item, recording it.
  void DeletePart(TDisplayObj& item);
};

inline constexpr uint8_t MixedFormat = 4;
inline constexpr int ptStyleName = 0;
inline constexpr int ptFontName = 1;
inline constexpr int ptFontSize = 2;

// GetSelectedText: a text longer than SelectedTextLimit characters loses
// SelectedTextCut characters from offset SelectedTextLimit on. The text is
// Windows-1252, one byte a character, so the cut always falls between
// characters, whatever the characters are.
inline constexpr std::size_t SelectedTextLimit = 200;
inline constexpr std::size_t SelectedTextCut = 55;

}  // namespace tavlin
