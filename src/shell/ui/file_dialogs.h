// The desktop's side of the file-dialog seam: Qt's open and save dialogs
// with the request's title, filter, initial name and default extension.
//
// A save dialog does not ask about replacing a file: the commands that
// save ask that themselves, with their own words. An initial name that is
// a pattern ("*.equ") opens its folder with nothing chosen.
#pragma once

#include <memory>

#include "support/file_dialog.h"

class QFileDialog;

namespace tavlin {

// The dialog for one request, not yet shown.
std::unique_ptr<QFileDialog> MakeFileDialog(const TFileDialogRequest& request);

// Installs the dialogs while it lives.
class TDesktopFileDialogs {
public:
  TDesktopFileDialogs();
  ~TDesktopFileDialogs();
  TDesktopFileDialogs(const TDesktopFileDialogs&) = delete;
  TDesktopFileDialogs& operator=(const TDesktopFileDialogs&) = delete;

private:
  TFileDialogHandler Previous;
};

}  // namespace tavlin
