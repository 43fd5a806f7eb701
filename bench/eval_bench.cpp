// Evaluator speed: a large arithmetic tree evaluated to one number (time
// per node), the walk over it alone, copying it as the reference, and
// symbolic determinants of dense numeric matrices, expanded in integer mode
// and then evaluated in real mode.
#include <benchmark/benchmark.h>

#include <string>

#include "eval/eval_run.h"
#include "eval/evaluator.h"
#include "math/expr_text.h"

namespace tavlin {
namespace {

TEvalRun& Run() {
  static TEvalRun run;
  return run;
}

// A complete binary tree over leaves numbers 1 to 9: quotients and
// products just above the leaves, sums and differences above those, so
// that the value stays small. Built level by level from the leaves.
TNodePtr ArithmeticTree(int leaves, int& nodes) {
  const TNodePtr add = ParseExpr("Add(a, b)"), sub = ParseExpr("Sub(a, b)");
  const TNodePtr mult = ParseExpr("Mult(a, b)"), div = ParseExpr("Div(a, b)");
  std::vector<TNodePtr> level;
  for (int i = 0; i < leaves; ++i) level.push_back(ParseExpr(std::to_string(i % 9 + 1)));
  nodes = leaves;
  for (int height = 1; level.size() > 1; ++height) {
    std::vector<TNodePtr> up;
    for (std::size_t i = 0; i + 1 < level.size(); i += 2) {
      const TMathOnlyObj& op = height == 1 ? (i % 4 == 0 ? *mult : *div) : (i % 4 == 0 ? *add : *sub);
      TNodePtr node = TMathOnlyObj::Duplicate(op);
      node->Left = std::move(level[i]);
      node->Right = std::move(level[i + 1]);
      up.push_back(std::move(node));
      ++nodes;
    }
    if (level.size() % 2 == 1) up.push_back(std::move(level.back()));
    level = std::move(up);
  }
  return std::move(level.front());
}

void EvaluateArithmeticTree(benchmark::State& state) {
  Run();
  int nodes = 0;
  const TNodePtr tree = ArithmeticTree(50000, nodes);
  for (auto _ : state) {
    state.PauseTiming();
    TNodePtr work = TMathOnlyObj::Duplicate(*tree);
    state.ResumeTiming();
    benchmark::DoNotOptimize(Evaluator->Evaluate(*work, TEvalMode::Real));
    state.PauseTiming();
    work.reset();
    state.ResumeTiming();
  }
  state.counters["nodes"] = nodes;
  state.counters["per_node"] =
      benchmark::Counter(nodes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(EvaluateArithmeticTree)->Unit(benchmark::kMillisecond);

// The walk alone: in the real-conversion mode every node is visited and
// looked up, and every step declines, so no number is made.
void WalkArithmeticTree(benchmark::State& state) {
  Run();
  int nodes = 0;
  const TNodePtr tree = ArithmeticTree(static_cast<int>(state.range(0)), nodes);
  for (auto _ : state) benchmark::DoNotOptimize(Evaluator->Evaluate(*tree, TEvalMode::RealConvert));
  state.counters["per_node"] =
      benchmark::Counter(nodes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(WalkArithmeticTree)->Arg(500)->Arg(50000)->Unit(benchmark::kMillisecond);

// The reference: copying the same tree and giving it back to the pool,
// which is what making numbers costs per node in the expression model.
void CopyArithmeticTree(benchmark::State& state) {
  Run();
  int nodes = 0;
  const TNodePtr tree = ArithmeticTree(50000, nodes);
  for (auto _ : state) {
    TNodePtr copy = TMathOnlyObj::Duplicate(*tree);
    benchmark::DoNotOptimize(copy.get());
  }
  state.counters["per_node"] =
      benchmark::Counter(nodes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(CopyArithmeticTree)->Unit(benchmark::kMillisecond);

// Determinant of a dense n x n matrix of the numbers 2 to 10 (no 0 or 1,
// so every term takes its product).
std::string DeterminantText(int n) {
  std::string rows;
  for (int r = 0; r < n; ++r) {
    rows += r ? ", [" : "[";
    for (int c = 0; c < n; ++c) rows += (c ? ", " : "") + std::to_string((r * 7 + c * 3) % 9 + 2);
    rows += "]";
  }
  return "Function(Determinant, Comma(Comma(Comma([" + rows + "], Add(x, y)), Sub(x, y)), Mult(x, y)))";
}

void ExpandAndEvaluateDeterminant(benchmark::State& state) {
  Run();
  const TNodePtr tree = ParseExpr(DeterminantText(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    state.PauseTiming();
    TNodePtr work = TMathOnlyObj::Duplicate(*tree);
    state.ResumeTiming();
    Evaluator->Evaluate(*work, TEvalMode::Integer);
    benchmark::DoNotOptimize(Evaluator->Evaluate(*work, TEvalMode::Real));
    state.PauseTiming();
    work.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(ExpandAndEvaluateDeterminant)->DenseRange(3, 9)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavlin
