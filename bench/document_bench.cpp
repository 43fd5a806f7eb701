// Whole documents at the sizes users keep: opening a file (read, attach,
// lay out, paginate), reading alone against a plain copy of the same bytes,
// saving, one keystroke in a paragraph in the middle (edit, lay out again,
// paginate again) and the peak memory of each size, with the ratios that
// show how each operation grows with the document.
//
// What always holds: every size is measured on the same generated
// document, the files live in a private temporary folder removed at the
// end, and each measurement starts its peak memory counter afresh from
// what the process holds when it begins.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/defaults.h"
#include "document/doc_collection.h"
#include "document/document_run.h"
#include "document/file_header.h"
#include "document/file_manager.h"
#include "document/file_use_obj.h"
#include "document_generator.h"
#include "persist/byte_stream.h"
#include "persist/file_name.h"
#include "persist/object_stream.h"
#include "styles/style_list.h"
#include "support/dc.h"
#include "support/fixed_metrics.h"
#include "text/paragraph.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;

constexpr int Sizes[] = {100, 500, 5000};

fs::path& Folder() {
  static fs::path folder = fs::temp_directory_path() / ("tavlin-docbench-" + std::to_string(getpid()));
  return folder;
}

std::string PathFor(int objects) {
  return (Folder() / ("paper" + std::to_string(objects) + ".equ")).string();
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The run's globals and the fixed-metrics surface every document is laid
// out on, as a document window measures.
struct TBenchSession {
  TDocumentRun Run;
  TFixedMetricsContext Metrics;
  TDC Surface{nullptr};
  TBenchSession() { Surface.BeginDraw(&Metrics); }
  ~TBenchSession() { Surface.EndDraw(); }

  void Prepare(TDocCollection& document) {
    document.OnLayout = [this](TDisplayObj& obj, TLayoutKind kind) {
      const int32_t old = obj.Height;
      if (kind == TLayoutKind::Layout)
        obj.Layout(Surface);
      else
        obj.Invalidate(Surface, 50);
      return obj.Height - old;
    };
  }
  // Read, attach (which lays everything out) and paginate to the end.
  void Ready(TDocCollection& document) {
    Prepare(document);
    document.Attach(Surface);
    document.Paginate(document.Bottom);
  }
};

TBenchSession* Session = nullptr;

double Median(std::vector<double>& samples) {
  if (samples.empty()) return 0;
  std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
  return samples[samples.size() / 2];
}

// Starts the peak memory of the next measurement from what the process
// holds now (Linux 4.0 and later reset the high-water mark that getrusage
// reports when 5 is written here); elsewhere the mark only ever grows.
// What the allocator keeps of earlier measurements goes back first, so
// that the mark is not that of the largest document made so far.
void ResetPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

std::unique_ptr<TFileNameObj> NameFor(int objects) {
  return std::make_unique<TFileNameObj>("", PathFor(objects));
}

// A manager, the file's record and its generated document, installed.
struct TGenerated {
  std::unique_ptr<TFileManagerObj> Manager = std::make_unique<TFileManagerObj>();
  TFileUseObj* Record = nullptr;
  std::unique_ptr<TDocCollection> Document;

  explicit TGenerated(int objects) {
    Record = &Manager->CreateRecord(NameFor(objects));
    Document = Record->NewDocument();
    GenerateDocument(*Document, *Record->Defaults->Styles, objects);
    Record->Install(*Document);
    Session->Ready(*Document);
  }
  ~TGenerated() {
    Document.reset();
    Manager.reset();
    SetCurrentStyleSheet(nullptr);
  }
};

// Each size's file, written once before any measurement.
void WriteFiles() {
  fs::create_directories(Folder());
  for (int objects : Sizes) {
    TGenerated made(objects);
    made.Record->SaveFiles(*made.Document);
  }
}

std::vector<uint8_t> FileBytes(int objects) {
  std::ifstream in(PathFor(objects), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opening as a window does: a fresh manager reads the file, the record
// installs the document, and it is attached, laid out and paginated.
void BM_Open(benchmark::State& state) {
  ResetPeak();
  const int objects = static_cast<int>(state.range(0));
  int pages = 0;
  for (auto _ : state) {
    TFileManagerObj manager;
    TFileUseObj& record = manager.MakeCurrent(NameFor(objects));
    std::unique_ptr<TDocCollection> document;
    if (!record.Open(document, false)) {
      state.SkipWithError("the file could not be read");
      return;
    }
    record.Install(*document);
    Session->Ready(*document);
    pages = document->PageCount();
    benchmark::DoNotOptimize(pages);
    document.reset();
    SetCurrentStyleSheet(nullptr);
  }
  state.counters["pages"] = pages;
  state.counters["peak_MB"] = PeakMegabytes();
}

// The document's record alone from memory, against copying its bytes.
void BM_Read(benchmark::State& state) {
  ResetPeak();
  const int objects = static_cast<int>(state.range(0));
  TGenerated made(objects);
  std::vector<uint8_t> bytes;
  {
    auto sink = std::make_unique<TMemoryStream>();
    TMemoryStream* memory = sink.get();
    TObjectStream out(std::move(sink), TObjectStream::WriteMode);
    out.Version = CurrentFileVersion;
    out.Put(made.Document.get());
    out.Close();
    bytes = memory->Bytes();
  }
  SetCurrentStyleSheet(made.Record->Defaults->Styles.get());
  for (auto _ : state) {
    TObjectStream in(std::make_unique<TMemoryStream>(bytes), TObjectStream::ReadMode);
    in.Version = CurrentFileVersion;
    std::unique_ptr<TDocCollection> back = in.Get<TDocCollection>();
    benchmark::DoNotOptimize(back.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
  state.counters["file_KB"] = static_cast<double>(bytes.size()) / 1024.0;
  state.counters["peak_MB"] = PeakMegabytes();
}

void BM_Copy(benchmark::State& state) {
  ResetPeak();
  const std::vector<uint8_t> bytes = FileBytes(static_cast<int>(state.range(0)));
  std::vector<uint8_t> target(bytes.size());
  for (auto _ : state) {
    std::memcpy(target.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

// Saving through the record: the document file through a temporary file
// that replaces the old one, then the rule file.
void BM_Save(benchmark::State& state) {
  ResetPeak();
  const int objects = static_cast<int>(state.range(0));
  TGenerated made(objects);
  for (auto _ : state) made.Record->SaveFiles(*made.Document);
  state.counters["peak_MB"] = PeakMegabytes();
}

// One typed character in the paragraph in the middle of the document:
// the edit, laying the paragraph out again (what follows moves when it
// grew) and paginating again: as a window does, down to a page below the
// paragraph (wholeDocument false), or down to the end. Every other
// keystroke takes the character out again, so the document keeps its size.
void BM_Keystroke(benchmark::State& state, bool wholeDocument) {
  ResetPeak();
  const int objects = static_cast<int>(state.range(0));
  TGenerated made(objects);
  TDocCollection& document = *made.Document;
  TParagraphObj* middle = nullptr;
  for (int i = document.GetCount() / 2; i < document.GetCount() && !middle; ++i)
    middle = dynamic_cast<TParagraphObj*>(document.Object(i));
  if (!middle) {
    state.SkipWithError("no paragraph in the middle");
    return;
  }
  middle->SetCaret(static_cast<int32_t>(middle->GetText().size() / 2));
  // The felt time and its parts: the edit, laying out again, paginating.
  std::vector<double> total, edit, layout, paginate;
  for (auto* samples : {&total, &edit, &layout, &paginate}) samples->reserve(1 << 14);
  using TClock = std::chrono::steady_clock;
  auto micros = [](TClock::time_point from, TClock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
  };
  bool typed = false;
  for (auto _ : state) {
    const TClock::time_point start = TClock::now();
    if (typed)
      middle->Backspace();
    else
      middle->InsertChar('m');
    typed = !typed;
    const TClock::time_point edited = TClock::now();
    document.Relayout(*middle, TLayoutKind::Shift, uaNone);
    const TClock::time_point laidOut = TClock::now();
    document.Paginate(wholeDocument ? document.Bottom
                                    : middle->GetY(TAnchor::TopLeft) +
                                          document.PageHeightAt(middle->GetY(TAnchor::TopLeft)));
    const TClock::time_point done = TClock::now();
    total.push_back(micros(start, done));
    edit.push_back(micros(start, edited));
    layout.push_back(micros(edited, laidOut));
    paginate.push_back(micros(laidOut, done));
  }
  state.counters["median_us"] = Median(total);
  state.counters["edit_us"] = Median(edit);
  state.counters["layout_us"] = Median(layout);
  state.counters["paginate_us"] = Median(paginate);
  state.counters["pages"] = document.PageCount();
  state.counters["peak_MB"] = PeakMegabytes();
}

const char* const Operations[] = {"Open", "Read", "Copy", "Save", "Keystroke", "KeystrokeAll"};

void RegisterAll() {
  using TFn = void (*)(benchmark::State&);
  const TFn functions[] = {BM_Open, BM_Read, BM_Copy, BM_Save};
  for (int size : Sizes) {
    for (std::size_t i = 0; i < std::size(functions); ++i)
      benchmark::RegisterBenchmark(Operations[i], functions[i])->Arg(size)->Unit(benchmark::kMicrosecond);
    for (bool whole : {false, true})
      benchmark::RegisterBenchmark(whole ? "KeystrokeAll" : "Keystroke", BM_Keystroke, whole)
          ->Arg(size)
          ->Unit(benchmark::kMicrosecond);
  }
}

// The console output as usual, and each run's time per iteration, speed
// and counters kept for the table.
class TTableReporter : public benchmark::ConsoleReporter {
public:
  struct TEntry {
    double Microseconds = 0;
    double BytesPerSecond = 0;
    std::map<std::string, double> Counters;
  };

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      TEntry& entry = Entries[run.benchmark_name()];
      entry.Microseconds = run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      for (const auto& [name, counter] : run.counters) entry.Counters[name] = counter.value;
      if (auto found = run.counters.find("bytes_per_second"); found != run.counters.end())
        entry.BytesPerSecond = found->second.value;
    }
  }

  const TEntry* Find(const std::string& operation, int size) const {
    auto found = Entries.find(operation + "/" + std::to_string(size));
    return found == Entries.end() ? nullptr : &found->second;
  }
  double Time(const std::string& operation, int size) const {
    const TEntry* entry = Find(operation, size);
    return entry ? entry->Microseconds : 0;
  }

  void PrintTable() const {
    std::printf("\n%-10s %8s %12s %10s %9s %10s %9s %6s\n", "operation", "objects", "time (us)", "MB/s", "file KB",
                "median us", "peak MB", "pages");
    for (const char* operation : Operations)
      for (int size : Sizes) {
        const TEntry* entry = Find(operation, size);
        if (!entry) continue;
        auto counter = [&](const char* name) {
          auto found = entry->Counters.find(name);
          return found == entry->Counters.end() ? 0.0 : found->second;
        };
        std::printf("%-10s %8d %12.1f %10.1f %9.0f %10.1f %9.1f %6.0f\n", operation, size, entry->Microseconds,
                    entry->BytesPerSecond / 1e6, counter("file_KB"), counter("median_us"), counter("peak_MB"),
                    counter("pages"));
      }
    for (const char* operation : {"Keystroke", "KeystrokeAll"})
      for (int size : Sizes)
        if (const TEntry* key = Find(operation, size))
          std::printf("%-12s at %5d, medians: edit %.1f us, layout %.1f us, paginate %.1f us\n", operation, size,
                      key->Counters.at("edit_us"), key->Counters.at("layout_us"), key->Counters.at("paginate_us"));
    std::printf("\n");
    for (const char* operation : Operations) {
      if (std::strcmp(operation, "Copy") == 0) continue;  // the reference, not an operation
      const double small = Time(operation, 500), large = Time(operation, 5000);
      if (small > 0 && large > 0)
        std::printf("%-10s 5000 vs 500: %6.2fx  (target at most 12x)  %s\n", operation, large / small,
                    large / small <= 12 ? "ok" : "OVER");
    }
    for (int size : Sizes) {
      const TEntry* read = Find("Read", size);
      const TEntry* copy = Find("Copy", size);
      if (read && copy && read->BytesPerSecond > 0)
        std::printf("read vs memcpy at %5d: %8.1fx slower  (target within 10x)  %s\n", size,
                    copy->BytesPerSecond / read->BytesPerSecond,
                    copy->BytesPerSecond / read->BytesPerSecond <= 10 ? "ok" : "OVER");
    }
    const double key100 = Time("Keystroke", 100), key5000 = Time("Keystroke", 5000);
    if (key100 > 0 && key5000 > 0)
      std::printf("keystroke 5000 vs 100: %6.2fx  (target at most 1.5x)  %s\n", key5000 / key100,
                  key5000 / key100 <= 1.5 ? "ok" : "OVER");
    if (const TEntry* key = Find("Keystroke", 5000)) {
      const double median = key->Counters.count("median_us") ? key->Counters.at("median_us") : 0;
      std::printf("keystroke median at 5000: %.1f us  (felt target under 2000 us)  %s\n", median,
                  median < 2000 ? "ok" : "OVER");
    }
  }

private:
  std::map<std::string, TEntry> Entries;
};

}  // namespace
}  // namespace tavlin

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int appArgc = 1;
  static char name[] = "bench_document";
  static char* appArgv[] = {name, nullptr};
  QGuiApplication app(appArgc, appArgv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  {
    tavlin::TBenchSession session;
    tavlin::Session = &session;
    tavlin::WriteFiles();
    tavlin::RegisterAll();
    tavlin::TTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    tavlin::Session = nullptr;
  }
  std::error_code ignored;
  std::filesystem::remove_all(tavlin::Folder(), ignored);
  benchmark::Shutdown();
  return 0;
}
