// The text caret of a document window, painted by the window itself.
//
// (`X`, `Y`) is the caret's document position, its top. The caret exists
// (`Created`) while its window has the input focus: the window creates it
// on gaining the focus and destroys it on losing it. It shows (`Shown`) only
// while it exists and is wanted; while it shows, the window's blink timer
// calls Blink, which alternates the visible phase. Every change of what the
// caret covers on screen invalidates that rectangle on its surface, and
// Paint draws it in the visible phase only, so a repaint always shows it as
// it stands.
#pragma once

#include <cstdint>

#include "display/display_obj.h"

namespace tavlin {

class TParagraphObj;

// The way a caret step goes; other values stay where they are.
enum class TCaretStepKind : uint8_t { Right = 0, Left = 1 };

// One step of the caret along a line: right by Amount, or left by Amount
// but not past Limit.
struct TCaretStep {
  TCaretStepKind Kind = TCaretStepKind::Right;
  int32_t Amount = 0;
  int32_t Limit = 0;
};

class TCaretObj : public TPointObj {
public:
  explicit TCaretObj(TDC* surface);

  void MoveTo(int32_t x, int32_t y);
  // Sizes the caret in device pixels, at least one each way.
  void CreateCaret();
  void DestroyCaret();
  void SetHeight(int16_t h);
  // Into the paragraph at its caret; none keeps the point.
  void PlaceIn(TParagraphObj* paragraph);
  // The paragraph's caret goes to the character nearest the point.
  void ClickAt(int32_t x, int32_t y, TParagraphObj& paragraph);
  // Selections of equations need no caret; every other kind does.
  void SetMode(TSelKind kind);
  void MoveBy(const TCaretStep& step);
  TLRect GetRect() const;
  void HideNow();
  void Want() { Wanted = true; }
  void Unwant() { Wanted = false; }
  void Update();
  // The blink timer's tick: the visible phase turns while the caret shows.
  void Blink();
  void Paint(TDC& dc) const;

  bool IsVisible() const { return Shown && Lit; }

  int16_t CaretHeight = 0;
  int16_t CaretWidth = 2;
  bool Wanted = false;
  bool Shown = false;
  TDC* Surface;
  bool Created = false;

private:
  void Show();
  void Hide();
  // The rectangle painted: at least one device pixel wide and high.
  TLRect PaintedRect() const;
  void InvalidateCaret() const;

  int32_t PixelWidth = 1;
  int32_t PixelHeight = 1;
  bool Lit = true;
};

}  // namespace tavlin
