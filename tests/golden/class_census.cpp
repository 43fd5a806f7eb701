// The counting makers of a class census (class_census.h).
#include "golden/class_census.h"

#include <array>
#include <memory>
#include <utility>

namespace tavlin::test {

namespace {

using TMaker = std::unique_ptr<TStreamObject> (*)();

std::array<TMaker, TClassCensus::MaxCountedID> Makers{};
std::set<uint16_t> MadeIDs;

template <uint16_t ID>
std::unique_ptr<TStreamObject> CountedMake() {
  MadeIDs.insert(ID);
  return Makers[ID]();
}

template <std::size_t... IDs>
constexpr std::array<TMaker, sizeof...(IDs)> CountedMakers(std::index_sequence<IDs...>) {
  return {&CountedMake<static_cast<uint16_t>(IDs)>...};
}

constexpr std::array<TMaker, TClassCensus::MaxCountedID> Counted =
    CountedMakers(std::make_index_sequence<TClassCensus::MaxCountedID>());

// Registers registration in place of the class's current one: the list
// ignores a pair it already holds, so the ID is first given to a stand-in
// class of no other use.
void Replace(const TStreamClass& registration) {
  StreamList().Register(TStreamClass{registration.ID, typeid(TClassCensus), registration.Name, registration.Make});
  StreamList().Register(registration);
}

}  // namespace

TClassCensus::TClassCensus() {
  MadeIDs.clear();
  for (uint32_t id = 1; id <= UINT16_MAX; ++id)
    if (const TStreamClass* registration = StreamList().ClassOf(static_cast<uint16_t>(id)))
      Originals.push_back(*registration);
  for (const TStreamClass& original : Originals) {
    if (original.ID >= MaxCountedID) continue;
    Makers[original.ID] = original.Make;
    TStreamClass counted = original;
    counted.Make = Counted[original.ID];
    Replace(counted);
  }
}

TClassCensus::~TClassCensus() {
  for (const TStreamClass& original : Originals)
    if (original.ID < MaxCountedID) Replace(original);
}

const std::set<uint16_t>& TClassCensus::Made() const {
  return MadeIDs;
}

}  // namespace tavlin::test
