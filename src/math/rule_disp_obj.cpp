/*
 * Keeps a math object's set label in step with its rule: the two point at each other, and the rule
 * holds an expression built from the owner. A new owner or a different set first takes a listed
 * rule off its file's list, and nothing here puts it back. Caption and column changes only clear
 * LayoutValid, so the next Layout measures again.
 */
#include "math/rule_disp_obj.h"

#include "display/math_name_list.h"
#include "math/file_rules.h"
#include "math/math_obj.h"
#include "persist/object_stream.h"
#include "styles/style.h"
#include "support/color_list.h"
#include "support/number_utils.h"

namespace tavlin {

TRuleDispObj::TRuleDispObj() : TRuleDispObj(nullptr) {}

TRuleDispObj::TRuleDispObj(TStyleObj* style) : TMathDispObj(style), HeldRule(std::make_unique<TRuleObj>()) {
  // Rule is what the methods work through, since it stays set when a list takes ownership and
  // HeldRule becomes empty.
  Rule = HeldRule.get();
  Rule->Label = this;
}

TRuleDispObj::TRuleDispObj(const TRuleDispObj& source, TMathObj& owner)
    : TMathDispObj(source), Owner(&owner), HeldRule(std::make_unique<TRuleObj>()) {
  Parent = nullptr;  // a part of source's object, never of owner
  Rule = HeldRule.get();
  Rule->Label = this;
  Rule->Expr = TMathOnlyObj::FromMathObj(owner);
  SetSet(source.GetSetID());
}

TRuleDispObj::~TRuleDispObj() {
  // A listed rule stays with its list, which ends it when it lets it go.
  if (!HeldRule) Rule->Label = nullptr;
}

std::unique_ptr<TRuleDispObj> TRuleDispObj::Create(TMathObj& owner, TStyleObj* style) {
  std::unique_ptr<TRuleDispObj> label(new TRuleDispObj(style));
  label->Owner = &owner;
  label->Rule->Expr = TMathOnlyObj::FromMathObj(owner);
  return label;
}

std::unique_ptr<TRuleDispObj> TRuleDispObj::CreateCopy(const TRuleDispObj& source, TMathObj& owner) {
  return std::unique_ptr<TRuleDispObj>(new TRuleDispObj(source, owner));
}

std::unique_ptr<TMathDispObj> TRuleDispObj::CopyFor(TMathObj& owner) const {
  return CreateCopy(*this, owner);
}

// ---- The record

void TRuleDispObj::Load(TObjectStream& stream) {
  TMathDispObj::Load(stream);
  // After the base record, version 1042 reads 2 + 2 + 3 bytes, versions 1043 to 1050 read 2 + 2,
  // and 1051 onward a string; a wrong count would shift everything read later.
  if (stream.Version <= LastLegacyNumberVersion) {
    const int16_t legacy = stream.ReadInt16();
    stream.ReadInt16();
    if (stream.Version < FirstLegacyShortVersion)
      for (int i = 0; i < 3; ++i) stream.ReadByte();
    SetSet(NameList->Translate(legacy));
  } else {
    SetSet(NameList->GetID(stream.ReadPChar()));
  }
  CheckInvariants();
}

void TRuleDispObj::Store(TObjectStream& stream) const {
  TMathDispObj::Store(stream);
  const std::string* name = NameList->NameOf(GetSetID());
  if (!name) throw Exception("TRuleDispObj.Store - Unknown set number " + std::to_string(GetSetID()));
  stream.WritePChar(*name);
}

// ---- Rule and set

void TRuleDispObj::Unlist() {
  if (TFileRules* file = Rule->ListedIn) file->RemoveRule(*this);
}

void TRuleDispObj::SetOwner(TMathObj& owner) {
  // Built before anything changes, so that if this throws the label keeps its old owner,
  // expression and listing.
  TNodePtr expr = TMathOnlyObj::FromMathObj(owner);
  Unlist();
  Owner = &owner;
  Rule->Expr = std::move(expr);
  CheckInvariants();
}

void TRuleDispObj::SetSet(int16_t number) {
  const TMathNameObj* entry = NameList->FindID(number);
  if (!entry) {
    number = 0;
    entry = NameList->FindID(0);
  }
  // By now an unknown number has become 0, so it leaves a rule of set 0 listed. The rule still has
  // its old number when its list lets it go.
  if (number != Rule->SetID) Unlist();
  Rule->SetID = number;
  Caption = "{ " + (entry ? entry->Name : std::string()) + " }";
  LayoutValid = 0;
  CheckInvariants();
}

void TRuleDispObj::SetX(int32_t x) {
  X = x;
  LayoutValid = 0;
}

// ---- Display

void TRuleDispObj::SetPos(int32_t, int32_t y, TAnchor anchor) {
  TMathDispObj::SetPos(X, y, anchor);
}

void TRuleDispObj::MoveTo(int32_t x, int32_t y, TAnchor anchor) {
  X = x;
  TMathDispObj::MoveTo(x, y, anchor);
}

// Returns the change in height: 12 growing to 15 gives 3, and a layout that is still valid gives
// 0.
int32_t TRuleDispObj::Layout(TDC& dc) {
  if (IsLayoutValid()) return 0;
  const int16_t oldHeight = Height;
  TLSize size;
  dc.SetFont(MakeFont(1.0), Style ? Style->GetColor() : ColorList->TextColor);
  dc.GetTextExtentL(Caption.c_str(), static_cast<int32_t>(Caption.size()), size);
  dc.ClearFont();
  Width = ClampToExtent16(size.Width);
  Height = ClampToExtent16(size.Height);
  LayoutValid = 1;
  Placed = 1;
  return Height - oldHeight;
}

void TRuleDispObj::Paint(TDC& dc, TPaintInfo& info) {
  // A recording surface cannot measure; the owner laid the label out.
  if (dc.State != TDC::StateRecording) Layout(dc);
  // Comes after Layout, so the size is brought up to date even while marks are hidden.
  if (!info.ShowRuleMarks) return;
  if (IsSelected()) dc.FillLRect(GetBounds(), BrushList->SelectionBrush());
  dc.SetFont(MakeFont(dc.Zoom), info.TextColor());
  dc.TextOutL(GetX(TAnchor::TopLeft), GetY(TAnchor::TopLeft), static_cast<int32_t>(Caption.size()), Caption.c_str());
  dc.ClearFont();
}

}  // namespace tavlin
