// `tavlin run ENGINE --expr TEXT [--uses FILE]... [--details]`: the
// knowledge of the used files, merged as for a document that uses them
// all, and one engine run on the expression.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/detail_outline.h"
#include "app/gui_session.h"
#include "display/math_name_list.h"
#include "engines/details.h"
#include "engines/engines_run.h"
#include "engines/math_eng_list.h"
#include "engines/rule_script.h"
#include "math/expr_text.h"
#include "math/file_rules.h"
#include "styles/style_list.h"
#include "support/message_box.h"

namespace tavlin {

namespace {

struct TRunArguments {
  std::string Engine;
  std::string Expr;
  std::vector<std::string> Uses;
  bool Details = false;
  bool HasExpr = false;
};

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

// One used file: its rules, the sets its engines name, its engines.
struct TUsedFile {
  TFileRules Rules;
  TMathEngList Engines;
};

}  // namespace

int RunCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  TRunArguments arguments;
  if (!ParseRunArguments(args, arguments, err)) return 2;
  TGuiSession gui;
  TEnginesRun run;
  TStyleList sheet;
  SetCurrentStyleSheet(&sheet);

  // Error boxes of the run become lines on err; any of them fails the run.
  bool failed = false;
  TMessageHandler previous = SetMessageHandler([&](const TMessage& message) {
    if (message.Kind == TMsgKind::Error) failed = true;
    err << message.Text << "\n";
    return DefaultButton(message);
  });
  struct TRestore {
    TMessageHandler& Handler;
    ~TRestore() {
      SetMessageHandler(std::move(Handler));
      SetCurrentStyleSheet(nullptr);
    }
  } restore{previous};

  try {
    std::vector<std::unique_ptr<TUsedFile>> used;
    for (const std::string& path : arguments.Uses) {
      TRuleScript script = ReadRuleScript(path);
      auto file = std::make_unique<TUsedFile>();
      BuildRuleScript(script, file->Rules, file->Engines);
      used.push_back(std::move(file));
    }

    // The run's own document uses every file; its knowledge is theirs.
    TFileRules own;
    std::vector<TFileRules*> closure{&own};
    std::vector<const TMathEngList*> usedEngines;
    for (const auto& file : used) {
      closure.push_back(&file->Rules);
      usedEngines.push_back(&file->Engines);
    }
    own.BuildSets(closure);
    TMathEngList engines;
    engines.MergeInherited(usedEngines, own.SetList());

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
    engines.ResetRun();
    TSetObj* results = engines.CallEngine(*expr, engineID, nullptr);
    int count = results->Count();
    for (const std::unique_ptr<TDetails>& record : details) WriteDetailOutline(*record, out);
    if (!engines.Abort && !failed)
      for (int i = 0; i < count; ++i) out << PrintExpr(*static_cast<TMathOnlyObj*>(results->At(i))) << "\n";
    results->Release();
    if (engines.Abort || failed) return 2;
    return count > 0 ? 0 : 1;
  } catch (const Exception& e) {
    err << e.what() << "\n";
    return 2;
  }
}

}  // namespace tavlin
