// The document window's input: Qt's key and mouse events become records
// of the input queue, and the records, applied one at a time, become
// highlight operations.
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "display/format_cmd.h"
#include "display/paint_info.h"
#include "document/doc_collection.h"
#include "document/doc_key_list.h"
#include "document/file_use_obj.h"
#include "document/undo_stack.h"
#include "editing/doc_highlight.h"
#include "editing/input_queue.h"
#include "editing/selection_undo.h"
#include "math/math_obj.h"
#include "persist/key_list.h"
#include "shell/ui/document_win.h"
#include "shell/ui/document_win_parts.h"
#include "styles/style_list.h"
#include "support/dc.h"
#include "support/help_viewer.h"
#include "support/key_codes.h"
#include "support/text_codec.h"
#include "text/caret.h"

namespace tavlin {

namespace {

// Translates Qt's key and mouse events into records for the input queue, and applies such records
// to the highlighter according to its mode. Mouse moves are not queued: during a sweep or a drag
// mouseMoveEvent drives the highlighter directly. Positions pass through RecordMouse, which brings
// the drawing origin in line with the scroll position and leaves the point in Mouse, where
// DblClick finds it. FollowOnUp carries a double click on an object over to the release of the
// button, and FinishEdit ends a key's work by repainting and scrolling to the focus.
constexpr uint8_t chBackspace = 8;
constexpr uint8_t chReturn = 13;
constexpr uint8_t chEscape = 27;

bool IsModifierKey(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
         key == Qt::Key_AltGr;
}

uint8_t ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton: return input::mbRight;
    case Qt::MiddleButton: return input::mbMiddle;
    // Further buttons, such as back and forward, end here and count as the left one.
    default: return input::mbLeft;
  }
}

// The keys whose key-down is a command of the highlight.
bool IsCommandKey(uint16_t key) {
  // The range test relies on the four arrow codes being consecutive. Page Up and Page Down are
  // left out, because KeyDown handles them itself with the height of the window.
  return key == vkBack || key == vkTab || key == vkReturn || key == vkEscape || key == vkEnd || key == vkHome ||
         (key >= vkLeft && key <= vkDown) || key == vkDelete;
}

bool InMouseGesture(THighlightMode mode) {
  return mode == THighlightMode::DragMove || mode == THighlightMode::Sweep || mode == THighlightMode::CtrlSweep;
}

}  // namespace

// ---------------------------------------------------------------------------
// Qt's events become records

void TDocumentWin::keyPressEvent(QKeyEvent* event) {
  // One press can make two records: a key-down with the key code and a key press with the
  // character. A letter makes both, an arrow key just the first, as it brings no text.
  const int key = event->key();
  if (key == Qt::Key_F1) {
    ShowHelpContext(hcDocumentWin);
    return;
  }
  // Tested before the preview, so that pressing Shift or Ctrl alone does not leave it.
  if (IsModifierKey(key)) return;
  // The key that ends the preview is used up by that and is not recorded.
  if (LeavePreview()) return;
  const uint16_t shortcut = ShortCutFromQt(static_cast<Qt::Key>(key), event->modifiers());
  const uint8_t shift = ShiftStateFromQt(event->modifiers());
  InputQueue->RecordKeyDown(shortcut & 0xFF, shift, false);

  const QString text = event->text();
  if (text.size() != 1) return;
  const std::string bytes = ToWindows1252(text, '\0');
  const auto ch = static_cast<uint8_t>(bytes.empty() ? 0 : bytes[0]);
  // Backspace and Return bring text as well, but their key-down is already a command; recording
  // the character too would handle them twice. An empty conversion was turned into 0 and is
  // dropped here.
  if (ch == 0 || ch == chBackspace || ch == chReturn) return;
  // Escape takes effect at once when no engine runs and the window is not busy. Its character is
  // recorded in either case.
  if (ch == chEscape && !EnginesRunning() && !Busy()) {
    DC->BeginDraw();
    TDrawEnd drawEnd(*DC);
    Highlighter->CaretModeAt(CaretObj->X, CaretObj->Y);
  }
  InputQueue->RecordKeyPress(ch);
}

void TDocumentWin::keyReleaseEvent(QKeyEvent* event) {
  // Qt reports each auto-repeat as a release and a press: only the real
  // release ends the key.
  if (event->isAutoRepeat() || IsModifierKey(event->key())) return;
  const uint16_t shortcut = ShortCutFromQt(static_cast<Qt::Key>(event->key()), event->modifiers());
  InputQueue->KeyUp(shortcut & 0xFF, ShiftStateFromQt(event->modifiers()));
}

