// Engine speed against Maude, measured in the same run on the same
// problems: Fibonacci on Peano numbers and on integers (engines that call
// themselves), differentiation of polynomials followed by a complete-rebuild
// simplifier, and forward chaining of a transitive relation while an engine
// is prepared. The rule scripts are in bench/rules, the Maude modules in
// bench/maude; the benchmark writes the inputs of each size.
//
// Every pair must reach the same normal form (compared as text after
// dropping blanks, and for the closure as a sorted list of facts); a pair
// that does not is reported as an error. Rewrites are rules that fired for
// the engines and Maude's own count for Maude, whose time is the CPU time
// Maude reports for its reductions alone: the work is repeated inside one
// reduction until it takes long enough to time. Without `maude` on PATH
// the Maude half is skipped and says so.
//
// Maxima, where it is installed, is the second peer: the same rules for its
// rule engine (defrule, apply1 until nothing changes; bench/maxima), whose
// result must be the same text, and its own `diff` against the engines'
// derivative and simplification, checked by Maxima as the same polynomial.
// Its time is the CPU time it reports for the repeated work alone.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "display/math_name_list.h"
#include "engines/dest_obj.h"
#include "engines/engines_run.h"
#include "engines/math_eng_list.h"
#include "engines/rule_script.h"
#include "math/expr_text.h"
#include "math/file_rules.h"
#include "median_table.h"
#include "support/message_box.h"

#ifndef TAVLIN_BENCH_DIR
#error "TAVLIN_BENCH_DIR names the folder of the rule scripts and Maude modules"
#endif

namespace tavlin {
namespace {

namespace fs = std::filesystem;

const fs::path BenchDir{TAVLIN_BENCH_DIR};

std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Numbers as plain numbers: those that the evaluator makes print with the
// notation version of their style ("Num#1=5").
std::string PlainNumbers(const std::string& text) {
  static const std::regex version(R"(Num#\d+=)");
  return std::regex_replace(text, version, "");
}

// Blanks and line breaks dropped (Maude wraps long results), numbers plain.
std::string Compact(std::string_view text) {
  std::string out;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return PlainNumbers(out);
}

// The facts Name(i, j) of a text, sorted: sets print in any order.
std::string SortedFacts(const std::string& text) {
  static const std::regex fact(R"([A-Za-z]+\(\d+,\d+\))");
  std::vector<std::string> facts;
  const std::string compact = Compact(text);
  for (auto it = std::sregex_iterator(compact.begin(), compact.end(), fact); it != std::sregex_iterator(); ++it)
    facts.push_back(it->str());
  std::sort(facts.begin(), facts.end());
  std::string out;
  for (const std::string& f : facts) out += f + " ";
  return out;
}

// ---- The run and its error boxes

// The globals of one run for the whole program, and the error boxes that
// engines show: any of them fails the benchmark that caused it.
class TBenchRun {
public:
  TBenchRun() {
    Previous = SetMessageHandler([this](const TMessage& message) {
      if (message.Kind == TMsgKind::Error && Failure.empty()) Failure = message.Text;
      return DefaultButton(message);
    });
  }
  ~TBenchRun() { SetMessageHandler(std::move(Previous)); }

