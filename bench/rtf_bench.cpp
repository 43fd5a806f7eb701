// RTF import against plain peers measured in the same run: the reader
// turning the RTF of the generated 500- and 5,000-object documents into a
// new display collection, against a memcpy of the same bytes and against
// pandoc reading the same file (the smaller one: pandoc takes seconds per
// megabyte of pictures). The RTF is what the program's writer gives for
// the document (its equations are pictures that the reader skips).
//
// What always holds: every measurement of a size reads the same bytes,
// every measured pass of the import and of the copy starts with the caches
// swept, the files live in a private temporary folder removed at the end,
// and without pandoc on PATH its half is left out with a note.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QStandardPaths>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_app.h"
#include "document/defaults.h"
#include "document/doc_collection.h"
#include "document/document_run.h"
#include "document/file_manager.h"
#include "document/file_use_obj.h"
#include "document_generator.h"
#include "interchange/rtf_reader.h"
#include "interchange/rtf_writer.h"
#include "median_table.h"
#include "styles/style_list.h"
#include "support/dc.h"
#include "support/fixed_metrics.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;

constexpr int Sizes[] = {500, 5000};

fs::path& Folder() {
  static fs::path folder = fs::temp_directory_path() / ("tavlin-rtfbench-" + std::to_string(getpid()));
  return folder;
}

std::string PathFor(int objects) {
  return (Folder() / ("paper" + std::to_string(objects) + ".rtf")).string();
}

// One size: its RTF and the number of objects the import makes of it.
struct TInput {
  std::string Rtf;
  int Objects = 0;
};

struct TBenchSession {
  TDocumentRun Run;
  TFixedMetricsContext Metrics;
  TDC Surface{nullptr};
  std::unique_ptr<TFileManagerObj> Files = std::make_unique<TFileManagerObj>();
  std::map<int, TInput> Inputs;

  TBenchSession() { Surface.BeginDraw(&Metrics); }
  ~TBenchSession() {
    Files.reset();
    Surface.EndDraw();
  }

  // The generated document, laid out as a window lays it out, as RTF.
  std::string WrittenRTF(int objects) {
    TFileUseObj& record = Files->CreateRecord(std::make_unique<TFileNameObj>("", PathFor(objects)));
    std::unique_ptr<TDocCollection> document = record.NewDocument();
    GenerateDocument(*document, *record.Defaults->Styles, objects);
    LayOutOn(*document, Surface);
    document->Attach(Surface);
    return RTFDocument(1, *record.Defaults, *document, Surface);
  }

  void Prepare() {
    fs::create_directories(Folder());
    for (int objects : Sizes) {
      TInput& input = Inputs[objects];
      input.Rtf = WrittenRTF(objects);
      std::ofstream(PathFor(objects), std::ios::binary) << input.Rtf;
      TRTFReader reader;
      input.Objects = reader.Read(input.Rtf, Files->NewDefaults.get())->GetCount();
    }
  }
};

TBenchSession* Session = nullptr;

// Writes through a buffer larger than the processor's caches before each
// measured pass, so that every pass starts from memory, as the import of a
// file read once does. Otherwise the smaller document stays cached from
// pass to pass and the larger one does not, and the growth from one to
// the other would show the caches rather than the reader.
void EvictCaches(benchmark::State& state) {
  static std::vector<char> sweep(std::size_t{64} << 20);
  state.PauseTiming();
  for (std::size_t i = 0; i < sweep.size(); i += 64) ++sweep[i];
  benchmark::DoNotOptimize(sweep.data());
  state.ResumeTiming();
}

void BM_Import(benchmark::State& state) {
  const TInput& input = Session->Inputs.at(static_cast<int>(state.range(0)));
  TRTFReader reader;
  std::unique_ptr<TDisplayCollection> read;
  for (auto _ : state) {
    EvictCaches(state);
    read = reader.Read(input.Rtf, Session->Files->NewDefaults.get());
    benchmark::DoNotOptimize(read.get());
    state.PauseTiming();
    read.reset();
    state.ResumeTiming();
  }
  if (!reader.Failure().empty()) state.SkipWithError(reader.Failure().c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.Rtf.size()));
  state.counters["objects"] = input.Objects;
  state.counters["rtf_KB"] = static_cast<double>(input.Rtf.size()) / 1024.0;
}

