// The display-free expression node that engines and the evaluator work on:
// a name, a notation version, a style code, parameters, and optionally a
// number value or matrix elements.
//
// Parameters are numbered from 1: `Left`, `Right`, then `Params` (which
// exists only from a third parameter on); parameter i exists only when 1 to
// i-1 do. (NameID, Version) names a notation of the running object list.
// Nodes come from the recycling pool and go back with `Release`; a node
// owns its parameters, its value and its matrix. The record stores a
// matrix in the place of the value (a node with both keeps its value
// only), so rules and facts keep their matrices in rule files. Every walk over a tree
// (copying, comparing, hashing, releasing, destroying, searching, measuring)
// keeps its own stack, so trees of any depth are safe; storing, which
// recurses, and conversion refuse a tree beyond the depth budget
// (expr_depth.h) before they go into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "display/member.h"
#include "math/expr_depth.h"
#include "math/part_kinds.h"
#include "persist/collection.h"
#include "persist/memory_cache.h"

namespace tavlin {

class TMathObj;
class TMathOnlyObj;

// Gives a node back to the pool.
struct TNodeRelease {
  void operator()(TMathOnlyObj* node) const;
};
using TNodePtr = std::unique_ptr<TMathOnlyObj, TNodeRelease>;

// The style code of font flags and back: the flag value, except that bold
// and italic (3) is code 4 and underline (4) is code 3.
int16_t StyleCodeOfFlags(uint8_t flags);
uint8_t FontFlagsOfStyleCode(int16_t code);
// The style code that typing or creating an object of node's notation
// gives it: a plain name is italic (a number or matrix the node carries
// gives it a display, and then it reads 0); a notation with parts reads the
// code of its own flags when it has strings that follow them, else 0. A
// node whose notation the running list lacks counts as having the plain
// notation: the name alone when it has no parameters.
int16_t TypedStyleCode(const TMathOnlyObj& node);

class TMathOnlyObj : public TMember, public TPoolMark {
public:
  TMathOnlyObj() = default;
  ~TMathOnlyObj() override;
  TMathOnlyObj(const TMathOnlyObj&) = delete;
  TMathOnlyObj& operator=(const TMathOnlyObj&) = delete;

  // Pool protocol: a node taken from the pool starts blank with a name and
  // version; one given back has given up its contents already.
  void Init(int16_t nameID = 0, int16_t version = 0);
  void Empty();

  // A blank node from the pool.
  static TNodePtr Create(int16_t nameID, int16_t version = 0);
  // The tree of a display object, registering its notations in the running
  // object list.
  static TNodePtr FromMathObj(const TMathObj& obj);
  // Deep copies with value and matrix: CopyFrom makes new nodes, Duplicate
  // takes them from the pool while it has some.
  static TNodePtr CopyFrom(const TMathOnlyObj& node);
  static TNodePtr Duplicate(const TMathOnlyObj& node);
  // A pooled copy of the node alone, with value and matrix, whose
  // parameters are blank nodes for the caller to replace: copying a tree
  // level by level without copying each subtree again.
  static TNodePtr DuplicateNode(const TMathOnlyObj& node);
  // A pooled node that takes over node's whole content and tree, as a copy
  // would have them; node is left a blank leaf.
  static TNodePtr TakeOut(TMathOnlyObj& node);

  // The version is stored in the numbering of the file's object list and
  // translated through it on loading (see math_obj_list.h). Selected is
  // not stored. A tree deeper than MaxExprDepth is refused (an Exception)
  // before its record is written.
  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;
  // Sets compare nodes by structure.
  bool IsSame(const TMember& other) const override { return IsEqual(other); }
  // Releases the whole tree into the pool.
  void Release() override;
  // Exact equality: name, style code, version, parameters, value, matrix.
  virtual bool IsEqual(const TMember& other) const;
  // Equality for pattern bindings: as IsEqual without versions, numbers by
  // value only.
  virtual bool Matches(const TMember* other) const;
  // A hash of everything IsEqual compares, so that equal trees hash alike
  // and a set can find a member's equals among few candidates.
  std::size_t StructuralHash() const;

  // Parameter i from 1; none when absent. Walks ask for every parameter of
  // every node: the first two are read here.
  TMathOnlyObj* GetParam(int i) const {
    if (i == 1) return Left.get();
    if (i == 2) return Right.get();
    return ParamFromThird(i);
  }
  int ParamCount() const;
  // Appends param as the next parameter.
  void AddParam(TNodePtr param);

  void ClearSelection();
  // Depth first: this node, then Left, Right and Params in order.
  TMathOnlyObj* FindSelected();
  void ClearVariables();
  // Takes over other's content (other ends); a selection inside this node's
  // old tree moves to this node.
  void ReplaceWith(TNodePtr other);
  // What ReplaceWith of a blank leaf carrying value under the name and
  // notation given leaves, in place: the parameters and the matrix go back
  // to the pool, and the value object of this node or of a parameter is
  // reused for value rather than made anew.
  void BecomeValue(int16_t nameID, int16_t version, int16_t styleCode, long double value, uint8_t format,
                   uint8_t decimals);
  // The display tree, each notation copied from the running object list;
  // a node whose notation has another number of parameter slots than it
  // has parameters is shown in one that fits (FittingVersion), so that no
  // parameter is lost. Raises an Exception for a notation the list lacks,
  // and for a tree deeper than MaxExprDepth, before it builds anything.
  std::unique_ptr<TMathObj> ToMathObj(bool keepVariables) const;
  // The levels of the tree (MaxExprDepth tells how they count), counted up
  // to limit + 1 at most.
  int Depth(int limit = MaxExprDepth) const;

  bool SameValue(const TMathOnlyObj& other) const;
  // Registers text when it is new.
  bool IsName(std::string_view text) const;
  // "Assert" or "ClearAssert", or one in "Parenth", or an "Else" of two.
  bool IsAssertion() const;

  uint8_t Selected = 0;
  std::unique_ptr<TCollection> Params;
  uint8_t IsVariable = 0;
  int16_t Version = 0;
  int16_t StyleCode = 0;
  TOwnedValue Value;
  TNodePtr Left;
  TNodePtr Right;
  TOwnedMatrix Matrix;

private:
  using TPending = std::vector<std::unique_ptr<TMathOnlyObj>>;

  // GetParam for i from 3 on (and below 1).
  TMathOnlyObj* ParamFromThird(int i) const;

  // Moves the parameters into pending and destroys value, matrix and the
  // Params collection: the node is blank afterwards.
  void MoveContent(TPending& pending);
  // Ends every tree in pending without recursion: into the pool when pool
  // is set and the run has one, else destroyed.
  static void EndTrees(TPending& pending, bool pool);
  // A copy of source's tree whose nodes come from make.
  static TNodePtr DeepCopy(const TMathOnlyObj& source, TNodePtr (*make)());
  // Everything of from but its parameters goes to the blank node to.
  static void CopyNodeContent(const TMathOnlyObj& from, TMathOnlyObj& to);
};

// Rewriting large expressions drops and makes nodes by the hundred
// thousand: the pool keeps up to about a million of them (some 100 MB)
// rather than going back to the allocator.
template <>
struct TPoolLimit<TMathOnlyObj> {
  static constexpr int Value = 1 << 20;
};

}  // namespace tavlin
