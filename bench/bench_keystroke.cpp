// One keystroke through the window's highlight, including the relayout it
// causes, in generated documents of 100 and 5,000 objects with the caret
// in the middle: the median must stay under 2 ms and the 5,000-object
// cost at most 1.5 times the 100-object cost. Beside each, in the same
// run, the peer: the same character inserted into the same paragraph and
// laid out again by the document alone, without highlight or undo.
//
// The rows of the table are kinds of keystroke; each row finds where to
// type in a generated document and types one character there. Every
// measured keystroke is taken back, untimed, so the document keeps its
// size and its lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_app.h"
#include "display/math_name_list.h"
#include "document/defaults.h"
#include "document/doc_collection.h"
#include "document/document_run.h"
#include "document/file_manager.h"
#include "document/file_use_obj.h"
#include "document_generator.h"
#include "editing/equ_highlight.h"
#include "math/math_obj.h"
#include "median_table.h"
#include "persist/file_name.h"
#include "persist/key_list.h"
#include "styles/style_list.h"
#include "support/dc.h"
#include "support/fixed_metrics.h"
#include "text/caret.h"
#include "text/paragraph.h"

namespace tavlin {
namespace {

constexpr int Sizes[] = {100, 5000};
constexpr double TargetMs = 2.0;
constexpr double TargetGrowth = 1.5;

// A generated document ready for its window: laid out on the fixed
// metrics, paginated, with undo stacks, a caret and the highlight.
struct TBenchDocument {
  TDocumentRun Run;
  TFixedMetricsContext Metrics;
  TDC Surface{nullptr};
  TFileManagerObj Manager;
  TFileUseObj* Record = nullptr;
  std::unique_ptr<TDocCollection> Document;
  TCaretObj Caret{&Surface};
  std::unique_ptr<TEquHighlightObj> Highlight;
  // The number the equation row types into.
  TMathObj* Number = nullptr;

