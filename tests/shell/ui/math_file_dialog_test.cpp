// The program's open dialog: the name it starts with, the locations that a
// chosen file carries, and the folder moves that take a location out of
// force.
#include <filesystem>
#include <fstream>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QtTest/QTest>

#include "harness/seams.h"
#include "persist/file_name.h"
#include "shell/ini_data.h"
#include "shell/ui/math_file_dialog.h"
#include "shell/ui/widget_app.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;

// Drives the open dialog without running it modally: Start puts a name in, Chosen reads the result
// back, and the tests call methods or emit list signals in between. The fixture's docs folder
// holds a document, a text file and a subfolder, and the settings know two locations, the second
// of which has no folder. A chosen name carries a location while one is in force, and moving to
// another folder ends that.
class MathFileDialogTest : public test::TWidgetTest {
protected:
  MathFileDialogTest() : Folder(FreshFolder("tavlin_open_")), Settings((Folder / "TAVLIN32.INI").string()) {
    fs::create_directories(Folder / "docs" / "sub");
    std::ofstream(Folder / "docs" / "Paper.equ") << "x";
    std::ofstream(Folder / "docs" / "notes.txt") << "x";
    // The order matters: Docs becomes entry 0 of the location box and Gone entry 1, which a test
    // picks by number.
    Settings.Locations.AddLocation("Docs", Docs());
    Settings.Locations.AddLocation("Gone", (Folder / "gone").string());
  }
  ~MathFileDialogTest() override { fs::remove_all(Folder); }

  std::string Docs() const { return (Folder / "docs").string(); }
  QString QDocs() const { return QString::fromStdString(Docs()); }

  fs::path Folder;
  TINIData Settings;
};

TEST_F(MathFileDialogTest, ANameWithoutLocationShowsItsDirectory) {
  TMathFileDialog dialog(Settings, "Open file");
  EXPECT_EQ(dialog.windowTitle(), "Open file");
  dialog.Start(TFileNameObj("", Docs() + "/Paper.equ"));
  EXPECT_EQ(dialog.FileNameEdit->text(), "Paper.equ");
  EXPECT_EQ(dialog.Directory(), QDocs());
  EXPECT_EQ(dialog.DirectoryLabel->text(), QDocs());
  EXPECT_EQ(dialog.LocationBox->currentIndex(), -1);
  const auto chosen = dialog.Chosen();
  EXPECT_EQ(chosen->Path(), Docs() + "/Paper.equ");
  EXPECT_FALSE(chosen->HasLocation());
  // This folder was not created, so the dialog cannot show it.
  dialog.Start(TFileNameObj("", (Folder / "missing" / "x.equ").string()));
  EXPECT_EQ(dialog.Directory(), QDir::currentPath()) << "an unreadable directory falls back to the current one";
}

TEST_F(MathFileDialogTest, ANameWithALocationChoosesIt) {
  TMathFileDialog dialog(Settings, "Open file");
  QStringList locations;
  for (int i = 0; i < dialog.LocationBox->count(); ++i) locations << dialog.LocationBox->itemText(i);
  EXPECT_EQ(locations, (QStringList{"Docs", "Gone"}));
  // The location outranks the stored directory: /stored/elsewhere is ignored, and the result is
  // Paper.equ in the folder that Docs stands for.
  dialog.Start(TFileNameObj("Docs", "/stored/elsewhere/Paper.equ"));
  EXPECT_EQ(dialog.LocationBox->currentText(), "Docs");
  EXPECT_EQ(dialog.Directory(), QDocs());
  // With a location in force the label shows its name in parentheses in place of the path.
  EXPECT_EQ(dialog.DirectoryLabel->text(), "(Docs)");
  const auto chosen = dialog.Chosen();
  EXPECT_EQ(chosen->Location, "Docs");
  EXPECT_EQ(chosen->Path(), Docs() + "/Paper.equ");
}

TEST_F(MathFileDialogTest, AMissingLocationIsRefused) {
  test::TScriptedMessages messages;
  TMathFileDialog dialog(Settings, "Open file");
  // Sets a known folder with no location, the state that the refused choice has to leave
  // untouched.
  dialog.Start(TFileNameObj("", Docs() + "/Paper.equ"));
  dialog.PickLocation(1);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Only().Text, "This location doesn't exist");
  EXPECT_EQ(messages.Only().Buttons, mbOK | TMsgButton::Help);
  EXPECT_EQ(messages.Only().HelpContext, 1510);
  EXPECT_EQ(dialog.LocationBox->currentIndex(), -1);
  EXPECT_TRUE(dialog.LocationInForce().isEmpty());
  EXPECT_EQ(dialog.Directory(), QDocs());
}

TEST_F(MathFileDialogTest, MovingToAFolderTakesTheLocationOutOfForce) {
  TMathFileDialog dialog(Settings, "Open file");
  dialog.Start(TFileNameObj("Docs", Docs() + "/Paper.equ"));
  dialog.show();
  QAbstractItemModel& folders = *dialog.DirectoryList->model();
  const QModelIndex root = dialog.DirectoryList->rootIndex();
  // The folder list fills in while events run, so the test waits until the subfolder has a row.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    for (int i = 0; i < folders.rowCount(root); ++i)
      if (folders.index(i, 0, root).data().toString() == "sub") return true;
    return false;
  }));
  // The wait reports just that the row exists, so its index is looked up once the list has it.
  QModelIndex sub;
  for (int i = 0; i < folders.rowCount(root); ++i)
    if (folders.index(i, 0, root).data().toString() == "sub") sub = folders.index(i, 0, root);
  // Emitting the signal takes the place of a real double click, so the row's position on the
  // screen does not matter.
  emit dialog.DirectoryList->doubleClicked(sub);
  EXPECT_EQ(dialog.Directory(), QDocs() + "/sub");
  EXPECT_TRUE(dialog.LocationInForce().isEmpty());
  EXPECT_FALSE(dialog.Chosen()->HasLocation());
}

TEST_F(MathFileDialogTest, TheFileListShowsDocumentsAndAClickCopiesTheName) {
  TMathFileDialog dialog(Settings, "Open file");
  EXPECT_EQ(dialog.FilterBox->currentText(), "Documents (*.equ)");
  // Starting with a pattern leaves *.equ in the name box, so the click below must visibly replace
  // it.
  dialog.Start(TFileNameObj("", Docs() + "/*.equ"));
  dialog.show();
  QAbstractItemModel& files = *dialog.FileList->model();
  const QModelIndex root = dialog.FileList->rootIndex();
  ASSERT_TRUE(QTest::qWaitFor([&] { return files.rowCount(root) > 0; }));
  // The folder has three entries, but notes.txt and the subfolder must not appear, which leaves
  // Paper.equ.
  ASSERT_EQ(files.rowCount(root), 1);
  const QModelIndex paper = files.index(0, 0, root);
  EXPECT_EQ(paper.data().toString(), "Paper.equ");
  emit dialog.FileList->clicked(paper);
  EXPECT_EQ(dialog.FileNameEdit->text(), "Paper.equ");
}

}  // namespace
}  // namespace tavlin
