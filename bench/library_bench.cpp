// The library's Simplify and Differentiate on generated expressions of 100,
// 1,000 and 10,000 nodes (random sums of products over x, y, z and small
// numbers), against a copy of the same tree in the same run, the plain
// peer: the ratio to the peer shows the engines' cost per node whatever
// the machine's load, and its growth per tenfold shows how they scale.
//
// The knowledge is library/standard.equ, loaded as `tavlin run --uses`
// loads it.
#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/command_session.h"
#include "display/math_name_list.h"
#include "document/doc_collection.h"
#include "document/file_use_obj.h"
#include "document_generator.h"
#include "engines/dest_obj.h"
#include "engines/math_eng_list.h"
#include "math/expr_text.h"
#include "math/math_only_obj.h"

#ifndef TAVLIN_SOURCE_DIR
#error "TAVLIN_SOURCE_DIR names the repository, whose library is loaded"
#endif

namespace tavlin {
namespace {

// One session with the library for every benchmark.
struct TLibrary {
  TLibrary() : Session(Err) {
    TFileUseObj& own = Session.Files.CreateRecord(std::make_unique<TFileNameObj>("", "/(bench).equ"));
    own.AppendUse(std::make_unique<TFileNameObj>("", std::string(TAVLIN_SOURCE_DIR) + "/library/standard.equ"));
    Document = own.NewDocument();
    own.Install(*Document);
    Engines = own.Engines.get();
  }
  std::ostringstream Err;
  TCommandSession Session;
  std::unique_ptr<TDocCollection> Document;
  TMathEngList* Engines = nullptr;
};

TLibrary& Library() {
  static TLibrary library;
  return library;
}

TNodePtr Input(int nodes, bool derive) {
  uint32_t seed = 17;
  const std::string text = GenerateExpression(nodes, seed);
  return ParseExpr(derive ? "Deriv(" + text + ", x)" : text);
}

void RunEngine(benchmark::State& state, const char* engine, bool derive) {
  TLibrary& library = Library();
  const TNodePtr input = Input(static_cast<int>(state.range(0)), derive);
  const int16_t id = NameList->GetID(engine);
  for (auto _ : state) {
    library.Engines->ResetRun();
    const TSetPtr results(library.Engines->CallEngine(*input, id, nullptr));
    if (results->Count() != 1) state.SkipWithError((std::string(engine) + " gave no single result").c_str());
    benchmark::DoNotOptimize(results.get());
  }
  if (!library.Err.str().empty()) state.SkipWithError(library.Err.str().c_str());
  state.counters["nodes"] = static_cast<double>(state.range(0));
  state.counters["time_per_node"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Simplify(benchmark::State& state) {
  RunEngine(state, "Simplify", false);
}
void BM_Differentiate(benchmark::State& state) {
  RunEngine(state, "Differentiate", true);
}

// The peer: a copy of the same tree, as every rewrite makes copies.
void BM_CopyTree(benchmark::State& state) {
  Library();
  const TNodePtr input = Input(static_cast<int>(state.range(0)), false);
  for (auto _ : state) {
    TNodePtr copy = TMathOnlyObj::Duplicate(*input);
    benchmark::DoNotOptimize(copy.get());
  }
  state.counters["nodes"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_CopyTree)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Simplify)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Differentiate)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavlin

BENCHMARK_MAIN();