  // The first error box since the last call, or "".
  std::string TakeFailure() { return std::exchange(Failure, {}); }

private:
  TEnginesRun Run;
  TMessageHandler Previous;
  std::string Failure;
};

TBenchRun* BenchRun = nullptr;

// One file's knowledge built from a rule script. The engines are declared
// last so that they end first: they refer to the sets of the rules.
struct TWorld {
  explicit TWorld(const std::string& script, const std::string& source) {
    TRuleScript parsed = ParseRuleScript(script, source);
    BuildRuleScript(parsed, Rules, Engines);
  }
  TFileRules Rules;
  TMathEngList Engines;
};

// ---- Inputs

std::string Peano(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "s(";
  text += "0";
  text.append(static_cast<std::size_t>(n), ')');
  return text;
}

// The polynomial of the terms c_i * x^i for i from `from` to `to` - 1 over a
// balanced tree of sums (a chain of sums would nest engine calls as deep as
// it is long). The coefficients cycle through 0, 1 and 2 so that the
// simplifier has work; the term of degree 0 is the constant 7.
std::string Term(int i) {
  if (i == 0) return "7";
  return "Mult(" + std::to_string(i % 3) + ", Power(x, " + std::to_string(i) + "))";
}
std::string PolySum(int from, int to) {
  if (to - from == 1) return Term(from);
  const int middle = (from + to) / 2;
  return "Add(" + PolySum(from, middle) + ", " + PolySum(middle, to) + ")";
}
// The same polynomial as Maxima writes it.
std::string InfixPoly(int size) {
  std::string text = "7";
  for (int i = 1; i < size; ++i) text += " + " + std::to_string(i % 3) + "*x^" + std::to_string(i);
  return text;
}
int NodeCount(const TMathOnlyObj& node) {
  int count = 1;
  for (int i = 1; const TMathOnlyObj* param = node.GetParam(i); ++i) count += NodeCount(*param);
  return count;
}

// ---- Workloads

// What Maude reduces for one size: a module of bench/maude, the sort and
// text of the input term, and equations that the size adds.
struct TMaudeJob {
  std::string File;
  std::string Module;
  std::string Sort;
  std::string Input;
  std::string Extra;
};

// What Maxima computes for one size: a file of bench/maxima that defines
// norm(e), the input, and Maxima statements that check the result r
// against the engines' normal form by printing "CHECK 0" (none: the
// result is compared as text).
struct TMaximaJob {
  std::string File;
  std::string Input;
  std::string Check;
};

// One problem at one size on the engines: Setup once (not timed), Reset
// before each timed Run when a run leaves state behind, and the normal
// form of the last run in the form that Maude's is compared in.
class TWorkload {
public:
  virtual ~TWorkload() = default;
  virtual void Setup(int size) = 0;
  virtual bool NeedsReset() const { return false; }
  virtual void Reset() {}
  virtual void Run() = 0;
  virtual std::string NormalForm() const = 0;
  virtual std::string MaudeNormalForm(const std::string& result) const { return Compact(result); }
  virtual TMaudeJob Maude(int size) const = 0;
  // ours is the engines' normal form at that size.
  virtual TMaximaJob Maxima(int size, const std::string& ours) const = 0;
  virtual TMathEngList& Engines() = 0;
};

// An engine called on an expression, as a keystroke does it.
class TCallWorkload : public TWorkload {
public:
  TCallWorkload(std::string script, std::string engine) : Script(std::move(script)), EngineName(std::move(engine)) {}

  void Setup(int size) override {
    if (!World) World = std::make_unique<TWorld>(ReadText(BenchDir / "rules" / Script), Script);
    EngineID = NameList->GetID(EngineName);
    Input = MakeInput(size);
  }
  void Run() override {
    World->Engines.ResetRun();
    Results.reset(World->Engines.CallEngine(*Input, EngineID, nullptr));
  }
  std::string NormalForm() const override {
    if (!Results || Results->Count() == 0) return "(no result)";
    return Compact(PrintExpr(*static_cast<const TMathOnlyObj*>(Results->At(Results->Count() - 1))));
  }
  TMathEngList& Engines() override { return World->Engines; }

protected:
  virtual TNodePtr MakeInput(int size) = 0;
  // The last result of a run of another engine of the same script on text.
  std::string CallOther(const std::string& engine, const std::string& text) {
    World->Engines.ResetRun();
    TNodePtr expr = ParseExpr(text);
    TSetPtr results(World->Engines.CallEngine(*expr, NameList->GetID(engine), nullptr));
    if (results->Count() == 0) throw std::runtime_error(engine + " gave no result for " + text);
    return PrintExpr(*static_cast<const TMathOnlyObj*>(results->At(results->Count() - 1)));
  }

