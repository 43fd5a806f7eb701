/*
 * Turns a file-dialog request into a Qt dialog and, while a TDesktopFileDialogs object lives,
 * answers the program's requests with it. The constructor installs a handler that builds the
 * dialog, runs it and returns the chosen path, or nothing on cancel; the destructor puts the
 * earlier handler back. Objects that overlap must therefore end in reverse order.
 */
#include "shell/ui/file_dialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "support/text_codec.h"

namespace tavlin {

std::unique_ptr<QFileDialog> MakeFileDialog(const TFileDialogRequest& request) {
  auto dialog = std::make_unique<QFileDialog>(QApplication::activeWindow(), FromWindows1252(request.Title));
  const bool save = request.Kind == TFileDialogKind::Save;
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  const QStringList filters = QtNameFilters(request.Filter);
  if (!filters.isEmpty()) dialog->setNameFilters(filters);
  QString ext = QString::fromStdString(request.DefaultExt);
  // The suffix is kept without its dot, so ".equ" and "equ" both give "equ".
  if (ext.startsWith(u'.')) ext.remove(0, 1);
  if (!ext.isEmpty()) dialog->setDefaultSuffix(ext);
  const QFileInfo initial(QFile::decodeName(QByteArray::fromStdString(request.FileName)));
  if (!request.FileName.empty()) {
    dialog->setDirectory(initial.absolutePath());
    // For "*.equ" only the folder is set; selecting the pattern would put it in the name field as
    // if it were a file.
    if (!initial.fileName().contains(u'*') && !initial.fileName().contains(u'?'))
      dialog->selectFile(initial.fileName());
  }
  return dialog;
}

TDesktopFileDialogs::TDesktopFileDialogs() {
  Previous = SetFileDialogHandler([](const TFileDialogRequest& request) -> std::optional<std::string> {
    std::unique_ptr<QFileDialog> dialog = MakeFileDialog(request);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    // Paths return in the file system's encoding, matching the decodeName that read the request's
    // initial name.
    return QFile::encodeName(dialog->selectedFiles().front()).toStdString();
  });
}

TDesktopFileDialogs::~TDesktopFileDialogs() {
  SetFileDialogHandler(std::move(Previous));
}

}  // namespace tavlin
