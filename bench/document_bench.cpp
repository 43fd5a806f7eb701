// Whole documents at the sizes users keep: opening a file (read, attach,
// lay out, paginate), reading alone against a plain copy of the same bytes,
// saving, one keystroke in a paragraph in the middle (edit, lay out again,
// paginate again), a keystroke that re-wraps its paragraph so that all
// below moves, the same with undo recording it as the window does, and the
// peak memory of each size, with the ratios that show
// how each operation grows with the document. Layout runs on the fixed
// metrics (exact, as the tests lay out) and on the real fonts of a screen
// ("Fonts" in the name). The whole job of `tavlin convert doc.equ doc.pdf`
// runs as a process against LibreOffice converting the equivalent flat ODT
// (write_document.cpp) to PDF, when soffice is on PATH.
//
// What always holds: every size is measured on the same generated
// document, the files live in a private temporary folder removed at the
// end, and each measurement starts its peak memory counter afresh from
// what the process holds when it begins.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench_app.h"
#include "document/defaults.h"
#include "document/doc_collection.h"
#include "document/document_printer.h"
#include "document/document_run.h"
#include "document/file_header.h"
#include "document/file_manager.h"
#include "document/file_use_obj.h"
#include "document/highlight_undo.h"
#include "document/undo_stack.h"
#include "document_generator.h"
#include "flat_odt.h"
#include "median_table.h"
#include "persist/byte_stream.h"
#include "persist/file_name.h"
#include "persist/object_stream.h"
#include "styles/style_list.h"
#include "support/dc.h"
#include "support/fixed_metrics.h"
#include "support/painter_context.h"
#include "text/paragraph.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;

constexpr int Sizes[] = {100, 500, 5000};
// The whole-document job runs at this size only: LibreOffice takes
// seconds per run.
constexpr int WholeJobSize = 5000;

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

// The run's globals and the two surfaces documents are laid out on: the
// fixed metrics, and an image at screen density whose real fonts measure
// as a document window and `tavlin convert` measure.
struct TBenchSession {
  TDocumentRun Run;
  TFixedMetricsContext Metrics;
  TImageContext Screen{QSize(8, 8), DefaultImageDpi};
  TDC FixedSurface{nullptr};
  TDC FontSurface{nullptr};
  TBenchSession() {
    FixedSurface.BeginDraw(&Metrics);
    FontSurface.BeginDraw(&Screen);
  }
  ~TBenchSession() {
    FontSurface.EndDraw();
    FixedSurface.EndDraw();
  }

  TDC& Surface(bool fonts) { return fonts ? FontSurface : FixedSurface; }