  std::string Script;
  std::string EngineName;
  std::unique_ptr<TWorld> World;
  int16_t EngineID = 0;
  TNodePtr Input;
  TSetPtr Results;
};

class TFibPeano : public TCallWorkload {
public:
  TFibPeano() : TCallWorkload("fib_peano.rules", "Fib") {}
  TMaudeJob Maude(int size) const override {
    return {"fib_peano.maude", "FIB-PEANO", "Pn", "fib(" + Peano(size) + ")", ""};
  }
  TMaximaJob Maxima(int size, const std::string&) const override {
    return {"fib_peano.mac", "fibo(" + Peano(size) + ")", ""};
  }

private:
  TNodePtr MakeInput(int size) override { return ParseExpr("fib(" + Peano(size) + ")"); }
};

class TFibInt : public TCallWorkload {
public:
  TFibInt() : TCallWorkload("fib_int.rules", "Fib") {}
  TMaudeJob Maude(int size) const override {
    return {"fib_int.maude", "FIB-INT", "Nat", "fib(" + std::to_string(size) + ")", ""};
  }
  TMaximaJob Maxima(int size, const std::string&) const override {
    return {"fib_int.mac", "fibo(" + std::to_string(size) + ")", ""};
  }

private:
  TNodePtr MakeInput(int size) override { return ParseExpr("fib(" + std::to_string(size) + ")"); }
};

class TDifferentiate : public TCallWorkload {
public:
  TDifferentiate() : TCallWorkload("poly.rules", "Deriv") {}
  TMaudeJob Maude(int size) const override {
    return {"poly.maude", "DERIV", "Expr", "D(" + PolySum(0, size) + ")", ""};
  }
  TMaximaJob Maxima(int size, const std::string&) const override {
    return {"deriv.mac", "D(" + PolySum(0, size) + ")", ""};
  }

private:
  TNodePtr MakeInput(int size) override { return ParseExpr("D(" + PolySum(0, size) + ")"); }
};

// The simplifier on the derivative that the engines computed, which Maude
// is given as its input too.
class TSimplify : public TCallWorkload {
public:
  TSimplify() : TCallWorkload("poly.rules", "Simplify") {}
  TMaudeJob Maude(int size) const override { return {"poly.maude", "SIMP", "Expr", Derivatives.at(size), ""}; }
  TMaximaJob Maxima(int size, const std::string&) const override { return {"simp.mac", Derivatives.at(size), ""}; }
  int Nodes() const { return NodeCount(*Input); }

private:
  TNodePtr MakeInput(int size) override {
    std::string& derivative = Derivatives[size];
    if (derivative.empty()) derivative = PlainNumbers(CallOther("Deriv", "D(" + PolySum(0, size) + ")"));
    return ParseExpr(derivative);
  }
  std::map<int, std::string> Derivatives;
};

// The derivative and then the simplifier, against Maxima's diff of the
// polynomial: Maxima reads the engines' normal form with Add, Mult and
// Power as +, * and ^ and checks that it is the same polynomial.
class TDiffSimplify : public TCallWorkload {
public:
  TDiffSimplify() : TCallWorkload("poly.rules", "Deriv") {}
  void Run() override {
    TCallWorkload::Run();
    if (!Results || Results->Count() == 0) return;
    const auto* derivative = static_cast<const TMathOnlyObj*>(Results->At(Results->Count() - 1));
    Results.reset(World->Engines.CallEngine(*derivative, NameList->GetID("Simplify"), nullptr));
  }
  TMaudeJob Maude(int) const override { throw std::logic_error("Maude has no job for the derivative with diff"); }
  TMaximaJob Maxima(int size, const std::string& ours) const override {
    return {"diff.mac", InfixPoly(size), "ours: " + ours + "$\nprint(\"CHECK\", string(ratsimp(ours - r)))$\n"};
  }

private:
  TNodePtr MakeInput(int size) override { return ParseExpr("D(" + PolySum(0, size) + ")"); }
};

// Preparing an engine whose facts are steps Less(i, i + 1) along chains:
// its rules derive the transitive closure Below into a fact set of the
// file. The size is the number of steps, in chains of ChainLength steps
// (0: one chain); every run starts from a fresh file.
class TClosure : public TWorkload {
public:
  explicit TClosure(int chainLength) : ChainLength(chainLength) {}

