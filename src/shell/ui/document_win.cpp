/*
 * Implements the window that shows and edits one file, joining the file's record and document with
 * a drawing context, scroll bars, caret, input queue and highlighter. The constructor runs Load,
 * which gets a document, then Attach, which hooks the window into it, then builds the popups and
 * calls Update, which brings the display, menus and status line in step. The document calls back
 * through its On members; the window reports to the frame through OnFrameMessage, OnMenusChanged
 * and OnToolBar. The destructor takes the parts down in dependency order.
 */
#include "shell/ui/document_win.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>

#include "display/paint_info.h"
#include "document/doc_collection.h"
#include "document/file_manager.h"
#include "document/file_use_obj.h"
#include "document/undo_stack.h"
#include "editing/doc_highlight.h"
#include "editing/input_queue.h"
#include "engines/engine_menu.h"
#include "engines/math_eng_def.h"
#include "engines/math_eng_list.h"
#include "interchange/math_clipboard.h"
#include "math/file_rules.h"
#include "math/rule_disp_obj.h"
#include "persist/errors.h"
#include "shell/ui/document_win_parts.h"
#include "shell/ui/status_bar.h"
#include "support/message_box.h"
#include "support/units.h"
#include "text/caret.h"

namespace tavlin {

namespace {

// The platform's caret blink interval.
constexpr int BlinkMs = 530;

}  // namespace

// The popup's engine items, as the engine list fills them.
class TDocumentWin::TPopupItems : public TEngineMenu {
public:
  explicit TPopupItems(QMenu& menu) : Menu(menu) {}

  void SetCaption(int index, const std::string& caption) override {
    if (QAction* item = Item(index)) item->setText(QString::fromStdString(caption));
  }
  std::string Caption(int index) const override {
    const QAction* item = Item(index);
    return item ? item->text().toStdString() : std::string();
  }
  void SetVisible(int index, bool visible) override {
    if (QAction* item = Item(index)) item->setVisible(visible);
  }
  bool IsVisible(int index) const override {
    const QAction* item = Item(index);
    return item && item->isVisible();
  }

private:
  // An index outside the menu's actions gives null, which the methods above turn into no change,
  // an empty caption or not visible.
  QAction* Item(int index) const {
    const QList<QAction*> items = Menu.actions();
    return index >= 0 && index < items.size() ? items[index] : nullptr;
  }

