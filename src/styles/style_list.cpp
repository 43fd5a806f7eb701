/*
 * Keeps a document's styles sorted by name, hands out their numbers and keeps the links between
 * them inside the sheet. New styles pass through Insert, which settles the name and the position;
 * Add numbers them first, while Load keeps the numbers of the file. Based-on and next links are
 * pointers in memory and numbers in the stream, so LinkNumber translates them on the way out and
 * ResolveLinks on the way in, after the styles are there. The two fixed styles live outside the
 * list, so searches by name or number treat them separately.
 */
#include "styles/style_list.h"

#include <algorithm>
#include <unordered_map>

#include "persist/collection.h"
#include "support/message_box.h"
#include "support/symbol_font.h"
#include "support/text_codec.h"

namespace tavlin {

namespace {

// File versions at which the style sheet record changed.
constexpr int16_t FirstTextGapVersion = 1043;  // older sheets pad after TextNumber
constexpr int16_t FirstMathNumberVersion = 1046;
constexpr int16_t FirstSymbolsGapVersion = 1047;  // older sheets pad after SymbolsNumber
constexpr int16_t FirstLinksVersion = 1062;

// AddCopy follows next-style and based-on links of the copied style into
// further copies; chains deeper than this are cut instead.
constexpr int MaxCopyDepth = 256;

// Objects and links name styles by number, so a loaded number must name
// one style: not one that -1 (no style) or a fixed style owns, and not one
// that an earlier style of the sheet has.
void CheckLoadedNumber(const TStyleObj& style, const std::unordered_map<int16_t, const TStyleObj*>& byNumber) {
  const int16_t number = style.Number;
  // A link of -1 means no style, so a style with that number could not be linked to.
  if (number < 0 || number == BaseStyleNumber || number == ControlStyleNumber)
    throw ObjStrError("TStyleList.Load - Bad style number " + std::to_string(number) + " of " + style.GetName());
  if (auto found = byNumber.find(number); found != byNumber.end())
    throw ObjStrError("TStyleList.Load - Style number " + std::to_string(number) + " of " + style.GetName() +
                      " is taken by " + found->second->GetName());
}

}  // namespace

int CompareStyleNames(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Compared as unsigned bytes, so that accented letters above 127 sort after the ASCII ones
    // even where char is signed.
    const auto x = static_cast<uint8_t>(LowerCase1252(a[i]));
    const auto y = static_cast<uint8_t>(LowerCase1252(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // When one name begins the other, the shorter comes first: "Text" before "Text 2".
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

TStyleList::TStyleList() : Base(std::make_unique<TStyleObj>()), Control(std::make_unique<TStyleObj>()) {
  Base->SetName("_Base");
  Base->Number = BaseStyleNumber;
  Control->SetName("_Control");
  Control->SetSize(9);
  Control->Number = ControlStyleNumber;
}

TStyleList::~TStyleList() = default;

TStyleObj* TStyleList::At(int index) const {
  if (index < 0 || index >= GetCount()) throw EListError("TStyleList.At");
  return Styles[index].get();
}

int TStyleList::IndexOf(const TStyleObj* style) const {
  for (int i = 0; i < GetCount(); ++i)
    if (Styles[i].get() == style) return i;
  return -1;
}

int TStyleList::IndexOfName(std::string_view name) const {
  for (int i = 0; i < GetCount(); ++i)
    if (CompareStyleNames(Styles[i]->GetName(), name) == 0) return i;
  return -1;
}

TStyleObj* TStyleList::FindByName(std::string_view name) const {
  const int index = IndexOfName(name);
  if (index >= 0) return Styles[index].get();
  // The list is searched first and without regard to case, but the fixed names must match exactly,
  // so "_base" does not find the fixed style.
  if (name == Base->GetName()) return Base.get();
  if (name == Control->GetName()) return Control.get();
  return nullptr;
}

TStyleObj* TStyleList::FindByNumber(int32_t number) const {
  // The fixed numbers are answered before the list is searched.
  if (number == ControlStyleNumber) return Control.get();
  if (number == BaseStyleNumber) return Base.get();
  for (const auto& style : Styles)
    if (style->Number == number) return style.get();
  return nullptr;
}

TStyleObj& TStyleList::StyleOrBase(int32_t number) const {
  TStyleObj* style = FindByNumber(number);
  return style ? *style : *Base;
}

int16_t TStyleList::FreeNumber() const {
  // Gaps are filled again: with 0, 1 and 3 in use the result is 2. A number freed by deleting a
  // style can therefore return on a new one.
  int16_t number = 0;
  while (FindByNumber(number)) ++number;
  return number;
}

TStyleObj* TStyleList::FindByShortCut(uint16_t key) const {
  // Styles without a shortcut hold 0, so key 0 would otherwise match the first of them.
  if (key == 0) return nullptr;
  for (const auto& style : Styles)
    if (style->ShortCut == key) return style.get();
  return nullptr;
}

// The number tells which style is being named, so a style may keep its own name or change just its
// case.
bool TStyleList::NamesUnique(int16_t number, std::string_view name) const {
  for (const auto& style : Styles)
    if (CompareStyleNames(style->GetName(), name) == 0 && style->Number != number) {
      MessageDlg("Style names must be unique", TMsgKind::Error, mbOK);
      return false;
    }
  return true;
}

std::string TStyleList::UniqueName(const std::string& name) const {
  for (int k = 2;; ++k) {
    const std::string suffix = " (" + std::to_string(k) + ")";
    // The name is shortened so that the suffix survives the limit of 40: " (2)" takes 4 characters
    // and leaves 36. If that name is taken too, the loop goes on with " (3)".
    std::string candidate = name.substr(0, MaxStyleName - suffix.size()) + suffix;
    if (IndexOfName(candidate) < 0) return candidate;
  }
}

TStyleObj* TStyleList::Insert(std::unique_ptr<TStyleObj> style) {
  if (GetCount() >= MaxCollectionSize) throw EListError("TStyleList.Add - The style sheet is full");
  // The default name contains the number, so the caller must have set Number by now.
  if (style->GetName().empty()) style->SetName(style->DefaultName());
  if (IndexOfName(style->GetName()) >= 0) {
    Diagnostic("TStyleList.Add - Style name " + style->GetName() + " is taken");
    style->SetName(UniqueName(style->GetName()));
  }
  // The binary search needs the list in name order; after a rename in place, Resort must run
  // before the next Insert.
  const auto at = std::upper_bound(Styles.begin(), Styles.end(), style->GetName(),
                                   [](const std::string& name, const std::unique_ptr<TStyleObj>& other) {
                                     return CompareStyleNames(name, other->GetName()) < 0;
                                   });
  // The list holds owning pointers, so the returned address stays valid when later insertions move
  // the entries.
  return Styles.insert(at, std::move(style))->get();
}

TStyleObj* TStyleList::Add(std::unique_ptr<TStyleObj> style, TStyleComboBox* comboBox) {
  // Comes before Insert, which may build the name from the number. The style is not in the list
  // yet, so its old number does not count as taken.
  style->Number = FreeNumber();
  TStyleObj* added = Insert(std::move(style));
  Modified = 1;
  // The position is looked up after the insertion, since name order decides it.
  if (comboBox) FillComboBox(*comboBox, IndexOf(added));
  return added;
}

TStyleObj* TStyleList::AddCopy(std::string_view name, const TStyleObj& style) {
  const TDepthScope<int> depth(CopyDepth);
  const bool followLinks = CopyDepth <= MaxCopyDepth;
  if (!followLinks) Diagnostic("TStyleList.AddCopy - Links of " + style.GetName() + " are too deep to copy");

  auto copy = std::make_unique<TStyleObj>();
  // Assign also copies the links, which may still point into another sheet; the steps below
  // replace them.
  copy->Assign(style);
  copy->SetName(name);
  // Added before its links are followed, so that a ring of next styles ends. If A leads to B and B
  // back to A, copying B finds the new A by name and does not copy it again.
  TStyleObj* added = Add(std::move(copy));

  if (style.NextStyle == &style) {
    // Assign left this pointing at the source style, so a style that followed itself must be
    // pointed at its own copy.
    added->NextStyle = added;
  } else if (style.NextStyle) {
    TStyleObj* next = FindByName(style.NextStyle->GetName());
    // A next style missing here is copied by a nested call; past the depth limit the copy
    // continues with itself.
    added->NextStyle = next ? next : followLinks ? AddCopy(style.NextStyle->GetName(), *style.NextStyle) : added;
  }
  // Past the depth limit, a based-on style of this sheet stays, and one from outside is dropped
  // with the values kept.
  if (followLinks)
    added->ParaData.RebindBasedOn(*this);
  else if (LinkNumber(added->ParaData.GetBasedOn()) == -1)
    added->ParaData.RebaseKeepingValues(nullptr);
  return added;
}

std::unique_ptr<TStyleObj> TStyleList::DeleteStyle(TStyleComboBox& comboBox) {
  const int index = IndexOfName(comboBox.SelectedText());
  if (index < 0) return nullptr;
  const TStyleObj& style = *Styles[index];
  // Relies on the counts the document filled in; they are not worked out here.
  if (style.UseCount != 0) {
    MessageDlg(
        "Can't delete style " + style.GetName() + ", is used by " + std::to_string(style.UseCount) + " object(s)",
        TMsgKind::Error, mbOK);
    return nullptr;
  }
  if (MessageDlg("Delete " + style.GetName() + ", are you sure?", TMsgKind::Confirmation,
                 TMsgButtons(TMsgButton::Yes) | TMsgButton::Cancel) != TMsgButton::Yes)
    return nullptr;

  // Taken out of the list before the entry is erased, so the style stays alive while the links to
  // it are compared below, and then passes to the caller.
  std::unique_ptr<TStyleObj> removed = std::move(Styles[index]);
  Styles.erase(Styles.begin() + index);
  FillComboBox(comboBox, 0);
  Modified = 1;
  // A special number of -1 makes the next request look the style up by name, or create it again.
  for (int16_t* number : {&ParamNumber, &SymbolsNumber, &TextNumber, &LinesNumber, &MathNumber})
    if (*number == removed->Number) *number = -1;

  // No style may keep pointing at the removed one: those based on it take
  // its own based-on style and keep their look, and those whose next style
  // it was continue with themselves.
  TStyleObj* inherited = removed->ParaData.GetBasedOn();
  auto repoint = [&](TStyleObj& other) {
    if (other.ParaData.GetBasedOn() == removed.get()) {
      // The inherited style may itself lead back to the style being changed. If A is based on the
      // removed R, R on B and B on A, giving A the base B would close a ring, so A gets none.
      const bool loops =
          inherited == removed.get() || inherited == &other || (inherited && inherited->ParaData.ChainReaches(&other));
      other.ParaData.RebaseKeepingValues(loops ? nullptr : inherited);
    }
    if (other.NextStyle == removed.get()) other.NextStyle = &other;
  };
  for (const auto& other : Styles) repoint(*other);
  // The fixed styles are not in the list but can refer to the removed style as well.
  repoint(*Base);
  repoint(*Control);
  return removed;
}

void TStyleList::Assign(const TStyleList& source) {
  if (&source == this) return;
  // The fixed styles are kept as objects and take new values, so links to the source's fixed
  // styles map to the ones here.
  std::unordered_map<const TStyleObj*, TStyleObj*> copyOf{{source.Base.get(), Base.get()},
                                                          {source.Control.get(), Control.get()}};
  std::vector<std::unique_ptr<TStyleObj>> copies;
  copies.reserve(source.Styles.size());
  for (const auto& style : source.Styles) {
    copies.push_back(std::make_unique<TStyleObj>());
    // Every copy is entered before a link is mapped, so a link to a style later in the list is
    // found too.
    copyOf[style.get()] = copies.back().get();
  }
  // The links of the copies go to the copies, never back into source.
  auto mapped = [&](const TStyleObj* style) -> TStyleObj* {
    const auto found = copyOf.find(style);
    // A null link, or one to a style outside source, becomes null.
    return found != copyOf.end() ? found->second : nullptr;
  };
  // Values first, links second: a based-on style must hold its values
  // before a style is re-pointed at it.
  std::vector<std::pair<TStyleObj*, const TStyleObj*>> pairs{{Base.get(), source.Base.get()},
                                                             {Control.get(), source.Control.get()}};
  for (std::size_t i = 0; i < copies.size(); ++i) pairs.emplace_back(copies[i].get(), source.Styles[i].get());
  // Numbers are copied unchanged, which keeps the special numbers taken over below valid.
  for (auto [copy, original] : pairs) copy->Assign(*original);
  for (auto [copy, original] : pairs) {
    copy->ParaData.SetBasedOn(mapped(original->ParaData.GetBasedOn()));
    copy->NextStyle = mapped(original->NextStyle);
  }
  // The former styles are destroyed here, so pointers to them from outside must not be used
  // afterwards. The copies are already in the order of source.
  Styles = std::move(copies);
  ParamNumber = source.ParamNumber;
  SymbolsNumber = source.SymbolsNumber;
  TextNumber = source.TextNumber;
  LinesNumber = source.LinesNumber;
  MathNumber = source.MathNumber;
  Modified = 1;
}

void TStyleList::FillComboBox(TStyleComboBox& comboBox, int selected) const {
  comboBox.Clear();
  for (const auto& style : Styles) comboBox.AddItem(style->GetName());
  // Position 0 in an empty list selects nothing, as happens after the last style is deleted.
  comboBox.SelectIndex(selected >= 0 && selected < GetCount() ? selected : -1);
}

void TStyleList::Resort() {
  std::stable_sort(Styles.begin(), Styles.end(),
                   [](const auto& a, const auto& b) { return CompareStyleNames(a->GetName(), b->GetName()) < 0; });
}

TStyleObj& TStyleList::Special(int16_t& number, const char* name, void (*shape)(TStyleObj&)) {
  // The remembered number goes first, so a special style is still found after it has been renamed.
  TStyleObj* style = number >= 0 ? FindByNumber(number) : nullptr;
  if (!style) {
    const int index = IndexOfName(name);
    style = index >= 0 ? Styles[index].get() : nullptr;
  }
  if (!style) {
    style = AddCopy(name, *Base);
    // Shaping applies to a new style; one found by number or name is returned as it stands.
    shape(*style);
  }
  // Stored back into the sheet's member, so the next call finds the style by number.
  number = style->Number;
  return *style;
}

TStyleObj& TStyleList::ParamStyle() {
  // Adds italic to the style bits taken from the base style, whereas the other special styles
  // clear them.
  return Special(ParamNumber, "Param", [](TStyleObj& style) { style.SetStyle(style.GetStyle() | fsItalic); });
}

TStyleObj& TStyleList::SymbolsStyle() {
  return Special(SymbolsNumber, "Symbols", [](TStyleObj& style) { style.SetStyle(0); });
}

TStyleObj& TStyleList::LinesStyle() {
  return Special(LinesNumber, "Lines", [](TStyleObj& style) { style.SetStyle(0); });
}

TStyleObj& TStyleList::TextStyle() {
  return Special(TextNumber, "Text", [](TStyleObj& style) { style.SetStyle(0); });
}

TStyleObj& TStyleList::MathStyle() {
  return Special(MathNumber, SymbolFaceName, [](TStyleObj& style) {
    style.SetStyle(0);
    style.SetFace(SymbolFaceName);
  });
}

int16_t TStyleList::LinkNumber(const TStyleObj* style) const {
  if (!style) return -1;
  // Membership is tested by address, so a style of another sheet gives -1 even if its number
  // exists here.
  if (style == Base.get() || style == Control.get() || IndexOf(style) >= 0) return style->Number;
  return -1;
}

void TStyleList::ResolveLinks(TStyleObj& style, int16_t basedOn, int16_t next) {
  TStyleObj* based = basedOn == -1 ? nullptr : FindByNumber(basedOn);
  if (basedOn != -1 && !based)
    Diagnostic("TStyleList.Load - " + style.GetName() + " is based on the missing style " + std::to_string(basedOn));
  // The link that would close a ring is the one dropped. If A is based on B and B on A, A is
  // resolved first and keeps B; then B finds that A leads back to it and gets none.
  if (based && (based == &style || based->ParaData.ChainReaches(&style))) {
    Diagnostic("TStyleList.Load - " + style.GetName() + " has a circular Based On list");
    based = nullptr;
  }
  style.ParaData.SetBasedOn(based);

  if (next == -1) {
    style.NextStyle = nullptr;
  } else if (TStyleObj* found = FindByNumber(next)) {
    style.NextStyle = found;
  } else {
    // NextStyle is left alone here, so the style continues with itself, as its own Load set it.
    Diagnostic("TStyleList.Load - The next style " + std::to_string(next) + " of " + style.GetName() + " is missing");
  }
}

void TStyleList::Load(TObjectStream& stream) {
  const int16_t version = stream.Version;
  const int16_t count = stream.ReadInt16();
  // Checked before the count is used to reserve memory, where a negative value would turn into a
  // huge one.
  if (count < 0 || count > MaxCollectionSize)
    throw ObjStrError("TStyleList.Load - Bad style count " + std::to_string(count));

  // Links are stored in record order, which a renamed style would leave.
  std::vector<TStyleObj*> loaded;
  loaded.reserve(count);
  std::unordered_map<int16_t, const TStyleObj*> byNumber;
  for (int i = 0; i < count; ++i) {
    auto style = std::make_unique<TStyleObj>();
    style->Load(stream);
    // Comes before Insert, so a style with a bad number never enters the list.
    CheckLoadedNumber(*style, byNumber);
    loaded.push_back(Insert(std::move(style)));
    byNumber.emplace(loaded.back()->Number, loaded.back());
  }

  if (version >= FirstLinksVersion) {
    for (TStyleObj* style : loaded) {
      const int16_t basedOn = stream.ReadInt16();
      const int16_t next = stream.ReadInt16();
      ResolveLinks(*style, basedOn, next);
    }
  } else {
    // Older sheets hold a single number here instead of the links; it is read to keep the stream
    // in step.
    stream.ReadInt16();
  }

  ParamNumber = stream.ReadInt16();
  SymbolsNumber = stream.ReadInt16();
  if (version < FirstSymbolsGapVersion) stream.ReadInt16();
  LinesNumber = stream.ReadInt16();
  TextNumber = stream.ReadInt16();
  if (version < FirstTextGapVersion) stream.ReadInt16();
  // Older sheets lack this number; with -1, MathStyle finds or makes the style when asked.
  MathNumber = version >= FirstMathNumberVersion ? stream.ReadInt16() : int16_t(-1);
}

void TStyleList::Store(TObjectStream& stream) const {
  stream.WriteInt16(static_cast<int16_t>(GetCount()));
  for (const auto& style : Styles) style->Store(stream);
  // A second pass, because Load reads the links after the last style record and matches them to
  // styles by position.
  for (const auto& style : Styles) {
    stream.WriteInt16(LinkNumber(style->ParaData.GetBasedOn()));
    stream.WriteInt16(LinkNumber(style->NextStyle));
  }
  // Lines comes before Text, the order in which Load reads them.
  for (int16_t number : {ParamNumber, SymbolsNumber, LinesNumber, TextNumber, MathNumber}) stream.WriteInt16(number);
}

}  // namespace tavlin