void TDocumentWin::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  // Unlike a key, the click that ends the preview goes on to be recorded.
  LeavePreview();
  const QPoint at = event->position().toPoint();
  InputQueue->RecordMouseDown(ButtonOf(event->button()), ShiftStateFromQt(event->modifiers()), at.x(), at.y());
}

void TDocumentWin::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  InputQueue->RecordMouseUp(ButtonOf(event->button()), ShiftStateFromQt(event->modifiers()), at.x(), at.y());
}

void TDocumentWin::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt has already reported the second press as a press of its own.
  if (event->button() == Qt::LeftButton) InputQueue->RecordDblClick();
}

void TDocumentWin::mouseMoveEvent(QMouseEvent* event) {
  // Moves count only while the queue knows of a pressed button. While the window is busy they are
  // dropped, so the highlighter is not changed in the middle of other work.
  if (Busy() || InputQueue->ButtonDown() == 0) return;
  const THighlightMode mode = Highlighter->Mode;
  const QPoint at = event->position().toPoint();
  const uint8_t shift = ShiftStateFromQt(event->modifiers());
  if (mode == THighlightMode::Sweep || mode == THighlightMode::CtrlSweep) {
    if (event->buttons() & Qt::LeftButton) {
      const TLPoint point = RecordMouse(at.x(), at.y(), input::mbLeft, shift);
      DC->BeginDraw();
      TDrawEnd drawEnd(*DC);
      Highlighter->MouseMove(point);
    } else {
      // The button came up outside the window.
      InputQueue->RecordMouseUp(input::mbLeft, shift, at.x(), at.y());
    }
  } else if (mode == THighlightMode::DragMove) {
    if (event->buttons() & Qt::RightButton) {
      const TLPoint point = RecordMouse(at.x(), at.y(), input::mbRight, shift);
      DC->BeginDraw();
      TDrawEnd drawEnd(*DC);
      Highlighter->DragOver(point, true);
    } else {
      // As in the sweep, a drag whose button is no longer held gets the release it missed.
      InputQueue->RecordMouseUp(input::mbRight, shift, at.x(), at.y());
    }
  }
  // Sweeping beyond the top or the bottom scrolls.
  if (at.y() < 0 || at.y() > Control->ClientRect().height()) ScrollIntoView(Highlighter->GetFocusRect());
  InputQueue->ProcessInput();
}

// True when this call ended a preview. The key handler stops on that, the mouse handler ignores
// it.
bool TDocumentWin::LeavePreview() {
  if (!IsPreview()) return false;
  EndPreview();
  return true;
}

TLPoint TDocumentWin::RecordMouse(int32_t x, int32_t y, uint8_t button, uint8_t shift) {
  // Mouse->Record works with the DC's origin; with a stale one the point would be off by the
  // distance scrolled since.
  SyncOrigin();
  Mouse->Record(*DC, x, y, button, shift);
  return {Mouse->X, Mouse->Y};
}

// ---------------------------------------------------------------------------
// The records applied

bool TDocumentWin::KeyDown(const input::TQKeyDown& key) {
  TDocHighlightObj& highlight = *Highlighter;
  // Keys are refused during a drag or a plain sweep. CtrlSweep is not in the test, so they still
  // work there.
  if (highlight.Mode == THighlightMode::DragMove || highlight.Mode == THighlightMode::Sweep) return false;
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  const uint16_t shortcut = ShortCutOf(key.Key, key.Shift);
  // Stays 0, which matches no branch below, when the shortcut is not listed or the file has no key
  // list.
  const uint8_t bound = ShortCutKeys.Exists() && ShortCutKeys->Contains(key.Shift, key.Key) && File->KeyList
                            ? File->KeyList->KeyKind(shortcut)
                            : 0;
  bool consumed = false;
  // The clipboard keys come before the bound ones, so a binding cannot take them over. They are
  // consumed even with nothing to cut, copy or paste; Shift+Delete without a selection must not
  // reach KeyCommand as a deletion.
  if (key.Key == vkDelete && key.Shift == ssShift) {
    if (highlight.HasSelection()) EditCutClick();
    consumed = true;
  } else if (key.Key == vkInsert && key.Shift == ssCtrl) {
    if (highlight.HasSelection()) EditCopyClick();
    consumed = true;
  } else if (key.Key == vkInsert && key.Shift == ssShift) {
    if (CanPaste()) EditPasteClick();
    consumed = true;
  } else if (bound == kkEngine) {
    if (highlight.EngineKey(shortcut, 0)) File->Modified = 1;
    consumed = true;
  } else if (bound == kkStyle) {
    if (TStyleObj* style = Doc->GetStyles().FindByShortCut(shortcut)) ApplyFormat(TFormatCmdObj::SetStyle(style));
    consumed = true;
  } else if (IsCommandKey(key.Key)) {
    // Exactly Ctrl+Return breaks the page; with other modifiers Return goes to KeyCommand, whose
    // answer decides whether the key is consumed.
    if (key.Key == vkReturn && key.Shift == ssCtrl) {
      InsertPgBrkClick();
      consumed = true;
    } else {
      consumed = highlight.KeyCommand(key.Shift, key.Key);
    }
  } else if (key.Key == vkPrior || key.Key == vkNext) {
    highlight.KeyPage(key.Shift, key.Key, Control->ClientSize().height());
    consumed = true;
  }
  FinishEdit();
  return consumed;
}

