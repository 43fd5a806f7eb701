// Qt's file dialogs as the file-dialog seam asks for them.
#include <filesystem>

#include <QFileDialog>
#include <QTimer>

#include "shell/ui/file_dialogs.h"
#include "shell/ui/widget_app.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;

// Checks the file dialogs at two levels: the first test builds a dialog with MakeFileDialog and
// reads its properties back without showing it, the second lets RunFileDialog show the modal
// dialog and closes it from a timer. Each test works in a fresh folder and removes it as its last
// step.
class FileDialogsTest : public test::TWidgetTest {};

TEST_F(FileDialogsTest, ADialogTakesTheRequestsTitleFilterNameAndExtension) {
  const fs::path folder = FreshFolder("tavlin_file_dialogs_");
  TFileDialogRequest request;
  request.Kind = TFileDialogKind::Save;
  request.Title = "Save As RTF";
  request.Filter = "RTF (*.rtf)|*.rtf|All files (*.*)|*.*";
  request.FileName = (folder / "Paper One.rtf").string();
  request.DefaultExt = ".rtf";
  std::unique_ptr<QFileDialog> dialog = MakeFileDialog(request);
  EXPECT_EQ(dialog->windowTitle(), "Save As RTF");
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
  // The filter text alternates captions and patterns between bars, so its four parts give two
  // filters, and the captions are what the dialog lists.
  EXPECT_EQ(dialog->nameFilters(), (QStringList{"RTF (*.rtf)", "All files (*.*)"}));
  // The suffix comes back without the dot that the request had.
  EXPECT_EQ(dialog->defaultSuffix(), "rtf");
  EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite)) << "the command asks that itself";
  EXPECT_EQ(fs::path(dialog->directory().absolutePath().toStdString()), folder);

  request.Kind = TFileDialogKind::Open;
  // A pattern in place of a name must still place the dialog: its folder part counts.
  request.FileName = (folder / "*.equ").string();
  dialog = MakeFileDialog(request);
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
  EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
  EXPECT_EQ(fs::path(dialog->directory().absolutePath().toStdString()), folder);
  fs::remove_all(folder);
}

TEST_F(FileDialogsTest, TheInstalledDialogAnswersTheChosenPathOrNone) {
  const fs::path folder = FreshFolder("tavlin_file_dialogs_");
  TDesktopFileDialogs dialogs;
  TFileDialogRequest request;
  request.Kind = TFileDialogKind::Save;
  request.Title = "New file name";
  request.Filter = "Math files (*.equ)|*.equ";
  request.FileName = (folder / "new.equ").string();
  request.DefaultExt = "equ";
  auto answer = [](bool accept) {
    // RunFileDialog does not return until the dialog closes, so the answer has to be queued before
    // the call. The zero timer fires in the dialog's own event loop.
    QTimer::singleShot(0, [accept] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dialog);
      // QFileDialog makes accept protected, while QDialog has it public; the cast gets at it and
      // the virtual call still runs the file dialog's version.
      if (accept)
        static_cast<QDialog*>(dialog)->accept();
      else
        dialog->reject();
    });
  };
  answer(true);
  EXPECT_EQ(RunFileDialog(request), (folder / "new.equ").string());
  answer(false);
  EXPECT_EQ(RunFileDialog(request), std::nullopt);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tavlin
