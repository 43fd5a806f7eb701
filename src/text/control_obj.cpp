/*
 * Reads, writes and applies the control records of a page setup. ReadControls checks a loaded list
 * first, so that IndexOfControl and later users can treat each item as a control of a distinct
 * class. Each Load starts with the shared UseDefaults byte and reads its fields in the order in
 * which Store writes them, with old measures converted through ReadMeasure. ApplyTo asks the
 * target by dynamic_cast whether it has the interface the control needs and leaves other objects
 * untouched.
 */
#include "text/control_obj.h"

#include <algorithm>
#include <string>

#include "persist/errors.h"
#include "persist/object_stream.h"
#include "styles/style_list.h"
#include "support/number_utils.h"
#include "support/units.h"

namespace tavlin {

namespace {

// Measures are logical units from this version on, 1/192 inch before it.
constexpr int16_t LogicalMeasuresVersion = 1053;
// Margin records of these versions carry two bytes after Landscape.
constexpr int16_t MarginPadFirstVersion = 1048;
// This range includes 1053, where measures are already logical units: a record of that version is
// not converted but still has the two extra bytes.
constexpr int16_t MarginPadLastVersion = 1053;

constexpr double PaperShortSide = 8.5;  // inches
constexpr double PaperLongSide = 11;

int16_t ReadMeasure(TObjectStream& stream, const char* where) {
  int16_t value = stream.ReadInt16();
  // The version decides, not the value, since the same number is valid in both units: 96 means 127
  // units before version 1053 and 96 from then on.
  return stream.Version < LogicalMeasuresVersion ? OldUnitsToLogical(value, where) : value;
}

void WriteKeyword(TExportStream& stream, const char* keyword, int32_t logical) {
  stream.WriteText(keyword);
  stream.WriteText(std::to_string(LogicalToTwips(logical)));
}

}  // namespace

int16_t OldUnitsToLogical(int16_t value, const char* where) {
  // Ties go to the even number: 144 gives 190.5 and becomes 190, while 48 gives 63.5 and becomes
  // 64.
  long double exact = RoundHalfEven(static_cast<long double>(value) * LogicalPerInch / 192);
  // The range is tested on the wide value, before narrowing: 30000 converts to about 39688, which
  // would wrap in 16 bits and is clamped to 32767.
  if (exact > INT16_MAX || exact < INT16_MIN) {
    int16_t clamped = exact > 0 ? INT16_MAX : INT16_MIN;
    Diagnostic(std::string(where) + " - Value " + std::to_string(value) + " out of range, clamped to " +
               std::to_string(clamped));
    return clamped;
  }
  return static_cast<int16_t>(exact);
}

std::unique_ptr<TCollection> ReadControls(TObjectStream& stream, const char* where) {
  std::unique_ptr<TCollection> list = stream.GetRequired<TCollection>();
  // typeid on the reference yields the object's real class, so a collection derived from
  // TCollection is refused too.
  if (const TCollection& read = *list; typeid(read) != typeid(TCollection))
    throw ObjStrError(std::string(where) + " - The controls are not a plain collection");
  for (TObject* item : *list) {
    // A nil item also fails this cast, so the error text below has to tell the two cases apart
    // before it uses typeid. Once the loop ends, the typed At calls further down are sound.
    if (dynamic_cast<TControlObj*>(item)) continue;
    throw ObjStrError(std::string(where) + " - A " + (item ? StreamList().NameOf(typeid(*item)) : "nil item") +
                      " in the control list");
  }
  // Going from the end keeps the indexes still to be visited valid after AtFree. Index 0 needs no
  // check, as nothing precedes it. In a list of margins, tabs, margins, the item at 2 finds its
  // class first at 0 and is dropped, so the earliest control wins.
  for (int i = list->GetCount() - 1; i > 0; --i) {
    const TControlObj& control = *list->At<TControlObj>(i);
    const std::type_info& type = typeid(control);
    if (IndexOfControl(*list, type) == i) continue;
    Diagnostic(std::string(where) + " - A second " + StreamList().NameOf(type) + " dropped");
    list->AtFree(i);
  }
  return list;
}

int IndexOfControl(const TCollection& list, const std::type_info& type) {
  for (int i = 0; i < list.GetCount(); ++i)
    if (const TControlObj& control = *list.At<TControlObj>(i); typeid(control) == type) return i;
  return -1;
}

void TControlObj::Load(TObjectStream& stream) {
  UseDefaults = stream.ReadByte();
}

void TControlObj::Store(TObjectStream& stream) const {
  stream.WriteByte(UseDefaults);
}

// ---------------------------------------------------------------------------
// Margins

TMarginCtrlObj::TMarginCtrlObj(int16_t left, int16_t right, int16_t top, int16_t bottom, bool landscape)
    : LeftMargin(left), RightMargin(right), TopMargin(top), BottomMargin(bottom), Landscape(landscape ? 1 : 0) {}

void TMarginCtrlObj::Load(TObjectStream& stream) {
  static constexpr char where[] = "TMarginCtrlObj.Load";
  TControlObj::Load(stream);
  LeftMargin = ReadMeasure(stream, where);
  RightMargin = ReadMeasure(stream, where);
  TopMargin = ReadMeasure(stream, where);
  BottomMargin = ReadMeasure(stream, where);
  Landscape = stream.ReadByte();
  // The word is read only to move the stream past it; skipping this would shift whatever is read
  // next.
  if (stream.Version >= MarginPadFirstVersion && stream.Version <= MarginPadLastVersion) stream.ReadWord();
  if (!UsableMargins()) Diagnostic(std::string(where) + " - The margins leave no printable area");
}

void TMarginCtrlObj::Store(TObjectStream& stream) const {
  TControlObj::Store(stream);
  stream.WriteInt16(LeftMargin);
  stream.WriteInt16(RightMargin);
  stream.WriteInt16(TopMargin);
  stream.WriteInt16(BottomMargin);
  stream.WriteByte(Landscape);
}

int32_t TMarginCtrlObj::PageWidth() const {
  return InchesToLogical(Landscape ? PaperLongSide : PaperShortSide);
}

int32_t TMarginCtrlObj::PageHeight() const {
  return InchesToLogical(Landscape ? PaperShortSide : PaperLongSide);
}

bool TMarginCtrlObj::UsableMargins() const {
  // Exactly zero is unusable too: on a portrait page 2159 wide, margins of 1000 and 1159 leave
  // nothing.
  return PageWidth() - LeftMargin - RightMargin > 0 && PageHeight() - TopMargin - BottomMargin > 0;
}

void TMarginCtrlObj::ApplyTo(TDisplayObj& obj) {
  auto* column = dynamic_cast<TColumnHolder*>(&obj);
  if (!column) return;
  obj.MoveTo(LeftMargin, obj.GetY(TAnchor::TopLeft), TAnchor::TopLeft);
  // The right edge is a document x, not a margin: 2159 - 127 = 2032 in portrait. It is clamped
  // because a stored negative margin can push it past 16 bits.
  column->SetMargins(LeftMargin, ClampToInt16(ColumnRight()));
}

void TMarginCtrlObj::WriteRTF(TExportStream& stream, TRTFContext& context) const {
  // The mode changes only the keywords, never the values: a margin of 127 is half an inch, 720
  // twips, in both forms.
  const bool document = context.Mode == 2;
  WriteKeyword(stream, document ? "\\paperw" : "\\pgwsxn", PageWidth());
  WriteKeyword(stream, document ? "\\paperh" : "\\pghsxn", PageHeight());
  WriteKeyword(stream, document ? "\\margl" : "\\marglsxn", LeftMargin);
  WriteKeyword(stream, document ? "\\margr" : "\\margrsxn", RightMargin);
  WriteKeyword(stream, document ? "\\margt" : "\\margtsxn", TopMargin);
  WriteKeyword(stream, document ? "\\margb" : "\\margbsxn", BottomMargin);
}

// ---------------------------------------------------------------------------
// Font

void TFontCtrlObj::Load(TObjectStream& stream) {
  TControlObj::Load(stream);
  TStyleList* sheet = stream.Context.StyleSheet;
  // The pointer comes from the stream's context and nothing is read for it, so the sheet must be
  // set there before controls are loaded.
  Style = sheet ? &sheet->BaseStyle() : nullptr;
}

// ---------------------------------------------------------------------------
// Tabs

void TTabCtrlObj::Load(TObjectStream& stream) {
  TControlObj::Load(stream);
  TabsOn = stream.ReadByte();
  TabSpacing = ReadMeasure(stream, "TTabCtrlObj.Load");
}

void TTabCtrlObj::Store(TObjectStream& stream) const {
  TControlObj::Store(stream);
  stream.WriteByte(TabsOn);
  stream.WriteInt16(TabSpacing);
}

void TTabCtrlObj::ApplyTo(TDisplayObj& obj) {
  auto* column = dynamic_cast<TColumnHolder*>(&obj);
  if (!column) return;
  // The paragraph receives a pointer to this very control, not a copy, so the control must outlive
  // that use or be replaced in the paragraph first.
  column->SetTabCtrl(this);
  obj.LayoutValid = 0;
}

int32_t TTabCtrlObj::TabStop(const TTabCtrlObj* control, int32_t origin, int32_t x, int32_t count) {
  constexpr int64_t NoTabAdvance = 100;
  // Testing the spacing here also protects the division below from zero.
  if (!control || !control->TabsOn || control->TabSpacing < 1)
    return static_cast<int32_t>(std::min<int64_t>(int64_t(x) + NoTabAdvance, INT32_MAX));
  // A position left of the column or at its start goes to the origin, whatever count is.
  if (origin >= x) return origin;
  const int64_t spacing = control->TabSpacing;
  // With origin 127, spacing 127 and count 1, x 300 gives 127 + (1 + 1) × 127 = 381. An x exactly
  // on a stop moves on to the next one: 254 also gives 381. The sum is done in 64 bits so that it
  // cannot overflow before the clamp.
  const int64_t stop = origin + ((int64_t(x) - origin) / spacing + count) * spacing;
  return static_cast<int32_t>(std::clamp<int64_t>(stop, INT32_MIN, INT32_MAX));
}

// ---------------------------------------------------------------------------
// Rule identifiers

void TRuleIDCtrlObj::Load(TObjectStream& stream) {
  TControlObj::Load(stream);
  Option1 = stream.ReadByte();
  RuleIDPos = ReadMeasure(stream, "TRuleIDCtrlObj.Load");
  Option2 = stream.ReadByte();
}

void TRuleIDCtrlObj::Store(TObjectStream& stream) const {
  TControlObj::Store(stream);
  stream.WriteByte(Option1);
  stream.WriteInt16(RuleIDPos);
  stream.WriteByte(Option2);
}

void TRuleIDCtrlObj::ApplyTo(TDisplayObj& obj) {
  auto* holder = dynamic_cast<TRuleDisplayHolder*>(&obj);
  // Both a target without the interface and a holder without a rule display end up as null and are
  // left alone.
  TDisplayObj* display = holder ? holder->RuleDisplay() : nullptr;
  if (!display) return;
  display->MoveTo(RuleIDPos, display->Y, display->Anchor);
  display->LayoutValid = 0;
}

// ---------------------------------------------------------------------------
// Equation numbers

void TEquNumCtrlObj::Load(TObjectStream& stream) {
  TControlObj::Load(stream);
  Prefix = stream.ReadPChar();
  Suffix = stream.ReadPChar();
  // Read as stored at any version, without the conversion that RuleIDPos gets.
  Position = stream.ReadInt16();
  Format = stream.ReadInt16();
  Option = stream.ReadByte();
  StartNumber = stream.ReadInt16();
}

void TEquNumCtrlObj::Store(TObjectStream& stream) const {
  TControlObj::Store(stream);
  stream.WritePChar(Prefix);
  stream.WritePChar(Suffix);
  stream.WriteInt16(Position);
  stream.WriteInt16(Format);
  stream.WriteByte(Option);
  stream.WriteInt16(StartNumber);
}

}  // namespace tavlin
