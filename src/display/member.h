// A named member of a set: the base of every named thing the engines put
// into sets (expression nodes, comparisons, queue items, engines ...).
//
// A member carries one name number of the run's name list and is stored by
// its name text, so that files stay valid whatever numbers a later run
// gives the same names. Members are given up with `Release`: the base
// destroys itself, pooled subclasses go back to their pool.
#pragma once

#include <cstdint>
#include <string>

#include "persist/stream_list.h"

namespace tavlin {

class TExportStream;

class TMember : public TStreamObject {
public:
  TMember() = default;
  explicit TMember(int16_t nameID) : NameID(nameID) {}

  // Registers the stored text in the name list and keeps its number.
  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  virtual TMember* Clone() const;
  virtual bool IsSame(const TMember& other) const { return other.NameID == NameID; }
  // The name text, nullptr when the number is unknown.
  virtual const std::string* GetName() const;
  // The name's characters alone, for text output.
  virtual void WriteName(TExportStream& stream) const;
  virtual void Release();

  int16_t NameID = 0;
};

}  // namespace tavlin
