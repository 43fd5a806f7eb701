// The common open and save dialogs, reached only through this seam.
//
// A request names the dialog's title, its filter in the classic form
// "Math files (*.equ)|*.equ|All files (*.*)|*.*" (description and pattern
// list alternating, patterns separated by ';'), the initial file name, the
// extension added to a name typed without one, and the help context of its
// Help button. The answer is the chosen path, or none when cancelled.
// Paths are in the file system's own encoding; title and filter are model
// text. Without an installed handler every dialog is cancelled: a run
// without a window has nobody to choose.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <QStringList>

namespace tavlin {

enum class TFileDialogKind { Open, Save };

struct TFileDialogRequest {
  TFileDialogKind Kind = TFileDialogKind::Open;
  std::string Title;
  std::string Filter;
  std::string FileName;
  std::string DefaultExt;  // with or without the dot; empty for none
  int32_t HelpContext = 0;
};

using TFileDialogHandler = std::function<std::optional<std::string>(const TFileDialogRequest&)>;
// Installs `handler` (empty: the cancelling default) and returns the one it
// replaces.
TFileDialogHandler SetFileDialogHandler(TFileDialogHandler handler);

std::optional<std::string> RunFileDialog(const TFileDialogRequest& request);

// The classic filter as Qt name filters: "Math files (*.equ)" for the pair
// "Math files (*.equ)|*.equ"; a description without the patterns in
// parentheses gets them appended, ';' becoming a blank. A trailing
// description without patterns is dropped.
QStringList QtNameFilters(std::string_view filter);

}  // namespace tavlin
