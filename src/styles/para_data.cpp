/*
 * Resolves paragraph values along the based-on chain and stores only those that differ from it.
 * The public getters and setters just name a holder field for ValueOf and SetValue, which hold all
 * the logic. Operations that change the based-on style while keeping values first read all eight
 * into a snapshot, because inherited ones would read differently once BasedOn has moved.
 */
#include "styles/para_data.h"

#include "styles/style.h"
#include "styles/style_list.h"

namespace tavlin {

namespace {

const TParaData* NextInChain(const TParaData& data) {
  return data.GetBasedOn() ? &data.GetBasedOn()->ParaData : nullptr;
}

// The first paragraph data on the chain from start for which found holds;
// nullptr at the end of the chain or when it comes back on itself (Brent's
// cycle detection: no allocation, linear in the chain's length).
template <class P>
const TParaData* FindInChain(const TParaData* start, P found) {
  // The mark jumps to the current position after 1, 2, 4 and so on steps, so it ends up inside any
  // loop. For A based on B based on A, the walk moves the mark to B, passes A again and stops on
  // meeting B.
  const TParaData* mark = start;
  int power = 1;
  int length = 0;
  for (const TParaData* data = start; data != nullptr;) {
    if (found(*data)) return data;
    data = NextInChain(*data);
    // Everything from the mark onwards has been tested by now, so no holder can have been missed.
    if (data == mark) return nullptr;
    if (++length == power) {
      mark = data;
      power *= 2;
      length = 0;
    }
  }
  return nullptr;
}

struct TEffectiveValues {
  int16_t LeftIndent, RightIndent, FirstIndent, SpaceBefore, SpaceAfter, LineSpacing;
  uint8_t Alignment, Bullet;
};

TEffectiveValues EffectiveValues(const TParaData& data) {
  // Filled by position: the order must match the struct's members, and swapping two of the 16-bit
  // values would still compile.
  return {data.GetLeftIndent(), data.GetRightIndent(), data.GetFirstIndent(), data.GetSpaceBefore(),
          data.GetSpaceAfter(), data.GetLineSpacing(), data.GetAlignment(),   data.GetBullet()};
}

void SetEffectiveValues(TParaData& data, const TEffectiveValues& values) {
  data.SetLeftIndent(values.LeftIndent);
  data.SetRightIndent(values.RightIndent);
  data.SetFirstIndent(values.FirstIndent);
  data.SetSpaceBefore(values.SpaceBefore);
  data.SetSpaceAfter(values.SpaceAfter);
  data.SetLineSpacing(values.LineSpacing);
  data.SetAlignment(values.Alignment);
  data.SetBullet(values.Bullet);
}

}  // namespace

template <class H>
auto TParaData::ValueOf(std::unique_ptr<H> TParaData::*field) const -> decltype(H::Value) {
  // The member pointer selects which of the eight holders to look for; the walk starts with this
  // object, so an own value wins.
  const TParaData* holder = FindInChain(this, [field](const TParaData& data) { return data.*field != nullptr; });
  return holder ? (holder->*field)->Value : 0;
}

template <class H, class V>
void TParaData::SetValue(std::unique_ptr<H> TParaData::*field, V value) {
  std::unique_ptr<H>& own = this->*field;
  // If the based-on style gives 720, setting 720 drops the own holder and setting 360 keeps one.
  // Without a based-on style even 0 gets a holder.
  if (BasedOn && BasedOn->ParaData.ValueOf(field) == value)
    own.reset();
  else if (own)
    own->Value = value;
  else
    own = std::make_unique<H>(value);
}

void TParaData::SetBasedOn(TStyleObj* style) {
  BasedOn = style;
  // The other seven holders stay even when they equal the new style's values, until their setters
  // run.
  if (LeftIndent && style && LeftIndent->Value == style->ParaData.GetLeftIndent()) LeftIndent.reset();
}

int16_t TParaData::GetLeftIndent() const {
  return ValueOf(&TParaData::LeftIndent);
}
void TParaData::SetLeftIndent(int16_t value) {
  SetValue(&TParaData::LeftIndent, value);
}
int16_t TParaData::GetRightIndent() const {
  return ValueOf(&TParaData::RightIndent);
}
void TParaData::SetRightIndent(int16_t value) {
  SetValue(&TParaData::RightIndent, value);
}
int16_t TParaData::GetFirstIndent() const {
  return ValueOf(&TParaData::FirstIndent);
}
void TParaData::SetFirstIndent(int16_t value) {
  SetValue(&TParaData::FirstIndent, value);
}
int16_t TParaData::GetSpaceBefore() const {
  return ValueOf(&TParaData::SpaceBefore);
}
void TParaData::SetSpaceBefore(int16_t value) {
  SetValue(&TParaData::SpaceBefore, value);
}
int16_t TParaData::GetSpaceAfter() const {
  return ValueOf(&TParaData::SpaceAfter);
}
void TParaData::SetSpaceAfter(int16_t value) {
  SetValue(&TParaData::SpaceAfter, value);
}
int16_t TParaData::GetLineSpacing() const {
  return ValueOf(&TParaData::LineSpacing);
}
void TParaData::SetLineSpacing(int16_t value) {
  SetValue(&TParaData::LineSpacing, value);
}
uint8_t TParaData::GetAlignment() const {
  return ValueOf(&TParaData::Alignment);
}
void TParaData::SetAlignment(uint8_t value) {
  SetValue(&TParaData::Alignment, value);
}
uint8_t TParaData::GetBullet() const {
  return ValueOf(&TParaData::Bullet);
}
void TParaData::SetBullet(uint8_t value) {
  SetValue(&TParaData::Bullet, value);
}

// Own holders remain only where a value differs from the based-on style's; when other has no such
// style, all eight become own values, zeros included.
void TParaData::CopyFrom(const TParaData& other) {
  const TEffectiveValues values = EffectiveValues(other);
  SetBasedOn(other.BasedOn);
  SetEffectiveValues(*this, values);
}

// An inherited indent of 720 becomes an own value if the new style gives 0, and stays inherited if
// that gives 720 too.
void TParaData::RebaseKeepingValues(TStyleObj* style) {
  const TEffectiveValues values = EffectiveValues(*this);
  SetBasedOn(style);
  SetEffectiveValues(*this, values);
}

void TParaData::Clear() {
  BasedOn = nullptr;
  LeftIndent.reset();
  RightIndent.reset();
  FirstIndent.reset();
  SpaceBefore.reset();
  SpaceAfter.reset();
  LineSpacing.reset();
  Alignment.reset();
  Bullet.reset();
}

void TParaData::RebindBasedOn(TStyleList& sheet) {
  if (!BasedOn) return;
  TStyleObj* same = sheet.FindByName(BasedOn->GetName());
  // Own values are kept, but inherited ones now follow the style in sheet, so they can change if
  // the two namesakes differ.
  SetBasedOn(same ? same : sheet.AddCopy(BasedOn->GetName(), *BasedOn));
}

// Looks at based-on links only, so a style's own data does not reach that style unless the chain
// loops. A null style gives false.
bool TParaData::ChainReaches(const TStyleObj* style) const {
  return style && FindInChain(this, [style](const TParaData& data) { return data.GetBasedOn() == style; });
}

}  // namespace tavlin