  QMenu& Menu;
};

TDocumentWin::TDocumentWin(TFileManagerObj& files, std::unique_ptr<TFileNameObj> name, QWidget* parent)
    : QWidget(parent), Files(files) {
  setObjectName(QStringLiteral("DocumentWin"));
  setFocusPolicy(Qt::StrongFocus);
  // Keys are to arrive as plain key events, without an input method composing them first.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  setPalette(colours);
  setCursor(Qt::IBeamCursor);
  // Moves without a button still come, so that a sweep whose button came
  // up where the window did not see it ends at the next one.
  setMouseTracking(true);

  // The record belongs to the file manager; the window keeps a pointer to it.
  File = &Files.MakeCurrent(std::move(name));
  setWindowTitle(QString::fromStdString(File->FileName->Path()));
  // Each part is built on the ones before it: the DC on the surface, the scroller on the DC and
  // the two bar adapters.
  Control = std::make_unique<TWindowSurface>(*this);
  DC = std::make_unique<TDC>(Control.get());
  VBar = new QScrollBar(Qt::Vertical, this);
  HBar = new QScrollBar(Qt::Horizontal, this);
  VBar->setObjectName(QStringLiteral("VertScrollBar"));
  HBar->setObjectName(QStringLiteral("HorzScrollBar"));
  // A bar that took the focus would set off focusOutEvent, which destroys the caret.
  VBar->setFocusPolicy(Qt::NoFocus);
  HBar->setFocusPolicy(Qt::NoFocus);
  VertControl = std::make_unique<TBar>(*VBar);
  HorzControl = std::make_unique<TBar>(*HBar);
  Scroll = std::make_unique<TScroller>(*DC, VertControl.get(), HorzControl.get());
  // actionTriggered comes from the user's actions and not from setValue, so positions the program
  // sets on a bar do not return as scroll requests.
  connect(VBar, &QScrollBar::actionTriggered, this, [this](int action) { OnBar(Qt::Vertical, action); });
  connect(HBar, &QScrollBar::actionTriggered, this, [this](int action) { OnBar(Qt::Horizontal, action); });
  Mouse = std::make_unique<TMouseObj>();
  PlaceBars();

  // Load leaves a document in Doc in each case, which Attach dereferences without a test.
  Load();
  Attach();
  BlinkTimer = new QTimer(this);
  BlinkTimer->setInterval(BlinkMs);
  connect(BlinkTimer, &QTimer::timeout, this, [this] { CaretObj->Blink(); });
  BlinkTimer->start();
  BuildPopup();
  BuildChoiceList();
  Update();
  Flags = dfStart;
  // Set last: until then focusInEvent and changeEvent keep away from parts that do not exist yet.
  Ready = true;
}

TDocumentWin::~TDocumentWin() {
  // Cleared first, so that a focus-in or state change during the teardown does not reach parts
  // already gone.
  Ready = false;
  if (Files.Current == File) Files.Current = nullptr;
  // The highlighter refers to the DC, the caret and the document, so it is reset and destroyed
  // while they still exist.
  if (Highlighter) Highlighter->SetMode(THighlightMode::Caret);
  Highlighter.reset();
  InputQueue.reset();
  if (Doc) {
    // The callbacks capture this window; without them, nothing the document does while it is
    // destroyed can call back into it.
    Doc->OnLayout = nullptr;
    Doc->OnInvalidate = nullptr;
    Doc->OnInsert = nullptr;
    Doc->OnRemove = nullptr;
    Doc->OnUndo = nullptr;
  }
  // The engine list was given a pointer to PopupItems and must let go of it before the object is
  // destroyed.
  if (File && File->Engines) File->Engines->SetMenu(nullptr);
  PopupItems.reset();
  Doc.reset();
  if (File) File->Deactivate();
  // File is not used after this line.
  Files.DropUnused();
  if (StatusBar) {
    StatusBar->OnJump = false;
    StatusBar->Show(0, 0, false, " ", 0, 0);
  }
}

// ---------------------------------------------------------------------------
// Creation and loading

void TDocumentWin::Load() {
  // Stays false when Open returns false or throws, and then no Loaded message is posted.
  bool loaded = false;
  try {
    loaded = File->Open(Doc, false);
  } catch (const Exception& e) {
    // Whatever a failed Open left behind is dropped, so that the fallback below starts a new
    // document.
    Doc.reset();
    TMessage message;
    message.Kind = TMsgKind::Error;
    message.Text = e.what();
    message.HelpContext = e.HelpContext;
    // Help is offered only when the exception names a help context; 0 stands for none.
    message.Buttons = e.HelpContext != 0 ? TMsgButtons(TMsgButton::OK) | TMsgButton::Help : mbOK;
    MessageDlg(message);
    // The closing is posted because the constructor is still running. Until it happens, the window
    // is completed with an empty document.
    CloseSelf();
  }
  if (!Doc) Doc = File->NewDocument();
  File->Install(*Doc);
  // Cleared after Install, so that setting the document up does not count as a change by the user.
  File->Modified = 0;
  // Posted: the frame installs its callbacks once the window exists.
  if (loaded)
    Post([this] {
      if (OnFrameMessage) OnFrameMessage(TWinMessage::Loaded, File->PathNumber, nullptr);
    });
}

void TDocumentWin::Attach() {
  // The callbacks are in place before Attach and Validate, so that layout or repainting requested
  // there already reaches the window.
  Doc->OnLayout = [this](TDisplayObj& obj, TLayoutKind how) { return LayoutObject(obj, how); };
  Doc->OnInvalidate = [this](int32_t top, int32_t bottom) { InvalidateRange(top, bottom); };
  Doc->OnInsert = [this](TDisplayObj& obj) { ObjectInserted(obj); };
  Doc->OnRemove = [this](TDisplayObj& obj) { ObjectRemoved(obj); };
  Doc->OnUndo = [this](TUndo& record) { RestoreHighlight(record); };
  Doc->Attach(*DC);
  Doc->Validate();
  SetScrollRange();

  CaretObj = std::make_unique<TCaretObj>(DC.get());
  {
    DC->BeginDraw();
    TDrawEnd drawEnd(*DC);
    CaretObj->MoveTo(Doc->LeftMarginAt(0, 0), 0);
    // The line height has 32 bits and the caret's height 16, so it is held between 1 and 32767: 0
    // becomes 1, and 40000 becomes 32767.
    CaretObj->SetHeight(static_cast<int16_t>(std::clamp<int32_t>(Doc->LineHeightAt(0, 0), 1, INT16_MAX)));
  }
  InputQueue = std::make_unique<input::TInputQueue>(*this, *this);
  // Built after the caret and the document, to which it is given references.
  Highlighter = std::make_unique<TDocHighlightObj>(*DC, *CaretObj, File, *Doc, this);
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  Highlighter->CaretModeAt(CaretObj->X, CaretObj->Y);
}

void TDocumentWin::BuildPopup() {
  Popup = new QMenu(this);
  Popup->setObjectName(QString::fromLatin1(RightMouseMenuName));
  // The items start without text and hidden; the engine list fills them through PopupItems. The
  // index is shared by the object name, PopupMenuClick and TPopupItems, so the third item is RM2
  // and reports 2.
  for (int i = 0; i < RightMouseItems; ++i) {
    QAction* item = Popup->addAction(QString());
    item->setObjectName(QStringLiteral("RM") + QString::number(i));
    item->setVisible(false);
    connect(item, &QAction::triggered, this, [this, i] { PopupMenuClick(i); });
  }
  PopupItems = std::make_unique<TPopupItems>(*Popup);
  // Without an engine list the popup's items stay hidden.
  if (File->Engines) {
    File->Engines->SetMenu(PopupItems.get());
    File->Engines->RefreshMenu();
  }
}

void TDocumentWin::BuildChoiceList() {
  Choices = new QMenu(this);
  Choices->setObjectName(QStringLiteral("ChoiceList"));
  // A pick comes after the list has hidden; a list that hides without one
  // was dismissed, which the queued check sees.
  connect(Choices, &QMenu::aboutToHide, this, [this] {
    Post([this] {
      if (!ChoiceResults.empty()) {
        ChoiceResults.clear();
        Highlighter->ChoiceDismissed();
      }
    });
  });
}

// Posted, so that the window is not closed, and possibly deleted, inside the method that asks for
// it.
void TDocumentWin::CloseSelf() {
  Post([this] { HandleMessage(TWinMessage::Close, 0); });
}

// Runs call from the event loop, once the present code has returned. The timer is a child of the
// window, so a window destroyed first takes its pending calls with it, which is why they may
// capture this.
void TDocumentWin::Post(std::function<void()> call) {
  // A timer of the window's own rather than a single-shot functor, whose
  // slot object the analyzer cannot follow into Qt.
  auto* timer = new QTimer(this);
  timer->setSingleShot(true);
  connect(timer, &QTimer::timeout, this, [timer, call = std::move(call)] {
    // Deleted later, because the timer is still emitting the signal that runs this function.
    timer->deleteLater();
    call();
  });
  timer->start(0);
}

// ---------------------------------------------------------------------------
// The update after every command

void TDocumentWin::Update() {
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  // The order matters: the menus read the selection after Refresh, and the status line reads page
  // numbers and the page count after Paginate has gone down to the document's bottom.
  SyncOrigin();
  Highlighter->Refresh();
  SetScrollRange();
  UpdateMenus();
  Doc->Paginate(Doc->Bottom);
  ShowStatus();
  CaretObj->SetMode(IsPreview() ? TSelKind::Equations : Highlighter->SelKind);
  // Comes after SetMode, so that a hide still in force has the last word.
  if (CaretHidden > 0) CaretObj->HideNow();
  if (DuplicateRule) {
    // The flag is cleared before the message is shown, so an Update that runs while it is up does
    // not show it again.
    DuplicateRule = false;
    MessageDlg(DuplicateRuleText, TMsgKind::Information, TMsgButtons(TMsgButton::OK) | TMsgButton::Help,
               hcDuplicateRule);
  }
}

void TDocumentWin::ShowStatus() {
  // The constructor's own Update gets here before the frame can have set a status bar.
  if (!StatusBar) return;
  StatusBar->OnJump = Highlighter->HasJumpAtCaret();
  const int32_t y = CaretObj->Y;
  StatusBar->Show(Doc->PageNumberAt(y), Doc->PageCount(), File->Modified != 0, Highlighter->GetStatusText(),
                  Doc->InchesOnPage(y), LogicalToInches(CaretObj->X));
}

void TDocumentWin::UpdateMenus() {
  ToolInfo.Minimized = IsMinimized();
  ToolInfo.Editable = Editable();
  ToolInfo.PreviewOn = IsPreview();
  ToolInfo.MarkersOn = MarkersOn();
  ToolInfo.DetailsShown = false;
  const TBaseHighlightObj& selection = *Highlighter;
  ToolInfo.HasSelection = selection.HasSelection();
  ToolInfo.IsTextSelection = selection.IsTextSelection();
  ToolInfo.CanPaste = CanPaste();
  ToolInfo.EquationMode = selection.Mode == THighlightMode::Equation;
  ToolInfo.HasParagraph = selection.HasTextOrBlock();
  // Initialized, so that the flags are defined even if GetCharAttrs finds no attributes and leaves
  // them alone.
  bool bold = false, italic = false, bullet = false, underline = false;
  ToolInfo.HasCharAttrs = selection.GetCharAttrs(bold, italic, bullet, underline);
  ToolInfo.Bold = bold;
  ToolInfo.Italic = italic;
  ToolInfo.Bullet = bullet;
  ToolInfo.Underline = underline;
  const uint8_t format = selection.GetParaFormat();
  // MixedFormat is caught before the cast; a selection of paragraphs with different formats shows
  // as Left.
  ToolInfo.Justification = format == MixedFormat ? TJustification::Left : static_cast<TJustification>(format);
  ToolInfo.StyleName = selection.GetParaText(ptStyleName);
  ToolInfo.FontName = selection.GetParaText(ptFontName);
  ToolInfo.SizeText = selection.GetParaText(ptFontSize);
  // Both callbacks may be empty, as during the constructor, but ToolInfo is filled in any case.
  if (OnMenusChanged) OnMenusChanged();
  if (OnToolBar) OnToolBar(ToolInfo);
}

// ---------------------------------------------------------------------------
// Queries

const TFileNameObj& TDocumentWin::FileName() const {
  return *File->FileName;
}

TBaseHighlightObj& TDocumentWin::Selection() const {
  return *Highlighter;
}

TDocHighlightObj& TDocumentWin::Highlight() const {
  return *Highlighter;
}

bool TDocumentWin::IsMinimized() const {
  // Inside the frame it is the surrounding child window that is minimized, so the parent is asked;
  // a window without a parent asks itself.
  const QWidget* frame = parentWidget() ? parentWidget() : this;
  return frame->isMinimized();
}

bool TDocumentWin::Modified() const {
  return File->Modified != 0;
}

bool TDocumentWin::CanUndo() const {
  // A document may have no stack, so the pointer is tested before its contents. A minimized window
  // offers no undo, even when the stack has records.
  return Doc->UndoStack && !Doc->UndoStack->IsEmpty() && Editable() && !IsMinimized();
}

bool TDocumentWin::CanRedo() const {
  return Doc->RedoStack && !Doc->RedoStack->IsEmpty() && Editable() && !IsMinimized();
}

bool TDocumentWin::CanPaste() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard && TMathClipBoard(*clipboard).CanPaste() && Highlighter->IsTextSelection() && Editable();
}

