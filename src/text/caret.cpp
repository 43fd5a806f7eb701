/*
 * Keeps the caret's position, size and visibility and turns each change into an invalidated
 * rectangle, which Paint fills later. Three flags work together: Created gates invalidation and
 * showing, Wanted is the request, and Shown is the state that Update brings into line with it.
 * Want and Unwant only set the request, so Update must follow for it to take effect. Measuring in
 * a paragraph happens between BeginDraw and EndDraw on the caret's surface.
 */
#include "text/caret.h"

#include <algorithm>

#include "support/color_list.h"
#include "text/paragraph.h"

namespace tavlin {

namespace {

// Drawing on the caret's own surface for the length of a measurement.
class TDrawGuard {
public:
  // Pairing the calls by scope ends the drawing even when a measurement throws.
  explicit TDrawGuard(TDC& dc) : DC(dc) { DC.BeginDraw(); }
  ~TDrawGuard() { DC.EndDraw(); }
  TDrawGuard(const TDrawGuard&) = delete;
  TDrawGuard& operator=(const TDrawGuard&) = delete;

private:
  TDC& DC;
};

}  // namespace

TCaretObj::TCaretObj(TDC* surface) : TPointObj(0, 0), Surface(surface) {}

TLRect TCaretObj::GetRect() const {
  return {X, Y, X + CaretWidth, Y + CaretHeight};
}

TLRect TCaretObj::PaintedRect() const {
  return {X, Y, X + std::max<int32_t>(CaretWidth, PixelWidth), Y + std::max<int32_t>(CaretHeight, PixelHeight)};
}

void TCaretObj::InvalidateCaret() const {
  if (Surface && Created) Surface->InvalidateLRect(PaintedRect(), true);
}

void TCaretObj::MoveTo(int32_t x, int32_t y) {
  // Called on both sides of the change: first for the rectangle being left, then for the one being
  // entered.
  InvalidateCaret();
  X = x;
  Y = y;
  InvalidateCaret();
}

void TCaretObj::CreateCaret() {
  if (Created) return;
  int32_t width = 1;
  int32_t height = 1;
  if (Surface) {
    int32_t px = 0;
    int32_t py = 0;
    Surface->LogicalToPixels(CaretWidth, CaretHeight, px, py);
    // A caret narrower than a pixel would vanish: paint whole pixels.
    Surface->PixelsToLogical(std::max(px, 1), std::max(py, 1), width, height);
  }
  PixelWidth = width;
  PixelHeight = height;
  // Must be set before MoveTo, because InvalidateCaret does nothing while the caret is not
  // created.
  Created = true;
  Shown = false;
  MoveTo(X, Y);
}

void TCaretObj::DestroyCaret() {
  if (!Created) return;
  // Hide has to run while Created is still true, or the caret's rectangle would not be
  // invalidated.
  if (Shown) Hide();
  Created = false;
}

void TCaretObj::SetHeight(int16_t h) {
  if (h == CaretHeight) return;
  CaretHeight = h;
  if (!Created) return;
  DestroyCaret();
  CreateCaret();
  // CreateCaret leaves Shown false, so this brings a wanted caret back, in its lit phase.
  Update();
}

void TCaretObj::PlaceIn(TParagraphObj* paragraph) {
  if (!paragraph) return;
  if (!paragraph->HasBuffer() || !Surface) {
    MoveTo(paragraph->X, paragraph->Y);
    return;
  }
  SetHeight(static_cast<int16_t>(std::min<int32_t>(paragraph->LineHeight(), INT16_MAX)));
  // An empty text has no character to stand at: the start of its first line.
  int32_t x = paragraph->LineLeft(1, false);
  int32_t y = paragraph->TextTop();
  {
    TDrawGuard draw(*Surface);
    paragraph->LocationOf(*Surface, paragraph->GetCaret(), x, y);
  }
  MoveTo(x, y);
}

void TCaretObj::ClickAt(int32_t x, int32_t y, TParagraphObj& paragraph) {
  SetHeight(static_cast<int16_t>(std::min<int32_t>(paragraph.LineHeight(), INT16_MAX)));
  if (Surface) {
    TDrawGuard draw(*Surface);
    paragraph.SetCaret(paragraph.CharAt(*Surface, x, y));
  }
  MoveTo(x, y);
}

void TCaretObj::SetMode(TSelKind kind) {
  Wanted = kind != TSelKind::Equations && kind != TSelKind::Equation;
  Update();
}

void TCaretObj::MoveBy(const TCaretStep& step) {
  if (step.Kind == TCaretStepKind::Right)
    MoveTo(X + step.Amount, Y);
  else if (step.Kind == TCaretStepKind::Left)
    MoveTo(std::max(X - step.Amount, step.Limit), Y);
}

void TCaretObj::Show() {
  Shown = true;
  Lit = true;
  InvalidateCaret();
}

void TCaretObj::Hide() {
  InvalidateCaret();
  Shown = false;
}

void TCaretObj::HideNow() {
  // Wanted is left as it is, so a later Update can show the caret again.
  if (Shown) Hide();
}

void TCaretObj::Update() {
  if (!Created) return;
  if (Wanted && !Shown)
    Show();
  else if (Shown && !Wanted)
    Hide();
}

void TCaretObj::Blink() {
  if (!Shown) return;
  Lit = !Lit;
  InvalidateCaret();
}

void TCaretObj::Paint(TDC& dc) const {
  if (!IsVisible()) return;
  dc.FillLRect(PaintedRect(), QBrush(ToQColor(ColorList->TextColor)));
}

}  // namespace tavlin
