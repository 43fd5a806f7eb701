// Queries by position: objects at a point, sections, the line grid and
// page geometry.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "document/defaults.h"
#include "document/display_collection.h"
#include "document/page_collection.h"
#include "math/math_obj.h"
#include "styles/style_list.h"
#include "support/units.h"
#include "text/break_obj.h"
#include "text/page_setup.h"
#include "text/paragraph.h"

namespace tavlin {

namespace {

// The leading of a 12-point font, for a style that has no usable one.
constexpr double FallbackLeadingPoints = 14.4;

// A style's leading in logical units; a leading of 0 or less (a damaged
// file, pasted RTF) gives the leading of the style's font size instead.
int32_t UsableLeading(const TStyleObj& style) {
  // Each result is used only when above 0, so a leading that rounds to nothing also falls through.
  // The sign of the size is dropped: sizes 10 and -10 both give 12 points.
  if (const int32_t h = style.LeadingUnits(); h > 0) return h;
  if (const int32_t h = PointsToLogical(std::abs(style.GetSize()) * 1.2); h > 0) return h;
  return PointsToLogical(FallbackLeadingPoints);
}

// The result is null for a setup without a margin control, so callers test it or pass it to
// PageMargins, which accepts null.
const TMarginCtrlObj* MarginsOf(const TPageSetupObj& setup) {
  return setup.FindControl<TMarginCtrlObj>();
}

}  // namespace

// Relies on the objects being in order of position: the first one is the topmost. An empty
// collection gives 0.
int32_t TDisplayCollection::TopY() const {
  return GetCount() > 0 ? Object(0)->GetY(TAnchor::TopLeft) : 0;
}

// ---------------------------------------------------------------------------
// Objects at a point

TParagraphObj* TDisplayCollection::ParagraphAt(int32_t x, int32_t y) {
  // PositionOf may return the count, one past the last object, hence the clamp; in an empty
  // collection the scan starts at -1 and finds nothing.
  for (int i = std::min(PositionOf(x, y), GetCount() - 1); i >= 0; --i) {
    auto* paragraph = dynamic_cast<TParagraphObj*>(Object(i));
    if (!paragraph) continue;
    if (paragraph->ContainsPoint(x, y)) return paragraph;
    // A paragraph that starts above y and misses the point ends the search. One that starts at y
    // or lower does not, since an earlier paragraph may still reach down to the point.
    if (paragraph->GetY(TAnchor::TopLeft) < y) break;
  }
  return nullptr;
}

// Scans from the top, so where objects overlap the earliest in order wins. Stopping at the first
// object that starts below y is right only while the order by top holds.
TDisplayObj* TDisplayCollection::ObjectAt(int32_t x, int32_t y) {
  for (TObject* item : *this) {
    auto* obj = static_cast<TDisplayObj*>(item);
    if (obj->GetY(TAnchor::TopLeft) > y) break;
    if (obj->ContainsPoint(x, y)) return obj;
  }
  return nullptr;
}

// Without a paragraph at the point this is a position between objects and may equal the count, so
// clamp it before using it as an index.
int TDisplayCollection::IndexAt(int32_t x, int32_t y) {
  if (TParagraphObj* paragraph = ParagraphAt(x, y)) return IndexOf(paragraph);
  return PositionOf(x, y);
}

// Types match exactly; a derived class does not count. Page setups are found by binary search and
// fall back to the default setup, while other types give null when none is found.
TDisplayObj* TDisplayCollection::LastBefore(const std::type_info& type, int32_t x, int32_t y) {
  if (type == typeid(TPageSetupObj)) {
    const auto& setups = PageSetups();
    auto it = std::partition_point(setups.begin(), setups.end(),
                                   [y](const TPageSetupObj* s) { return s->GetY(TAnchor::TopLeft) < y; });
    return it == setups.begin() ? GetDefaults().PageSetup.get() : *(it - 1);
  }
  for (int i = PositionOf(INT32_MIN, y) - 1; i >= 0; --i)
    if (typeid(*Object(i)) == type) return Object(i);
  return nullptr;
}

TDisplayObj* TDisplayCollection::PrevOfClass(const std::type_info& type, const TDisplayObj* obj) {
  for (int i = obj ? IndexOf(obj) - 1 : -1; i >= 0; --i)
    if (typeid(*Object(i)) == type) return Object(i);
  return nullptr;
}

TDisplayObj* TDisplayCollection::NextOfClass(const std::type_info& type, const TDisplayObj* obj) {
  // The default page setup, which LastBefore may return, stands outside the collection, so like
  // null it means searching from the first object.
  const bool fromStart = !obj || obj == GetDefaults().PageSetup.get();
  int i = fromStart ? 0 : IndexOf(obj) + 1;
  // IndexOf gives -1 for an object that is not in the collection, which makes i 0. Without this
  // test the search would wrongly begin at the first object.
  if (!fromStart && i == 0) return nullptr;
  for (; i < GetCount(); ++i)
    if (typeid(*Object(i)) == type) return Object(i);
  return nullptr;
}

// A setup standing exactly at y already governs here, unlike in LastBefore. With setups at 0 and
// 500, y = 500 gives the second one here and the first one there.
TPageSetupObj& TDisplayCollection::PageSetupAt(int32_t, int32_t y) {
  const auto& setups = PageSetups();
  auto it = std::partition_point(setups.begin(), setups.end(),
                                 [y](const TPageSetupObj* s) { return s->GetY(TAnchor::TopLeft) <= y; });
  return it == setups.begin() ? *GetDefaults().PageSetup : **(it - 1);
}

int32_t TDisplayCollection::LeftMarginAt(int32_t x, int32_t y) {
  const TMarginCtrlObj* margins = MarginsOf(PageSetupAt(x, y));
  return margins ? margins->LeftMargin : DefaultMargin;
}

int32_t TDisplayCollection::ColumnRightAt(int32_t x, int32_t y) {
  const TMarginCtrlObj* margins = MarginsOf(PageSetupAt(x, y));
  return (margins ? *margins : PageMargins(nullptr)).ColumnRight();
}

TTabInfo TDisplayCollection::TabInfoAt(int32_t x, int32_t y) {
  TPageSetupObj& setup = PageSetupAt(x, y);
  const auto* tabs = setup.FindControl<TTabCtrlObj>();
  const TMarginCtrlObj* margins = MarginsOf(setup);
  return {tabs ? tabs->TabSpacing : DefaultTabSpacing, margins ? margins->LeftMargin : DefaultMargin};
}

// The default setup's width is the starting value, so the result is never narrower than that, even
// when every section is.
int32_t TDisplayCollection::MaxPageWidth() const {
  const TMarginCtrlObj* margins = MarginsOf(*GetDefaults().PageSetup);
  int32_t widest = (margins ? *margins : PageMargins(nullptr)).PageWidth();
  for (const TPageSetupObj* setup : PageSetups())
    if (const TMarginCtrlObj* own = MarginsOf(*setup)) widest = std::max(widest, own->PageWidth());
  return widest;
}

// ---------------------------------------------------------------------------
// The line grid

int32_t TDisplayCollection::DefaultLineHeight() {
  return UsableLeading(GetStyles().TextStyle());
}

int32_t TDisplayCollection::LineHeightAt(int32_t x, int32_t y) {
  if (TParagraphObj* paragraph = ParagraphAt(x, y)) return paragraph->LineHeight();
  return DefaultLineHeight();
}

// The grid starts anew at the bottom of the nearest preceding block that ends at or above y, or at
// 0 when there is none. A block that still reaches below y is passed over.
int32_t TDisplayCollection::GridY(int32_t x, int32_t y) {
  int32_t e = 0;
  for (int i = std::min(IndexAt(x, y), GetCount() - 1); i >= 0; --i) {
    TDisplayObj& obj = *Object(i);
    if (IsBlock(obj) && obj.GetY(TAnchor::BottomLeft) <= y) {
      e = obj.GetY(TAnchor::BottomLeft);
      break;
    }
  }
  return GridFrom(e, y);
}

int32_t TDisplayCollection::LineY(int32_t x, int32_t y, TWhichLine which) {
  // Each round either answers or goes on with TWhichLine::At, which answers in the
  // round after: at most three rounds.
  for (;;) {
    TParagraphObj* paragraph = ParagraphAt(x, y);
    // A point beside the text may miss its paragraph, so the same height is tried again at the
    // left margin.
    if (!paragraph) paragraph = ParagraphAt(LeftMarginAt(x, y), y);
    if (paragraph) {
      int32_t top;
      if (paragraph->LineTop(y, which, top)) return top;
      if (which == TWhichLine::Below) {
        // The wanted line lies outside this paragraph, so y steps one unit past its edge and the
        // next round looks up whatever line stands there.
        y = paragraph->GetY(TAnchor::BottomLeft) + 1;
      } else if (which == TWhichLine::Above) {
        y = paragraph->GetY(TAnchor::TopLeft) - 1;
      } else {
        return paragraph->GetY(TAnchor::TopLeft);
      }
      which = TWhichLine::At;
      continue;
    }
    const int32_t c = GridY(x, y);
    if (which == TWhichLine::At) return c;
    if (which == TWhichLine::Below) return c + DefaultLineHeight();
    // One unit above the grid line lies in the line before, which may belong to a paragraph with
    // its own line height; the next round finds out.
    y = c - 1;
    which = TWhichLine::At;
  }
}

// ---------------------------------------------------------------------------
// Pages

int TDisplayCollection::PageNumberAt(int32_t y) {
  // Counts only breaks that exist now, so the soft ones must have been made down to y. With page
  // breaks at 1000 and 2000 and a continuous section at 1500, y = 1999 is on page 2 and y = 2000
  // on page 3.
  int page = 1;
  for (const TBreakObj* brk : Breaks()) {
    if (brk->GetY(TAnchor::TopLeft) > y) break;
    if (brk->BreakKind != TBreakKind::ContinuousSection) ++page;
  }
  return page;
}

const TMarginCtrlObj& TDisplayCollection::PageMarginsAt(int32_t y) {
  // The dereference relies on LastBefore falling back to the default setup for this type instead
  // of returning null.
  const auto& setup = static_cast<TPageSetupObj&>(*LastBefore(typeid(TPageSetupObj), 0, y));
  return PageMargins(MarginsOf(setup));
}

int32_t TDisplayCollection::PageHeightAt(int32_t y) {
  return PageMarginsAt(y).PageHeight();
}

int32_t TDisplayCollection::PageWidthAt(int32_t y) {
  return PageMarginsAt(y).PageWidth();
}

int32_t TDisplayCollection::PrintableHeightAt(int32_t y) {
  const TMarginCtrlObj& margins = PageMarginsAt(y);
  return margins.PageHeight() - margins.TopMargin - margins.BottomMargin;
}

// Measures from the middle of the last break that starts a page. Between that break's top and its
// middle the difference is negative, so it counts as 0.
double TDisplayCollection::InchesOnPage(int32_t y) {
  int32_t from = 0;
  for (const TBreakObj* brk : Breaks()) {
    if (brk->GetY(TAnchor::TopLeft) > y) break;
    if (brk->BreakKind != TBreakKind::ContinuousSection) from = brk->GetY(TAnchor::MiddleLeft);
  }
  return LogicalToInches(std::max(0, y - from));
}

// ---------------------------------------------------------------------------
// Styles and content

int TDisplayCollection::CountUsingStyle(const TStyleObj* style) const {
  int count = 0;
  for (TObject* item : *this)
    if (auto* obj = dynamic_cast<TCharDispObj*>(item); obj && obj->UsesStyle(style)) ++count;
  return count;
}

// Passes the change to every character object without first asking whether it uses the style.
void TDisplayCollection::StyleChanged(TStyleObj* style) {
  for (TObject* item : *this)
    if (auto* obj = dynamic_cast<TCharDispObj*>(item)) obj->StyleChanged(style);
}

// The position is set before the insertion because the order depends on it. The collection takes
// ownership, and the returned pointer only refers to the object. With uaFurther the record belongs
// to the action under way, so the caller pushes that action's first record. The cast requires
// DefBox to be a TMathObj.
TMathObj* TDisplayCollection::NewEquation(int32_t x, int32_t y) {
  std::unique_ptr<TDisplayObj> clone = GetDefaults().DefBox->CloneMe();
  clone->SetPos(x, y, TAnchor::TopLeft);
  clone->SetSelected(true);
  return static_cast<TMathObj*>(InsertNew(std::move(clone), 0, uaFurther, TInsertMode::New));
}

}  // namespace tavlin