  void Setup(int size) override {
    Steps = StepsOf(size);
    Script = ReadText(BenchDir / "rules" / "closure.rules");
    for (int from : Steps) Script += "Base: Less(" + std::to_string(from) + ", " + std::to_string(from + 1) + ")\n";
    Reset();
  }
  bool NeedsReset() const override { return true; }
  void Reset() override {
    World.reset();
    World = std::make_unique<TWorld>(Script, "closure.rules");
  }
  void Run() override {
    World->Engines.ResetRun();
    // Asking for a fact prepares the engine first.
    const int last =
        ChainLength > 0 ? std::min<int>(ChainLength, static_cast<int>(Steps.size())) : static_cast<int>(Steps.size());
    TNodePtr fact = ParseExpr("Below(1, " + std::to_string(last + 1) + ")");
    if (!World->Engines.IsFact(*fact, NameList->GetID("Trans")))
      throw std::runtime_error("the closure lacks " + PrintExpr(*fact));
  }
  std::string NormalForm() const override {
    std::string facts;
    for (const char* name : {"Base", "Closure"}) {
      const TSetObj* set = World->Rules.SetList().FindSet(NameList->GetID(name));
      for (int i = 0; set && i < set->Count(); ++i)
        facts += PrintExpr(*static_cast<const TMathOnlyObj*>(set->At(i))) + " ";
    }
    return SortedFacts(facts);
  }
  std::string MaudeNormalForm(const std::string& result) const override { return SortedFacts(result); }
  TMaximaJob Maxima(int, const std::string&) const override {
    throw std::logic_error("Maxima has no job for the closure");
  }
  // The rules that preparing derives from the steps become equations.
  TMaudeJob Maude(int size) const override {
    TMaudeJob job{"closure.maude", "CLOSURE", "FactSet", "close(", "  var Z : Nat .\n"};
    bool first = true;
    for (int from : StepsOf(size)) {
      const std::string i = std::to_string(from), j = std::to_string(from + 1);
      job.Input += (first ? "" : " ; ") + ("Less(" + i + ", " + j + ")");
      job.Extra += "  eq fire(Below(Z, " + i + ")) = Below(Z, " + j + ") .\n";
      first = false;
    }
    job.Input += ", none)";
    return job;
  }
  TMathEngList& Engines() override { return World->Engines; }

private:
  // The start of every step; chains are numbered on without a gap step.
  std::vector<int> StepsOf(int size) const {
    std::vector<int> steps;
    for (int i = 0, from = 1; i < size; ++i, ++from) {
      if (ChainLength > 0 && i > 0 && i % ChainLength == 0) ++from;
      steps.push_back(from);
    }
    return steps;
  }

  int ChainLength = 0;
  std::vector<int> Steps;
  std::string Script;
  std::unique_ptr<TWorld> World;
};

// ---- Maude

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path candidate = fs::path(dir.empty() ? "." : dir) / program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

// The output of a shell command that runs program on the driver file,
// which is removed afterwards; the command must succeed.
std::string RunDriver(const std::string& command, const char* program, const fs::path& driver) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    fs::remove(driver);
    throw std::runtime_error(std::string("cannot start ") + program);
  }
  std::string output;
  char buffer[65536];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = pclose(pipe);
  fs::remove(driver);
  if (status != 0) throw std::runtime_error(std::string(program) + " failed: " + output.substr(0, 400));
  return output;
}

fs::path DriverPath(const char* extension) {
  return fs::temp_directory_path() / ("tavlin_engbench_" + std::to_string(getpid()) + extension);
}

struct TMaudeRun {
  double Rewrites = 0;
  double CpuMs = 0;
  std::string Result;
};

