// The document's editing steps that span several objects: placing the
// caret, a new line, a paste, joining two paragraphs, and the lines around
// the caret. Every step pushes its records with uaFurther, behind the first
// record that the editing code pushed for the user's action, so the whole
// step undoes with that action.
#include <algorithm>
#include <utility>
#include <vector>

#include "document/caret_info.h"
#include "document/defaults.h"
#include "document/doc_collection.h"
#include "text/break_obj.h"
#include "text/caret.h"
#include "text/page_setup.h"
#include "text/paragraph.h"

namespace tavlin {

namespace {

// Room below the document that a click may still reach.
constexpr int32_t ClickRoomBelow = 320;

}  // namespace

void TDocCollection::Reinsert(TDisplayObj* obj, std::unique_ptr<TDisplayObj> held, uint8_t undoKind, TInsertMode mode) {
  if (held)
    InsertNew(std::move(held), 0, undoKind, mode);
  else
    InsertObject(obj, 0, undoKind, mode);
}

// ---------------------------------------------------------------------------
// The caret

TParagraphObj* TDocCollection::CaretTo(int32_t x, int32_t y, TCaretTarget mode, TCaretObj& caret) {
  x = std::clamp(x, 0, std::max(0, DocWidth()));
  const int32_t lowest = std::max(0, DocHeight() + ClickRoomBelow);
  y = std::clamp(y, 0, lowest);
  TParagraphObj* paragraph = nullptr;
  switch (mode) {
    case TCaretTarget::Click: {
      TDisplayObj* obj = ObjectAt(x, y);
      paragraph = obj ? dynamic_cast<TParagraphObj*>(obj) : ParagraphAt(LeftMarginAt(x, y), y);
      if (paragraph) caret.ClickAt(x, y, *paragraph);
      break;
    }
    case TCaretTarget::LineStart:
      paragraph = dynamic_cast<TParagraphObj*>(ObjectAt(LeftMarginAt(x, y), y));
      if (paragraph) caret.ClickAt(paragraph->LeftAt(y), y, *paragraph);
      break;
    default:
      y = std::clamp(LineAbove(x, y), 0, lowest);
      paragraph = ParagraphAt(x, y);
      if (!paragraph) paragraph = ParagraphAt(LeftMarginAt(x, y), y);
      if (paragraph) {
        paragraph->SetCaret(paragraph->TextLength());
        caret.PlaceIn(paragraph);
      }
      break;
  }
  if (!paragraph) {
    caret.SetHeight(static_cast<int16_t>(std::min<int32_t>(DefaultLineHeight(), INT16_MAX)));
    caret.MoveTo(TextStartAt(x, y), LineY(x, y, TWhichLine::At));
  }
  return paragraph;
}

std::unique_ptr<TCaretInfo> TDocCollection::CaretInfo(const TCaretObj& caret, TParagraphObj* paragraph) {
  auto info = std::make_unique<TCaretInfo>();
  if (!paragraph)
    info->Kind = TCaretKind::NoParagraph;
  else if (paragraph->GetCaret() == 0)
    info->Kind = TCaretKind::Start;
  else if (paragraph->GetCaret() >= paragraph->TextLength())
    info->Kind = TCaretKind::End;
  else
    info->Kind = TCaretKind::Inside;

  auto line = [&](TWhichLine which) {
    const int32_t t = LineY(caret.X, caret.Y, which);
    const int32_t left = LeftMarginAt(caret.X, t);
    return TLRect{left, t, ColumnRightAt(left, t), t + LineHeightAt(left, t)};
  };
  // The break that stands on a line, soft ones aside: they come and go
  // with painting.
  auto breakOn = [&](const TLRect& r) -> TBreakObj* {
    const auto& breaks = Breaks();
    auto it = std::partition_point(breaks.begin(), breaks.end(),
                                   [&](const TBreakObj* b) { return b->GetY(TAnchor::BottomLeft) <= r.Top; });
    for (; it != breaks.end() && (*it)->GetY(TAnchor::TopLeft) < r.Bottom; ++it)
      if (!dynamic_cast<TSoftPageBrkObj*>(*it) && (*it)->GetY(TAnchor::BottomLeft) > r.Top) return *it;
    return nullptr;
  };
  info->AboveRect = line(TWhichLine::Above);
  info->LineRect = line(TWhichLine::At);
  info->BelowRect = line(TWhichLine::Below);
  info->BreakAbove = breakOn(info->AboveRect);
  info->BreakBelow = breakOn(info->BelowRect);
  return info;
}

// ---------------------------------------------------------------------------
// A new line

TParagraphObj* TDocCollection::NewLine(TParagraphObj* paragraph, TCaretObj& caret) {
  const int32_t h = DefaultLineHeight();
  if (!paragraph) {
    ShiftBelow(caret.X, caret.Y, uaFurther, false, h);
    CaretTo(caret.X, caret.Y + h, TCaretTarget::LineStart, caret);
    return nullptr;
  }
  if (paragraph->GetCaret() == 0) {
    ShiftBelow(paragraph->GetX(TAnchor::TopLeft), paragraph->GetY(TAnchor::TopLeft), uaFurther, false, h);
    caret.PlaceIn(paragraph);
    return nullptr;
  }
  if (paragraph->GetCaret() >= paragraph->TextLength()) {
    ShiftBelow(caret.X, caret.Y + 1, uaFurther, false, h);
    CaretTo(caret.X, paragraph->GetY(TAnchor::BottomLeft), TCaretTarget::LineStart, caret);
    return nullptr;
  }

  if (!Surface) throw Exception("TDocCollection.NewLine - No surface");
  TDC& dc = *Surface;
  PushUndo(std::make_unique<TTextUndo>(*paragraph, uaFurther));
  const int32_t oldHeight = paragraph->Height;
  const int32_t caretY = caret.Y;
  std::unique_ptr<TDisplayObj> held = DeleteObject(paragraph, 0, uaFurther, TInsertMode::Restored);
  std::unique_ptr<TParagraphObj> second;
  {
    dc.BeginDraw();
    TDrawEnd drawEnd(dc);
    second = paragraph->Split(dc, paragraph->GetX(TAnchor::TopLeft), paragraph->GetY(TAnchor::BottomLeft));
  }
  second->SetPos(LeftMarginAt(paragraph->GetX(TAnchor::TopLeft), paragraph->GetY(TAnchor::TopLeft)),
                 paragraph->GetY(TAnchor::BottomLeft), TAnchor::TopLeft);
  DropSoftBreaks(caretY);
  ShiftFrom(caretY, second->GetY(TAnchor::BottomLeft) - paragraph->GetY(TAnchor::TopLeft) - oldHeight, uaFurther);
  Reinsert(paragraph, std::move(held), uaFurther, TInsertMode::Restored);
  auto* placed = static_cast<TParagraphObj*>(InsertNew(std::move(second), 0, uaFurther, TInsertMode::New));
  caret.PlaceIn(placed);
  if (OnInvalidate) OnInvalidate(caretY, Bottom);
  return placed;
}

// ---------------------------------------------------------------------------
// Joining

void TDocCollection::MergeWithPrevious(TParagraphObj*& paragraph) {
  if (!paragraph) return;
  auto* previous = static_cast<TParagraphObj*>(PrevOfClass(typeid(TParagraphObj), paragraph));
  if (!previous || paragraph->GetY(TAnchor::TopLeft) - previous->GetY(TAnchor::BottomLeft) >= DefaultLineHeight())
    return;
  auto record = std::make_unique<TTextUndo>(*previous, uaFurther);
  if (!previous->Join(*paragraph)) return;  // too long: stays two paragraphs
  (void)DeleteObject(paragraph, -paragraph->Height, uaFurther, TInsertMode::Restored);
  PushUndo(std::move(record));
  Relayout(*previous, TLayoutKind::Shift, uaFurther);
  paragraph = previous;
}

// ---------------------------------------------------------------------------
// Pasting

TDisplayObj* TDocCollection::PasteAt(const TDisplayCollection& source, int32_t x, int32_t y) {
  DropSoftBreaks(0);
  if (source.GetCount() == 0) return nullptr;
  if (!Surface) throw Exception("TDocCollection.PasteAt - No surface");
  TDC& dc = *Surface;
  dc.BeginDraw();
  TDrawEnd drawEnd(dc);

  // The content is built apart, under the section in force at the point.
  std::unique_ptr<TDefaults> defaults = GetDefaults().Copy();
  defaults->PageSetup = CloneOf(PageSetupAt(x, y));
  TDisplayCollection content(defaults.get());
  content.OnLayout = OnLayout;

  TParagraphObj* head = nullptr;
  int32_t headTop = y;
  int32_t oldHeight = 0;
  std::unique_ptr<TDisplayObj> held;
  if (TParagraphObj* paragraph = ParagraphAt(LeftMarginAt(x, y), y)) {
    int32_t cx = x, cy = y;
    paragraph->SetCaret(paragraph->CharAt(dc, cx, cy));
    PushUndo(std::make_unique<TTextUndo>(*paragraph, uaFurther));
    oldHeight = paragraph->Height;
    headTop = paragraph->GetY(TAnchor::TopLeft);
    held = DeleteObject(paragraph, 0, uaFurther, TInsertMode::Restored);
    std::unique_ptr<TParagraphObj> tail;
    if (paragraph->GetCaret() == 0) {
      // The whole paragraph follows the pasted content. It leaves the
      // document unchanged (its deletion record may hold it), so the text
      // after the caret is a copy.
      tail = CloneOf(*paragraph);
      held.reset();
    } else {
      tail = paragraph->Split(dc, LeftMarginAt(x, y), paragraph->GetY(TAnchor::TopLeft) + paragraph->LineHeight());
      head = paragraph;
    }
    content.PlaceBetween(dc, head, std::move(tail), source);
    if (head) {
      Reinsert(head, std::move(held), uaFurther, TInsertMode::Restored);
      const int32_t added = content.GetCount() > 0 ? content.Bottom - headTop - oldHeight : head->Height - oldHeight;
      ShiftFrom(y + 1, added, uaFurther);
    } else {
      content.ShiftFrom(0, headTop - content.TopY(), uaNone);
      ShiftFrom(headTop, content.Bottom - headTop - oldHeight, uaFurther);
    }
  } else {
    content.PlaceBetween(dc, nullptr, nullptr, source);
    content.ShiftFrom(0, y - content.TopY(), uaNone);
    ShiftFrom(y, content.Bottom - y, uaFurther);
  }

  // Into the document from the back: each goes before the objects at its
  // very position, which keeps the content's own order among equals.
  const int count = content.GetCount();
  std::vector<TDisplayObj*> placed(static_cast<std::size_t>(count));
  // The pasted objects still draw with the styles of the source's sheet,
  // which goes with the source: they take the document's styles of the
  // same names.
  TStyleList& sheet = GetStyles();
  for (int i = count - 1; i >= 0; --i) {
    std::unique_ptr<TDisplayObj> obj(static_cast<TDisplayObj*>(content.Delete(i)));
    if (auto* character = dynamic_cast<TCharDispObj*>(obj.get())) character->RebindStyle(sheet);
    placed[static_cast<std::size_t>(i)] = InsertNew(std::move(obj), 0, uaFurther, TInsertMode::Plain);
  }
  TPageSetupObj* parent = GetDefaults().PageSetup.get();
  for (TDisplayObj* obj : placed) {
    if (auto* setup = dynamic_cast<TPageSetupObj*>(obj)) {
      setup->Parent = parent;
      TDisplayCollection::ApplySection(IndexOf(setup) + 1, false);
    } else {
      ApplyControlsAt(*obj);
    }
  }
  if (!placed.empty()) {
    const int first = IndexOf(placed.front());
    RelayoutFrom(dc, first, uaFurther, first + count);
  }
  if (OnInvalidate) OnInvalidate(std::min(y, headTop), Bottom);
  return placed.empty() ? head : placed.back();
}

}  // namespace tavlin
