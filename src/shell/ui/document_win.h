// The child window of the frame that shows one document of one loaded
// file: it paints the document through its drawing surface, scrolls it,
// blinks its own caret, turns every key and mouse event into a record of
// its input queue and applies the records to its highlight, runs the
// update after every command, and carries the document's Edit, Insert and
// View commands and the file commands the frame's File menu calls.
//
// What always holds:
// - no input event is acted on directly: each is recorded and the queue
//   drained; while a record is applied or engines run, events only queue;
// - every command ends with Update, which brings the highlight, the scroll
//   range, the menus and tool bar, the pages and the status line in step;
// - the window never closes over a modified document without the save
//   question, and a save that fails keeps the window, the modified mark
//   and the message;
// - while the window lives its file record is active; its destruction
//   releases the record, clears the status line and, when it was current,
//   the file manager's current file.
// The frame installs the callbacks below; without them the window tells
// nobody. Message boxes, file dialogs, the beep and the clock go through
// the seams of support/.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "editing/edit_view.h"
#include "editing/queue_obj.h"
#include "math/math_only_obj.h"
#include "shell/tool_bar_state.h"

class QMenu;
class QPrinter;
class QScrollBar;
class QTimer;

namespace tavlin {

class TBaseHighlightObj;
class TCaretObj;
class TDC;
class TDisplayCollection;
class TDisplayObj;
class TDocCollection;
class TDocHighlightObj;
class TFileManagerObj;
class TFileNameObj;
class TFileUseObj;
class TFileRules;
class TFormatCmdObj;
class TMouseObj;
class TScroller;
class TRuleDispObj;
class TStatusBar;
class TUndo;
enum class TLayoutKind;
struct TLPoint;

namespace input {
class TInputQueue;
}

// The user messages that the frame and the document windows exchange.
enum class TWinMessage : uint16_t {
  Close = 1124,
  OpenJump = 1334,
  Activated = 1444,
  UseAdded = 1724,
  UseRemoved = 1734,
  RuleAdded = 1824,
  RuleRemoved = 1834,
  Loaded = 1844,
};

// DisplayFlags: what the document's paint shows.
inline constexpr uint16_t dfStart = 0x5F;
inline constexpr uint16_t dfMarkers = 0x20;
inline constexpr uint16_t dfPreview = 0x80;

inline constexpr int32_t hcDocumentWin = 101;
inline constexpr int32_t hcSaveAs = 400;
inline constexpr int32_t hcExport = 420;
inline constexpr int32_t hcDuplicateRule = 7110;

// The name of the right-mouse popup and the count of its engine items.
inline constexpr const char* RightMouseMenuName = "RightMouseMenu";
inline constexpr int RightMouseItems = 21;

class TDocumentWin : public QWidget, public input::TInputTarget, public TEditView {
public:
  // Makes name the file manager's current file and loads its document; a
  // name without a file, or a file that cannot be read (its message
  // shown, the window then closing itself), gives a new empty document.
  // files outlives the window.
  TDocumentWin(TFileManagerObj& files, std::unique_ptr<TFileNameObj> name, QWidget* parent = nullptr);
  ~TDocumentWin() override;
  TDocumentWin(const TDocumentWin&) = delete;
  TDocumentWin& operator=(const TDocumentWin&) = delete;

  // ---- Installed by the frame
  // The tool bar's update, with the state of this window.
  std::function<void(const TToolBarInfo& info)> OnToolBar;
  // A name joins the recent files.
  std::function<void(const std::string& name)> OnAddRecent;
  // Messages to the frame: OpenJump (target: the jump's file), Activated,
  // Loaded (first: the file's PathNumber).
  std::function<void(TWinMessage message, int16_t first, const TFileNameObj* target)> OnFrameMessage;
  // UpdateMenus ran: the menus take their enabled and checked states from
  // the queries below.
  std::function<void()> OnMenusChanged;
  // The frame's status line; none: nothing is shown.
  TStatusBar* StatusBar = nullptr;
  // The print dialog on printer, its range preset to the pages; true when
  // confirmed. Empty: Qt's print dialog.
  std::function<bool(QPrinter& printer, int pageCount)> PrintDialog;
  // The program's printer, whose settings Printer setup keeps between
  // prints; none: each print starts from a fresh printer.
  QPrinter* Printer = nullptr;