// Reduces loop(count, start) in a module that adds the input and the loop
// to the job's module; the input is built afresh on every round.
TMaudeRun RunMaude(const TMaudeJob& job, long count) {
  const fs::path driver = DriverPath(".maude");
  {
    std::ofstream out(driver);
    out << "load " << (BenchDir / "maude" / job.File).string() << "\n"
        << "fmod BENCH-RUN is\n  including " << job.Module << " .\n  protecting NAT .\n"
        << job.Extra << "  op input : -> " << job.Sort << " .\n  eq input = " << job.Input << " .\n"
        << "  op start : -> " << job.Sort << " .\n  op loop : Nat " << job.Sort << " -> " << job.Sort << " .\n"
        << "  var Count : Nat .\n  var Last : " << job.Sort << " .\n"
        << "  eq loop(0, Last) = Last .\n  eq loop(s Count, Last) = loop(Count, input) .\nendfm\n"
        << "red loop(" << count << ", start) .\nquit .\n";
  }
  // Deep terms need Maude's stack unlimited.
  const std::string command = "ulimit -s unlimited 2>/dev/null; exec maude -no-banner -no-advise -batch '" +
                              driver.string() + "' </dev/null 2>&1";
  const std::string output = RunDriver(command, "maude", driver);
  if (output.find("Warning:") != std::string::npos) throw std::runtime_error("maude: " + output.substr(0, 400));

  static const std::regex rewrites(R"(rewrites: (\d+) in (\d+)ms cpu)");
  std::smatch match;
  if (!std::regex_search(output, match, rewrites))
    throw std::runtime_error("no rewrites line from maude: " + output.substr(0, 400));
  TMaudeRun run;
  run.Rewrites = std::stod(match[1]);
  run.CpuMs = std::stod(match[2]);
  const std::size_t result = output.find("result ");
  const std::size_t colon = output.find(": ", result);
  if (result == std::string::npos || colon == std::string::npos) throw std::runtime_error("no result from maude");
  std::size_t end = output.find("\nBye.", colon);
  run.Result = output.substr(colon + 2, end == std::string::npos ? std::string::npos : end - colon - 2);
  return run;
}

// The rewrites of one round and how many rounds make a timing of about
// MaudeTargetMs, from one round first.
struct TMaudePlan {
  double RoundRewrites = 0;
  long Rounds = 1;
  std::string Result;
};

constexpr double MaudeTargetMs = 300;

TMaudePlan PlanMaude(const TMaudeJob& job) {
  const TMaudeRun once = RunMaude(job, 1);
  TMaudePlan plan;
  // loop(1, start), input and loop(0, ...) are three rewrites of their own.
  plan.RoundRewrites = std::max(1.0, once.Rewrites - 3);
  plan.Result = once.Result;
  if (once.CpuMs < MaudeTargetMs) {
    // Under a millisecond: assume ten million rewrites a second.
    const double roundMs = once.CpuMs > 0 ? once.CpuMs : plan.RoundRewrites / 1e4;
    plan.Rounds = std::clamp(static_cast<long>(std::ceil(MaudeTargetMs / roundMs)), 1L, 1000000L);
  }
  return plan;
}

// ---- Maxima

// A peer that cannot do a job at all (its own limits), as opposed to one
// whose result differs from ours.
class TPeerGaveUp : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct TMaximaRun {
  double CpuMs = 0;
  std::string Result;
  // What the job's check printed; "0" when it holds.
  std::string Check;
};

// The text after a line's key up to the end of that line.
std::string LineAfter(const std::string& output, const std::string& key) {
  const std::size_t at = output.find(key);
  if (at == std::string::npos) throw std::runtime_error("no " + key + "from maxima: " + output.substr(0, 400));
  const std::size_t start = at + key.size();
  return output.substr(start, output.find('\n', start) - start);
}

// Computes norm(input) rounds times in one Maxima process; its lines are
// long enough for any result to stay on one.
TMaximaRun RunMaxima(const TMaximaJob& job, long rounds) {
  const fs::path driver = DriverPath(".mac");
  {
    std::ofstream out(driver);
    out << "display2d: false$\nlinel: 1000000$\n"
        << "batchload(\"" << (BenchDir / "maxima" / job.File).string() << "\")$\n"
        << "bench_input: " << job.Input << "$\n"
        << "t0: elapsed_run_time()$\n"
        << "for i: 1 thru " << rounds << " do r: norm(bench_input)$\n"
        << "t1: elapsed_run_time()$\n"
        << "print(\"TIME\", t1 - t0)$\n"
        << "print(\"RESULT\", string(r))$\n"
        << job.Check << "quit()$\n";
  }
  const std::string output = RunDriver(
      "exec maxima --very-quiet -r 'batchload(\"" + driver.string() + "\")$' </dev/null 2>&1", "maxima", driver);
  // Maxima's own limits (its Lisp's stacks on deep terms) end its run
  // with a condition: the peer gave up, which is not our failure.
  if (const std::size_t condition = output.find("Condition in"); condition != std::string::npos)
    throw TPeerGaveUp("Maxima gave up: " + output.substr(condition, output.find('\n', condition) - condition));
  TMaximaRun run;
  run.CpuMs = std::stod(LineAfter(output, "TIME ")) * 1000.0;
  run.Result = LineAfter(output, "RESULT ");
  if (!job.Check.empty()) run.Check = Compact(LineAfter(output, "CHECK "));
  return run;
}

