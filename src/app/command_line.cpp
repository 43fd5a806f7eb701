/*
 * Sorts the program's arguments into window or command-line use and hands a command to its
 * function. OpensWindow looks at the first word alone; when it says no, RunCommandLine takes the
 * same words and matches that word again. The options of info and convert are parsed here, while
 * run, build-library and notations get the words after their name unparsed. The exit status is
 * that of the command called; misuse found here returns 2 with one line on err.
 */
#include "app/command_line.h"

#include <vector>

#include "document/file_header.h"

namespace tavlin {

namespace {

constexpr std::string_view Usage =
    "Usage: tavlin COMMAND [ARGUMENTS]\n"
    "\n"
    "Tavlin, a word processor for mathematics. Without a command it opens its window,\n"
    "with the documents named (tavlin FILE...; a name that is not a file yet opens a new\n"
    "document of that name).\n"
    "\n"
    "Commands:\n"
    "  info FILE [--objects]\n"
    "                 print the kind, version and contents of a document (.equ) or rule\n"
    "                 file (.rul): paragraphs, equations, controls, pages, engines, uses\n"
    "                 and the rules of each set; --objects lists a document's objects\n"
    "                 instead, one a line: paragraph: TEXT, equation [SET]: EXPR,\n"
    "                 page break, section break (continuous|new page)[: CONTROLS]\n"
    "  convert IN OUT [--force]\n"
    "                 read the document IN and write it as OUT, by the extension of OUT:\n"
    "                 .equ (with its rule file OUT.rul beside it when it has rules),\n"
    "                 .pdf, .png (one image per page: OUT-1.png ...), .rtf, .txt,\n"
    "                 .html (with one image per equation beside it: IN-1.png ...; an\n"
    "                 existing page or image is replaced only with --force), .csv (the\n"
    "                 engines: EngName,Rules,Fact,Keystroke), .emf or .svg (a picture of\n"
    "                 the first run of consecutive equations); an RTF file IN (.rtf) is\n"
    "                 imported as a new document in the styles of new files\n"
    "  run ENGINE --expr TEXT [--uses FILE]... [--details] [--sets] [--max-steps N]\n"
    "                 run a math engine of the used files (documents, rule files or rule\n"
    "                 scripts) on an expression in the text notation and print each\n"
    "                 result; --details prints each step first, --sets then the sets\n"
    "                 of the used files that the run added to, --max-steps stops the\n"
    "                 run after N steps\n"
    "  notations FILE...\n"
    "                 print the notations that the files bring (notation texts, rule\n"
    "                 scripts, documents, rule files) in the notation text form\n"
    "  build-library OUT.equ --text FILE [--notations FILE]... [--rules FILE]...\n"
    "                [--uses FILE]...\n"
    "                 make a document from readable sources: notation texts, rule\n"
    "                 scripts (its rules and engines) and a description of its text,\n"
    "                 using the --uses files, and save it with its rule file\n"
    "  --help         show this text\n"
    "  --version      show the program version and the file format it writes\n"
    "\n"
    "Errors go to standard error; the exit status is 0 on success and 2 on bad input\n"
    "(run: 0 with results, 1 without, 2 on an error).\n";

// Keep this list in step with the branches of RunCommandLine: a command missing here would be
// taken for a file name and open the window.
constexpr std::string_view CommandWords[] = {"info", "convert", "run", "build-library", "notations"};

}  // namespace

// Only args[0] decides, so "a.equ --force" still opens the window. A file named like a command
// word, such as info, needs a path in front, as in ./info.
bool OpensWindow(std::span<const std::string_view> args) {
  if (args.empty()) return true;
  const std::string_view first = args[0];
  // An empty first word goes to the tool, which rejects it as an unknown command, and not to the
  // window as a file without a name.
  if (first.empty() || first.starts_with('-')) return false;
  for (std::string_view word : CommandWords)
    if (first == word) return false;
  return true;
}

int RunCommandLine(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  // With no words main opens the window, so this answers other callers and keeps the read of
  // args[0] below valid.
  if (args.empty()) {
    err << "tavlin: missing command (see tavlin --help)\n";
    return 2;
  }
  std::string_view command = args[0];
  if (command == "--help" || command == "-h") {
    out << Usage;
    return 0;
  }
  if (command == "--version") {
    out << "tavlin " << TAVLIN_VERSION << " (file format " << CurrentFileVersion << ")\n";
    return 0;
  }
  if (command == "info") {
    std::vector<std::string_view> files;
    bool objects = false;
    // Options may stand before or after the file: "--objects a.equ" and "a.equ --objects" both
    // leave one entry in files. The entries are views into the caller's arguments, not copies.
    for (std::string_view word : args.subspan(1)) {
      if (word == "--objects") {
        objects = true;
      } else if (word.starts_with("--")) {
        err << "tavlin info: unknown option '" << word << "' (see tavlin --help)\n";
        return 2;
      } else {
        // A word with a single dash, such as -x, is no option here and counts as a file name.
        files.push_back(word);
      }
    }
    if (files.size() != 1) {
      err << "tavlin info: expected one FILE (see tavlin --help)\n";
      return 2;
    }
    return InfoCommand(files[0], objects, out, err);
  }
  if (command == "convert") {
    std::vector<std::string_view> files;
    bool force = false;
    for (std::string_view word : args.subspan(1)) {
      if (word == "--force") {
        force = true;
      } else if (word.starts_with("--")) {
        err << "tavlin convert: unknown option '" << word << "' (see tavlin --help)\n";
        return 2;
      } else {
        files.push_back(word);
      }
    }
    // The order of the file words gives their roles: "--force a.equ b.pdf" leaves a.equ in
    // files[0] as the input and b.pdf in files[1] as the output.
    if (files.size() != 2) {
      err << "tavlin convert: expected IN and OUT (see tavlin --help)\n";
      return 2;
    }
    return ConvertCommand(files[0], files[1], force, out, err);
  }
  if (command == "run") return RunCommand(args.subspan(1), out, err);
  if (command == "build-library") return BuildLibraryCommand(args.subspan(1), out, err);
  if (command == "notations") return NotationsCommand(args.subspan(1), out, err);
  // Unknown options in first place, such as -x, end here too, since OpensWindow turns down a
  // leading dash.
  err << "tavlin: unknown command '" << command << "' (see tavlin --help)\n";
  return 2;
}

}  // namespace tavlin
