// Reading rule scripts with many members in one set, against parsing the
// same expressions alone in the same run: what reading adds is the
// duplicate check, which must stay linear in the number of members
// (Google Benchmark fits the complexity of each series). Building puts the
// members into a file's rules; a file holds at most MaxCollectionSize of
// them, so only reading goes beyond.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engines/engines_run.h"
#include "engines/math_eng_list.h"
#include "engines/rule_script.h"
#include "math/expr_text.h"
#include "math/file_rules.h"

namespace tavlin {
namespace {

// The globals of one run for the whole program.
struct TBenchRun {
  TEnginesRun Run;
};

// Member i of the set: distinct trees of one shape, differing in a number.
std::string Member(int i) {
  return "Add(Mult(x, " + std::to_string(i) + "), Power(y, 2))";
}

std::string Script(int members) {
  std::string text;
  for (int i = 0; i < members; ++i) text += "Algebra: " + Member(i) + "\n";
  return text;
}

void ParseAlone(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(members));
  for (int i = 0; i < members; ++i) lines.push_back(Member(i));
  for (auto _ : state) {
    std::vector<TNodePtr> trees;
    trees.reserve(lines.size());
    for (const std::string& line : lines) trees.push_back(ParseExpr(line));
    benchmark::DoNotOptimize(trees.data());
  }
  state.SetComplexityN(members);
  state.SetItemsProcessed(state.iterations() * members);
}

void ReadScript(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  const std::string text = Script(members);
  for (auto _ : state) {
    TRuleScript script = ParseRuleScript(text, "bench.rules");
    if (static_cast<int>(script.Members.size()) != members) state.SkipWithError("members were lost");
  }
  state.SetComplexityN(members);
  state.SetItemsProcessed(state.iterations() * members);
}

void ReadAndBuildScript(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  const std::string text = Script(members);
  for (auto _ : state) {
    TRuleScript script = ParseRuleScript(text, "bench.rules");
    TFileRules rules;
    TMathEngList engines;
    BuildRuleScript(script, rules, engines);
    if (rules.RuleCount() != members) state.SkipWithError("rules were lost");
  }
  state.SetComplexityN(members);
  state.SetItemsProcessed(state.iterations() * members);
}

BENCHMARK(ParseAlone)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(ReadScript)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(ReadAndBuildScript)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace tavlin

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavlin::TBenchRun run;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
