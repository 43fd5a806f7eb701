// Shared pieces of the object-stream tests: a small registered class to put
// into streams, beside the harness's byte strings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "harness/stream_bytes.h"
#include "persist/stream_list.h"

namespace tavlin::testing {

using namespace tavlin::test;

// A streamable item with an int16 key, registered under an unassigned ID.
class TTestItem : public TStreamObject {
public:
  static constexpr uint16_t ID = 1000;
  TTestItem() = default;
  explicit TTestItem(int16_t key) : Key(key) {}
  void Load(TObjectStream& s) override { Key = s.ReadInt16(); }
  void Store(TObjectStream& s) const override { s.WriteInt16(Key); }
  int16_t Key = 0;
};

// Registered nowhere: its parent's registration does not cover it.
class TUnregisteredItem : public TTestItem {};

inline void RegisterTestClasses() {
  RegisterPersistClasses();
  StreamList().Register<TTestItem>(TTestItem::ID, "TTestItem");
}

}  // namespace tavlin::testing
