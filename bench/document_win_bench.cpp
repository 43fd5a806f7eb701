// The document window on a generated document of 5,000 objects: opening
// it in a window until the window has painted, and one scroll step with
// its repaint, against a bare Qt Widgets peer in the same run: an empty
// QMainWindow shown and painted, and the same window repainted whole.
// Targets: opening at most 1 s, a scroll step under 16 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QScrollBar>

#include "document/defaults.h"
#include "document/doc_collection.h"
#include "document/file_manager.h"
#include "document/file_use_obj.h"
#include "document_generator.h"
#include "editing/input_queue.h"
#include "median_table.h"
#include "shell/shell_run.h"
#include "shell/ui/document_win.h"
#include "styles/style_list.h"
#include "support/painter_context.h"
#include "support/scroller.h"

namespace tavlin {
namespace {

constexpr int Objects = 5000;
const QSize WindowSize(900, 700);

std::filesystem::path Folder() {
  return std::filesystem::temp_directory_path() / "tavlin_bench_docwin";
}

std::string DocumentPath() {
  return (Folder() / "large.equ").string();
}

void WriteDocument() {
  std::filesystem::create_directories(Folder());
  TFileManagerObj manager;
  TFileUseObj& record = manager.CreateRecord(std::make_unique<TFileNameObj>("", DocumentPath()));
  std::unique_ptr<TDocCollection> document = record.NewDocument();
  GenerateDocument(*document, *record.Defaults->Styles, Objects);
  record.Install(*document);
  TImageContext measure(QSize(8, 8), 96);
  TDC surface(nullptr);
  surface.BeginDraw(&measure);
  document->Attach(surface);
  surface.EndDraw();
  record.SaveFiles(*document);
}

// The offscreen platform paints a shown widget only when asked: render
// runs its paint event into an image, the whole window each time (a real
// scroll step paints only the strip it uncovers, so this bounds it).
void Paint(QWidget& window) {
  static QImage image(WindowSize, QImage::Format_RGB32);
  window.render(&image);
}

std::unique_ptr<TDocumentWin> OpenWindow(TFileManagerObj& files) {
  auto window = std::make_unique<TDocumentWin>(files, std::make_unique<TFileNameObj>("", DocumentPath()));
  window->resize(WindowSize);
  window->show();
  Paint(*window);
  return window;
}

void BM_OpenInWindow(benchmark::State& state) {
  for (auto _ : state) {
    TFileManagerObj files;
    std::unique_ptr<TDocumentWin> window = OpenWindow(files);
    benchmark::DoNotOptimize(window->Document().GetCount());
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
}

void BM_BareMainWindow(benchmark::State& state) {
  for (auto _ : state) {
    QMainWindow window;
    window.resize(WindowSize);
    window.show();
    Paint(window);
  }
}

void BM_ScrollStep(benchmark::State& state) {
  TFileManagerObj files;
  std::unique_ptr<TDocumentWin> window = OpenWindow(files);
  QScrollBar& bar = window->VertBar();
  for (auto _ : state) {
    if (bar.value() >= bar.maximum()) {
      state.PauseTiming();
      bar.setValue(0);
      window->Scroller().ScrollTo(0, 0);
      state.ResumeTiming();
    }
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    Paint(*window);
  }
}

// A character typed at the top of the document: the queue applies it at
// once and the window runs its whole after-edit update.
void BM_KeyStroke(benchmark::State& state) {
  TFileManagerObj files;
  std::unique_ptr<TDocumentWin> window = OpenWindow(files);
  input::TInputQueue& queue = window->Queue();
  for (auto _ : state) {
    queue.RecordKeyDown('A', 0, false);
    queue.RecordKeyPress('a');
    queue.KeyUp('A', 0);
  }
}

void BM_BareRepaint(benchmark::State& state) {
  QMainWindow window;
  window.resize(WindowSize);
  window.show();
  for (auto _ : state) Paint(window);
}

// The document's benchmarks take its size as their argument, the peers 0.
BENCHMARK(BM_OpenInWindow)->Arg(Objects)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareMainWindow)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollStep)->Arg(Objects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyStroke)->Arg(Objects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRepaint)->Arg(0)->Unit(benchmark::kMillisecond);

class TTableReporter : public TMedianTable {
public:
  void PrintTable() const override {
    const double open = Milliseconds("BM_OpenInWindow", Objects), bare = Milliseconds("BM_BareMainWindow", 0);
    const double step = Milliseconds("BM_ScrollStep", Objects), repaint = Milliseconds("BM_BareRepaint", 0);
    std::printf("\nopen %d objects in a window: %8.2f ms (bare main window %6.2f ms, %5.1fx)  target 1000 ms  %s\n",
                Objects, open, bare, bare > 0 ? open / bare : 0.0, open > 0 && open <= 1000 ? "ok" : "OVER");
    std::printf("scroll step with repaint:     %8.3f ms (bare repaint %6.3f ms, %5.1fx)  target 16 ms  %s\n", step,
                repaint, repaint > 0 ? step / repaint : 0.0, step > 0 && step < 16 ? "ok" : "OVER");
    std::printf("keystroke with its update:    %8.3f ms\n", Milliseconds("BM_KeyStroke", Objects));
  }
};

}  // namespace
}  // namespace tavlin

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  {
    tavlin::TShellRun run;
    tavlin::WriteDocument();
    tavlin::TTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
  }
  std::error_code ignored;
  std::filesystem::remove_all(tavlin::Folder(), ignored);
  benchmark::Shutdown();
  return 0;
}