// Rounds that take about MaximaTargetMs, found by running more until they do
// (Maxima's clock counts in centiseconds or so).
constexpr double MaximaTargetMs = 300;

struct TMaximaPlan {
  long Rounds = 1;
  TMaximaRun Once;
};

TMaximaPlan PlanMaxima(const TMaximaJob& job) {
  TMaximaPlan plan;
  plan.Once = RunMaxima(job, 1);
  for (TMaximaRun run = plan.Once; run.CpuMs < MaximaTargetMs && plan.Rounds < 1000000;) {
    const double factor = run.CpuMs > 20 ? MaximaTargetMs / run.CpuMs : 10;
    plan.Rounds = std::min(1000000L, static_cast<long>(std::ceil(static_cast<double>(plan.Rounds) * factor)));
    if (run.CpuMs > 20) break;
    run = RunMaxima(job, plan.Rounds);
  }
  return plan;
}

// ---- Benchmarks

struct TEntry {
  std::string Name;
  std::vector<int> Sizes;
  std::unique_ptr<TWorkload> Work;
  bool WithMaude = true;
  bool WithMaxima = true;
};

std::vector<TEntry>& Entries() {
  static std::vector<TEntry> entries;
  return entries;
}

void Fail(benchmark::State& state, const std::string& text) {
  state.SkipWithError(text.c_str());
}
// Begins the error of a benchmark whose peer gave up: the table shows it,
// the program does not fail for it.
const std::string GaveUpMark = "(peer) ";

void RunOurs(benchmark::State& state, TWorkload& work) {
  try {
    BenchRun->TakeFailure();
    work.Setup(static_cast<int>(state.range(0)));
    TMathEngList::TWorkCounts before = work.Engines().Counts;
    uint64_t fired = 0, items = 0, tries = 0;
    for (auto _ : state) {
      if (work.NeedsReset()) {
        state.PauseTiming();
        work.Reset();
        before = work.Engines().Counts;
        state.ResumeTiming();
      }
      work.Run();
      const TMathEngList::TWorkCounts& after = work.Engines().Counts;
      fired += after.Fired - before.Fired;
      items += after.QueueItems - before.QueueItems;
      tries += after.Tries - before.Tries;
      before = after;
    }
    if (std::string failure = BenchRun->TakeFailure(); !failure.empty()) return Fail(state, failure);
    const double runs = static_cast<double>(state.iterations());
    state.counters["rewrites/s"] = benchmark::Counter(static_cast<double>(fired), benchmark::Counter::kIsRate);
    state.counters["queue/s"] = benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsRate);
    state.counters["tries/s"] = benchmark::Counter(static_cast<double>(tries), benchmark::Counter::kIsRate);
    state.counters["rewrites"] = static_cast<double>(fired) / runs;
    if (auto* simplify = dynamic_cast<TSimplify*>(&work)) state.counters["nodes"] = simplify->Nodes();
  } catch (const std::exception& e) {
    Fail(state, e.what());
  }
}

// The engines' normal form of one size of a workload, found once for both
// peers and all repetitions.
const std::string& OurNormalForm(TWorkload& work, int size) {
  static std::map<std::pair<const TWorkload*, int>, std::string> known;
  auto found = known.find({&work, size});
  if (found != known.end()) return found->second;
  work.Setup(size);
  if (work.NeedsReset()) work.Reset();
  work.Run();
  if (std::string failure = BenchRun->TakeFailure(); !failure.empty()) throw std::runtime_error(failure);
  return known.emplace(std::make_pair(&work, size), work.NormalForm()).first->second;
}