bool TDocumentWin::Busy() const {
  return InputQueue && InputQueue->Busy();
}

bool TDocumentWin::EnginesRunning() const {
  return File && File->Engines && File->Engines->Running();
}

// ---------------------------------------------------------------------------
// Messages, focus and closing

void TDocumentWin::HandleMessage(TWinMessage message, int16_t second) {
  switch (message) {
    case TWinMessage::Close:
      // The surrounding child window is closed when there is one, since closing the page alone
      // would leave an empty frame in the area.
      if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
      else
        close();
      break;
    // For both messages second is the PathNumber of the file whose uses list changed.
    case TWinMessage::UseAdded:
    case TWinMessage::UseRemoved: ReloadUses(second); break;
    default: break;
  }
}

void TDocumentWin::ReloadUses(int16_t fileId) {
  for (TObject* item : File->GetClosure())
    if (static_cast<TFileUseObj*>(item)->PathNumber == fileId && item != File) {
      // One match is enough for a rebuild, and the return keeps the loop off a closure that the
      // rebuild may have changed. The window's own file is left out of the match.
      File->RebuildUses();
      Update();
      return;
    }
}

bool TDocumentWin::UsesEnginesOf(const TFileUseObj& file) const {
  // A file does not inherit from itself. The test also assures the callers that File->Engines is
  // not null, which they dereference once this method has returned true.
  if (&file == File || !File->Engines) return false;
  for (TObject* item : File->GetClosure())
    if (item == &file) return true;
  return false;
}

