// The depth budget of expressions, one for the whole program: the deepest
// expression that the text notation parses, that conversion builds, that
// the equation editor makes and that storing writes, so that whatever the
// program writes it reads back.
#pragma once

#include <string>

#include "persist/object_stream.h"

namespace tavlin {

// Levels count from 1 at the top; a parameter lies one level below its
// holder and a matrix element two (the matrix stands between them). A level
// nests at most two objects in a file (an object and its collection of
// parts or parameters); the reserve holds the objects a file wraps around
// an expression (a document's collection, a rule list and its rule) and
// those below the deepest level (its parts, a string, the string's links
// and a link), so that whatever is stored reads back within the reader's
// limit.
inline constexpr int ExprNestingReserve = 8;
inline constexpr int MaxExprDepth = (TObjectStream::MaxNesting - ExprNestingReserve) / 2;
// "nested more than MaxExprDepth levels deep", what an expression beyond
// the budget is.
std::string TooDeepText();

// Storing an expression: the outermost object measures its whole tree
// (depth(), levels counted to just beyond the budget) before anything of it
// is written, and refuses one deeper than the budget with an Exception; the
// objects written inside it do not measure again. So no tree of any depth
// recurses the writer beyond the budget.
class TExprStoreScope {
public:
  template <class F>
  TExprStoreScope(const char* where, F depth) {
    if (Active == 0 && depth() > MaxExprDepth) Refuse(where);
    ++Active;
  }
  ~TExprStoreScope() { --Active; }
  TExprStoreScope(const TExprStoreScope&) = delete;
  TExprStoreScope& operator=(const TExprStoreScope&) = delete;

private:
  [[noreturn]] static void Refuse(const char* where);
  static inline int Active = 0;
};

}  // namespace tavlin