  // ---- Operations of the frame
  // Writes the document to its file; false when it was not written (the
  // failure shown, the document still modified). A name that cannot be
  // created goes on to SaveAs.
  bool Save();
  // Asks for a name and writes; false when cancelled or not written.
  bool SaveAs();
  void ExportRTF();
  void ExportText();
  void ExportHTML();
  void ExportMetafile();
  void ExportEngineInfo();
  // The print dialog, then every page of the range on the printer.
  void Print();
  void MoreDigits();
  void FewerDigits();
  void ToggleCompletion();
  void ApplyFormat(const TFormatCmdObj& command);
  void ToggleMarkers();
  void StartPreview();
  void EndPreview();
  // A file of this document's uses changed: the uses, sets and engines are
  // rebuilt when file is among them.
  void ReloadUses(int16_t fileId);
  // The engine (its name number) of a used file was added, removed or
  // edited there: this document's engines follow. Ignored for this file
  // itself and for files it does not use; an engine the used file lacks
  // is reported.
  void AddEngine(int16_t engine, const TFileUseObj& file);
  void RemoveEngine(int16_t engine, const TFileUseObj& file);
  void UpdateEngine(int16_t engine, const TFileUseObj& file);
  // Close (1124); UseAdded and UseRemoved (second: the using file's
  // PathNumber).
  void HandleMessage(TWinMessage message, int16_t second);
  // RuleAdded and RuleRemoved: the rule of label, listed by file, joins or
  // leaves this document's sets, and the engines using its set prepare
  // again.
  void RuleChanged(TWinMessage message, TFileRules& file, TRuleDispObj& label);
  // The after-edit update.
  void Update();
  void UpdateMenus();

  // ---- Command handlers of the Edit, Insert and View menus and the popup
  void EditUndoClick();
  void EditRedoClick();
  void EditCutClick();
  void EditCopyClick();
  void EditPasteClick();
  void EditDeleteClick();
  void EditReplaceableClick();
  void EditMatrixClick();
  void CreateRuleClick();
  void EditJumpClick();
  void EditParaFmtClick();
  void InsertNewExprClick();
  void InsertPgBrkClick();
  void ViewPagePreviewClick();
  void ViewMarkersClick();
  void EditModeClick();
  // Item 0 to RightMouseItems - 1 of the popup.
  void PopupMenuClick(int item);

  // ---- Queries of the menus and the tool bar
  TDocCollection& Document() const { return *Doc; }
  TFileUseObj& FileUse() const { return *File; }
  const TFileNameObj& FileName() const;
  // The selection as far as every highlight answers it.
  TBaseHighlightObj& Selection() const;
  // The whole highlight, for the equation queries of the menus.
  TDocHighlightObj& Highlight() const;
  bool IsPreview() const { return (Flags & dfPreview) != 0; }
  bool MarkersOn() const { return (Flags & dfMarkers) != 0; }
  uint16_t DisplayFlags() const { return Flags; }
  // Page preview is off.
  bool Editable() const { return !IsPreview(); }
  bool IsMinimized() const;
  bool Modified() const;
  // The stack holds a step, page preview is off and the window is not
  // minimized.
  bool CanUndo() const;
  bool CanRedo() const;
  // The clipboard holds something the program can paste.
  bool CanPaste() const;
  // An input record is being applied.
  bool Busy() const;
  // The input waiting to be applied.
  input::TInputQueue& Queue() const { return *InputQueue; }
  // Engines of the document are running.
  bool EnginesRunning() const override;
  const TToolBarInfo& ToolBarInfo() const { return ToolInfo; }
  TScroller& Scroller() const { return *Scroll; }
  TCaretObj& Caret() const { return *CaretObj; }
  TDC& Surface() const { return *DC; }
  QMenu& RightMouseMenu() const { return *Popup; }
  // The results of an engine keystroke to choose from, while offered.
  QMenu& ChoiceList() const { return *Choices; }
  QScrollBar& VertBar() const { return *VBar; }
  QScrollBar& HorzBar() const { return *HBar; }