  explicit TBenchDocument(int objects) {
    Surface.BeginDraw(&Metrics);
    Record = &Manager.CreateRecord(std::make_unique<TFileNameObj>("", "/tmp/keystroke.equ"));
    Document = Record->NewDocument();
    GenerateDocument(*Document, *Record->Defaults->Styles, objects);
    Record->Install(*Document);
    LayOutOn(*Document, Surface);
    Document->Attach(Surface);
    Document->Paginate(Document->Bottom);
    Highlight = std::make_unique<TEquHighlightObj>(Surface, Caret, Record, *Document);
  }
  ~TBenchDocument() {
    Highlight.reset();
    Document.reset();
    Surface.EndDraw();
  }
};

// The first paragraph from the middle on that one character in the middle
// of its text does not re-wrap; its caret there.
TParagraphObj* MiddleParagraph(TDocCollection& document) {
  for (int i = document.GetCount() / 2; i < document.GetCount(); ++i) {
    auto* paragraph = dynamic_cast<TParagraphObj*>(document.Object(i));
    if (!paragraph || paragraph->TextLength() < 2) continue;
    paragraph->SetCaret(paragraph->TextLength() / 2);
    const int32_t height = paragraph->Height;
    paragraph->InsertChar('m');
    document.Relayout(*paragraph, TLayoutKind::Layout, uaNone);
    const bool wraps = paragraph->Height != height;
    paragraph->Backspace();
    document.Relayout(*paragraph, TLayoutKind::Layout, uaNone);
    if (!wraps) {
      paragraph->SetCaret(paragraph->TextLength() / 2);
      return paragraph;
    }
  }
  return nullptr;
}

// The first number of the tree, depth first; none when it holds none.
TMathObj* FirstNumber(TMathObj& node) {
  if (node.NameID == NameList->NumID) return &node;
  for (int i = 1; i <= node.ParamSlotCount(); ++i)
    if (TMathObj* found = FirstNumber(*node.GetParamSlot(i))) return found;
  return nullptr;
}

// The first equation from the middle on that holds a number, in equation
// mode with that number highlighted.
bool MiddleNumber(TBenchDocument& d) {
  for (int i = d.Document->GetCount() / 2; i < d.Document->GetCount(); ++i) {
    auto* equation = dynamic_cast<TMathObj*>(d.Document->Object(i));
    if (!equation) continue;
    d.Number = FirstNumber(*equation);
    if (!d.Number) continue;
    d.Number->Select();
    d.Highlight->SetSelection(THighlightMode::Equation, equation);
    return true;
  }
  return false;
}

// One kind of keystroke: Place finds where to type (false: nowhere),
// Type types one character there, Undo takes it back, Peer does the same
// edit without the highlight.
struct TKeystrokeRow {
  const char* Name;
  std::function<bool(TBenchDocument&)> Place;
  std::function<void(TBenchDocument&)> Type;
  std::function<void(TBenchDocument&)> Undo;
  std::function<void(TBenchDocument&)> Peer;
  std::function<void(TBenchDocument&)> PeerUndo;
};

const std::vector<TKeystrokeRow>& Rows() {
  static const std::vector<TKeystrokeRow> rows = {
      {"Paragraph",
       [](TBenchDocument& d) {
         TParagraphObj* middle = MiddleParagraph(*d.Document);
         if (!middle) return false;
         d.Highlight->SetSelection(THighlightMode::Caret, middle);
         return true;
       },
       [](TBenchDocument& d) { d.Highlight->KeyChar('m', ShortCutOf('M', 0)); },
       [](TBenchDocument& d) { d.Highlight->KeyBackspace(0); },
       [](TBenchDocument& d) {
         d.Highlight->Paragraph->InsertChar('m');
         d.Document->Relayout(*d.Highlight->Paragraph, TLayoutKind::Layout, uaNone);
       },
       [](TBenchDocument& d) {
         d.Highlight->Paragraph->Backspace();
         d.Document->Relayout(*d.Highlight->Paragraph, TLayoutKind::Layout, uaNone);
       }},
      {"Equation", MiddleNumber, [](TBenchDocument& d) { d.Highlight->KeyChar('7', ShortCutOf('7', 0)); },
       [](TBenchDocument& d) { d.Highlight->KeyCommand(0, vkBack); },
       [](TBenchDocument& d) {
         d.Number->TypeChar('7');
         d.Document->Relayout(*d.Highlight->Equation, TLayoutKind::Layout, uaNone);
       },
       [](TBenchDocument& d) {
         d.Number->DeleteChar();
         d.Document->Relayout(*d.Highlight->Equation, TLayoutKind::Layout, uaNone);
       }},
  };
  return rows;
}

double Median(std::vector<double>& samples) {
  if (samples.empty()) return 0;
  std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
  return samples[samples.size() / 2];
}

// Each iteration types once (timed) and takes it back (untimed); the
// reported time is that of the typing alone.
void BM_Keystroke(benchmark::State& state, const TKeystrokeRow* row, bool peer) {
  TBenchDocument document(static_cast<int>(state.range(0)));
  if (!row->Place(document)) {
    state.SkipWithError("nowhere in the middle to type");
    return;
  }
  const auto& type = peer ? row->Peer : row->Type;
  const auto& undo = peer ? row->PeerUndo : row->Undo;
  using TClock = std::chrono::steady_clock;
  std::vector<double> samples;
  samples.reserve(1 << 14);
  const int32_t bottom = document.Document->Bottom;
  for (auto _ : state) {
    const TClock::time_point start = TClock::now();
    type(document);
    const TClock::time_point done = TClock::now();
    const double seconds = std::chrono::duration<double>(done - start).count();
    state.SetIterationTime(seconds);
    samples.push_back(seconds * 1e6);
    undo(document);
  }
  if (document.Document->Bottom != bottom) {
    state.SkipWithError("the keystroke moved what follows: not the keystroke meant");
    return;
  }
  state.counters["median_us"] = Median(samples);
}

class TTableReporter : public TMedianTable {
public:
  void PrintTable() const override {
    std::printf("\n%-12s %8s %12s %12s %8s\n", "keystroke", "objects", "median us", "peer us", "ratio");
    for (const TKeystrokeRow& row : Rows())
      for (int size : Sizes) {
        const double own = Counter(row.Name, size, "median_us");
        const double peer = Counter(std::string(row.Name) + "Peer", size, "median_us");
        if (own <= 0) continue;
        std::printf("%-12s %8d %12.1f %12.1f %8.2f  %s\n", row.Name, size, own, peer, peer > 0 ? own / peer : 0.0,
                    own / 1e3 < TargetMs ? "under 2 ms" : "OVER 2 ms");
      }
    for (const TKeystrokeRow& row : Rows()) {
      const double small = Counter(row.Name, Sizes[0], "median_us");
      const double large = Counter(row.Name, Sizes[1], "median_us");
      if (small > 0 && large > 0)
        std::printf("%-12s %d vs %d: %.2fx (target at most %.1fx) %s\n", row.Name, Sizes[1], Sizes[0], large / small,
                    TargetGrowth, large / small <= TargetGrowth ? "ok" : "OVER");
    }
  }
};

void RegisterAll() {
  for (const TKeystrokeRow& row : Rows())
    for (int size : Sizes)
      for (bool peer : {false, true})
        benchmark::RegisterBenchmark((std::string(row.Name) + (peer ? "Peer" : "")).c_str(), BM_Keystroke, &row, peer)
            ->Arg(size)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
}

}  // namespace
}  // namespace tavlin

int main(int argc, char** argv) {
  const tavlin::TBenchApp app(argc, argv);
  if (!app.Ok) return 1;
  tavlin::RegisterAll();
  tavlin::TTableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintTable();
  benchmark::Shutdown();
  return 0;
}
