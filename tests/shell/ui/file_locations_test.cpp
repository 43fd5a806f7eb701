// The File locations dialog and the edit dialog of one location: adding,
// editing and deleting locations, each change written to the settings.
#include <filesystem>
#include <functional>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeView>
#include <QtTest/QTest>

#include "harness/seams.h"
#include "shell/ini_data.h"
#include "shell/ui/file_locations.h"
#include "shell/ui/widget_app.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;

// Drives the locations dialog on a settings file in a folder of the test's own, where an existing
// docs directory serves as the valid choice. Adding and editing open a modal edit dialog, so a
// test first queues its actions with WhenEditing and then makes the call that opens the dialog.
// Results are read from the grid through Rows, from Settings in memory, and from a second TINIData
// on the same path, which shows what reached the file.
class FileLocationsTest : public test::TWidgetTest {
protected:
  FileLocationsTest() : Folder(FreshFolder("tavlin_locations_")), Settings((Folder / "TAVLIN32.INI").string()) {
    fs::create_directories(Folder / "docs");
  }
  ~FileLocationsTest() override { fs::remove_all(Folder); }

  // Does `act` on the edit dialog once it is shown.
  static void WhenEditing(std::function<void(TFLocEditDlg&)> act) {
    // The timer fires once the edit dialog's event loop runs. The action must end with an accept
    // that succeeds or with a reject, or the call that opened the dialog does not return.
    QTimer::singleShot(0, [act] {
      auto* dialog = dynamic_cast<TFLocEditDlg*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dialog);
      act(*dialog);
    });
  }
  // Gives each grid row as name=directory, so that one list comparison checks content and order
  // together.
  static QStringList Rows(const TFileSetup& setup) {
    QStringList rows;
    for (int i = 0; i < setup.Grid->rowCount(); ++i)
      rows << setup.Grid->item(i, 0)->text() + QLatin1Char('=') + setup.Grid->item(i, 1)->text();
    return rows;
  }
  QString Docs() const { return QString::fromStdString((Folder / "docs").string()); }

  // Must stay ahead of Settings: members are initialized in this order, and the settings path is
  // built from Folder.
  fs::path Folder;
  TINIData Settings;
};

TEST_F(FileLocationsTest, AddAppendsTheEditedLocationAndWritesIt) {
  TFileSetup setup(Settings);
  EXPECT_EQ(setup.windowTitle(), "File locations");
  EXPECT_EQ(setup.Grid->horizontalHeaderItem(0)->text(), "Name");
  EXPECT_EQ(setup.Grid->columnWidth(0), 140);
  WhenEditing([this](TFLocEditDlg& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Edit file location");
    EXPECT_EQ(dialog.NameEdit->text(), "");
    EXPECT_EQ(dialog.Directory(), QDir::homePath()) << "a new location starts at home";
    dialog.NameEdit->setText("Docs");
    dialog.ChooseDirectory(Docs());
    dialog.accept();
  });
  setup.findChild<QPushButton*>("Add")->click();
  // The directory was chosen without a final slash; the grid and the settings hold it with one.
  EXPECT_EQ(Rows(setup), QStringList{"Docs=" + Docs() + "/"});
  // Reads the file afresh, so the location must have been written by the click itself and not just
  // kept in memory.
  TINIData written(Settings.Path());
  ASSERT_EQ(written.Locations.GetCount(), 1);
  EXPECT_EQ(written.Locations.Location(0)->Directory, Docs().toStdString() + "/");
}

TEST_F(FileLocationsTest, OkNeedsANameThatTheSettingsCanKeep) {
  test::TScriptedMessages messages;
  TFileSetup setup(Settings);
  WhenEditing([](TFLocEditDlg& dialog) {
    // An empty name, an equals sign, an opening bracket in front and a leading space are each
    // refused. The dialog stays open after a refusal, so one dialog serves for all four names and
    // leaves the four messages counted below.
    for (const char* name : {"", "a=b", "[x", " padded"}) {
      dialog.NameEdit->setText(QString::fromLatin1(name));
      dialog.accept();
      EXPECT_TRUE(dialog.isVisible()) << name;
    }
    // No name was accepted, so the dialog is still open and has to be cancelled for AddLocation to
    // return.
    dialog.reject();
  });
  setup.AddLocation();
  ASSERT_EQ(messages.Messages().size(), 4u);
  EXPECT_EQ(messages.Messages()[0].Text, "You must enter a name for this location");
  EXPECT_EQ(messages.Messages()[0].Kind, TMsgKind::Error);
  EXPECT_EQ(Settings.Locations.GetCount(), 0) << "Cancel adds nothing";
}

TEST_F(FileLocationsTest, EditChangesTheSelectedLocationInPlace) {
  // This directory must not exist, since the test expects the edit dialog to fall back to the home
  // folder for it.
  Settings.Locations.AddLocation("First", "/nowhere/at/all");
  Settings.Locations.AddLocation("Second", Docs().toStdString());
  TFileSetup setup(Settings);
  setup.Grid->selectRow(0);
  WhenEditing([this](TFLocEditDlg& dialog) {
    EXPECT_EQ(dialog.NameEdit->text(), "First");
    EXPECT_EQ(dialog.Directory(), QDir::homePath()) << "a missing directory starts at home";
    dialog.NameEdit->setText("Renamed");
    dialog.ChooseDirectory(Docs());
    dialog.accept();
  });
  setup.EditLocation();
  EXPECT_EQ(Rows(setup), (QStringList{"Renamed=" + Docs() + "/", "Second=" + Docs() + "/"}));
  setup.Grid->selectRow(1);
  WhenEditing([this](TFLocEditDlg& dialog) {
    // The edit dialog gives the directory without the final slash that the grid shows for the same
    // location.
    EXPECT_EQ(dialog.Directory(), Docs());
    dialog.NameEdit->setText("Ignored");
    dialog.reject();
  });
  setup.EditLocation();
  EXPECT_EQ(Settings.Locations.Location(1)->Name, "Second") << "Cancel changes nothing";
  EXPECT_EQ(TINIData(Settings.Path()).Locations.Location(0)->Name, "Renamed");
}

TEST_F(FileLocationsTest, DeleteAsksFirst) {
  Settings.Locations.AddLocation("First", "/a");
  Settings.Locations.AddLocation("Second", "/b");
  test::TScriptedMessages messages;
  TFileSetup setup(Settings);
  setup.Grid->selectRow(0);
  // The question comes up during the click, so its answer has to be set beforehand.
  messages.Answer(TMsgButton::No);
  setup.findChild<QPushButton*>("Delete")->click();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Only().Text, "Are you sure you want to delete this file location");
  EXPECT_EQ(messages.Only().Kind, TMsgKind::Confirmation);
  EXPECT_EQ(messages.Only().Buttons, mbYesNo | TMsgButton::Help);
  EXPECT_EQ(messages.Only().HelpContext, 1530);
  EXPECT_EQ(Settings.Locations.GetCount(), 2);
  messages.Answer(TMsgButton::Yes);
  // The row is still selected after the refusal, so this second attempt, made by a direct call and
  // not through the button, deletes the same location.
  setup.DeleteLocation();
  EXPECT_EQ(Rows(setup), QStringList{"Second=/b/"});
  EXPECT_EQ(TINIData(Settings.Path()).Locations.GetCount(), 1);
}

}  // namespace
}  // namespace tavlin
