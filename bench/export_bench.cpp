// The exports at the sizes users keep, against the programs that read them,
// measured in the same run: RTF, text and HTML export throughput; the whole
// job "open, lay out, paginate and print to PDF" against LibreOffice
// headless converting the program's own RTF of the same document to PDF;
// and the RTF export against pandoc converting that RTF to text. The table
// at the end gives the ratios and how each step grows with the document.
//
// What always holds: every size is measured on the same generated
// document, laid out as `tavlin convert` lays it out (screen fonts at 96
// dots per inch); the files live in a private temporary folder removed at
// the end. LibreOffice runs with a profile folder of its own, made by a
// first conversion that is not timed. Without soffice or pandoc on PATH
// their half is skipped with a note.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_app.h"
#include "document/defaults.h"
#include "document/doc_collection.h"
#include "document/document_printer.h"
#include "document/document_run.h"
#include "document/file_manager.h"
#include "document/file_use_obj.h"
#include "document_generator.h"
#include "interchange/export_files.h"
#include "interchange/html_writer.h"
#include "interchange/rtf_writer.h"
#include "interchange/txt_writer.h"
#include "median_table.h"
#include "persist/byte_stream.h"
#include "persist/file_name.h"
#include "styles/style_list.h"
#include "support/dc.h"
#include "support/painter_context.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;

constexpr int Sizes[] = {500, 5000};
constexpr int PeerTimeoutMs = 20 * 60 * 1000;

fs::path& Folder() {
  static fs::path folder = fs::temp_directory_path() / ("tavlin-exportbench-" + std::to_string(getpid()));
  return folder;
}

std::string PathFor(int objects, const char* ext) {
  return (Folder() / ("paper" + std::to_string(objects) + ext)).string();
}

// The screen-like surface that convert lays documents out on.
struct TScreen {
  TImageContext Context{QSize(16, 16), DefaultImageDpi};
  TDC Surface{nullptr};
  TScreen() { Surface.BeginDraw(&Context); }
  ~TScreen() { Surface.EndDraw(); }
};

// A document read from its file as a window reads it, installed, attached
// and laid out.
struct TOpened {
  TFileManagerObj Manager;
  TScreen Screen;
  std::unique_ptr<TDocCollection> Document;

  explicit TOpened(int objects) {
    TFileUseObj& record = Manager.MakeCurrent(std::make_unique<TFileNameObj>("", PathFor(objects, ".equ")));
    if (!record.Open(Document, false)) throw std::runtime_error("the file could not be read");
    record.Install(*Document);
    Document->Attach(Screen.Surface);
  }
};

// Each size's document file and its RTF, written once before anything is
// measured.
void WriteFiles() {
  fs::create_directories(Folder());
  for (int objects : Sizes) {
    {
      TFileManagerObj manager;
      TFileUseObj& record = manager.CreateRecord(std::make_unique<TFileNameObj>("", PathFor(objects, ".equ")));
      std::unique_ptr<TDocCollection> document = record.NewDocument();
      GenerateDocument(*document, *record.Defaults->Styles, objects);
      record.Install(*document);
      record.SaveFiles(*document);
    }
    TOpened opened(objects);
    WriteRTFFile(PathFor(objects, ".rtf"), *opened.Document, opened.Screen.Surface);
  }
}

// write exports the document into memory and returns how many bytes it
// wrote.
template <class TWrite>
void ExportToMemory(benchmark::State& state, TWrite write) {
  TOpened opened(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = write(*opened.Document, opened.Screen.Surface);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  state.counters["KB"] = static_cast<double>(bytes) / 1024.0;
}

void BM_RTF(benchmark::State& state) {
  ExportToMemory(state, [](TDocCollection& document, TDC& dc) {
    return RTFDocument(1, document.GetDefaults(), document, dc).size();
  });
}

void BM_Text(benchmark::State& state) {
  ExportToMemory(state, [](TDocCollection& document, TDC&) {
    auto memory = std::make_unique<TMemoryStream>();
    TMemoryStream* sink = memory.get();
    TTXTWriter writer(std::move(memory), document);
    return sink->Bytes().size();
  });
}

// The page in memory, the image of every equation as a file.
void BM_HTML(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const fs::path images = Folder() / ("html" + std::to_string(objects));
  fs::create_directories(images);
  const THTMLEquData data = HTMLEquData((images / "page.html").string(), PathFor(objects, ".equ"));
  ExportToMemory(state, [&data](TDocCollection& document, TDC& dc) {
    auto memory = std::make_unique<TMemoryStream>();
    TMemoryStream* sink = memory.get();
    THTMLWriter writer(std::move(memory), data, "paper", document, dc);
    return sink->Bytes().size();
  });
}

// What `tavlin convert paper.equ paper.pdf` does: read, lay out, paginate
// and print every page to a PDF file.
void BM_PrintJob(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  int pages = 0;
  for (auto _ : state) {
    TOpened opened(objects);
    opened.Document->Paginate(opened.Document->Bottom);
    pages = PrintToPdf(*opened.Document, QString::fromStdString(PathFor(objects, "-ours.pdf")));
  }
  state.counters["pages"] = pages;
}

bool OnPath(const char* program) {
  return !QStandardPaths::findExecutable(program).isEmpty();
}

// Runs a peer once and reports its wall time; false when it failed.
bool TimePeer(benchmark::State& state, const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  const auto start = std::chrono::steady_clock::now();
  process.start(program, arguments);
  const bool finished = process.waitForFinished(PeerTimeoutMs);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    process.kill();
    process.waitForFinished();
    state.SkipWithError(
        (program + " failed: " + QString::fromLocal8Bit(process.readAll().left(300))).toStdString().c_str());
    return false;
  }
  state.SetIterationTime(seconds);
  return true;
}

