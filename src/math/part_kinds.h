// The kinds of content that numbers, matrices and rule labels add to math
// objects and expression nodes, as interfaces that their classes implement.
//
// A math object's parts are notation strings and lines, parameter slots, and
// three kinds that build on math objects: number displays (TMathConstObj),
// matrix displays (TMatrixObj) and rule labels (TRuleDispObj). An expression
// node may own a number value (TMathOnlyConstObj) and matrix elements
// (TMatrixOnlyObj). Math objects and nodes reach those classes only through
// the interfaces here, which each of them implements beside its own base
// class: a part is a number display exactly when it is a TNumberPart, and so
// on. Each interface is implemented by its one class alone, so a node's
// owned content can hand out that class (TOwnedContent::get) to code that
// knows it, while this layer's own code needs only the interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "persist/stream_list.h"

namespace tavlin {

class TMathDispObj;
class TMathObj;
class TStyleObj;
class TMathOnlyConstObj;
class TMathOnlyObj;
class TMatrixOnlyObj;
class TNodeValue;
class TNodeMatrix;

// An owned object of a class that the holder need not see: it is destroyed
// and stored through its record base, and used through its operations Ops.
// It is made only where T is known (T* converts to both), or adopted from a
// stream with the Ops the loader found on it.
template <class T, class Ops>
class TOwnedContent {
public:
  TOwnedContent() = default;
  template <class U>
  TOwnedContent(std::unique_ptr<U> object) : Operations(object.get()), Object(std::move(object)) {}
  // ops is object itself, seen as its operations.
  TOwnedContent(std::unique_ptr<TStreamObject> object, Ops& ops) : Operations(&ops), Object(std::move(object)) {}
  TOwnedContent(TOwnedContent&& other) noexcept
      : Operations(std::exchange(other.Operations, nullptr)), Object(std::move(other.Object)) {}
  TOwnedContent& operator=(TOwnedContent&& other) noexcept {
    Operations = std::exchange(other.Operations, nullptr);
    Object = std::move(other.Object);
    return *this;
  }

  explicit operator bool() const { return Object != nullptr; }
  // For code that knows T.
  T* get() const { return static_cast<T*>(Object.get()); }
  T* operator->() const { return get(); }
  Ops& Content() const { return *Operations; }
  const TStreamObject* Record() const { return Object.get(); }
  void reset() {
    Object.reset();
    Operations = nullptr;
  }

private:
  Ops* Operations = nullptr;
  std::unique_ptr<TStreamObject> Object;
};

using TOwnedValue = TOwnedContent<TMathOnlyConstObj, TNodeValue>;
using TOwnedMatrix = TOwnedContent<TMatrixOnlyObj, TNodeMatrix>;

// The number value of an expression node (its `Value`).
class TNodeValue {
public:
  virtual TOwnedValue CopyValue() const = 0;
  // Value, Value2, Format and Decimals are all equal.
  virtual bool IsEqual(const TNodeValue& other) const = 0;
  // Value and Value2 are equal.
  virtual bool SameValue(const TNodeValue& other) const = 0;
  // A new number display showing the value in style, as CreateValue makes
  // it from the value's format and number.
  virtual std::unique_ptr<TMathDispObj> CreateDisplay(TStyleObj* style) const = 0;

protected:
  ~TNodeValue() = default;
};

// The matrix elements of an expression node (its `Matrix`).
class TNodeMatrix {
public:
  virtual TOwnedMatrix CopyMatrix() const = 0;
  virtual bool IsEqual(const TNodeMatrix& other) const = 0;
  virtual bool Matches(const TNodeMatrix& other) const = 0;
  virtual void ClearSelection() = 0;
  // Every element, row by row.
  virtual void ForEachElement(const std::function<void(const TMathOnlyObj&)>& visit) const = 0;
  // A new matrix display of the elements converted back to math objects.
  virtual std::unique_ptr<TMathDispObj> ToMatrixDisplay(bool keepVariables, TStyleObj* style) const = 0;

protected:
  ~TNodeMatrix() = default;
};

// A number display among a math object's parts.
class TNumberPart {
public:
  // False when the number refuses the character (the typing object beeps).
  virtual bool TypeDigit(char c) = 0;
  // Removes the last character; false when no text remains.
  virtual bool DeleteLast() = 0;
  virtual bool SameValue(const TNumberPart& other) const = 0;
  // The display-free value of the display.
  virtual TOwnedValue MakeValue() const = 0;
  // Shows value: its number, then its format, then its decimals.
  virtual void SetFromValue(const TNodeValue& value) = 0;

protected:
  ~TNumberPart() = default;
};

// A matrix display among a math object's parts.
class TMatrixPart {
public:
  // Every element, row by row.
  virtual void ForEachElement(const std::function<void(TMathObj&)>& visit) = 0;
  // shift: 1 Shift, 4 Ctrl; key: a virtual-key code. True when used.
  virtual bool KeyCommand(uint8_t shift, uint16_t key) = 0;
  // The same size, and elements equal as expressions address by address.
  virtual bool IsEqual(const TMatrixPart& other) const = 0;
  // The display-free elements of the display.
  virtual TOwnedMatrix MakeMatrix() const = 0;
  // Takes the size, gaps and elements of another matrix display.
  virtual void TakeFrom(std::unique_ptr<TMathDispObj> other) = 0;

protected:
  ~TMatrixPart() = default;
};

// The set label of a math object among its parts.
class TRuleMarkerPart {
public:
  // A label for owner that is a copy of this one: the same set, owner's
  // expression.
  virtual std::unique_ptr<TMathDispObj> CopyFor(TMathObj& owner) const = 0;
  // The label now belongs to owner, or owner's expression changed.
  virtual void SetOwner(TMathObj& owner) = 0;
  // The label lets go of its owner before it is taken out or destroyed.
  virtual void Unlink() = 0;

protected:
  ~TRuleMarkerPart() = default;
};

}  // namespace tavlin
