// `tavlin build-library OUT.equ --text FILE [--notations FILE]...
// [--rules FILE]... [--uses FILE]...`: a document made from readable
// sources (document/document_source.h) and saved with its rule file, as the
// program's library and example documents are made.
//
// The notations are registered first, so that the rules and equations take
// them, and the rules are read once the new document's placeholder is one;
// the used files go on the document's uses list under names relative to
// the document's folder, so that the files read the same wherever the tree
// of sources stands.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/command_session.h"
#include "document/defaults.h"
#include "document/doc_collection.h"
#include "document/document_source.h"
#include "document/file_use_obj.h"
#include "engines/rule_script.h"
#include "math/file_rules.h"
#include "math/math_obj_list.h"
#include "math/notation_text.h"

namespace tavlin {

namespace {

struct TBuildArguments {
  std::string Output;
  std::string Text;
  std::vector<std::string> Notations;
  std::vector<std::string> Rules;
  std::vector<std::string> Uses;
};

bool ParseBuildArguments(std::span<const std::string_view> args, TBuildArguments& arguments, std::ostream& err) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view word = args[i];
    const bool hasValue = i + 1 < args.size();
    if (word == "--text" && hasValue && arguments.Text.empty()) {
      arguments.Text = args[++i];
    } else if (word == "--notations" && hasValue) {
      arguments.Notations.emplace_back(args[++i]);
    } else if (word == "--rules" && hasValue) {
      arguments.Rules.emplace_back(args[++i]);
    } else if (word == "--uses" && hasValue) {
      arguments.Uses.emplace_back(args[++i]);
    } else if (arguments.Output.empty() && !word.starts_with("--")) {
      arguments.Output = word;
    } else {
      err << "tavlin build-library: unexpected '" << word << "' (see tavlin --help)\n";
      return false;
    }
  }
  if (arguments.Output.empty() || arguments.Text.empty()) {
    err << "tavlin build-library: expected OUT.equ and --text FILE (see tavlin --help)\n";
    return false;
  }
  return true;
}

std::string ReadSource(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) throw Exception("Cannot open " + path + ": not a file");
  std::ifstream file(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file && !file.eof()) throw Exception("Cannot read " + path);
  return text;
}

}  // namespace

int BuildLibraryCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  TBuildArguments arguments;
  if (!ParseBuildArguments(args, arguments, err)) return 2;
  TCommandSession session(err);
  try {
    for (const std::string& path : arguments.Notations)
      if (!ReadNotationFile(path)) throw Exception(path + ": not a readable notation text");
    const std::vector<TSourceLine> lines = ParseDocumentSource(ReadSource(arguments.Text), arguments.Text);

    TFileUseObj& record = session.Files.CreateRecord(std::make_unique<TFileNameObj>("", arguments.Output));
    for (const std::string& path : arguments.Uses) {
      record.AppendUse(std::make_unique<TFileNameObj>("", path));
      if (record.UseAt(record.GetUses().GetCount() - 1)->Missing) {
        if (!session.Failed()) err << "Cannot open " << path << ": not a file\n";
        return 2;
      }
    }
    const std::unique_ptr<TDocCollection> document = record.NewDocument();
    // The rules are read once the new document's placeholder is a notation,
    // so that a DefBox in a rule is that placeholder and matches the boxes
    // of the documents that use the rules.
    MathObjList->GetVersion(*document->GetDefaults().DefBox);
    TRuleScript script;
    for (const std::string& path : arguments.Rules) {
      TRuleScript part = ReadRuleScript(path);
      for (TScriptMember& member : part.Members) script.Members.push_back(std::move(member));
      for (TScriptEngine& engine : part.Engines) script.Engines.push_back(engine);
    }
    ComposeDocument(record, *document, lines, script, arguments.Text);
    record.Install(*document);
    record.RelativeUses = true;
    record.SaveFiles(*document);
    out << "wrote " << record.FileName->Path() << "\n";
    if (record.Rules->RuleCount() > 0) out << "wrote " << record.RuleFileName()->Path() << "\n";
  } catch (const Exception& e) {
    err << "tavlin build-library: " << e.what() << "\n";
    return 2;
  }
  return session.Failed() ? 2 : 0;
}

}  // namespace tavlin
