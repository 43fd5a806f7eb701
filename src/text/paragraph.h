// A paragraph of running text: its characters, their formatting as
// attribute ranges, its lines after layout, and the editing, caret
// mapping, painting and export of all that.
//
// The text is Windows-1252 bytes, as files store it; measuring and drawing
// go through the drawing surface, which converts through the one codec. The
// caret offset always lies within the text (0..length), every attribute
// range within the text, and a tab character always lies in a tab range
// while no other character does. A text never exceeds MaxParagraphText
// characters, so every position fits the 16-bit fields of an attribute:
// edits that would go beyond are refused or cut, and a longer stored text
// is a file error. Every change clears `LayoutValid`; Layout, Paint, CharAt,
// LocationOf and Invalidate lay the paragraph out again for the surface
// they are given. The lines are those of the last layout, moved along by
// the edits since; they are kept apart from the other ranges, in text
// order, and take part in runs as kind 0. Format values not set here follow
// the style's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/char_disp_obj.h"
#include "persist/errors.h"
#include "persist/file_name.h"
#include "styles/para_data.h"
#include "text/attr_list.h"
#include "text/control_obj.h"

namespace tavlin {

class THandleList;
class TStyleList;
class TStyleObj;

inline constexpr int32_t MaxParagraphText = 32767;
// The most characters SelectedText returns.
inline constexpr std::size_t MaxSelectedText = 255;

// An inconsistency between a paragraph's text and its lines.
class ETextException : public Exception {
public:
  using Exception::Exception;
};

// The characters of a word for the spell checker and NextWord: letters
// (A-Z, a-z and the accented letters of Windows-1252), digits and the
// apostrophes ' and ’.
bool IsWordCharacter(char c);

// Which line LineTop and the documents' LineY find: the line above the
// point, the line below it, the line at it.
enum class TWhichLine { Above = 0, Below = 1, At = 2 };

// What EditJump did.
enum class TJumpEdit { Done = 2, Cancelled = 3, Removed = 4 };

// Answers of the jump dialog.
enum class TJumpAnswer { OK = 1, Cancel = 2, Remove = 3 };

// The two dialogs of jump editing, installed by the shell. ChooseFile
// lets the user pick a document into name (false: cancelled); by default
// it runs the common open dialog of the file-dialog seam. EditJump shows a
// jump's target and the highlighted text and answers OK, Cancel or
// Remove; by default it answers Cancel.
struct TJumpDialogs {
  std::function<bool(TFileNameObj& name, const std::string& title)> ChooseFile;
  std::function<TJumpAnswer(TFileNameObj& target, const std::string& text)> EditJump;
};
// Installs the dialogs (an empty member keeps its default) and returns the
// ones they replace.
TJumpDialogs SetJumpDialogs(TJumpDialogs dialogs);

class TParagraphObj : public TCharDispObj, public TColumnHolder {
public:
  // A blank paragraph for Load: no style, no buffer.
  TParagraphObj();
  // An empty paragraph of the style holding ch, inserted as by InsertChar.
  TParagraphObj(int32_t x, TStyleObj* style, char ch, int32_t y);
  // A paragraph of the style holding text (cut to MaxParagraphText), the
  // caret at its start; each run of tab characters becomes a tab range.
  TParagraphObj(int32_t x, TStyleObj* style, std::string text, int32_t y);
  ~TParagraphObj() override;

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  // --- Display-object operations -----------------------------------------
  // A selection range exists.
  bool IsSelected() const override;
  std::unique_ptr<TDisplayObj> CloneMe() const override;
  // r overlaps a line.
  bool IntersectsRect(const TLRect& r) override;
  void SetPos(int32_t x, int32_t y, TAnchor anchor) override;
  TLRect GetBounds() override;
  // Selects between the characters at the band's corners (an Equation sweep
  // deselects) and repaints what changed.
  bool TrackSelection(TDC& dc, TLPoint p, TLPoint q, TSelKind mode) override;
  bool HasState(TDisplayState state) const override;
  // A selection that does not cover the whole text.
  bool HasSelectedPart() const override;
  void Deselect() override;
  // The selected characters with their formatting, as a new paragraph;
  // none without a selection.
  std::unique_ptr<TDisplayObj> CopySelection(TDisplayState state) const override;
  // Deletes the selected characters (obj is not used).
  void ReplaceSelection(std::unique_ptr<TDisplayObj> obj) override;
  // The selected characters (or the caret's place) become text, selected.
  void ReplaceSelectionText(std::string_view text) override;
  void ApplyFormat(const TFormatCmdObj& command) override;
  void Invalidate(TDC& dc, int32_t margin) override { InvalidateChanged(dc, margin); }
  // As Invalidate; returns the change of Height.
  int32_t InvalidateChanged(TDC& dc, int32_t margin);
  int32_t Layout(TDC& dc) override;
  void Paint(TDC& dc, TPaintInfo& info) override;
  void WriteRTF(TExportStream& stream, TRTFContext& context) override;
  void WriteText(TExportStream& stream) override;
  void WriteHTML(TExportStream& stream, TDC& dc, const THTMLEquData& data) override;