  void Prepare(TDocCollection& document, bool fonts) { LayOutOn(document, Surface(fonts)); }
  // Read, attach (which lays everything out) and paginate to the end.
  void Ready(TDocCollection& document, bool fonts) {
    Prepare(document, fonts);
    document.Attach(Surface(fonts));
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

std::string FlatPathFor(int objects) {
  return (Folder() / ("flat" + std::to_string(objects) + ".fodt")).string();
}

std::unique_ptr<TFileNameObj> NameFor(int objects) {
  return std::make_unique<TFileNameObj>("", PathFor(objects));
}

// A manager, the file's record and its generated document, installed.
struct TGenerated {
  std::unique_ptr<TFileManagerObj> Manager = std::make_unique<TFileManagerObj>();
  TFileUseObj* Record = nullptr;
  std::unique_ptr<TDocCollection> Document;

  explicit TGenerated(int objects, bool fonts = false) {
    Record = &Manager->CreateRecord(NameFor(objects));
    Document = Record->NewDocument();
    GenerateDocument(*Document, *Record->Defaults->Styles, objects);
    Record->Install(*Document);
    Session->Ready(*Document, fonts);
  }
  ~TGenerated() {
    Document.reset();
    Manager.reset();
  }
};

// Each size's file, written once before any measurement, laid out with
// the real fonts as `tavlin convert` lays it out, and the flat ODT of the
// largest beside it.
void WriteFiles() {
  fs::create_directories(Folder());
  for (int objects : Sizes) {
    TGenerated made(objects, true);
    made.Record->SaveFiles(*made.Document);
  }
  if (!WriteFlatOdt(GenerateItems(WholeJobSize), FlatPathFor(WholeJobSize)))
    std::fprintf(stderr, "bench_document: cannot write %s\n", FlatPathFor(WholeJobSize).c_str());
}

// Runs command through the shell, its output thrown away; true when it
// exited with 0.
bool RunQuietly(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

bool HaveSoffice() {
  return !QStandardPaths::findExecutable("soffice").isEmpty();
}

std::vector<uint8_t> FileBytes(int objects) {
  std::ifstream in(PathFor(objects), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opening as a window does: a fresh manager reads the file, the record
// installs the document, and it is attached, laid out and paginated.
void BM_Open(benchmark::State& state, bool fonts) {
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
    Session->Ready(*document, fonts);
    pages = document->PageCount();
    benchmark::DoNotOptimize(pages);
    document.reset();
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
  for (auto _ : state) {
    TObjectStream in(std::make_unique<TMemoryStream>(bytes), TObjectStream::ReadMode);
    in.Version = CurrentFileVersion;
    in.Context.StyleSheet = made.Record->Defaults->Styles.get();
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

// A paragraph in the middle of document with the caret where one typed
// character re-wraps it (rewrap) or, in the middle of its text, where one
// does not; nullptr when there is none. For a re-wrap the
// paragraph's last word grows until one more character takes it onto a
// line of its own: the caret then stands where typing adds that line and
// the backspace after it takes the line away again.
TParagraphObj* KeystrokeParagraph(TDocCollection& document, bool rewrap) {
  TParagraphObj* middle = nullptr;
  for (int i = document.GetCount() / 2; i < document.GetCount() && !middle; ++i) {
    middle = dynamic_cast<TParagraphObj*>(document.Object(i));
    if (!middle || rewrap) continue;
    // The first paragraph from the middle on that one character in the
    // middle of its text does not re-wrap.
    middle->SetCaret(static_cast<int32_t>(middle->GetText().size() / 2));
    const int32_t height = middle->Height;
    middle->InsertChar('m');
    document.Relayout(*middle, TLayoutKind::Shift, uaNone);
    const bool wraps = middle->Height != height;
    middle->Backspace();
    document.Relayout(*middle, TLayoutKind::Shift, uaNone);
    if (wraps) middle = nullptr;
  }
  if (!middle || !rewrap) return middle;
  middle->SetCaret(static_cast<int32_t>(middle->GetText().size()));
  for (int typed = 0; typed < 400; ++typed) {
    const int32_t height = middle->Height;
    middle->InsertChar('m');
    document.Relayout(*middle, TLayoutKind::Shift, uaNone);
    if (middle->Height != height) {
      middle->Backspace();
      document.Relayout(*middle, TLayoutKind::Shift, uaNone);
      document.Paginate(document.Bottom);
      return middle;
    }
  }
  return nullptr;
}

// One typed character in a paragraph in the middle of the document: the
// edit, laying the paragraph out again (what follows moves when it grew)
// and paginating again: as a window does, down to a page below the
// paragraph (wholeDocument false), or down to the end. Every other
// keystroke takes the character out again, so the document keeps its
// size. With rewrap each keystroke changes the paragraph's line count, so
// that every object below moves; with undo each keystroke is recorded as
// the window records it (its action, the text, the moves).
void BM_Keystroke(benchmark::State& state, bool wholeDocument, bool rewrap, bool fonts, bool undo) {
  ResetPeak();
  const int objects = static_cast<int>(state.range(0));
  TGenerated made(objects, fonts);
  TDocCollection& document = *made.Document;
  TParagraphObj* middle = KeystrokeParagraph(document, rewrap);
  if (!middle) {
    state.SkipWithError("no paragraph in the middle to type into");
    return;
  }
  // The felt time and its parts: the edit, laying out again, paginating.
  std::vector<double> total, edit, layout, paginate;
  for (auto* samples : {&total, &edit, &layout, &paginate}) samples->reserve(1 << 14);
  using TClock = std::chrono::steady_clock;
  auto micros = [](TClock::time_point from, TClock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
  };
  bool typed = false;
  int unlike = 0;  // keystrokes that did (rewrap: did not) re-wrap
  for (auto _ : state) {
    const int32_t height = middle->Height;
    const TClock::time_point start = TClock::now();
    if (undo) {
      document.UndoStack->Push(std::make_unique<TTextHighlightUndo>(middle, typed ? uaBackspace : uaTyping));
      document.UndoStack->Push(std::make_unique<TTextUndo>(*middle, uaFurther));
    }
    if (typed)
      middle->Backspace();
    else
      middle->InsertChar('m');
    typed = !typed;
    const TClock::time_point edited = TClock::now();
    document.Relayout(*middle, TLayoutKind::Shift, undo ? uaFurther : uaNone);
    const TClock::time_point laidOut = TClock::now();
    document.Paginate(wholeDocument
                          ? document.Bottom
                          : middle->GetY(TAnchor::TopLeft) + document.PageHeightAt(middle->GetY(TAnchor::TopLeft)));
    const TClock::time_point done = TClock::now();
    if ((middle->Height != height) != rewrap) ++unlike;
    total.push_back(micros(start, done));
    edit.push_back(micros(start, edited));
    layout.push_back(micros(edited, laidOut));
    paginate.push_back(micros(laidOut, done));
  }
  if (unlike > 0) {
    state.SkipWithError(rewrap ? "a keystroke meant to re-wrap its paragraph did not"
                               : "a keystroke meant to keep its paragraph's lines re-wrapped it");
    return;
  }
  state.counters["median_us"] = Median(total);
  state.counters["edit_us"] = Median(edit);
  state.counters["layout_us"] = Median(layout);
  state.counters["paginate_us"] = Median(paginate);
  state.counters["pages"] = document.PageCount();
  state.counters["peak_MB"] = PeakMegabytes();
}

// The whole job as processes: tavlin convert reads the file, lays it out
// with the real fonts, paginates and prints it to PDF; LibreOffice does
// the same with the flat ODT, each run with a fresh profile folder of its
// own so that no run finds another's lock or cache.
void BM_ConvertProcess(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const std::string pdf = (Folder() / "convert.pdf").string();
  const std::string command =
      std::string("'") + TAVLIN_BIN_DIR + "/tavlin' convert '" + PathFor(objects) + "' '" + pdf + "'";
  for (auto _ : state)
    if (!RunQuietly(command)) {
      state.SkipWithError("tavlin convert failed");
      return;
    }
  std::error_code ignored;
  state.counters["pdf_KB"] = static_cast<double>(fs::file_size(pdf, ignored)) / 1024.0;
}

void BM_LibreOffice(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const fs::path out = Folder() / "soffice";
  int run = 0;
  for (auto _ : state) {
    const fs::path profile = Folder() / ("lo-profile-" + std::to_string(++run));
    const std::string command = "soffice -env:UserInstallation=file://" + profile.string() +
                                " --headless --convert-to pdf --outdir '" + out.string() + "' '" +
                                FlatPathFor(objects) + "'";
    const bool ok = RunQuietly(command);
    state.PauseTiming();
    std::error_code ignored;
    fs::remove_all(profile, ignored);
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("soffice could not convert the flat ODT");
      return;
    }
  }
  std::error_code ignored;
  state.counters["pdf_KB"] =
      static_cast<double>(fs::file_size(out / ("flat" + std::to_string(objects) + ".pdf"), ignored)) / 1024.0;
}

const char* const Operations[] = {"Open",         "OpenFonts",      "Read",       "Copy",        "Save",
                                  "Keystroke",    "KeystrokeFonts", "Rewrap",     "RewrapFonts", "RewrapUndo",
                                  "KeystrokeAll", "Convert",        "LibreOffice"};

const char* const Keystrokes[] = {"Keystroke", "KeystrokeFonts", "Rewrap", "RewrapFonts", "RewrapUndo", "KeystrokeAll"};

void RegisterAll() {
  for (int size : Sizes) {
    for (bool fonts : {false, true})
      benchmark::RegisterBenchmark(fonts ? "OpenFonts" : "Open", BM_Open, fonts)
          ->Arg(size)
          ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Read", BM_Read)->Arg(size)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Copy", BM_Copy)->Arg(size)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Save", BM_Save)->Arg(size)->Unit(benchmark::kMicrosecond);
    struct TKeystroke {
      const char* Name;
      bool Whole, Rewrap, Fonts, Undo;
    };
    for (const TKeystroke& key :
         {TKeystroke{"Keystroke", false, false, false, false}, TKeystroke{"KeystrokeFonts", false, false, true, false},
          TKeystroke{"Rewrap", false, true, false, false}, TKeystroke{"RewrapFonts", false, true, true, false},
          TKeystroke{"RewrapUndo", false, true, false, true}, TKeystroke{"KeystrokeAll", true, false, false, false}})
      benchmark::RegisterBenchmark(key.Name, BM_Keystroke, key.Whole, key.Rewrap, key.Fonts, key.Undo)
          ->Arg(size)
          ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("Convert", BM_ConvertProcess)
      ->Arg(WholeJobSize)
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond);
  if (HaveSoffice())
    benchmark::RegisterBenchmark("LibreOffice", BM_LibreOffice)
        ->Arg(WholeJobSize)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

// The table of each operation's median by size and the ratios against
// the targets.
class TTableReporter : public TMedianTable {
public:
  void PrintTable() const override {
    std::printf("\n%-14s %8s %12s %10s %9s %10s %9s %6s\n", "operation", "objects", "time (us)", "MB/s", "file KB",
                "median us", "peak MB", "pages");
    for (const char* operation : Operations)
      for (int size : Sizes) {
        const TEntry* entry = Find(operation, size);
        if (!entry) continue;
        std::printf("%-14s %8d %12.1f %10.1f %9.0f %10.1f %9.1f %6.0f\n", operation, size, entry->Microseconds(),
                    entry->Counter("bytes_per_second") / 1e6, Counter(operation, size, "file_KB"),
                    Counter(operation, size, "median_us"), Counter(operation, size, "peak_MB"),
                    Counter(operation, size, "pages"));
      }
    for (const char* operation : Keystrokes)
      for (int size : Sizes)
        if (Find(operation, size))
          std::printf("%-14s at %5d, medians: edit %.1f us, layout %.1f us, paginate %.1f us\n", operation, size,
                      Counter(operation, size, "edit_us"), Counter(operation, size, "layout_us"),
                      Counter(operation, size, "paginate_us"));
    std::printf("\n");
    for (const char* operation : Operations) {
      // The reference and the whole job, not operations that grow.
      if (std::strcmp(operation, "Copy") == 0 || std::strcmp(operation, "Convert") == 0 ||
          std::strcmp(operation, "LibreOffice") == 0)
        continue;
      const double small = Microseconds(operation, 500), large = Microseconds(operation, 5000);
      if (small > 0 && large > 0)
        std::printf("%-14s 5000 vs 500: %6.2fx  (target at most 12x)  %s\n", operation, large / small,
                    large / small <= 12 ? "ok" : "OVER");
    }
    for (int size : Sizes) {
      const TEntry* read = Find("Read", size);
      const TEntry* copy = Find("Copy", size);
      if (read && copy && read->Counter("bytes_per_second") > 0) {
        const double slower = copy->Counter("bytes_per_second") / read->Counter("bytes_per_second");
        std::printf("read vs memcpy at %5d: %8.1fx slower  (target within 10x)  %s\n", size, slower,
                    slower <= 10 ? "ok" : "OVER");
      }
    }
    // The felt time of a keystroke: the median of its samples.
    for (const char* operation : Keystrokes) {
      if (std::strcmp(operation, "KeystrokeAll") == 0) continue;
      const double key100 = Counter(operation, 100, "median_us"), key5000 = Counter(operation, 5000, "median_us");
      if (key100 > 0 && key5000 > 0)
        std::printf("%-14s 5000 vs 100: %8.1f us vs %6.1f us = %5.2fx  (target at most 1.5x)  %s\n", operation, key5000,
                    key100, key5000 / key100, key5000 / key100 <= 1.5 ? "ok" : "OVER");
      if (key5000 > 0)
        std::printf("%-14s median at 5000: %.1f us  (target at most 2000 us)  %s\n", operation, key5000,
                    key5000 <= 2000 ? "ok" : "OVER");
    }
    const double convert = Microseconds("Convert", WholeJobSize);
    const double office = Microseconds("LibreOffice", WholeJobSize);
    if (convert > 0 && office > 0)
      std::printf(
          "whole job at %d (tavlin convert .equ to PDF vs soffice .fodt to PDF): %.0f ms vs %.0f ms = %.3f  "
          "(target at most 0.05)  %s\n",
          WholeJobSize, convert / 1000, office / 1000, convert / office, convert / office <= 0.05 ? "ok" : "OVER");
    else if (!HaveSoffice())
      std::printf("soffice is not installed: the whole job has no peer (scripts/setup.sh bench installs it)\n");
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