void BM_Copy(benchmark::State& state) {
  const std::string& bytes = Session->Inputs.at(static_cast<int>(state.range(0))).Rtf;
  std::vector<char> target(bytes.size());
  for (auto _ : state) {
    EvictCaches(state);
    std::memcpy(target.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

// pandoc reading the same file into its own document model, written out
// as plain text to nowhere; the time is that of the whole process.
void BM_Pandoc(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const std::string command = "pandoc -f rtf -t plain -o /dev/null '" + PathFor(objects) + "'";
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("pandoc could not read the RTF");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(Session->Inputs.at(objects).Rtf.size()));
}

bool HavePandoc() {
  return !QStandardPaths::findExecutable("pandoc").isEmpty();
}

const char* const Operations[] = {"Import", "Copy", "Pandoc"};

void RegisterAll() {
  for (int size : Sizes) {
    benchmark::RegisterBenchmark("Import", BM_Import)->Arg(size)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Copy", BM_Copy)->Arg(size)->Unit(benchmark::kMicrosecond);
    // pandoc takes seconds per megabyte of pictures: it reads the
    // smaller document, once.
    if (HavePandoc() && size == Sizes[0])
      benchmark::RegisterBenchmark("Pandoc", BM_Pandoc)
          ->Arg(size)
          ->UseManualTime()
          ->Iterations(1)
          ->Repetitions(1)
          ->Unit(benchmark::kMicrosecond);
  }
}

// The table of each reader's median by size and the ratios against the
// plain peers.
class TRatioReporter : public TMedianTable {
public:
  void PrintTable() const override {
    std::printf("\n%-8s %8s %10s %12s %10s\n", "reader", "objects", "RTF KB", "time (us)", "MB/s");
    for (const char* operation : Operations)
      for (int size : Sizes)
        if (const TEntry* entry = Find(operation, size))
          std::printf("%-8s %8d %10.0f %12.1f %10.1f\n", operation, size,
                      static_cast<double>(Session->Inputs.at(size).Rtf.size()) / 1024.0, entry->Microseconds(),
                      entry->Counter("bytes_per_second") / 1e6);
    std::printf("\n");
    for (int size : Sizes) {
      const TEntry* import = Find("Import", size);
      if (!import || import->Microseconds() <= 0) continue;
      if (const TEntry* copy = Find("Copy", size); copy && copy->Microseconds() > 0)
        std::printf("import vs memcpy at %5d: %8.1fx the time\n", size, import->Microseconds() / copy->Microseconds());
      if (const TEntry* pandoc = Find("Pandoc", size))
        std::printf("import vs pandoc at %5d: %8.1fx faster\n", size, pandoc->Microseconds() / import->Microseconds());
    }
    if (!HavePandoc()) std::printf("pandoc is not installed: its half was left out\n");
    const TEntry* small = Find("Import", 500);
    const TEntry* large = Find("Import", 5000);
    if (small && large && small->Microseconds() > 0) {
      const double growth = large->Microseconds() / small->Microseconds();
      std::printf("import 5000 vs 500: %6.2fx  (target at most 12x)  %s\n", growth, growth <= 12 ? "ok" : "OVER");
    }
  }
};

}  // namespace
}  // namespace tavlin

int main(int argc, char** argv) {
  const tavlin::TBenchApp app(argc, argv);
  if (!app.Ok) return 1;
  {
    tavlin::TBenchSession session;
    tavlin::Session = &session;
    session.Prepare();
    tavlin::RegisterAll();
    tavlin::TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    tavlin::Session = nullptr;
  }
  std::error_code ignored;
  std::filesystem::remove_all(tavlin::Folder(), ignored);
  benchmark::Shutdown();
  return 0;
}