  // --- Character-object operations ---------------------------------------
  void SetStyle(TStyleObj* style) override;
  void RebindStyle(TStyleList& sheet) override;
  // Bold, italic, bullet (in the place of strike-out) and underline.
  bool GetFontFlags(bool& bold, bool& italic, bool& bullet, bool& underline) const override;
  // kind 1 bold, 2 underline, 3 italic: a toggle range over the selection
  // is added (on) or cut out (off).
  void SetFontFlag(int kind, bool on) override;
  void StyleChanged(TStyleObj* style) override;

  // --- The column -------------------------------------------------------
  void SetMargins(int16_t left, int16_t right) override;
  void SetTabCtrl(const TTabCtrlObj* control) override;

  // --- Content ------------------------------------------------------------
  bool HasBuffer() const { return Text.has_value(); }
  // The characters; empty without a buffer.
  const std::string& GetText() const;
  int32_t TextLength() const { return static_cast<int32_t>(GetText().size()); }
  int32_t GetCaret() const { return Caret; }
  // Clamped to the text.
  void SetCaret(int32_t offset);
  const TAttrListObj& GetAttrs() const { return *Attrs; }
  // None when nothing waits to be repainted.
  const TAttrListObj* GetRepaint() const { return Repaint.get(); }
  THandleList* GetFace() const { return Face; }
  const TParaData& GetFormat() const { return Format; }
  // The format for editing; the layout is invalid afterwards.
  TParaData& EditFormat();
  const TTabCtrlObj* GetTabCtrl() const { return TabCtrl; }
  // The selection range, or none.
  const TAttrObj* Selection() const;
  bool IsEmpty() const { return GetText().empty(); }
  // Debug builds: aborts when a rule above on the caret, the attribute
  // ranges, the tabs or the length is broken (persist/invariant.h).
  // Loading, the edits of the text and placing the caret end with it
  // (formatting, which a reader applies run by run, does not).
  void CheckInvariants() const;

  // --- Geometry, logical units -------------------------------------------
  // The line spacing converted; at least 1.
  int32_t LineHeight() const;
  int32_t TextTop() const;
  int32_t TextBottom() const;
  int32_t TextLeft() const;
  int32_t FirstLeft() const;
  int32_t BulletX() const;
  int32_t TextRight() const;
  int32_t ClampX(int32_t x) const;
  // The x of line n (from 1) by the alignment; its right end when asked.
  int32_t LineLeft(int n, bool rightEnd) const;
  // The lines in text order.
  std::vector<const TAttrLineObj*> Lines() const;

  // --- Editing ------------------------------------------------------------
  // False, changing nothing, for a zero byte or a full paragraph.
  bool InsertChar(char ch);
  bool Backspace();
  bool DeleteChar();
  bool CharRight();
  bool CharLeft();
  void HomeKey();
  void EndKey();
  bool WordLeft();
  bool WordRight();
  // Searches from the caret and selects the match.
  bool Find(std::string_view text, bool matchCase, bool wholeWord);
  // The new text (cut to MaxParagraphText) with only its tab ranges, the
  // caret at its end.
  void SetText(std::string text);
  // height in logical units; the line spacing becomes 1.2 times it.
  void SetFontSize(int32_t height);
  void SetSelection(int32_t anchor, int32_t caret);
  std::string SelectedText() const;
  // Cuts the paragraph at the caret: the tail becomes a new paragraph at
  // (x, y), none when nothing follows the caret.
  std::unique_ptr<TParagraphObj> Split(TDC& dc, int32_t x, int32_t y);
  // Appends other's text and stored ranges, the caret at the join; false,
  // changing nothing, when the text would grow beyond the limit.
  bool Join(const TParagraphObj& other);
  // Takes other's whole content; other goes.
  void TakeOver(std::unique_ptr<TParagraphObj> other);
  void BulletOn();
  void BulletOff();
  // The next word at or after the caret, the caret moving past it; empty at
  // the end. A run of MaxWordScan word characters or more is no word to
  // look up and is passed over.
  std::string NextWord();
  void ClearChanges() { Repaint.reset(); }

