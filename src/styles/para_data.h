// Paragraph settings that follow a based-on style unless set here.
//
// Each of the eight values is held only when it differs from what the
// based-on style gives: a setter that is handed the based-on style's
// effective value drops the own holder, so the value follows that style
// again. Reading a value walks the based-on chain to the first holder, 0
// when there is none. The chain is expected to be acyclic (the style editor
// refuses cycles and loading cuts them), yet a walk that comes back to a
// style it has passed stops there, so a damaged chain can never hang a
// reader. `BasedOn` is a plain reference into the same style sheet.
#pragma once

#include <cstdint>
#include <memory>

#include "persist/object.h"

namespace tavlin {

class TStyleObj;
class TStyleList;

inline constexpr uint8_t AlignLeft = 0;
inline constexpr uint8_t AlignRight = 1;
inline constexpr uint8_t AlignCentre = 2;

class TParaValue : public TObject {
public:
  explicit TParaValue(int16_t value) : Value(value) {}
  int16_t Value;
};

class TParaJust : public TObject {
public:
  explicit TParaJust(uint8_t value) : Value(value) {}
  uint8_t Value;
};

class TParaBullet : public TObject {
public:
  explicit TParaBullet(uint8_t value) : Value(value) {}
  uint8_t Value;
};

class TParaData : public TObject {
public:
  TParaData() = default;
  TParaData(const TParaData&) = delete;
  TParaData& operator=(const TParaData&) = delete;

  TStyleObj* GetBasedOn() const { return BasedOn; }
  // Also drops the own left indent when the new style gives the same.
  void SetBasedOn(TStyleObj* style);

  // Indents and spacing in twips.
  int16_t GetLeftIndent() const;
  void SetLeftIndent(int16_t value);
  int16_t GetRightIndent() const;
  void SetRightIndent(int16_t value);
  int16_t GetFirstIndent() const;
  void SetFirstIndent(int16_t value);
  int16_t GetSpaceBefore() const;
  void SetSpaceBefore(int16_t value);
  int16_t GetSpaceAfter() const;
  void SetSpaceAfter(int16_t value);
  int16_t GetLineSpacing() const;
  void SetLineSpacing(int16_t value);
  uint8_t GetAlignment() const;
  void SetAlignment(uint8_t value);
  uint8_t GetBullet() const;
  void SetBullet(uint8_t value);

  // Takes other's based-on style and its eight effective values.
  void CopyFrom(const TParaData& other);
  // Keeps the eight effective values while the based-on style changes.
  void RebaseKeepingValues(TStyleObj* style);
  // Drops every own value and the based-on style.
  void Clear();
  // Points BasedOn at the style of the same name in sheet, copying the old
  // based-on style into sheet when it has none.
  void RebindBasedOn(TStyleList& sheet);
  // True when style is on the based-on chain that starts here.
  bool ChainReaches(const TStyleObj* style) const;

private:
  template <class H>
  auto ValueOf(std::unique_ptr<H> TParaData::*field) const -> decltype(H::Value);
  template <class H, class V>
  void SetValue(std::unique_ptr<H> TParaData::*field, V value);

  TStyleObj* BasedOn = nullptr;
  std::unique_ptr<TParaValue> LeftIndent;
  std::unique_ptr<TParaValue> RightIndent;
  std::unique_ptr<TParaValue> FirstIndent;
  std::unique_ptr<TParaValue> SpaceBefore;
  std::unique_ptr<TParaValue> SpaceAfter;
  std::unique_ptr<TParaValue> LineSpacing;
  std::unique_ptr<TParaJust> Alignment;
  std::unique_ptr<TParaBullet> Bullet;
};

}  // namespace tavlin
