// A complete rebuild: an engine applied top-down to every node of an
// expression, at the node, then inside it, and at the node again whenever
// something inside changed, until nothing changes.
//
// The rebuild works on a copy and gives a result only when it changed
// something and the run was not aborted, so a failed or interrupted
// rebuild leaves the expression as it was. The walk over the tree keeps
// its own stack: Depth is the number of nodes being rebuilt one inside the
// other, at most MaxRebuildDepth (RebuildOverflow beyond, which ends the
// run with the overflow message). A node that keeps coming back to a form
// it had at the start of an earlier round of its own would go round for
// ever: that ends the run as an infinite loop. Any other long rebuild goes on
// for as long as the run may (Escape, the step budget).
#pragma once

#include <cstdint>

#include "display/member.h"
#include "math/math_only_obj.h"
#include "persist/errors.h"

namespace tavlin {

class TMathEngDef;
class TMathEngList;
class TSetObj;

// A rebuild nested deeper than MaxRebuildDepth.
class RebuildOverflow : public Exception {
public:
  RebuildOverflow() : Exception("Expression rebuild overflow", Help) {}
  static constexpr int32_t Help = 7100;
};

inline constexpr const char* RebuildOverflowText =
    "Overflow occured during processing, original expression will be retained";

class TMathRebuild : public TMember {
public:
  // extraDef may be none.
  TMathRebuild(TMathEngDef& definition, TMathEngDef* extraDef, TMathEngList& engList);

  // Adds the rebuilt copy of expr to results when it changed. inPlace is
  // expr when the caller lets the rebuild work on it instead of a copy: it
  // then goes into results, or stays as it was when nothing changed (an
  // aborted run, which may leave it half rewritten, gives nothing).
  void Run(const TMathOnlyObj& expr, TSetObj& results, TMathOnlyObj* inPlace = nullptr);
  // Whether anything at or below node changed; raises RebuildOverflow.
  bool RebuildNode(TMathOnlyObj& node);

  TMathEngDef& Definition;
  TMathEngDef* ExtraDef;
  uint8_t Changed = 0;
  uint8_t Overflowed = 0;
  int16_t Depth = 0;

private:
  struct TFrame;
  class TWalk;

  // The engine applied once at node; whether it changed node.
  bool ApplyAt(TMathOnlyObj& node);

  TMathEngList& EngList;
};

}  // namespace tavlin