  // ---- TEditView
  void ScrollIntoView(const TLRect& rect) override;
  void InvalidateRect(const TLRect& rect) override;
  void ShowCaret() override;
  void HideCaret() override;
  void OpenChoiceList(const TSetObj& results, const TLRect& node) override;
  void CaptureMouse() override;
  void ReleaseMouse() override;
  // Asks the frame to open the target (OpenJump).
  void OpenJump(const TFileNameObj& target) override;
  void RefreshDetails() override;

  // ---- TInputTarget: the records of the input queue
  bool KeyDown(const input::TQKeyDown& key) override;
  void KeyPress(const input::TQKeyPress& key, uint16_t shortCut) override;
  void MouseDown(const input::TQMouseDown& mouse) override;
  void MouseUp(const input::TQMouseUp& mouse) override;
  void DblClick(const input::TQMouseDblClick& mouse) override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Tab is a key of the document, never a move to another control.
  bool focusNextPrevChild(bool next) override;
  // The menus follow the window's minimizing.
  void changeEvent(QEvent* event) override;

private:
  class TWindowSurface;
  class TBar;
  class TPopupItems;

  // ---- Creation and loading
  void Load();
  void Attach();
  void BuildPopup();
  void BuildChoiceList();
  // The user picked result index of the choice list.
  void TakeChoice(int index);
  // Posts the close: it runs once the message loop does.
  void CloseSelf();
  // Runs call once the event loop turns again (the window still alive).
  void Post(std::function<void()> call);

  // ---- Drawing, scrolling, caret
  // The surface's origin at the scroll position, as painting leaves it.
  void SyncOrigin();
  void SetScrollRange();
  void ScrollByPixels(int32_t dx, int32_t dy);
  void OnBar(Qt::Orientation bar, int action);
  void PlaceBars();
  void ShowStatus();

  // ---- The document's notifications
  void ObjectInserted(TDisplayObj& obj);
  void ObjectRemoved(TDisplayObj& obj);
  int32_t LayoutObject(TDisplayObj& obj, TLayoutKind how);
  void InvalidateRange(int32_t top, int32_t bottom);
  void RestoreHighlight(TUndo& record);

  // ---- Input
  // The mouse record's client point in document coordinates.
  TLPoint RecordMouse(int32_t x, int32_t y, uint8_t button, uint8_t shift);
  // Ends page preview for a key or click; true when it was on.
  bool LeavePreview();
  void FinishEdit();

  // ---- Commands
  void UndoStep(bool redo);
  // file is another file of this document's use closure, with engines.
  bool UsesEnginesOf(const TFileUseObj& file) const;
  void InsertHardBreak();
  // The file commands' steps.
  bool WriteDocument();
  // Puts a copy or a cut on the clipboard with the document's defaults.
  void ToClipboard(TDisplayCollection& collection);
  bool AskOverwrite(const std::string& path) const;
  // The export's file name (the dialog, then the overwrite question);
  // empty when cancelled.
  std::string AskExportName(const std::string& title, const std::string& filter, const std::string& ext);
  void ExportLaidOut(const std::string& title, const std::string& filter, const std::string& ext,
                     const std::function<void(const std::string& path)>& write);

  TFileManagerObj& Files;
  std::unique_ptr<TWindowSurface> Control;
  std::unique_ptr<TDC> DC;
  std::unique_ptr<TDocCollection> Doc;
  std::unique_ptr<TCaretObj> CaretObj;
  std::unique_ptr<TMouseObj> Mouse;
  std::unique_ptr<TBar> VertControl;
  std::unique_ptr<TBar> HorzControl;
  std::unique_ptr<TScroller> Scroll;
  std::unique_ptr<input::TInputQueue> InputQueue;
  std::unique_ptr<TPopupItems> PopupItems;
  TToolBarInfo ToolInfo;
  TFileUseObj* File = nullptr;
  std::unique_ptr<TDocHighlightObj> Highlighter;
  QScrollBar* VBar = nullptr;
  QScrollBar* HBar = nullptr;
  QMenu* Popup = nullptr;
  QMenu* Choices = nullptr;
  // Copies of the offered results: the list does not keep the set.
  std::vector<TNodePtr> ChoiceResults;
  QTimer* BlinkTimer = nullptr;
  uint16_t Flags = dfStart;
  int CaretHidden = 0;
  bool Ready = false;
  bool FollowOnUp = false;
  bool DuplicateRule = false;
  bool Closing = false;
};

}  // namespace tavlin
