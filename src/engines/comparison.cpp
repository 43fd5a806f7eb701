#include "engines/comparison.h"

#include "display/math_name_list.h"
#include "math/matrix_only_obj.h"

namespace tavlin {

bool TComparison::Match(const TMathOnlyObj* expr, const TMathOnlyObj* pattern) {
  const TMathNameList& names = *NameList;
  // Pairs still to match, the next on top: parameters are pushed in reverse
  // so that they are matched in order, each completely before the next, and
  // a variable met twice is bound by its first occurrence.
  TPairs& work = Work;
  work.clear();
  if (work.capacity() == 0) work.reserve(16);
  work.emplace_back(expr, pattern);
  while (!work.empty()) {
    auto [e, p] = work.back();
    work.pop_back();
    if (!e || !p) return false;
    // Numbers match by value, whatever the pattern's variable mark.
    if (e->NameID == names.NumID && p->NameID == names.NumID) {
      if (!p->SameValue(*e)) return false;
      continue;
    }
    if (p->IsVariable) {
      if (!Bind(e, p, Bindings)) return false;
    } else if (e->IsVariable) {
      if (!Bind(p, e, ReverseBindings)) return false;
    } else if (p->NameID != e->NameID) {
      return false;
    }
    if (p->Left && !e->IsVariable) {
      // Every parameter must match, with none left over on either side; the
      // style code is not compared.
      const int count = p->ParamCount();
      if (e->ParamCount() != count) return false;
      for (int i = count; i >= 1; --i) work.emplace_back(e->GetParam(i), p->GetParam(i));
      continue;
    }
    if (p->IsVariable || e->IsVariable) continue;
    if (e->Left) return false;
    if (p->Matrix) {
      if (!e->Matrix || !MatchMatrix(*e->Matrix.get(), *p->Matrix.get(), work)) return false;
    } else if (e->Matrix || p->StyleCode != e->StyleCode) {
      return false;
    }
  }
  return true;
}

bool TComparison::MatchMatrix(const TMatrixOnlyObj& exprMatrix, const TMatrixOnlyObj& patternMatrix, TPairs& work) {
  if (exprMatrix.Rows != patternMatrix.Rows || exprMatrix.Columns != patternMatrix.Columns) return false;
  for (int r = exprMatrix.Rows; r >= 1; --r)
    for (int c = exprMatrix.Columns; c >= 1; --c) work.emplace_back(exprMatrix.At(r, c), patternMatrix.At(r, c));
  return true;
}

bool TComparison::Bind(const TMathOnlyObj* value, const TMathOnlyObj* variable,
                       std::unique_ptr<TLookupCollection>& table) {
  if (!table) {
    std::unique_ptr<TLookupCollection>& spare = &table == &ReverseBindings ? SpareReverse : SpareBindings;
    table = spare ? std::move(spare) : std::make_unique<TLookupCollection>();
  }
  if (const TLookup* bound = table->FindBinding(*variable)) {
    // A variable standing for an object with parameters fixes only the
    // object; its parameters are matched one by one.
    if (variable->Left) return bound->Binding->NameID == value->NameID && bound->Binding->StyleCode == value->StyleCode;
    return bound->Binding->Matches(value);
  }
  const TMathNameList& names = *NameList;
  if (names.IsNumVariable(variable->NameID)) {
    if (value->NameID != names.NumID && value->NameID != names.SciNumID) return false;
  } else if (names.IsMatrixVariable(variable->NameID)) {
    if (value->NameID != names.MatrixID) return false;
  }
  table->AddBinding(variable, value);
  return true;
}

void TComparison::ResetBindings() {
  if (!Bindings) return;
  Bindings->ClearBindings();
  SpareBindings = std::move(Bindings);
}

void TComparison::Reset() {
  ResetBindings();
  if (!ReverseBindings) return;
  ReverseBindings->ClearBindings();
  SpareReverse = std::move(ReverseBindings);
}

}  // namespace tavlin
