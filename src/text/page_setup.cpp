/*
 * Implements the section break that carries a section's controls, from creation and storage to
 * layout, painting and RTF. FindControl is the centre of it: layout, painting and the applying of
 * controls ask it for the control in force, which may come from Parent. SetControl and TakeControl
 * work on the own list alone, and so do Store and WriteRTF, so inherited values are neither saved
 * nor exported here. Parent must be set after loading before inherited controls can be found.
 */
#include "text/page_setup.h"

#include "persist/object_stream.h"

namespace tavlin {

namespace {

constexpr char ContinuousCaption[] = "(Section break - continuous)";
constexpr char NewPageCaption[] = "(Section break - new page)";

// The margin marks are arrowheads at scale 1: tip on the point, 3 units
// long and 1 unit to either side.
constexpr int32_t MarkLength = 3;
constexpr int32_t MarkHalfWidth = 1;

// An arrowhead with its tip at (x, y), pointing right for direction 1 and
// left for -1, in the selected pen.
void DrawMarginMark(TDC& dc, int32_t x, int32_t y, int32_t direction) {
  // With x 100, direction 1 puts the base at 97 and direction -1 at 103, so the tip stays on x
  // either way.
  const int32_t baseX = x - direction * MarkLength;
  dc.MoveToL(x, y);
  dc.LineToL(baseX, y - MarkHalfWidth);
  dc.LineToL(baseX, y + MarkHalfWidth);
  dc.LineToL(x, y);
}

TControlObj& ControlAt(const TCollection& list, int index) {
  return *list.At<TControlObj>(index);
}

}  // namespace

TPageSetupObj::TPageSetupObj(TStyleObj* style, TPageSetupObj* parent, int32_t y)
    : TBreakObj(style), Parent(parent), ControlList(std::make_unique<TCollection>()) {
  BreakKind = TBreakKind::ContinuousSection;
  Y = y;
  Height = 0;
}

TPageSetupObj::TPageSetupObj(const TPageSetupObj& other)
    : TBreakObj(other), Parent(other.Parent), ControlList(std::make_unique<TCollection>()) {
  // Each control is cloned because both lists own their items; sharing a pointer would free it
  // twice.
  for (int i = 0; i < other.ControlList->GetCount(); ++i) ControlList->Add(ControlAt(*other.ControlList, i).Clone());
}

std::unique_ptr<TPageSetupObj> TPageSetupObj::CreateDefaults(TStyleObj* style) {
  auto setup = std::make_unique<TPageSetupObj>(style, nullptr, 0);
  auto add = [&](std::unique_ptr<TControlObj> control) {
    control->UseDefaults = 1;
    setup->ControlList->Add(std::move(control));
  };
  add(std::make_unique<TFontCtrlObj>(style));
  add(std::make_unique<TMarginCtrlObj>());
  add(std::make_unique<TTabCtrlObj>());
  add(std::make_unique<TRuleIDCtrlObj>());
  add(std::make_unique<TEquNumCtrlObj>());
  return setup;
}

void TPageSetupObj::Load(TObjectStream& stream) {
  TBreakObj::Load(stream);
  ControlList = ReadControls(stream, "TPageSetupObj.Load");
  // Parent is not part of the record, so until a caller sets it, lookups see only the controls
  // just read.
  LayoutValid = 0;
  Anchor = TAnchor::TopLeft;
  Parent = nullptr;
}

void TPageSetupObj::Store(TObjectStream& stream) const {
  TBreakObj::Store(stream);
  stream.Put(ControlList.get());
}

void TPageSetupObj::AssignBreak(std::unique_ptr<TBreakObj> other) {
  // The swap must come before the base call, which takes other away and with it the object that
  // setup points to.
  if (auto* setup = dynamic_cast<TPageSetupObj*>(other.get())) {
    Parent = setup->Parent;
    ControlList.swap(setup->ControlList);  // our old controls go with other
  }
  TBreakObj::AssignBreak(std::move(other));
}

TControlObj* TPageSetupObj::FindControl(const std::type_info& type) const {
  // The nearest setup wins, so a section's own control hides the one in Parent. The walk ends at a
  // setup without Parent, so the chain must not form a loop.
  for (const TPageSetupObj* setup = this; setup; setup = setup->Parent)
    if (int index = IndexOfControl(*setup->ControlList, type); index >= 0)
      return setup->ControlList->At<TControlObj>(index);
  return nullptr;
}

void TPageSetupObj::SetControl(std::unique_ptr<TControlObj> control) {
  if (!control) return;
  const TControlObj& added = *control;
  // The class is the control's dynamic one, taken through a reference that stays valid until the
  // control moves into the list. The search starts anew after each removal because the indexes
  // shift.
  for (int index; (index = IndexOfControl(*ControlList, typeid(added))) >= 0;) ControlList->AtFree(index);
  ControlList->Add(std::move(control));
}

std::unique_ptr<TControlObj> TPageSetupObj::TakeControl(const std::type_info& type) {
  int index = IndexOfControl(*ControlList, type);
  if (index < 0) return nullptr;
  // Delete, unlike AtFree, leaves the control alive, and the caller becomes its owner.
  return std::unique_ptr<TControlObj>(static_cast<TControlObj*>(ControlList->Delete(index)));
}

void TPageSetupObj::ApplyControls(TDisplayObj& obj) const {
  for (const std::type_info* type : {&typeid(TMarginCtrlObj), &typeid(TFontCtrlObj), &typeid(TTabCtrlObj),
                                     &typeid(TRuleIDCtrlObj), &typeid(TEquNumCtrlObj)})
    if (TControlObj* control = FindControl(*type)) control->ApplyTo(obj);
}

void TPageSetupObj::AssignControls(const TPageSetupObj& other) {
  for (int i = 0; i < other.ControlList->GetCount(); ++i) {
    const TControlObj& source = ControlAt(*other.ControlList, i);
    // When the match is found in Parent, the shared control itself changes, and with it every
    // setup that inherits it. A class found nowhere along the chain is passed over.
    if (TControlObj* mine = FindControl(typeid(source))) mine->Assign(source);
  }
}

std::unique_ptr<TDisplayObj> TPageSetupObj::CloneMe() const {
  return std::make_unique<TPageSetupObj>(*this);
}

bool TPageSetupObj::InSelectionBand(const TLRect& band, TSelKind mode) {
  return TBreakObj::InSelectionBand(band, mode) || IntersectsRect(band);
}

int32_t TPageSetupObj::Layout(TDC& dc) {
  // Kept so that the caller gets the difference: a new break of height 0 with a line height of 50
  // returns 50, and laying it out again returns 0.
  const int16_t old = Height;
  const TMarginCtrlObj* margins = FindControl<TMarginCtrlObj>();
  Width = static_cast<int16_t>(margins ? margins->PageWidth() : 0);
  Height = StyleLineHeight();
  LayoutValid = 1;
  return Height - old;
}

const char* TPageSetupObj::Caption() const {
  return BreakKind == TBreakKind::ContinuousSection ? ContinuousCaption : NewPageCaption;
}

void TPageSetupObj::Paint(TDC& dc, TPaintInfo& info) {
  if ((info.Options & poSectionMarks) == 0) return;
  TBreakObj::Paint(dc, info);
  const TColor color = CaptionColor(info);
  const char* caption = Caption();
  TCaptionFont font(dc, *this, caption, color);
  const int32_t y = GetY(TAnchor::MiddleLeft);
  const TMarginCtrlObj* margins = FindControl<TMarginCtrlObj>();
  dc.SetPen(TPenStyle::Solid, 1, color);
  // Without margins there is no column to centre a caption in, so a single mark at the left edge
  // has to do.
  if (!margins) {
    DrawMarginMark(dc, 0, y, 1);
    dc.ClearPen();
    return;
  }
  DrawMarginMark(dc, margins->LeftMargin - MarginMarkGap, y, 1);
  DrawMarginMark(dc, margins->ColumnRight() + MarginMarkGap, y, -1);
  dc.ClearPen();
  // Centres the caption between the margins. With a page width of 2000, margins of 300 and 100 and
  // a caption 400 wide, x is 900, and the caption's middle at 1100 is that of the column from 300
  // to 1900.
  const int32_t x = (margins->PageWidth() + margins->LeftMargin - margins->RightMargin - font.Size.Width) / 2;
  DrawCaption(dc, info.ClipRect, caption, x, y, font.Size, color);
}

void TPageSetupObj::WriteRTF(TExportStream& stream, TRTFContext& context) {
  if (context.Mode != 2) {
    // The \sectd keyword resets the section's properties, so the controls must write theirs after
    // it.
    stream.WriteText("\\sect\\sectd");
    stream.WriteText(BreakKind == TBreakKind::ContinuousSection ? "\\sbknone" : "\\sbkpage");
  }
  for (int i = 0; i < ControlList->GetCount(); ++i) ControlAt(*ControlList, i).WriteRTF(stream, context);
}

}  // namespace tavlin
