// Streamable objects and the class registry that maps them to stream IDs.
//
// A streamable class derives from `TStreamObject`, is default-constructible
// (the registry makes a blank object) and reads its record in `Load`, which
// first runs its parent's `Load`; `Store` writes the same fields in the same
// order. Registration is by exact class: a subclass never inherits its
// parent's ID, and the newest registration of an ID or a class wins.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "persist/object.h"

namespace tavlin {

class TObjectStream;

class TStreamObject : public TObject {
public:
  // Reads the record that follows the stream ID into this blank object.
  virtual void Load(TObjectStream& stream) = 0;
  // Writes the record in the current layout.
  virtual void Store(TObjectStream& stream) const = 0;
};

struct TStreamClass {
  uint16_t ID = 0;
  std::type_index Type = typeid(void);
  std::string Name;
  std::unique_ptr<TStreamObject> (*Make)() = nullptr;
};

class TStreamList {
public:
  void Register(TStreamClass registration);

  template <class T>
  void Register(uint16_t id, std::string name) {
    Register(TStreamClass{id, typeid(T), std::move(name), [] { return std::unique_ptr<TStreamObject>(new T()); }});
  }

  // 0 when the exact class is not registered.
  uint16_t IDOf(const std::type_info& type) const;
  // nullptr when the ID is not registered.
  const TStreamClass* ClassOf(uint16_t id) const;
  // The registered name of a class, or "an unregistered class".
  std::string NameOf(const std::type_info& type) const;

  void Clear();

private:
  std::deque<TStreamClass> Registrations;  // oldest first; entries never move
  // Indexed by ID: 1 + the index of the ID's registration, 0 for none.
  std::vector<uint32_t> ByID;
  std::unordered_map<std::type_index, std::size_t> ByType;
};

// The one registry of the program, alive from first use until exit.
TStreamList& StreamList();

// Registers the classes of this layer: 1102, 1100, 1101 in that order.
void RegisterPersistClasses();

}  // namespace tavlin