void RunMaudeBench(benchmark::State& state, TWorkload& work) {
  try {
    const int size = static_cast<int>(state.range(0));
    const std::string& ours = OurNormalForm(work, size);
    static std::map<std::pair<const TWorkload*, int>, TMaudePlan> plans;
    auto found = plans.find({&work, size});
    if (found == plans.end()) found = plans.emplace(std::make_pair(&work, size), PlanMaude(work.Maude(size))).first;
    const TMaudePlan& plan = found->second;
    const std::string maudes = work.MaudeNormalForm(plan.Result);
    if (maudes != ours)
      return Fail(state, "different normal forms: ours " + ours.substr(0, 200) + ", Maude's " + maudes.substr(0, 200));
    const TMaudeJob job = work.Maude(size);
    double seconds = 0;
    for (auto _ : state) {
      const TMaudeRun run = RunMaude(job, plan.Rounds);
      seconds = run.CpuMs / 1000.0 / static_cast<double>(plan.Rounds);
      state.SetIterationTime(seconds);
    }
    state.counters["rewrites/s"] = plan.RoundRewrites / seconds;
    state.counters["rewrites"] = plan.RoundRewrites;
    state.counters["rounds"] = static_cast<double>(plan.Rounds);
  } catch (const std::exception& e) {
    Fail(state, e.what());
  }
}

void RunMaximaBench(benchmark::State& state, TWorkload& work) {
  try {
    const int size = static_cast<int>(state.range(0));
    const std::string& ours = OurNormalForm(work, size);
    const TMaximaJob job = work.Maxima(size, ours);
    static std::map<std::pair<const TWorkload*, int>, TMaximaPlan> plans;
    auto found = plans.find({&work, size});
    if (found == plans.end()) found = plans.emplace(std::make_pair(&work, size), PlanMaxima(job)).first;
    const TMaximaPlan& plan = found->second;
    if (job.Check.empty() ? Compact(plan.Once.Result) != ours : plan.Once.Check != "0")
      return Fail(state, "different normal forms: ours " + ours.substr(0, 200) + ", Maxima's " +
                             plan.Once.Result.substr(0, 200) +
                             (job.Check.empty() ? "" : ", difference " + plan.Once.Check));
    for (auto _ : state) {
      const TMaximaRun run = RunMaxima(job, plan.Rounds);
      state.SetIterationTime(run.CpuMs / 1000.0 / static_cast<double>(plan.Rounds));
    }
    state.counters["rounds"] = static_cast<double>(plan.Rounds);
  } catch (const TPeerGaveUp& e) {
    state.SkipWithError((GaveUpMark + e.what()).c_str());
  } catch (const std::exception& e) {
    Fail(state, e.what());
  }
}

// The peers found on PATH.
struct TPeers {
  bool Maude = false;
  bool Maxima = false;
};

// A peer's benchmark of every size of an entry, timed by the peer.
template <class F>
void RegisterPeer(const std::string& peer, const TEntry& entry, F run) {
  TWorkload* work = entry.Work.get();
  auto* bench = benchmark::RegisterBenchmark((peer + "/" + entry.Name).c_str(),
                                             [work, run](benchmark::State& state) { run(state, *work); });
  bench->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
  for (int size : entry.Sizes) bench->Arg(size);
}

void RegisterAll(const TPeers& peers) {
  auto& entries = Entries();
  entries.push_back({"FibPeano", {10, 12, 14, 16}, std::make_unique<TFibPeano>()});
  entries.push_back({"FibInt", {15, 20, 25}, std::make_unique<TFibInt>()});
  entries.push_back({"Differentiate", {10, 100, 1000, 3000}, std::make_unique<TDifferentiate>()});
  // 125 terms give a derivative of 1000 nodes.
  entries.push_back({"Simplify", {10, 100, 125, 1000, 3000}, std::make_unique<TSimplify>()});
  // Chains of ten steps: the closure grows with the number of steps.
  entries.push_back({"Closure", {50, 100, 200}, std::make_unique<TClosure>(10)});
  // One chain: the closure grows with the square of the steps.
  entries.push_back({"ClosureChain", {25, 50}, std::make_unique<TClosure>(0)});
  // The derivative with its simplification against Maxima's diff.
  entries.push_back({"DiffSimplify", {100, 1000, 3000}, std::make_unique<TDiffSimplify>(), false, true});
  for (TEntry& entry : entries) {
    if (entry.Name.starts_with("Closure")) entry.WithMaxima = false;
    TWorkload* work = entry.Work.get();
    auto* ours = benchmark::RegisterBenchmark(("Ours/" + entry.Name).c_str(),
                                              [work](benchmark::State& state) { RunOurs(state, *work); });
    ours->Unit(benchmark::kMillisecond);
    for (int size : entry.Sizes) ours->Arg(size);
    if (peers.Maude && entry.WithMaude) RegisterPeer("Maude", entry, RunMaudeBench);
    if (peers.Maxima && entry.WithMaxima) RegisterPeer("Maxima", entry, RunMaximaBench);
  }
}