  // --- Caret mapping ---------------------------------------------------
  // The point of a character position; nothing is set for an empty text.
  void LocationOf(TDC& dc, int32_t pos, int32_t& x, int32_t& y);
  // The position nearest a point, snapping the point to it.
  int32_t CharAt(TDC& dc, int32_t& x, int32_t& y);
  // The top of the line above y, below it, or of y's own line.
  bool LineTop(int32_t y, TWhichLine which, int32_t& top) const;
  int32_t LeftAt(int32_t y) const;
  bool PointInSelection(TDC& dc, int32_t x, int32_t y);

  // --- Jumps --------------------------------------------------------------
  TAttrJumpObj* JumpAtCaret() const;
  // The jump takes the selection's range; other jumps it then overlaps go.
  void SetJumpRange(TAttrJumpObj& jump, const TAttrObj& selection);
  // mode 2 sets name as the target without asking.
  TJumpEdit EditJump(TFileNameObj& name, int mode);

  // --- Fonts and runs -----------------------------------------------------
  std::string FontName() const;
  std::string FontSizeText() const;
  // Steps p over one run of the characters that the same attributes of
  // that kind (akAny: of every kind) cover; returns their bits.
  uint16_t NextRun(int32_t& p, int32_t& runStart, uint8_t kind) const;
  // x after drawing count characters of a run with these bits from x.
  int32_t RunWidth(TDC& dc, int32_t x, uint16_t bits, int32_t count, const char* text) const;
  void SelectRunFont(TDC& dc, uint16_t bits, bool zoomed) const;

  int16_t LeftMargin = 0;
  int16_t RightMargin = 1000;
  int16_t FontHeight = 0;

  static constexpr int MaxWordScan = 250;

private:
  class TSpanMeter;

  // text up to a zero byte, cut to MaxParagraphText.
  static std::string Limited(std::string text);
  void Changed() { LayoutValid = 0; }
  // Every range, lines included, follows an insertion or deletion.
  void AdjustRanges(int32_t p, int32_t d);
  bool Bulleted() const { return Format.GetBullet() != 0; }
  TAttrListObj& RepaintList();
  uint16_t RunBits(int32_t p, int32_t limit, uint16_t mask, int32_t& runEnd) const;
  // The style's font flags inverted by the run's bits.
  uint8_t EffectiveFlags(uint16_t bits) const;
  // Flags of every run from start to end, anded.
  uint8_t CommonFlags(int32_t start, int32_t end) const;
  // Tab ranges over exactly the runs of tab characters from start to end.
  void MarkTabs(int32_t start, int32_t end);
  bool TabsConsistent() const;
  void ReplaceRange(int32_t start, int32_t end, std::string_view text);
  int32_t AlignedX(int32_t lineX, int32_t width) const;
  int32_t LineLeftOf(int n, int32_t width, bool rightEnd) const;
  void AddLine(int32_t start, int32_t end, int32_t x, int32_t width, int32_t top);
  // The line index (from 0) that holds pos, -1 when none.
  static int LineOf(const std::vector<const TAttrLineObj*>& lines, int32_t pos);
  void PointOf(TDC& dc, const std::vector<const TAttrLineObj*>& lines, int line, int32_t pos, int32_t& x,
               int32_t& y) const;
  void PaintTabMarks(TDC& dc, int32_t left, int32_t top, int32_t count) const;
  void PaintSpaceDots(TDC& dc, int32_t left, int32_t top, int32_t runStart, int32_t count) const;
  void RemoveJump(TAttrJumpObj* jump);
  void AddJump(const TAttrObj& selection, const TFileNameObj& target);
  std::string RunText(int32_t start, int32_t end) const;

  std::unique_ptr<TAttrListObj> Attrs;
  std::vector<std::unique_ptr<TAttrLineObj>> LineList;
  std::unique_ptr<TAttrListObj> Repaint;
  THandleList* Face = nullptr;
  TParaData Format;
  std::optional<std::string> Text;
  int32_t Caret = 0;
  const TTabCtrlObj* TabCtrl = nullptr;
  // The style's face and height when the paragraph last took them, so that
  // a style change carries along only what followed the style.
  THandleList* StyleFace = nullptr;
  int16_t StyleHeight = 0;
  // While rebinding, SetStyle keeps the paragraph's own format.
  bool Rebinding = false;
};

}  // namespace tavlin
