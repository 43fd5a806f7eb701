// Which stored classes reading makes: while a census is alive, every
// registered class is made through a counting stand-in of its maker, so a
// test sees the class IDs that the files it reads hold.
//
// A census stands in for the registrations of the run alive when it starts
// (a run registers its classes when it starts) and puts the makers back
// when it ends. It counts the IDs below MaxCountedID; Registered lists the
// others too, so a class beyond the table is noticed.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "persist/stream_list.h"

namespace tavlin::test {

class TClassCensus {
public:
  static constexpr uint16_t MaxCountedID = 4096;

  TClassCensus();
  ~TClassCensus();
  TClassCensus(const TClassCensus&) = delete;
  TClassCensus& operator=(const TClassCensus&) = delete;

  // Every class registered when the census started.
  const std::vector<TStreamClass>& Registered() const { return Originals; }
  // The IDs of the classes made since.
  const std::set<uint16_t>& Made() const;

private:
  std::vector<TStreamClass> Originals;
};

}  // namespace tavlin::test
