// TMathObj: construction, copying, the stored record, parts and content.
#include "math/math_obj.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "display/math_name_list.h"
#include "display/sym_obj.h"
#include "math/math_obj_list.h"
#include "math/math_only_obj.h"
#include "math/offset.h"
#include "persist/object_stream.h"
#include "support/message_box.h"
#include "support/number_utils.h"

namespace tavlin {

namespace {

// Files older than this store no font flags for objects with parts.
constexpr int16_t FirstNotationFlagsVersion = 1056;

// Decides two things: which parts are chained by their middle rather than their baseline
// (ChainParts), and which parts a point can hit (PartAt).
bool IsStringOrLine(const TDisplayObj* part) {
  return ClassCast<const TSymObj>(part) != nullptr;
}

// Whether to follows from, directly or through the scale links of the
// parts that from follows.
bool FollowsThroughLinks(const TMathDispObj* from, const TMathDispObj* to) {
  // The walk keeps its own stack instead of recursing. The seen set keeps a part that several
  // links share from being expanded twice and ends the walk if the links already form a cycle. A
  // part counts as following itself, so a link to its own part is found as well.
  std::vector<const TMathDispObj*> pending{from};
  std::unordered_set<const TMathDispObj*> seen;
  while (!pending.empty()) {
    const TMathDispObj* part = pending.back();
    pending.pop_back();
    if (part == to) return true;
    if (!seen.insert(part).second) continue;
    if (auto* sym = ClassCast<const TSymObj>(part))
      for (int i = 0; i < sym->LinkCount(); ++i)
        if (sym->Link(i)->Target) pending.push_back(sym->Link(i)->Target);
  }
  return false;
}

}  // namespace

TMathObj::TMathObj(std::string_view name, TStyleObj* style)
    : TMathDispObj(style), Name(name), NameID(NameList->GetID(name)) {
  FontFlags = ffItalic;
}

// depth counts down by one per level of slots and stops the copying of parts at 0. With 1 the
// slots are copied at depth 0 and lose their parts; with -1 the count runs on to -2, -3 and never
// meets 0.
TMathObj::TMathObj(const TMathObj& source, int depth)
    : TMathDispObj(source),
      Name(source.Name),
      NameID(source.NameID),
      IsVariable(source.IsVariable),
      BaseScale(source.BaseScale) {
  // Moves still pending have to reach the source's parts before their positions are copied.
  source.CatchUp();
  if (source.Parts && depth != 0) {
    TOffsetCollection offsets;
    Parts = std::make_unique<TCollection>();
    for (int i = 0; i < source.PartCount(); ++i) {
      const TMathDispObj* part = source.Part(i);
      std::unique_ptr<TMathDispObj> copy;
      if (auto* slot = ClassCast<const TMathObj>(part))
        copy = std::make_unique<TMathObj>(*slot, depth - 1);
      else
        copy = OwnedCast<TMathDispObj>(part->CloneMe());
      if (!copy) continue;  // a rule label is copied by its owner's CloneMe
      copy->Placed = 0;
      // Sources and copies are paired by address, not by index, because a part without a copy is
      // skipped and shifts the indexes of those after it.
      offsets.AddPair(part, copy.get());
      Parts->Add(std::move(copy));
    }
    // References are translated in a second pass: a parent or link target may come later in the
    // list than the part that refers to it, so all copies must exist first.
    for (TObject* item : offsets) {
      auto* pair = static_cast<TOffset*>(item);
      pair->Copy->Parent = offsets.CopyOf(ClassCast<const TMathDispObj>(pair->Source->Parent));
      if (auto* sym = ClassCast<TSymObj>(pair->Copy))
        for (int i = 0; i < sym->LinkCount(); ++i) sym->Link(i)->Target = offsets.CopyOf(sym->Link(i)->Target);
    }
    BaselinePart = offsets.CopyOf(source.BaselinePart);
    // A source whose only part was skipped leaves an empty collection, which an object must not
    // keep.
    if (Parts->GetCount() == 0) Parts.reset();
  }
  // Scale came over with the base class, so asking for RequestedScale() again gives the same
  // value; the call hands it to the copied parts and makes the layout invalid.
  SetScale(RequestedScale());
  Placed = 0;
  PositionPending = 1;
}

TMathObj::~TMathObj() {
  PendingDX = PendingDY = 0;  // the parts go with the object
  // The label is unlinked here because it still exists now; the parts are destroyed only after
  // this body has run.
  if (auto* marker = ClassCast<TRuleMarkerPart>(FindRuleMarker())) marker->Unlink();
}

std::unique_ptr<TMathObj> TMathObj::CreateChar(char c, TStyleObj* style) {
  auto obj = std::make_unique<TMathObj>(std::string(1, c), style);
  obj->Select();
  return obj;
}

std::unique_ptr<TMathObj> TMathObj::CreateHolding(std::string_view name, TStyleObj* style,
                                                  std::unique_ptr<TMathDispObj> part) {
  auto obj = std::make_unique<TMathObj>(name, style);
  // AddPart gives the part the object's scale and, as it is the first one, makes it the
  // BaselinePart.
  obj->AddPart(std::move(part));
  return obj;
}

std::unique_ptr<TMathObj> TMathObj::CreateMatrix(TStyleObj* style, std::unique_ptr<TMathDispObj> matrix) {
  return CreateHolding("Matrix", style, std::move(matrix));
}

// ---- The record

void TMathObj::Load(TObjectStream& stream) {
  TMathDispObj::Load(stream);
  Name = stream.ReadPChar();
  NameID = NameList->GetID(Name);
  IsVariable = stream.ReadByte();
  // The scale is stored in whole thousandths, so 750 becomes 0.75. Zero, negative and tiny values
  // are refused below because RequestedScale divides by BaseScale.
  const int32_t thousandths = stream.ReadInt32();
  BaseScale = thousandths * 0.001;
  if (!(BaseScale > ScaleTolerance)) {
    Diagnostic("TMathObj.Load - Base scale " + std::to_string(thousandths) + "/1000 of " + Name +
               " is not usable; 1 is taken");
    BaseScale = 1.0;
  }
  // The items are checked before the object owns them: an object given up
  // half loaded treats whatever its Parts hold as display parts.
  std::unique_ptr<TCollection> parts = stream.Get<TCollection>();
  if (parts) parts->RequireItemsOf<TMathDispObj>(false);
  Parts = std::move(parts);
  LinkLoadedParts(stream);
  if (Parts && Parts->GetCount() == 0) Parts.reset();
  // A damaged file may give a part a scale of its own: it takes the
  // object's, as every part has.
  for (int i = 0; i < PartCount(); ++i)
    if (!HasHoldersScale(*Part(i), Scale)) Part(i)->SetScale(Scale);
  if (stream.Version < FirstNotationFlagsVersion && Parts) FontFlags = 0;
  CheckInvariants();
}

void TMathObj::LinkLoadedParts(TObjectStream& stream) {
  const int count = PartCount();
  // An index outside the parts, such as the -1 that Store writes for none, gives no part.
  auto partAt = [&](int16_t index) { return index >= 0 && index < count ? Part(index) : nullptr; };
  auto cut = [&](int i, const char* what) {
    Diagnostic("TMathObj.Load - The " + std::string(what) + " of part " + std::to_string(i) + " of " + Name +
               " would close a cycle and is cut");
  };
  // The indexes are read in the order Store writes them: for each part its parent and then its
  // link targets, and after all parts the baseline part. An index is read even when the reference
  // is then cut, which keeps the stream in step.
  for (int i = 0; i < count; ++i) {
    TMathDispObj* part = Part(i);
    TMathDispObj* parent = partAt(stream.ReadInt16());
    // The reference that would close a cycle is the one cut. If part 0 has taken part 1 as its
    // parent and part 1 then names part 0, part 1 is already an ancestor of part 0 and is left
    // without a parent.
    if (parent && !part->NotAncestorOf(parent)) {
      cut(i, "parent");
      parent = nullptr;
    }
    part->Parent = parent;
    if (auto* sym = ClassCast<TSymObj>(part)) {
      for (int j = 0; j < sym->LinkCount(); ++j) {
        TMathDispObj* target = partAt(stream.ReadInt16());
        // The search starts at the target: if its links lead back to this part, the new link would
        // complete a circle. A part naming itself is caught too.
        if (target && FollowsThroughLinks(target, part)) {
          cut(i, "link target");
          target = nullptr;
        }
        sym->Link(j)->Target = target;
      }
    }
  }
  BaselinePart = partAt(stream.ReadInt16());
}

void TMathObj::Store(TObjectStream& stream) const {
  TExprStoreScope scope("TMathObj.Store", [this] { return Depth(); });
  TMathDispObj::Store(stream);
  stream.WritePChar(Name);
  stream.WriteByte(IsVariable);
  // Rounding to thousandths loses finer digits: 0.7071 is written as 707 and comes back as 0.707.
  stream.WriteInt32(RoundToInt32(BaseScale * 1000));
  // Put is handed the collection directly, without going through Part, so the pending moves have
  // to be applied first.
  CatchUp();
  stream.Put(Parts.get());
  for (int i = 0; i < PartCount(); ++i) {
    const TMathDispObj* part = Part(i);
    // Pointers are stored as positions in Parts. LinkLoadedParts reads them back in this same
    // sequence, so the two must change together.
    stream.WriteInt16(static_cast<int16_t>(IndexOfPart(part->Parent)));
    if (auto* sym = ClassCast<const TSymObj>(part))
      for (int j = 0; j < sym->LinkCount(); ++j)
        stream.WriteInt16(static_cast<int16_t>(IndexOfPart(sym->Link(j)->Target)));
  }
  stream.WriteInt16(static_cast<int16_t>(IndexOfPart(BaselinePart)));
}

// ---- Parts

int TMathObj::IndexOfPart(const TDisplayObj* part) const {
  // -1 stands both for no part and for a part of another object, and serves as the stored form of
  // none.
  return part && Parts ? Parts->IndexOf(part) : -1;
}

bool TMathObj::IsRuleMarker(const TDisplayObj* part) {
  return ClassCast<const TRuleMarkerPart>(part) != nullptr;
}

bool TMathObj::IsPlain() const {
  for (int i = 0; i < PartCount(); ++i)
    if (!IsRuleMarker(Part(i))) return false;
  return true;
}

void TMathObj::AddPart(std::unique_ptr<TMathDispObj> part) {
  // Pending moves belong to the parts already here. Were the new part added first, it would later
  // be shifted by moves made before it came.
  CatchUp();
  if (!part) return;
  part->SetScale(Scale);
  if (!Parts) Parts = std::make_unique<TCollection>();
  TMathDispObj* added = part.get();
  Parts->Add(std::move(part));
  LayoutValid = 0;
  // The first part added becomes the baseline part, and so does the next one added after the
  // baseline part was removed.
  if (!BaselinePart) BaselinePart = added;
  ChainParts();
}

void TMathObj::ChainParts() {
  TMathDispObj* previous = nullptr;
  for (int i = 0; i < PartCount(); ++i) {
    TMathDispObj* part = Part(i);
    if (IsRuleMarker(part)) continue;
    // Only parts without a parent are chained, so positions already given stay. A part that is an
    // ancestor of the previous one is left alone, since linking it would close a cycle.
    if (previous && !part->Parent && part->NotAncestorOf(previous)) {
      part->Parent = previous;
      // Strings and lines join at their middle, other parts at their baseline: in a string
      // followed by a slot, the slot's BaselineLeft hangs on the string's MiddleRight, ChainGap (6
      // units) away.
      part->ParentAnchor = IsStringOrLine(previous) ? TAnchor::MiddleRight : TAnchor::BaselineRight;
      part->OwnAnchor = IsStringOrLine(part) ? TAnchor::MiddleLeft : TAnchor::BaselineLeft;
      part->OffsetX = ChainGap;
      part->OffsetY = 0;
    }
    previous = part;
  }
}

void TMathObj::RemovePart(TMathDispObj* part) {
  CatchUp();
  const int index = IndexOfPart(part);
  if (index < 0) return;
  // References to the part are cleared before it is freed, so that no other part keeps a pointer
  // to it. The offsets of its children were measured from it and go back to 0.
  for (int i = 0; i < PartCount(); ++i) {
    TMathDispObj* other = Part(i);
    if (other->Parent == part) {
      other->Parent = nullptr;
      other->OffsetX = 0;
      other->OffsetY = 0;
    }
    if (auto* sym = ClassCast<TSymObj>(other)) {
      // Counting down keeps the remaining indexes valid while links are taken out.
      for (int j = sym->LinkCount() - 1; j >= 0; --j) {
        if (sym->Link(j)->Target != part) continue;
        sym->Links.AtFree(j);
        sym->LayoutValid = 0;
      }
    }
  }
  if (BaselinePart == part) BaselinePart = nullptr;
  if (auto* marker = ClassCast<TRuleMarkerPart>(part)) marker->Unlink();
  Parts->AtFree(index);
  if (Parts->GetCount() == 0) Parts.reset();
  LayoutValid = 0;
  CheckInvariants();
}

TMathDispObj* TMathObj::PartAt(int32_t x, int32_t y) const {
  for (int i = 0; i < PartCount(); ++i)
    if (TMathDispObj* part = Part(i); IsStringOrLine(part) && part->ContainsPoint(x, y)) return part;
  return nullptr;
}

bool TMathObj::NearestAnchor(int32_t x, int32_t y, TMathDispObj*& part, TAnchor& anchor) const {
  double best = AnchorSearchStart;
  for (int i = 0; i < PartCount(); ++i) {
    TMathDispObj* candidate = Part(i);
    // The anchors are tried by their numeric codes, from 0 to BottomRight, which must therefore
    // stay contiguous.
    for (uint8_t code = 0; code <= uint8_t(TAnchor::BottomRight); ++code) {
      const TAnchor a{code};
      const double d = std::hypot(double(candidate->GetX(a) - x), double(candidate->GetY(a) - y));
      if (d < best) {
        best = d;
        part = candidate;
        anchor = a;
      }
    }
  }
  // part and anchor can be set although the answer is false: with the nearest anchor 35 away they
  // name it, but 35 is not below AnchorReach. Callers have to go by the result. On equal distances
  // the earlier candidate stays.
  return best < AnchorReach;
}

// ---- Content

std::vector<TMathObj*> TMathObj::ParamSlots() const {
  std::vector<TMathObj*> paramSlots;
  for (int i = 0; i < PartCount(); ++i)
    if (auto* slot = ClassCast<TMathObj>(Part(i))) paramSlots.push_back(slot);
  return paramSlots;
}

TMathObj* TMathObj::GetParamSlot(int i) const {
  if (i < 1) return nullptr;
  // i is counted down only at slots. In string, slot, string, slot with i = 2, it becomes 1 at
  // index 1 and 0 at index 3, which is returned.
  for (int index = 0; index < PartCount(); ++index)
    if (auto* slot = ClassCast<TMathObj>(Part(index)); slot && --i == 0) return slot;
  return nullptr;
}

int TMathObj::ParamSlotCount() const {
  return static_cast<int>(ParamSlots().size());
}

TMathDispObj* TMathObj::GetNumber() const {
  TMathDispObj* number = nullptr;
  for (int i = 0; i < PartCount(); ++i)
    if (ClassCast<TNumberPart>(Part(i))) number = Part(i);
  return number;
}

TMathDispObj* TMathObj::GetMatrix() const {
  for (int i = 0; i < PartCount(); ++i)
    if (ClassCast<TMatrixPart>(Part(i))) return Part(i);
  return nullptr;
}

TMathDispObj* TMathObj::FindRuleMarker() const {
  // Moves add up only without a rule label among the parts, and nothing
  // reached the parts since that was found: the answer needs no catching up.
  if (Moves == TMoves::AddUp) return nullptr;
  for (int i = 0; i < PartCount(); ++i)
    if (IsRuleMarker(Part(i))) return Part(i);
  return nullptr;
}

std::vector<TMathDispObj*> TMathObj::FollowingStrings() const {
  std::vector<TMathDispObj*> strings;
  for (int i = 0; i < PartCount(); ++i)
    if (auto* string = ClassCast<TSymStrObj>(Part(i)); string && string->FollowsObject) strings.push_back(string);
  return strings;
}

int16_t TMathObj::GetStyleCode() const {
  return IsPlain() || !FollowingStrings().empty() ? StyleCodeOfFlags(FontFlags) : 0;
}

// Name and NameID change together: IsEqualExpr, SameNotation and Redefine compare only the ID. The
// drawn text may differ in size, so the layout is no longer valid.
void TMathObj::SetName(std::string_view text) {
  Name = text;
  NameID = NameList->GetID(Name);
  LayoutValid = 0;
}

void TMathObj::SetBaseScale(double scale) {
  // The negated comparison also refuses a value that is not a number.
  if (!(scale > ScaleTolerance)) {
    Diagnostic("TMathObj.SetBaseScale - Base scale " + std::to_string(scale) + " refused");
    return;
  }
  // The requested scale must be read before BaseScale changes, as it is derived from it. With
  // Scale 1 and BaseScale 0.5 it is 2; a new BaseScale of 0.25 then gives Scale 0.5.
  const double requested = RequestedScale();
  BaseScale = scale;
  SetScale(requested);
}

void TMathObj::SetScale(double scale) {
  // Each level multiplies in its own BaseScale: asked for 2 with BaseScale 0.5, this object gets 1
  // and passes 1 on, and a slot with BaseScale 0.7 ends at 0.7.
  Scale = scale * BaseScale;
  for (int i = 0; i < PartCount(); ++i) Part(i)->SetScale(Scale);
  LayoutValid = 0;
  CheckInvariants();
}

void TMathObj::ScaleBy(double factor) {
  TMathDispObj::ScaleBy(factor);
  // The factor is relative, so it goes down unchanged; BaseScale plays no part, unlike in
  // SetScale.
  for (int i = 0; i < PartCount(); ++i) Part(i)->ScaleBy(factor);
}

void TMathObj::ReplaceContent(std::unique_ptr<TMathObj> content) {
  if (!content) return;
  // Both sides catch up before parts change hands: this object's pending moves must not reach the
  // new parts, and content's would be lost with content.
  CatchUp();
  content->CatchUp();
  Name = std::move(content->Name);
  NameID = content->NameID;
  IsVariable = content->IsVariable;
  SetStyle(content->Style);

  // Asked while the old parts are still here, because the selection may lie inside them and would
  // vanish with them.
  const bool heldSelection = HasState(TDisplayState::Selected);
  // The selection stays one object. If this object is selected, it stays so and content gives up
  // its own. Otherwise a selection in content is taken over with content's State. Failing that, a
  // selection that lay among the old parts passes to the whole object, while a marked object stays
  // marked.
  if (IsSelected()) {
    content->SetSelected(false);
  } else if (content->HasState(TDisplayState::Selected)) {
    State = content->State;
  } else if (State != TDisplayState::Marked) {
    State = heldSelection ? TDisplayState::Selected : TDisplayState::Normal;
  }

  // The old label is unlinked before the next statement destroys it with the old parts.
  if (auto* marker = ClassCast<TRuleMarkerPart>(FindRuleMarker())) marker->Unlink();
  Parts = std::move(content->Parts);
  BaselinePart = std::exchange(content->BaselinePart, nullptr);
  FontFlags = content->FontFlags;
  Width = content->Width;
  Height = content->Height;

  // Scale and BaseScale are still this object's own, so the new parts are brought from content's
  // scale to the one used here.
  SetScale(RequestedScale());

  const int32_t x = X, y = Y;
  const TAnchor anchor = Anchor;
  // The new parts stand where content stood. Taking over its position first lets SetPos start from
  // there and bring object and parts together to the old place.
  X = content->X;
  Y = content->Y;
  Anchor = content->Anchor;
  SetPos(x, y, anchor);

  content.reset();
  // A label that came with the new parts is given this object as its owner.
  if (auto* marker = ClassCast<TRuleMarkerPart>(FindRuleMarker())) marker->SetOwner(*this);
  for (TMathDispObj* string : FollowingStrings()) string->SetFontFlags(FontFlags);
  CheckInvariants();
}

void TMathObj::FillParams(const TMathObj& content, int first) {
  const std::vector<TMathObj*> paramSlots = ParamSlots();
  // first counts from 1: 0 and 1 both start at index 0, 3 starts at index 2, and a number beyond
  // the last slot fills nothing.
  for (std::size_t i = std::max(first, 1) - 1; i < paramSlots.size(); ++i) {
    auto copy = CopyFrom(content, -1);
    // ReplaceContent takes over the style of what it is given, so the copy gets the slot's style
    // beforehand.
    copy->SetStyle(paramSlots[i]->Style);
    paramSlots[i]->ReplaceContent(std::move(copy));
  }
}

std::unique_ptr<TMathDispObj> TMathObj::TakeRuleMarker() {
  TMathDispObj* marker = FindRuleMarker();
  if (!marker) return nullptr;
  // Delete only takes the label out of the collection; ownership passes to the unique_ptr below.
  Parts->Delete(IndexOfPart(marker));
  if (Parts->GetCount() == 0) Parts.reset();
  std::unique_ptr<TMathDispObj> taken(marker);
  ClassCast<TRuleMarkerPart>(marker)->Unlink();
  Placed = 0;
  return taken;
}

void TMathObj::Redefine(const TMathObj& definition) {
  if (definition.NameID != NameID) return;
  auto copy = CopyFrom(definition, -1);
  copy->State = TDisplayState::Normal;
  const std::vector<TMathObj*> own = ParamSlots();
  const std::vector<TMathObj*> paramSlots = copy->ParamSlots();
  // The subexpressions go into the new notation by slot number. With two of them and three slots,
  // the third slot keeps what the definition has there; with more subexpressions than slots, the
  // rest are dropped.
  for (std::size_t i = 0; i < std::min(own.size(), paramSlots.size()); ++i)
    paramSlots[i]->ReplaceContent(CopyFrom(*own[i], -1));
  // The label is taken out first, since ReplaceContent would destroy it with the old parts. State
  // is put back afterwards because ReplaceContent may change it.
  std::unique_ptr<TMathDispObj> marker = TakeRuleMarker();
  const TDisplayState state = State;
  ReplaceContent(std::move(copy));
  State = state;
  if (marker) AttachRule(ClassCast<TRuleMarkerPart>(marker.get())->CopyFor(*this), false);
}

const TMathObj* TMathObj::FindWithLevel(const std::function<bool(const TMathObj&, int)>& visit) const {
  std::vector<std::pair<const TMathObj*, int>> pending{{this, 1}};
  while (!pending.empty()) {
    // The last object pushed is visited first, so siblings are visited from last to first. Callers
    // that need the first match in part order cannot rely on this walk.
    auto [obj, level] = pending.back();
    pending.pop_back();
    if (visit(*obj, level)) return obj;
    for (const TMathObj* slot : obj->ParamSlots()) pending.emplace_back(slot, level + 1);
    // Elements lie two levels down: in a file the matrix stands between.
    if (auto* matrix = ClassCast<TMatrixPart>(obj->GetMatrix()))
      matrix->ForEachElement([&, level = level](TMathObj& element) { pending.emplace_back(&element, level + 2); });
  }
  return nullptr;
}

int TMathObj::Depth(int limit) const {
  int depth = 0;
  FindWithLevel([&](const TMathObj&, int level) {
    depth = std::max(depth, level);
    // The walk ends once a level beyond limit is seen, so a result above limit says only that the
    // tree is too deep, not how deep it is.
    return depth > limit;
  });
  return depth;
}

int TMathObj::LevelOf(const TMathObj* object) const {
  int found = 0;
  FindWithLevel([&](const TMathObj& obj, int level) {
    if (&obj == object) found = level;
    return found != 0;
  });
  return found;
}

bool TMathObj::FitsInBudget(int level, int depth, const TMathObj& content) {
  // The top of content takes the replaced object's level, hence the -1: content 4 deep at level 3
  // reaches level 6. The second test lets an equation already beyond MaxExprDepth be edited, as
  // long as the new content goes no deeper than the tree it replaces.
  const int deepest = level + content.Depth() - 1;
  return deepest <= MaxExprDepth || deepest <= level + depth - 1;
}

bool TMathObj::ReplaceTarget(TMathObj* target, std::unique_ptr<TMathObj> content) {
  if (!target || !content) return false;
  // The depth is checked before anything is changed, so a refused edit leaves the equation as it
  // was. A target not found in this tree has level 0 and is counted as level 1.
  if (!FitsInBudget(std::max(LevelOf(target), 1), target->Depth(), *content)) {
    Beep();
    return false;
  }
  content->DetachRule();
  auto* marker = ClassCast<TRuleMarkerPart>(FindRuleMarker());
  // In an equation with a rule label, the new content gets the same variables marked. They are
  // collected before ReplaceContent, while the objects they point to still exist.
  if (marker) {
    std::vector<const TMathObj*> variables;
    CollectVariables(variables);
    content->MarkAllVariables(variables);
  } else {
    content->ClearVariables();
  }
  // When the whole equation is replaced, its label would go with the old parts, so content carries
  // a copy in. For a target further down, the label stays where it is.
  if (target == this && marker) content->AttachRule(marker->CopyFor(*content), false);
  target->ReplaceContent(std::move(content));
  return true;
}

std::unique_ptr<TMathObj> TMathObj::NewPlaceholder() {
  const TMathVerObj* def = MathObjList->FindDefinition(NameList->DefBoxID, 0);
  return def ? CopyFrom(*def, -1) : nullptr;
}

bool TMathObj::IsEqualExpr(const TMathObj& other) const {
  if (NameID != other.NameID) return false;
  // The loop runs over this object's slots only, so the comparison is not symmetric: one slot
  // against two can be equal, two against one cannot.
  for (int i = 1; const TMathObj* slot = GetParamSlot(i); ++i) {
    const TMathObj* theirs = other.GetParamSlot(i);
    if (!theirs || !slot->IsEqualExpr(*theirs)) return false;
  }
  // Numbers share one name ID, so their values decide. SameValue needs a number display on both
  // sides; without one the two count as different.
  if (NameID == NameList->NumID && !SameValue(other)) return false;
  if (auto* matrix = ClassCast<const TMatrixPart>(GetMatrix())) {
    auto* theirs = ClassCast<const TMatrixPart>(other.GetMatrix());
    if (!theirs || !matrix->IsEqual(*theirs)) return false;
  }
  return true;
}

TMathObj* TMathObj::FindEqual(const TMathObj& expr) {
  // The outermost match wins, then the slots are searched depth first; matrix elements are not
  // searched.
  if (IsEqualExpr(expr)) return this;
  for (TMathObj* slot : ParamSlots())
    if (TMathObj* found = slot->FindEqual(expr)) return found;
  return nullptr;
}

bool TMathObj::SameValue(const TMathObj& other) const {
  auto* number = ClassCast<const TNumberPart>(GetNumber());
  auto* theirs = ClassCast<const TNumberPart>(other.GetNumber());
  return number && theirs && number->SameValue(*theirs);
}

bool TMathObj::SameNotation(const TMathDispObj& other) const {
  auto* that = ClassCast<const TMathObj>(&other);
  if (!that || that->NameID != NameID) return false;
  if (IsPlain()) return IsEqualExpr(*that);
  if (!that->Parts || that->PartCount() != PartCount()) return false;
  // Parts of two objects have different addresses, so the baseline part and the parents are
  // compared by their position in Parts.
  if (IndexOfPart(BaselinePart) != that->IndexOfPart(that->BaselinePart)) return false;
  for (int i = 0; i < PartCount(); ++i) {
    const TMathDispObj* mine = Part(i);
    const TMathDispObj* theirs = that->Part(i);
    if (IsRuleMarker(mine) || IsRuleMarker(theirs)) continue;
    if (!mine->SameNotation(*theirs) || IndexOfPart(mine->Parent) != that->IndexOfPart(theirs->Parent)) return false;
  }
  return true;
}

TMathDispObj* TMathObj::FindOwnerOf(const TMathDispObj* part) {
  if (IndexOfPart(part) >= 0) return this;
  for (int i = 0; i < PartCount(); ++i)
    if (TMathDispObj* owner = Part(i)->FindOwnerOf(part)) return owner;
  return nullptr;
}

std::unique_ptr<TDisplayObj> TMathObj::CloneMe() const {
  auto copy = std::make_unique<TMathObj>(*this, -1);
  // The copy made above lacks the rule label, so a label made for the new object is attached here,
  // without marking variables again.
  if (auto* marker = ClassCast<const TRuleMarkerPart>(FindRuleMarker()))
    copy->AttachRule(marker->CopyFor(*copy), false);
  return copy;
}

void TMathObj::Rename(int16_t oldName, int16_t newName) {
  // An unknown newName leaves this object's name as it is, but the walk down goes on. Matrix
  // elements are not slots and need their own pass.
  if (NameID == oldName)
    if (const std::string* text = NameList->NameOf(newName)) SetName(*text);
  for (TMathObj* slot : ParamSlots()) slot->Rename(oldName, newName);
  if (auto* matrix = ClassCast<TMatrixPart>(GetMatrix()))
    matrix->ForEachElement([&](TMathObj& element) { element.Rename(oldName, newName); });
}

// ---- Styles and fonts

void TMathObj::SetFontFlags(uint8_t flags) {
  // Objects with parts keep their own flags in step with the following
  // strings: their style code is read from them.
  FontFlags = flags;
  for (TMathDispObj* string : FollowingStrings()) string->SetFontFlags(flags);
}

bool TMathObj::GetFontFlags(bool& bold, bool& italic, bool& strike, bool& underline) const {
  if (IsPlain()) return TMathDispObj::GetFontFlags(bold, italic, strike, underline);
  // The flags start true and are combined with and: bold in one slot but not in the next gives
  // false. Strings that do not follow the object and number displays have no say; if nothing
  // contributes, all four end false.
  bold = italic = strike = underline = true;
  bool contributed = false;
  for (int i = 0; i < PartCount(); ++i) {
    const TMathDispObj* part = Part(i);
    const bool counts = ClassCast<const TMathObj>(part) || ClassCast<const TMatrixPart>(part) ||
                        (ClassCast<const TSymStrObj>(part) && static_cast<const TSymStrObj*>(part)->FollowsObject);
    bool b, it, s, u;
    if (!counts || !part->GetFontFlags(b, it, s, u)) continue;
    bold = bold && b;
    italic = italic && it;
    strike = strike && s;
    underline = underline && u;
    contributed = true;
  }
  if (!contributed) bold = italic = strike = underline = false;
  return contributed;
}

void TMathObj::SetFontFlag(int kind, bool on) {
  if (IsPlain()) {
    TMathDispObj::SetFontFlag(kind, on);
    return;
  }
  // A kind outside these three gives bit 0 and leaves FontFlags unchanged, but it is still handed
  // to the parts below.
  const uint8_t bit = kind == fkBold ? ffBold : kind == fkUnderline ? ffUnderline : kind == fkItalic ? ffItalic : 0;
  FontFlags = on ? FontFlags | bit : FontFlags & ~bit;
  for (int i = 0; i < PartCount(); ++i) {
    TMathDispObj* part = Part(i);
    if (ClassCast<TNumberPart>(part)) continue;
    if (auto* string = ClassCast<TSymStrObj>(part); string && !string->FollowsObject) continue;
    part->SetFontFlag(kind, on);
  }
}

void TMathObj::RebindStyle(TStyleList& sheet) {
  TMathDispObj::RebindStyle(sheet);
  for (int i = 0; i < PartCount(); ++i) Part(i)->RebindStyle(sheet);
}

void TMathObj::StyleChanged(TStyleObj* style) {
  TMathDispObj::StyleChanged(style);
  for (int i = 0; i < PartCount(); ++i) Part(i)->StyleChanged(style);
}

bool TMathObj::ReplaceStyle(TStyleObj* oldStyle, TStyleObj* newStyle) {
  bool replaced = TMathDispObj::ReplaceStyle(oldStyle, newStyle);
  // The part is asked before replaced is tested; the other way round, the first success would skip
  // the remaining parts.
  for (int i = 0; i < PartCount(); ++i) replaced = Part(i)->ReplaceStyle(oldStyle, newStyle) || replaced;
  return replaced;
}

bool TMathObj::UsesStyle(const TStyleObj* style) const {
  if (TMathDispObj::UsesStyle(style)) return true;
  for (int i = 0; i < PartCount(); ++i)
    if (Part(i)->UsesStyle(style)) return true;
  return false;
}

}  // namespace tavlin
