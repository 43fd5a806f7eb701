// The startup dialog: which choice reaches the callback, the recent files
// it lists, and the setting its check box keeps.
#include <filesystem>

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QtTest/QTest>

#include "shell/ini_data.h"
#include "shell/ui/startup_dialog.h"
#include "shell/ui/widget_app.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;

// One run of the callback. The defaulted comparison lets whole vectors of calls be compared, which
// checks their number and order as well as their contents.
struct TCall {
  TStartupChoice Choice;
  std::string Name;
  bool operator==(const TCall&) const = default;
};

class StartupDialogTest : public test::TWidgetTest {
protected:
  // Folder is declared before Settings and so is initialised first; the path of the settings file
  // is built from it.
  StartupDialogTest() : Folder(FreshFolder("tavlin_startup_")), Settings((Folder / "TAVLIN32.INI").string()) {
    // Newest first: row 0 of the dialog's list is the first entry here.
    Settings.RecentFiles = {"/d/Newest.equ", "/d/older.equ"};
  }
  ~StartupDialogTest() override { fs::remove_all(Folder); }

  // The callback holds a pointer to the fixture and appends to Calls, so it may be used as long as
  // the fixture lives, which is longer than the dialogs local to a test.
  TStartupDlg::TCallback Record() {
    return [this](TStartupChoice choice, const std::string& name) { Calls.push_back({choice, name}); };
  }

  fs::path Folder;
  TINIData Settings;
  std::vector<TCall> Calls;
};

TEST_F(StartupDialogTest, StartsOnTheNewestRecentFile) {
  TStartupDlg dialog(Settings, Record());
  EXPECT_EQ(dialog.windowTitle(), "Startup");
  EXPECT_TRUE(dialog.RecentButton->isChecked());
  EXPECT_TRUE(dialog.RecentList->isEnabled());
  ASSERT_EQ(dialog.RecentList->count(), 2);
  EXPECT_EQ(dialog.RecentList->currentRow(), 0);
  EXPECT_EQ(dialog.RecentButton->text(), "Open a recent file");
  EXPECT_EQ(dialog.ExistingButton->text(), "Open an existing file");
  EXPECT_EQ(dialog.TutorialsButton->text(), "Open the tutorials");
  EXPECT_EQ(dialog.NewButton->text(), "Create a new file");
  EXPECT_EQ(dialog.DontShowBox->text(), "Don't show this dialog at startup");
  EXPECT_FALSE(dialog.DontShowBox->isChecked());
  // Choosing another button disables the list, as its row has a meaning only for a recent file.
  dialog.NewButton->setChecked(true);
  EXPECT_FALSE(dialog.RecentList->isEnabled());
}

TEST_F(StartupDialogTest, OkRunsTheCallbackWithTheChoice) {
  struct TCase {
    int Button;  // recent, existing, tutorials, new
    int Row;
    std::vector<TCall> Calls;
  };
  // The row decides the name for button 0 alone: row 0 gives the newest file and row 1 the older
  // one. The other three choices pass an empty name although row 0 is selected.
  const std::vector<TCase> cases = {
      {0, 0, {{TStartupChoice::Recent, "/d/Newest.equ"}}},
      {0, 1, {{TStartupChoice::Recent, "/d/older.equ"}}},
      {1, 0, {{TStartupChoice::Existing, ""}}},
      {2, 0, {{TStartupChoice::Tutorials, ""}}},
      {3, 0, {{TStartupChoice::New, ""}}},
  };
  for (const TCase& c : cases) {
    Calls.clear();
    // A new dialog per case starts from the same state, so no case depends on the button or row
    // left by the one before.
    TStartupDlg dialog(Settings, Record());
    QRadioButton* buttons[] = {dialog.RecentButton, dialog.ExistingButton, dialog.TutorialsButton, dialog.NewButton};
    buttons[c.Button]->setChecked(true);
    dialog.RecentList->setCurrentRow(c.Row);
    dialog.accept();
    EXPECT_EQ(Calls, c.Calls) << c.Button << " " << c.Row;
  }
  Calls.clear();
  TStartupDlg cancelled(Settings, Record());
  cancelled.reject();
  EXPECT_TRUE(Calls.empty());
}

TEST_F(StartupDialogTest, ARecentChoiceWithoutRecentFilesRunsNothing) {
  // With an empty list there is no name to pass, so accepting the dialog leaves the callback alone
  // instead of calling it with an empty name.
  Settings.RecentFiles.clear();
  TStartupDlg dialog(Settings, Record());
  dialog.accept();
  EXPECT_TRUE(Calls.empty());
}

TEST_F(StartupDialogTest, ADoubleClickInTheListAccepts) {
  TStartupDlg dialog(Settings, Record());
  // Shown first so that the list is laid out and the rectangle of its second item is a real place
  // to click.
  dialog.show();
  QListWidget& list = *dialog.RecentList;
  const QRect second = list.visualItemRect(list.item(1));
  // The click selects row 1 and the double click on the same point accepts it. Both go to the
  // viewport because item rectangles are given in its coordinates. Calls must hold one entry, so
  // the pair of clicks may not answer twice.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second.center());
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(Calls, (std::vector<TCall>{{TStartupChoice::Recent, "/d/older.equ"}}));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(StartupDialogTest, TheCheckBoxDecidesTheSettingWhateverTheResult) {
  {
    // The block ends the dialog before the setting is read. The box is worded as a negative, so
    // checked means ShowStartupDialog is false, and rejecting the dialog does not undo it.
    TStartupDlg dialog(Settings, Record());
    dialog.DontShowBox->setChecked(true);
    dialog.reject();
  }
  EXPECT_FALSE(Settings.ShowStartupDialog);
  // A second TINIData on the same path can know the value only from the file, which shows that it
  // was saved and not just changed in memory.
  EXPECT_FALSE(TINIData(Settings.Path()).ShowStartupDialog) << "written at once";
  TStartupDlg again(Settings, Record());
  EXPECT_TRUE(again.DontShowBox->isChecked());
  again.DontShowBox->setChecked(false);
  again.accept();
  EXPECT_TRUE(Settings.ShowStartupDialog);
}

}  // namespace
}  // namespace tavlin