void TDocumentWin::AddEngine(int16_t engine, const TFileUseObj& file) {
  if (!UsesEnginesOf(file)) return;
  // An engine that cannot be added is reported to the user, and the exception does not reach the
  // caller.
  try {
    File->Engines->AddInherited(file.Engines ? file.Engines->FindEngine(engine) : nullptr, File->SetList());
  } catch (const Exception& e) {
    MessageDlg(e.what(), TMsgKind::Error, mbOK);
  }
}

void TDocumentWin::RemoveEngine(int16_t engine, const TFileUseObj& file) {
  // The number is enough here, so removal does not depend on the source file still having the
  // engine.
  if (UsesEnginesOf(file)) File->Engines->RemoveInherited(engine);
}

void TDocumentWin::UpdateEngine(int16_t engine, const TFileUseObj& file) {
  // A change copies from the source definition, so without an engine list in file, or without that
  // engine in it, nothing happens.
  if (!UsesEnginesOf(file) || !file.Engines) return;
  if (const TMathEngDef* source = file.Engines->FindEngine(engine))
    File->Engines->ChangeInherited(*source, File->SetList());
}

void TDocumentWin::RuleChanged(TWinMessage message, TFileRules& file, TRuleDispObj& label) {
  if (message == TWinMessage::RuleAdded)
    File->Rules->RuleAdded(file, label);
  else if (message == TWinMessage::RuleRemoved)
    File->Rules->RuleRemoved(label);
  // Runs for whatever message came, so engines using the label's set are also unprepared when the
  // rule was neither added nor removed.
  if (File->Engines) File->Engines->UnprepareUsing(label.GetSetID());
}

void TDocumentWin::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (!Ready) return;
  // The file becomes current before Activated goes out and before Update, so that whatever they
  // set off finds the right one.
  Files.Current = File;
  if (OnFrameMessage) OnFrameMessage(TWinMessage::Activated, File->PathNumber, nullptr);
  CaretObj->CreateCaret();
  Scroll->UpdateBars();
  Update();
}

void TDocumentWin::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // Tests the caret and not Ready, as the focus can leave before Attach has made one, for instance
  // when Load shows an error.
  if (CaretObj) CaretObj->DestroyCaret();
}

bool TDocumentWin::focusNextPrevChild(bool) {
  // Refusing the focus change lets Tab and Shift+Tab reach the document as ordinary keys.
  return false;
}

// ToolInfo.Minimized, CanUndo and CanRedo depend on the window's state, so the menus are refreshed
// although no command has run.
void TDocumentWin::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The frame's child window passes its state on to the widget it holds.
  if (event->type() == QEvent::WindowStateChange && Ready) UpdateMenus();
}

}  // namespace tavlin