void TDocumentWin::KeyPress(const input::TQKeyPress& key, uint16_t shortCut) {
  const THighlightMode mode = Highlighter->Mode;
  if (mode == THighlightMode::DragMove || mode == THighlightMode::Sweep) return;
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  // KeyChar tells whether the character changed the document; one that did not leaves the modified
  // flag alone.
  if (Highlighter->KeyChar(key.Char, shortCut)) File->Modified = 1;
  FinishEdit();
}

void TDocumentWin::MouseDown(const input::TQMouseDown& mouse) {
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  const TLPoint point = RecordMouse(mouse.X, mouse.Y, mouse.Button, mouse.Shift);
  const THighlightMode mode = Highlighter->Mode;
  if (mouse.Button == input::mbRight) {
    if (mode != THighlightMode::Sweep) Highlighter->ShowCompletion(false);
    // The drag has the first try, and the menu opens only if it declines. Mode is read afresh
    // instead of from the local, because ShowCompletion and BeginDrag have run in between.
    if (!Highlighter->BeginDrag(point) &&
        (Highlighter->Mode == THighlightMode::Equation || Highlighter->HasMathHighlight(1, TDisplayState::Selected))) {
      int32_t sx = 0, sy = 0;
      if (DC->DocToScreen(point.X, point.Y, sx, sy)) Popup->popup(QPoint(sx, sy));
    }
  } else if (mouse.Button == input::mbLeft && mode != THighlightMode::DragMove) {
    Highlighter->MouseDown(point, mouse.Shift);
  }
}

void TDocumentWin::MouseUp(const input::TQMouseUp& mouse) {
  // Kept from before the calls below, which may change it: the later tests ask which gesture was
  // going on, not which mode followed.
  const THighlightMode mode = Highlighter->Mode;
  if (!InMouseGesture(mode)) return;
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  const TLPoint point = RecordMouse(mouse.X, mouse.Y, mouse.Button, mouse.Shift);
  // A drag ends with the right button and a sweep with the left. The release of the other button
  // leaves the gesture running.
  if (mouse.Button == input::mbRight && mode == THighlightMode::DragMove) {
    Highlighter->EndDrag(mouse.Button, point);
    ScrollIntoView(Highlighter->GetFocusRect());
  } else if (mouse.Button == input::mbLeft && mode != THighlightMode::DragMove) {
    Highlighter->MouseUp(mouse.Button, point, mouse.Shift);
    if (mode == THighlightMode::Sweep) ScrollIntoView(Highlighter->GetFocusRect());
  }
  Update();
  // A jump waits for the release, so that the sweep begun by the second press is finished first.
  if (FollowOnUp && mode != THighlightMode::DragMove) Highlighter->FollowJump(point);
  FollowOnUp = false;
}

void TDocumentWin::DblClick(const input::TQMouseDblClick&) {
  if (Highlighter->Mode == THighlightMode::DragMove) return;
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  // The position comes from the last recorded mouse event, as the double click's own record is not
  // used.
  const int32_t x = Mouse->X, y = Mouse->Y;
  if (Doc->ObjectAt(x, y)) {
    FollowOnUp = true;
    return;
  }
  Highlighter->Unhighlight();
  // Pushed before the equation exists, so that the record holds the highlight and the caret from
  // before the insertion.
  Doc->UndoStack->Push(std::make_unique<THighlightUndo>(*Highlighter, hkNewEquation, *CaretObj));
  // Laid out before the bottom is recomputed, which depends on the equation's height.
  LayoutObject(*Doc->NewEquation(x, y), TLayoutKind::Layout);
  Doc->RecomputeBottom();
  File->Modified = 1;
  // The sweep begins again in it, so that the release enters it.
  Highlighter->MouseDown({x, y}, Mouse->Shift);
}

void TDocumentWin::FinishEdit() {
  Update();
  ScrollIntoView(Highlighter->GetFocusRect());
}

}  // namespace tavlin
