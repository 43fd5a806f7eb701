/*
 * Creates, loads, stores and copies the one set of style sheet, template equations and page setup
 * that a document has. The sheet comes first on each path, because the other three draw with its
 * styles and are matched to it by style name. Load reads into locals and moves them into the
 * members at the end, so a record that throws leaves the object as it was.
 */
#include "document/defaults.h"

#include <typeinfo>

#include "display/sym_obj.h"
#include "math/math_obj.h"
#include "persist/object_stream.h"
#include "styles/style_list.h"
#include "text/old_controls.h"
#include "text/page_setup.h"

namespace tavlin {

namespace {

std::unique_ptr<TMathObj> NewDefBox(TStyleObj& style) {
  auto box = std::make_unique<TMathObj>("DefBox", &style);
  box->AddPart(std::make_unique<TSymStrObj>(&style, "`"));
  return box;
}

// Both boxes are copies, so the box passed in stays with its owner. The raw pointer to the second
// is taken before the move, which empties the unique_ptr.
std::unique_ptr<TMathObj> NewSpace(const TMathObj& box, TStyleObj& style) {
  auto space = std::make_unique<TMathObj>("Space", &style);
  space->AddPart(TMathObj::CopyFrom(box, -1));
  auto second = TMathObj::CopyFrom(box, -1);
  TMathObj* placed = second.get();
  space->AddPart(std::move(second));
  placed->OffsetX = SpaceBoxOffset;
  space->IsVariable = 0;
  return space;
}

std::unique_ptr<TMathObj> CloneEquation(const TMathObj& source, TStyleList& sheet) {
  std::unique_ptr<TMathObj> equation = CloneOf(source);
  equation->RebindStyle(sheet);
  return equation;
}

// Matches by name alone: a style of the same name in the sheet wins even when its settings differ
// from those of the given style. Null stays null.
TStyleObj* StyleIn(TStyleList& sheet, TStyleObj* style) {
  if (!style) return nullptr;
  TStyleObj* same = sheet.FindByName(style->GetName());
  return same ? same : sheet.AddCopy(style->GetName(), *style);
}

}  // namespace

// Only missing control classes are filled in; a control already there keeps its settings. The
// complete set is temporary, so clones are handed over.
void CompleteDefaultControls(TPageSetupObj& pageSetup, TStyleObj* style) {
  std::unique_ptr<TPageSetupObj> complete = TPageSetupObj::CreateDefaults(style);
  for (TObject* item : complete->Controls()) {
    const auto& control = static_cast<const TControlObj&>(*item);
    if (!pageSetup.FindControl(typeid(control))) pageSetup.SetControl(control.Clone());
  }
}

void RebindPageSetup(TPageSetupObj& pageSetup, TStyleList& sheet) {
  pageSetup.RebindStyle(sheet);
  for (TObject* item : pageSetup.Controls())
    if (auto* font = dynamic_cast<TFontCtrlObj*>(item)) font->Style = StyleIn(sheet, font->Style);
}

TDefaults::TDefaults() : Styles(std::make_unique<TStyleList>()) {
  DefBox = NewDefBox(Styles->MathStyle());
  Space = NewSpace(*DefBox, Styles->MathStyle());
  PageSetup = TPageSetupObj::CreateDefaults(&DefaultStyle());
}

// Leaves all four pointers null; Copy fills each of them before it returns the object.
TDefaults::TDefaults(TBlank) {}

TDefaults::~TDefaults() = default;

TStyleObj& TDefaults::DefaultStyle() const {
  return Styles->TextStyle();
}

void TDefaults::Load(TObjectStream& stream) {
  const int16_t version = stream.Version;
  auto styles = std::make_unique<TStyleList>();
  if (version >= FirstDefaultsSheetVersion) styles->Load(stream);
  // The templates resolve their styles against this sheet, and so do the
  // records after them; in older files they were made against the sheet
  // the file keeps elsewhere. A damaged record leaves the stream as it was.
  TLoadContextScope context(stream);
  if (version >= FirstDefaultsSheetVersion || !stream.Context.StyleSheet) stream.Context.StyleSheet = styles.get();
  std::unique_ptr<TMathObj> defBox = stream.GetRequired<TMathObj>();
  std::unique_ptr<TMathObj> space = stream.GetRequired<TMathObj>();
  TStyleObj& text = styles->TextStyle();
  std::unique_ptr<TPageSetupObj> pageSetup;
  // Version 1056 reads a page setup, 1055 converts a format control, and 1049 has neither and gets
  // the default one.
  if (version >= FirstPageSetupVersion) {
    pageSetup = stream.GetRequired<TPageSetupObj>();
  } else if (version >= FirstDefaultsSheetVersion) {
    pageSetup = stream.GetRequired<TFormatCtrlObj>()->Convert(&text);
  } else {
    pageSetup = TPageSetupObj::CreateDefaults(&text);
    defBox->RebindStyle(*styles);
    space->RebindStyle(*styles);
  }
  pageSetup->Parent = nullptr;
  CompleteDefaultControls(*pageSetup, &text);

  // The old sheet is replaced last, so that the old templates and page setup are freed while their
  // styles still exist.
  PageSetup = std::move(pageSetup);
  DefBox = std::move(defBox);
  Space = std::move(space);
  Styles = std::move(styles);
  // The context keeps the raw pointer to the sheet, which moving the unique_ptr into Styles has
  // not changed.
  context.Keep();
}

// The order is the one Load reads from version 1056 on.
void TDefaults::Store(TObjectStream& stream) const {
  Styles->Store(stream);
  stream.Put(DefBox.get());
  stream.Put(Space.get());
  stream.Put(PageSetup.get());
}

std::unique_ptr<TDefaults> TDefaults::Copy() const {
  std::unique_ptr<TDefaults> copy(new TDefaults(TBlank{}));
  copy->Styles = std::make_unique<TStyleList>();
  copy->Styles->Assign(*Styles);
  copy->DefBox = CloneEquation(*DefBox, *copy->Styles);
  copy->Space = CloneEquation(*Space, *copy->Styles);
  copy->PageSetup = CloneOf(*PageSetup);
  RebindPageSetup(*copy->PageSetup, *copy->Styles);
  return copy;
}

}  // namespace tavlin