QStringList OfficeArguments(int objects) {
  const QString profile = QString::fromStdString((Folder() / "office-profile").string());
  return {"--headless",
          "-env:UserInstallation=file://" + profile,
          "--convert-to",
          "pdf",
          "--outdir",
          QString::fromStdString((Folder() / "office").string()),
          QString::fromStdString(PathFor(objects, ".rtf"))};
}

void BM_LibreOffice(benchmark::State& state) {
  for (auto _ : state)
    if (!TimePeer(state, "soffice", OfficeArguments(static_cast<int>(state.range(0))))) return;
}

void BM_Pandoc(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  for (auto _ : state)
    if (!TimePeer(state, "pandoc",
                  {"-f", "rtf", "-t", "plain", "-o", QString::fromStdString(PathFor(objects, "-pandoc.txt")),
                   QString::fromStdString(PathFor(objects, ".rtf"))}))
      return;
}

const char* const Ours[] = {"RTF", "Text", "HTML", "PrintJob"};

void RegisterAll(bool office, bool pandoc) {
  using TFn = void (*)(benchmark::State&);
  const TFn functions[] = {BM_RTF, BM_Text, BM_HTML, BM_PrintJob};
  for (int size : Sizes) {
    for (std::size_t i = 0; i < std::size(functions); ++i)
      benchmark::RegisterBenchmark(Ours[i], functions[i])->Arg(size)->Unit(benchmark::kMillisecond);
    if (office)
      benchmark::RegisterBenchmark("LibreOffice", BM_LibreOffice)
          ->Arg(size)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime()
          ->Iterations(1);
    if (pandoc)
      benchmark::RegisterBenchmark("Pandoc", BM_Pandoc)
          ->Arg(size)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime()
          ->Iterations(1);
  }
}

// The table of each step's median by size and the ratios against the
// peers and the targets.
class TTableReporter : public TMedianTable {
public:
  TTableReporter(bool office, bool pandoc) : Office(office), Pandoc(pandoc) {}

  void PrintTable() const override {
    std::printf("\n%-12s %8s %12s %10s %10s %6s\n", "step", "objects", "time (ms)", "MB/s", "output KB", "pages");
    for (const char* step : {"RTF", "Text", "HTML", "PrintJob", "LibreOffice", "Pandoc"})
      for (int size : Sizes)
        if (const TEntry* row = Find(step, size))
          std::printf("%-12s %8d %12.2f %10.1f %10.0f %6.0f\n", step, size, row->Milliseconds(),
                      row->Counter("bytes_per_second") / 1e6, row->Counter("KB"), row->Counter("pages"));
    std::printf("\n");
    for (const char* step : Ours) {
      const double small = Milliseconds(step, 500), large = Milliseconds(step, 5000);
      if (small > 0 && large > 0)
        std::printf("%-12s 5000 vs 500: %6.2fx  (target at most 12x)  %s\n", step, large / small,
                    large / small <= 12 ? "ok" : "OVER");
    }
    if (!Office) std::printf("soffice is not on PATH: the LibreOffice comparison is skipped\n");
    for (int size : Sizes) {
      const double ours = Milliseconds("PrintJob", size), theirs = Milliseconds("LibreOffice", size);
      if (ours > 0 && theirs > 0)
        std::printf("print job at %5d: %8.3f of LibreOffice's time  (target at most 0.1 at 5000)  %s\n", size,
                    ours / theirs, ours / theirs <= 0.1 ? "ok" : "OVER");
    }
    if (!Pandoc) std::printf("pandoc is not on PATH: the pandoc comparison is skipped\n");
    for (int size : Sizes) {
      const double ours = Milliseconds("RTF", size), theirs = Milliseconds("Pandoc", size);
      if (ours > 0 && theirs > 0)
        std::printf("RTF export at %5d: %8.1fx faster than pandoc reading it  (target at least 5x)  %s\n", size,
                    theirs / ours, theirs / ours >= 5 ? "ok" : "UNDER");
    }
  }

private:
  bool Office;
  bool Pandoc;
};

}  // namespace
}  // namespace tavlin

int main(int argc, char** argv) {
  const tavlin::TBenchApp app(argc, argv);
  if (!app.Ok) return 1;
  const bool office = tavlin::OnPath("soffice");
  const bool pandoc = tavlin::OnPath("pandoc");
  {
    tavlin::TDocumentRun run;
    tavlin::WriteFiles();
    // LibreOffice's first start makes its profile: not part of a conversion.
    if (office) QProcess::execute("soffice", tavlin::OfficeArguments(tavlin::Sizes[0]));
    tavlin::RegisterAll(office, pandoc);
    tavlin::TTableReporter reporter(office, pandoc);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
  }
  std::error_code ignored;
  std::filesystem::remove_all(tavlin::Folder(), ignored);
  benchmark::Shutdown();
  return 0;
}