// ---- The table

// The table of each workload's median by size, ours against the peers.
class TTableReporter : public TMedianTable {
public:
  TTableReporter() : TMedianTable(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

  bool AnyFailed() const {
    return std::any_of(Entries().begin(), Entries().end(),
                       [](const auto& entry) { return entry.second.Failed && !GaveUp(entry.second); });
  }

  // One line per size: ours, then Maude's figures and the ratios of rates
  // and of times (peer's time over ours: above 1, ours is faster), then
  // Maxima's time and that ratio; "-" for a peer without the job.
  void PrintTable() const override {
    std::printf("\nEngines against Maude and Maxima (medians; ms per run, rewrites per second)\n");
    std::printf("%-18s %10s %10s %11s | %10s %11s %9s %9s | %10s %9s\n", "workload", "ours ms", "ours rw", "ours rw/s",
                "Maude ms", "Maude rw/s", "rate o/M", "time M/o", "Maxima ms", "time X/o");
    for (const auto& workload : tavlin::Entries()) {
      for (int size : workload.Sizes) {
        const std::string name = workload.Name + "/" + std::to_string(size);
        const TEntry* o = Outcome("Ours/" + workload.Name, size);
        if (!o) continue;
        std::printf("%-18s ", name.c_str());
        if (o->Failed) {
          std::printf("%10s\n", "failed");
          continue;
        }
        // Ours runs in this process (its CPU time); the peers are
        // processes timed by hand.
        const double ours = o->CpuSeconds * 1e3, rate = o->Counter("rewrites/s");
        std::printf("%10.3f %10.0f %11.4g | ", ours, o->Counter("rewrites"), rate);
        const TEntry* m = Outcome("Maude/" + workload.Name, size);
        if (!m || m->Failed)
          std::printf("%10s %11s %9s %9s | ", m ? "failed" : "-", "", "", "");
        else
          std::printf("%10.4f %11.4g %9.4f %9.4f | ", m->Milliseconds(), m->Counter("rewrites/s"),
                      rate / m->Counter("rewrites/s"), m->Milliseconds() / ours);
        const TEntry* x = Outcome("Maxima/" + workload.Name, size);
        if (!x || x->Failed)
          std::printf("%10s\n", !x ? "-" : GaveUp(*x) ? "gave up" : "failed");
        else
          std::printf("%10.3f %9.3f\n", x->Milliseconds(), x->Milliseconds() / ours);
      }
    }
  }

private:
  static bool GaveUp(const TEntry& entry) { return entry.Failed && entry.Error.starts_with(GaveUpMark); }
};

}  // namespace
}  // namespace tavlin

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tavlin::TBenchRun run;
  tavlin::BenchRun = &run;
  tavlin::TPeers peers;
  peers.Maude = tavlin::OnPath("maude");
  peers.Maxima = tavlin::OnPath("maxima");
  if (!peers.Maude) std::printf("maude is not on PATH: the Maude half of the engine benchmark is skipped\n");
  if (!peers.Maxima) std::printf("maxima is not on PATH: the Maxima half of the engine benchmark is skipped\n");
  tavlin::RegisterAll(peers);
  tavlin::TTableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintTable();
  tavlin::Entries().clear();
  benchmark::Shutdown();
  // A failed run or two different normal forms fail the program.
  return reporter.AnyFailed() ? 1 : 0;
}
