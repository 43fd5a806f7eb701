// An engine's queue of expressions that still have to be run through its
// rules, first in, first out, and the item being processed.
//
// Each item owns its expression and one use of its destination record;
// items queued from one rule firing share the record, and so does the
// current item once it is taken out, so clearing the queue while an item is
// being processed frees every record exactly once. The queue belongs to its
// engine and is not pooled.
#pragma once

#include <cstdint>

#include "display/member.h"
#include "display/set_obj.h"
#include "engines/dest_obj.h"
#include "math/math_only_obj.h"

namespace tavlin {

class TCompareRule;

class TQueueObj : public TMember {
public:
  TQueueObj(TNodePtr expr, TDestPtr dests) : Expr(std::move(expr)), Dests(std::move(dests)) {}

  TNodePtr Expr;
  TDestPtr Dests;
};

class TQueueList : public TSetObj {
public:
  TQueueList() = default;

  // Queues the results of the rule that fired in compare, which gives up
  // its results and its destination record: a "ClearAssert" clears the
  // queue first and queues its first result only.
  void AddResults(TCompareRule& compare);
  // Queues one expression.
  void Append(TNodePtr expr, TDestPtr dests);
  // Destroys the pending items and the current destinations; the current
  // expression stays until its step ends but is stored nowhere.
  void ClearQueue();
  // Makes the first item current; with the queue empty, Current is none.
  void PopQueue();

  TNodePtr Current;
  TDestPtr CurrentDests;
  // CurrentDests holds "Rule".
  uint8_t CurrentToRule = 0;
};

}  // namespace tavlin
