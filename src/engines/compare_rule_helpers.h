// Small pieces that building right sides shares between its two files: the
// nesting budget of builds, restoring a flag, and result-set chores.
#pragma once

#include <cstdint>

#include "display/math_name_list.h"
#include "display/set_obj.h"
#include "engines/math_eng_list.h"
#include "engines/math_rebuild.h"
#include "math/math_only_obj.h"
#include "persist/collection.h"
#include "persist/errors.h"

namespace tavlin {

// Restores a flag when the scope ends, on every way out.
template <class T>
class TRestore {
public:
  TRestore(T& flag, T value) : Flag(flag), Old(flag) { Flag = value; }
  ~TRestore() { Flag = Old; }
  TRestore(const TRestore&) = delete;
  TRestore& operator=(const TRestore&) = delete;

private:
  T& Flag;
  T Old;
};

// One nested build of the run; beyond MaxBuildDepth the run is aborted with
// a RebuildOverflow.
class TBuildScope {
public:
  explicit TBuildScope(TMathEngList& engList) : EngList(engList) {
    if (EngList.BuildDepth >= TMathEngList::MaxBuildDepth) {
      EngList.Abort = 1;
      throw RebuildOverflow();
    }
    ++EngList.BuildDepth;
  }
  ~TBuildScope() { --EngList.BuildDepth; }
  TBuildScope(const TBuildScope&) = delete;
  TBuildScope& operator=(const TBuildScope&) = delete;

private:
  TMathEngList& EngList;
};

// The content of one outer "Parenth".
inline const TMathOnlyObj* WithoutParenth(const TMathOnlyObj* node) {
  return node && node->NameID == NameList->ParenthID && node->Left ? node->Left.get() : node;
}

// Adds node unless an equal member is there (then node is released).
inline void AddResult(TSetObj& set, TNodePtr node) {
  if (set.Add(node.get())) node.release();
}

// Appends every member of from to to (no duplicate test) and empties from;
// all or nothing, so that no member ends up in both.
inline void MoveMembers(TSetObj& to, TSetObj& from) {
  if (to.Count() + from.Count() > MaxCollectionSize)
    throw EListError("TCompareRule.BuildResults - More results than a set holds");
  to.AddAll(&from);
  from.Clear();
}

}  // namespace tavlin
