// The evaluator's matrix steps: the matrix functions of integer mode, the
// element-wise sum and difference, the product, and the symbolic
// determinant. None of them computes a number: each builds a new tree of
// copies, and only when it is complete does the node take it over.
#include <cmath>
#include <utility>
#include <vector>

#include "eval/eval_codes.h"
#include "eval/evaluator.h"
#include "math/math_obj_list.h"
#include "math/math_only_const_obj.h"
#include "math/matrix_only_obj.h"
#include "support/number_utils.h"

namespace tavlin {

namespace {

// A copy of source carrying a new matrix of the elements, with the gaps
// and selection of like.
TNodePtr WithMatrix(const TMathOnlyObj& source, const TMatrixOnlyObj& like, int rows, int columns,
                    std::vector<TNodePtr> elements) {
  auto matrix = std::make_unique<TMatrixOnlyObj>(rows, columns, std::move(elements));
  matrix->ColumnGap = like.ColumnGap;
  matrix->RowGap = like.RowGap;
  matrix->Selected = like.Selected;
  TNodePtr copy = TMathOnlyObj::Duplicate(source);
  copy->Matrix = TOwnedMatrix(std::move(matrix));
  return copy;
}

// A copy of like with first and second as its first two parameters.
TNodePtr Joined(const TMathOnlyObj& like, TNodePtr first, TNodePtr second) {
  TNodePtr node = TMathOnlyObj::Duplicate(like);
  node->Left = std::move(first);
  node->Right = std::move(second);
  return node;
}

// A fresh node of like's notation, its parameters taken off; none when the
// object list lacks the notation or the notation has not two slots.
TNodePtr FreshOperator(const TMathOnlyObj& like) {
  const TMathVerObj* def = MathObjList->FindDefinition(like.NameID, like.Version);
  if (!def) return nullptr;
  TNodePtr node = TMathOnlyObj::FromMathObj(*def);
  if (node->ParamCount() != 2) return nullptr;
  node->Right.reset();
  node->Left.reset();
  return node;
}

TNodePtr Copy(const TMathOnlyObj& node) {
  return TMathOnlyObj::Duplicate(node);
}

}  // namespace

// The operators that join the terms of a determinant.
struct TEvaluator::TTemplates {
  const TMathOnlyObj& Plus;
  const TMathOnlyObj& Minus;
  const TMathOnlyObj& Times;
};

const TMatrixOnlyObj* TEvaluator::MatrixOf(const TMathOnlyObj* node) const {
  return node && node->Matrix ? node->Matrix.get() : nullptr;
}

TEvalResult TEvaluator::MatrixFunction(TMathOnlyObj& node, int32_t function) {
  const TMathOnlyObj& name = *node.Left;
  const TMathOnlyObj* argument = ThroughParenth(node.Right.get());
  if (function == ecExpand) return ExpandStep(node, *argument);
  if (function == ecDeterminant) return DeterminantStep(node, *argument);
  const TMatrixOnlyObj* matrix = MatrixOf(argument);
  if (!matrix) return TEvalResult::Unchanged;
  switch (function) {
    case ecRows: return Result(node, nkInteger, matrix->Rows);
    case ecColumns: return Result(node, nkInteger, matrix->Columns);
    case ecTranspose: {
      std::vector<TNodePtr> elements;
      elements.reserve(static_cast<std::size_t>(matrix->Rows) * matrix->Columns);
      for (int c = 1; c <= matrix->Columns; ++c)
        for (int r = 1; r <= matrix->Rows; ++r) elements.push_back(Copy(*matrix->At(r, c)));
      node.ReplaceWith(WithMatrix(*argument, *matrix, matrix->Columns, matrix->Rows, std::move(elements)));
      return TEvalResult::Changed;
    }
    default: break;
  }
  // Element and Cofactor: the row and column are whole numbers.
  const TMathOnlyObj* address[2] = {name.Left.get(), name.Right.get()};
  int index[2];
  for (int i = 0; i < 2; ++i) {
    long double value;
    if (!WholeNumber(address[i], value)) return TEvalResult::Unchanged;
    index[i] = static_cast<int>(RoundedInt32(value));
  }
  if (function == ecElement) {
    const TMathOnlyObj* element = matrix->At(index[0], index[1]);
    if (!element) return TEvalResult::Unchanged;
    node.ReplaceWith(Copy(*element));
    return TEvalResult::Changed;
  }
  std::unique_ptr<TMatrixOnlyObj> minor = matrix->Minor(index[0], index[1]);
  if (!minor) return TEvalResult::Unchanged;
  if (minor->Rows == 1 && minor->Columns == 1) {
    node.ReplaceWith(Copy(*minor->At(1, 1)));
  } else {
    TNodePtr copy = Copy(*argument);
    copy->Matrix = TOwnedMatrix(std::move(minor));
    node.ReplaceWith(std::move(copy));
  }
  return TEvalResult::Changed;
}

TEvalResult TEvaluator::ExpandStep(TMathOnlyObj& node, const TMathOnlyObj& argument) {
  if (argument.ParamCount() != 2) return TEvalResult::Unchanged;
  const TMathOnlyObj* first = ThroughParenth(argument.Left.get());
  const TMathOnlyObj* second = ThroughParenth(argument.Right.get());
  const bool matrixFirst = MatrixOf(first) != nullptr;
  if (matrixFirst == (MatrixOf(second) != nullptr)) return TEvalResult::Unchanged;
  TNodePtr op = FreshOperator(argument);
  if (!op) return TEvalResult::Unchanged;
  const TMathOnlyObj& matrixNode = matrixFirst ? *first : *second;
  const TMathOnlyObj& other = matrixFirst ? *argument.Right : *argument.Left;
  const TMatrixOnlyObj& matrix = *MatrixOf(&matrixNode);
  std::vector<TNodePtr> elements;
  elements.reserve(static_cast<std::size_t>(matrix.Rows) * matrix.Columns);
  for (int r = 1; r <= matrix.Rows; ++r) {
    for (int c = 1; c <= matrix.Columns; ++c) {
      const TMathOnlyObj& e = *matrix.At(r, c);
      elements.push_back(matrixFirst ? Joined(*op, Copy(e), Copy(other)) : Joined(*op, Copy(other), Copy(e)));
    }
  }
  node.ReplaceWith(WithMatrix(matrixNode, matrix, matrix.Rows, matrix.Columns, std::move(elements)));
  return TEvalResult::Changed;
}

TEvalResult TEvaluator::DeterminantStep(TMathOnlyObj& node, const TMathOnlyObj& argument) {
  // Comma(Comma(Comma(M, plus), minus), times)
  const TMathOnlyObj* chain[3] = {&argument, nullptr, nullptr};
  for (int i = 0; i < 3; ++i) {
    if (!chain[i] || CodeOf(*chain[i]) != ecComma || !chain[i]->Right) return TEvalResult::Unchanged;
    if (i < 2) chain[i + 1] = chain[i]->Left.get();
  }
  const TMatrixOnlyObj* matrix = MatrixOf(ThroughParenth(chain[2]->Left.get()));
  if (!matrix || matrix->Rows < 1 || matrix->Rows != matrix->Columns) return TEvalResult::Unchanged;
  std::vector<int> columns(static_cast<std::size_t>(matrix->Columns));
  for (int c = 0; c < matrix->Columns; ++c) columns[c] = c + 1;
  // Counting first costs no memory: a result too large to hold is known
  // before any of it is built.
  if (ExpansionSize(*matrix, 1, columns, MaxExpansionNodes) > MaxExpansionNodes) FailEval(TEvalFault::Overflow);
  const TTemplates templates{*chain[2]->Right, *chain[1]->Right, *chain[0]->Right};
  node.ReplaceWith(Expansion(*matrix, 1, columns, templates));
  return TEvalResult::Changed;
}

bool TEvaluator::IsWholeNumber(const TMathOnlyObj& node, long double target) const {
  long double value;
  return WholeNumber(&node, value) && RoundHalfEven(value) == target;
}

namespace {

// columns without the one at index k.
void ColumnsBut(const std::vector<int>& columns, std::size_t k, std::vector<int>& minor) {
  minor.clear();
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (i != k) minor.push_back(columns[i]);
}

}  // namespace

// Expansion makes one node per element copy, product and join; a term of
// a whole 0 is the 0 alone, a term of a whole 1 the minor's expansion
// alone.
int64_t TEvaluator::ExpansionSize(const TMatrixOnlyObj& matrix, int row, const std::vector<int>& columns,
                                  int64_t limit) const {
  if (columns.size() == 1) return 1;
  auto size = static_cast<int64_t>(columns.size() - 1);
  std::vector<int> minor;
  for (std::size_t k = 0; k < columns.size() && size <= limit; ++k) {
    const TMathOnlyObj& e = *matrix.At(row, columns[k]);
    if (IsWholeNumber(e, 0)) {
      ++size;
      continue;
    }
    ColumnsBut(columns, k, minor);
    size += ExpansionSize(matrix, row + 1, minor, limit - size) + (IsWholeNumber(e, 1) ? 0 : 2);
  }
  return size;
}

TNodePtr TEvaluator::Expansion(const TMatrixOnlyObj& matrix, int row, const std::vector<int>& columns,
                               const TTemplates& templates) const {
  if (columns.size() == 1) return Copy(*matrix.At(row, columns[0]));
  TNodePtr sum;
  std::vector<int> minor;
  for (std::size_t k = 0; k < columns.size(); ++k) {
    const TMathOnlyObj& e = *matrix.At(row, columns[k]);
    TNodePtr term;
    if (IsWholeNumber(e, 0)) {
      term = Copy(e);
    } else {
      ColumnsBut(columns, k, minor);
      TNodePtr det = Expansion(matrix, row + 1, minor, templates);
      term = IsWholeNumber(e, 1) ? std::move(det) : Joined(templates.Times, Copy(e), std::move(det));
    }
    // Signs alternate from the second term on: minus, plus, minus ...
    sum =
        sum ? Joined(k % 2 == 1 ? templates.Minus : templates.Plus, std::move(sum), std::move(term)) : std::move(term);
  }
  return sum;
}

TEvalResult TEvaluator::MatrixSum(TMathOnlyObj& node) {
  const TMatrixOnlyObj* a = MatrixOf(node.Left.get());
  const TMatrixOnlyObj* b = MatrixOf(node.Right.get());
  if (!a || !b || a->Rows != b->Rows || a->Columns != b->Columns) return TEvalResult::Unchanged;
  TNodePtr op = FreshOperator(node);
  if (!op) return TEvalResult::Unchanged;
  std::vector<TNodePtr> elements;
  elements.reserve(static_cast<std::size_t>(a->Rows) * a->Columns);
  for (int r = 1; r <= a->Rows; ++r)
    for (int c = 1; c <= a->Columns; ++c) elements.push_back(Joined(*op, Copy(*a->At(r, c)), Copy(*b->At(r, c))));
  node.ReplaceWith(WithMatrix(*node.Left, *a, a->Rows, a->Columns, std::move(elements)));
  return TEvalResult::Changed;
}

TEvalResult TEvaluator::MatrixProduct(TMathOnlyObj& node, TEvalMode mode) {
  const TMathOnlyObj* product = node.Left.get();
  const TMathOnlyObj* sum = node.Right.get();
  if (mode != TEvalMode::MatrixMult || !product || !sum || product->ParamCount() != 2 || sum->ParamCount() != 2)
    return TEvalResult::Unchanged;
  const TMatrixOnlyObj* a = MatrixOf(product->Left.get());
  const TMatrixOnlyObj* b = MatrixOf(product->Right.get());
  if (!a || !b || a->Columns < 1 || a->Columns != b->Rows) return TEvalResult::Unchanged;
  TMatrixGrid::CheckSize(a->Rows, b->Columns);
  TNodePtr op = FreshOperator(*product);
  if (!op) return TEvalResult::Unchanged;
  std::vector<TNodePtr> elements;
  elements.reserve(static_cast<std::size_t>(a->Rows) * b->Columns);
  for (int r = 1; r <= a->Rows; ++r) {
    for (int c = 1; c <= b->Columns; ++c) {
      TNodePtr element;
      for (int k = 1; k <= a->Columns; ++k) {
        TNodePtr term = Joined(*op, Copy(*a->At(r, k)), Copy(*b->At(k, c)));
        element = element ? Joined(*sum, std::move(element), std::move(term)) : std::move(term);
      }
      elements.push_back(std::move(element));
    }
  }
  node.ReplaceWith(WithMatrix(*product->Left, *a, a->Rows, b->Columns, std::move(elements)));
  return TEvalResult::Changed;
}

}  // namespace tavlin
