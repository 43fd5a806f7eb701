// The command-line tool: the commands that the same executable serves for
// batch use. Each command writes its results to `out` and one-line errors to
// `err`, and returns the process exit status (0 success, 2 bad input).
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace tavlin {

int RunCommandLine(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// The words open the window: none, or file names with no command word or
// option before them.
bool OpensWindow(std::span<const std::string_view> args);

// `tavlin info FILE`: the kind, version and contents of a document or rule
// file; with listObjects, the document's objects in order, one a line.
int InfoCommand(std::string_view path, bool listObjects, std::ostream& out, std::ostream& err);

// `tavlin convert IN OUT [--force]`: the document IN written as OUT, by its
// extension; force lets an HTML export replace files that exist.
int ConvertCommand(std::string_view input, std::string_view output, bool force, std::ostream& out, std::ostream& err);

// `tavlin run ENGINE --expr TEXT [--uses FILE]... [--details]` (the words
// after "run"): 0 with results, 1 without, 2 on an error.
int RunCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// `tavlin build-library OUT.equ --text FILE [--notations FILE]...
// [--rules FILE]... [--uses FILE]...` (the words after "build-library").
int BuildLibraryCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// `tavlin notations FILE...`: the notations the files bring, in the
// notation text form.
int NotationsCommand(std::span<const std::string_view> files, std::ostream& out, std::ostream& err);

}  // namespace tavlin
