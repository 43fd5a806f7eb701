// `tavlin run ENGINE --expr TEXT [--uses FILE]... [--details] [--sets]
// [--max-steps N]`: the knowledge of the used files (documents, rule files
// or rule scripts), loaded through the file manager and inherited as by a
// new document that uses them all, and one engine run on the expression.
//
// The run's messages are printed as its boxes would be shown, then its
// results, unless a message ended the run.
#include <charconv>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/command_session.h"
#include "app/detail_outline.h"
#include "display/math_name_list.h"
#include "document/doc_collection.h"
#include "document/file_use_obj.h"
#include "engines/details.h"
#include "engines/math_eng_list.h"
#include "engines/run_result.h"
#include "math/expr_text.h"

namespace tavlin {

namespace {

struct TRunArguments {
  std::string Engine;
  std::string Expr;
  std::vector<std::string> Uses;
  bool Details = false;
  bool Sets = false;
  bool HasExpr = false;
  // 0: no step budget.
  uint64_t MaxSteps = 0;
};

// A whole number from 1 up; 0 for anything else.
uint64_t StepCount(std::string_view text) {
  uint64_t count = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc() && end == text.data() + text.size() ? count : 0;
}

// Fills arguments from the words after "run"; false with a message on err.
bool ParseRunArguments(std::span<const std::string_view> args, TRunArguments& arguments, std::ostream& err) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view word = args[i];
    bool hasValue = i + 1 < args.size();
    if (word == "--expr" && hasValue && !arguments.HasExpr) {
      arguments.Expr = args[++i];
      arguments.HasExpr = true;
    } else if (word == "--uses" && hasValue) {
      arguments.Uses.emplace_back(args[++i]);
    } else if (word == "--details") {
      arguments.Details = true;
    } else if (word == "--sets") {
      arguments.Sets = true;
    } else if (word == "--max-steps" && hasValue && arguments.MaxSteps == 0) {
      arguments.MaxSteps = StepCount(args[++i]);
      if (arguments.MaxSteps == 0) {
        err << "tavlin run: --max-steps needs a whole number of steps from 1 up, not '" << args[i] << "'\n";
        return false;
      }
    } else if (arguments.Engine.empty() && !word.starts_with("--")) {
      arguments.Engine = word;
    } else {
      err << "tavlin run: unexpected '" << word << "' (see tavlin --help)\n";
      return false;
    }
  }
  if (arguments.Engine.empty() || !arguments.HasExpr) {
    err << "tavlin run: expected ENGINE and --expr TEXT (see tavlin --help)\n";
    return false;
  }
  return true;
}

// The name of the run's own document, which has no file; absolute, so it
// does not grow with the current directory.
constexpr const char* RunDocumentName = "/(tavlin run).equ";

}  // namespace

int RunCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  TRunArguments arguments;
  if (!ParseRunArguments(args, arguments, err)) return 2;
  TCommandSession session(err);
  session.Files.ReadsRuleScripts = true;

  try {
    // The run's own document uses every file; its knowledge is theirs.
    TFileUseObj& own = session.Files.CreateRecord(std::make_unique<TFileNameObj>("", RunDocumentName));
    for (const std::string& path : arguments.Uses) {
      own.AppendUse(std::make_unique<TFileNameObj>("", path));
      if (own.UseAt(own.GetUses().GetCount() - 1)->Missing) {
        // A file that is there but could not be read has said why.
        if (!session.Failed()) err << "Cannot open " << path << ": not a file\n";
        return 2;
      }
    }
    const std::unique_ptr<TDocCollection> document = own.NewDocument();
    own.Install(*document);
    TMathEngList& engines = *own.Engines;

    int16_t engineID = NameList->GetID(arguments.Engine);
    if (!engines.FindEngine(engineID)) {
      err << "tavlin run: no engine named " << arguments.Engine << " in the used files\n";
      return 2;
    }
    TNodePtr expr = ParseExpr(arguments.Expr);

    std::vector<std::unique_ptr<TDetails>> details;
    if (arguments.Details) {
      DetailRecorder->SetEnabled(true);
      DetailRecorder->SetSink([&](std::unique_ptr<TDetails> record) { details.push_back(std::move(record)); });
    }
    engines.MaxSteps = arguments.MaxSteps;
    const TRunResult result = engines.RunEngine(*expr, engineID);
    for (const std::unique_ptr<TDetails>& record : details) WriteDetailOutline(*record, out);
    ShowRunMessages(result);
    if (result.End == TRunEnd::StepLimit)
      err << "tavlin run: stopped after " << arguments.MaxSteps << " steps, the limit that --max-steps sets\n";
    const TSetObj& results = *result.Results;
    for (int i = 0; i < results.Count(); ++i) out << PrintExpr(*static_cast<TMathOnlyObj*>(results.At(i))) << "\n";
    if (arguments.Sets)
      for (const TSetObj* set : result.ChangedSets)
        for (int i = 0; i < set->Count(); ++i)
          out << *NameList->NameOf(set->NameID) << ": " << PrintExpr(*static_cast<TMathOnlyObj*>(set->At(i))) << "\n";
    if (session.Failed() || (result.End != TRunEnd::Results && result.End != TRunEnd::NoResult)) return 2;
    return result.End == TRunEnd::Results ? 0 : 1;
  } catch (const Exception& e) {
    err << e.what() << "\n";
    return 2;
  }
}

}  // namespace tavlin
