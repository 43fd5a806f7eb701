// A complete rebuild: an engine applied top-down to every node of an
// expression, at the node, then inside it, and at the node again whenever
// something inside changed, until nothing changes.
//
// The rebuild works on a copy and gives a result only when it changed
// something and the run was not aborted, so a failed or interrupted
// rebuild leaves the expression as it was. Rebuild frames of all rebuilds
// of a run nest at most MaxRebuildDepth deep (RebuildOverflow beyond), and
// one node is rebuilt at most MaxRebuildRounds times in a row before the
// run counts as looping and is aborted (see math_eng_list.h).
#pragma once

#include <cstdint>

#include "display/member.h"
#include "math/math_only_obj.h"
#include "persist/errors.h"

namespace tavlin {

class TMathEngDef;
class TMathEngList;
class TSetObj;

// A rebuild, or the build of a right side, nested deeper than the run
// allows.
class RebuildOverflow : public Exception {
public:
  RebuildOverflow() : Exception("Expression rebuild overflow", Help) {}
  static constexpr int32_t Help = 7100;
};

inline constexpr int32_t InfiniteLoopHelp = 7120;

// Shows "Processing error - Infinite loop detected" and aborts the run.
void StopInfiniteLoop(TMathEngList& engList);

class TMathRebuild : public TMember {
public:
  // extraDef may be none.
  TMathRebuild(TMathEngDef& definition, TMathEngDef* extraDef, TMathEngList& engList);

  // Adds the rebuilt copy of expr to results when it changed.
  void Run(const TMathOnlyObj& expr, TSetObj& results);
  // Whether anything at or below node changed.
  bool RebuildNode(TMathOnlyObj& node);

  TMathEngDef& Definition;
  TMathEngDef* ExtraDef;
  uint8_t Changed = 0;
  uint8_t Overflowed = 0;

private:
  // The engine applied once at node; whether it changed node.
  bool ApplyAt(TMathOnlyObj& node);

  TMathEngList& EngList;
};

}  // namespace tavlin
