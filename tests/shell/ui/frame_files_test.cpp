// The frame's file commands: new, open, the recent files, the startup
// choices, the tutorials, jumps and the help menu.
#include <filesystem>
#include <fstream>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest/QTest>

#include "document/file_manager.h"
#include "harness/seams.h"
#include "shell/ini_data.h"
#include "shell/shell_run.h"
#include "shell/ui/app_window.h"
#include "shell/ui/fake_documents.h"
#include "shell/ui/frame_fixture.h"
#include "shell/ui/startup_dialog.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;

// Drives the frame through its menu actions and direct calls, and checks the windows, recent
// files, messages and help requests that result. The constructor gives the frame fake document
// windows and replaces its question for a file to open by the queue OpenAnswers, where an empty
// queue stands for a cancel. The dialog for a new name and the messages go through the scripted
// seams, so answers are set before the command that needs them. Window titles hold the full paths
// and serve as the record of what is open.
class FrameFilesTest : public test::TFrameTest {
protected:
  FrameFilesTest() : TFrameTest("tavlin_frame_files_") {
    auto documents = std::make_unique<test::TFakeDocuments>();
    // The pointer is taken before the move empties documents; from then on the frame owns the
    // fakes, and Docs just looks at them.
    Docs = documents.get();
    Frame->SetDocuments(std::move(documents));
    Frame->AskOpenName = [this](const TFileNameObj& start) -> std::unique_ptr<TFileNameObj> {
      // Noted before the queue is looked at, so a question that ends in a cancel is recorded too.
      OpenStarts.push_back(start.Path());
      if (OpenAnswers.empty()) return nullptr;
      auto name = std::make_unique<TFileNameObj>("", OpenAnswers.front());
      OpenAnswers.erase(OpenAnswers.begin());
      return name;
    };
  }

  // Creates a one-byte file and returns its full path. A name with a subfolder, such as
  // tours/Tutorial.equ, needs that folder to exist already, because the stream creates none.
  std::string Make(const std::string& file) {
    const fs::path path = Folder / file;
    std::ofstream(path) << "x";
    return path.string();
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    // The list comes in creation order, Qt's default, so titles follow the order of opening and do
    // not change when another window is activated.
    for (QMdiSubWindow* child : Frame->MdiArea().subWindowList())
      titles.push_back(child->widget()->windowTitle().toStdString());
    return titles;
  }
  // Gives an empty string when no page is active.
  std::string ActiveTitle() const {
    QWidget* page = Frame->ActivePage();
    return page ? page->windowTitle().toStdString() : std::string();
  }
  void Trigger(const char* name) {
    // Item reports a missing action as a test failure and returns null, so the check keeps a wrong
    // name from crashing the run.
    if (QAction* item = Item(name)) item->trigger();
    // Lets events that the command posted run before the test looks at the result.
    QCoreApplication::processEvents();
  }

  test::TScriptedMessages Messages;
  test::TScriptedFileDialogs Dialogs;
  test::TFakeDocuments* Docs = nullptr;
  std::vector<std::string> OpenAnswers;
  std::vector<std::string> OpenStarts;
};

TEST_F(FrameFilesTest, NewOnAnExistingFileOpensItAndSaysSo) {
  const std::string existing = Make("Old Notes.equ");
  Dialogs.Choose(existing);
  Trigger("FileNewItem");
  ASSERT_EQ(Dialogs.Requests().size(), 1u);
  const TFileDialogRequest& request = Dialogs.Requests()[0];
  EXPECT_EQ(request.Kind, TFileDialogKind::Save);
  EXPECT_EQ(request.Title, "New file name");
  EXPECT_EQ(request.Filter, "Math files (*.equ)|*.equ|All files (*.*)|*.*");
  EXPECT_EQ(request.HelpContext, 260);
  EXPECT_EQ(Titles(), (std::vector<std::string>{existing}));
  const TMessage& said = Messages.Only();
  EXPECT_EQ(said.Text, existing + " already exists");
  EXPECT_EQ(said.Kind, TMsgKind::Information);
  EXPECT_EQ(Settings.RecentFiles, (std::vector<std::string>{existing}));

  Dialogs.Choose(existing);
  Trigger("FileNewItem");
  EXPECT_EQ(Titles().size(), 1u) << "a shown file comes to front, not into a second window";
  // Still the one message of the first pass: choosing a file that is already shown brings no
  // second notice.
  EXPECT_EQ(Messages.Messages().size(), 1u);
}

TEST_F(FrameFilesTest, NewOnAFreshNameOpensAnEmptyDocumentThatIsNotYetRecent) {
  const std::string fresh = (Folder / "Fresh.equ").string();
  Dialogs.Choose(fresh);
  Trigger("FileNewItem");
  EXPECT_EQ(Titles(), (std::vector<std::string>{fresh}));
  EXPECT_TRUE(Messages.Messages().empty());
  EXPECT_TRUE(Settings.RecentFiles.empty()) << "a file joins the recent files when it is first saved";
  // The single choice was used up by the first trigger, so this dialog has no answer left.
  Trigger("FileNewItem");  // cancelled
  EXPECT_EQ(Titles().size(), 1u);
}

TEST_F(FrameFilesTest, OpeningAFileThatIsShownActivatesItsWindow) {
  const std::string one = Make("One.equ");
  const std::string two = Make("two.equ");
  // The third answer repeats the first, and that is the open under test.
  OpenAnswers = {one, two, one};
  Trigger("FileOpenItem");
  Trigger("FileOpenItem");
  QMdiSubWindow* first = Frame->MdiArea().subWindowList().front();
  first->showMinimized();
  // With the first window minimized and the second active, opening the first file again has to
  // both restore and activate its window.
  Frame->MdiArea().setActiveSubWindow(Frame->MdiArea().subWindowList().back());
  Trigger("FileOpenItem");
  EXPECT_EQ(Titles(), (std::vector<std::string>{one, two}));
  // Two entries after three commands: no new page was made for the third.
  EXPECT_EQ(Docs->Opened, (std::vector<std::string>{one, two}));
  EXPECT_EQ(ActiveTitle(), one);
  EXPECT_FALSE(first->isMinimized()) << "found windows are restored";
  EXPECT_EQ(OpenStarts.back(), (Folder / "*.equ").string()) << "the dialog starts in the folder last opened";
}

// The Open command refuses a missing file, whereas the New command, files named to OpenFiles and
// jumps make a new document of it.
TEST_F(FrameFilesTest, OpeningAMissingFileSaysItIsNotFound) {
  const std::string missing = (Folder / "missing.equ").string();
  OpenAnswers = {missing};
  Trigger("FileOpenItem");
  EXPECT_TRUE(Titles().empty());
  EXPECT_EQ(Messages.Only().Text, missing + " not found");
  EXPECT_EQ(Messages.Only().Kind, TMsgKind::Error);
}

// Twenty-one distinct files: the first drops out; reopening a listed one
// moves it to the top; names keep their case.
TEST_F(FrameFilesTest, TheTwentyFirstRecentFilePushesOutTheOldest) {
  std::vector<std::string> files;
  for (int i = 0; i < 21; ++i) files.push_back(Make("Doc" + std::to_string(i) + ".equ"));
  for (const std::string& file : files) Frame->OpenWindow(TFileNameObj("", file));
  ASSERT_EQ(Settings.RecentFiles.size(), 20u);
  // The newest file stands first: after Doc0 to Doc20 the front is Doc20, and with room for 20
  // names the back is Doc1.
  EXPECT_EQ(Settings.RecentFiles.front(), files[20]);
  EXPECT_EQ(Settings.RecentFiles.back(), files[1]);
  // With its window still open, the file would just be activated; closing them all makes the next
  // command a real open.
  Frame->MdiArea().closeAllSubWindows();
  QCoreApplication::processEvents();
  OpenAnswers = {files[5]};
  Trigger("FileOpenItem");
  EXPECT_EQ(Settings.RecentFiles.size(), 20u);
  EXPECT_EQ(Settings.RecentFiles.front(), files[5]);
  EXPECT_EQ(std::count(Settings.RecentFiles.begin(), Settings.RecentFiles.end(), files[5]), 1);
  TINIData written(Settings.Path());
  EXPECT_EQ(written.RecentFiles, Settings.RecentFiles) << "the list is in the settings at once";
}

// As the command line names them: each once, new names as new documents,
// a name no path can hold refused with its message.
TEST_F(FrameFilesTest, NamedFilesOpenOnceEach) {
  const std::string one = Make("One.equ");
  const std::string fresh = (Folder / "Fresh.equ").string();
  // The last part of this path is 300 letters plus .equ, 304 characters, which is over the 255
  // that the message has to mention.
  const std::string tooLong = (Folder / std::string(300, 'a')).string() + ".equ";
  Frame->OpenFiles({one, fresh, one, tooLong});
  // The repeated name opens no second window and brings no message, so the single message below
  // belongs to the long name.
  EXPECT_EQ(Titles(), (std::vector<std::string>{one, fresh}));
  ASSERT_EQ(Messages.Messages().size(), 1u);
  EXPECT_EQ(Messages.Only().Kind, TMsgKind::Error);
  EXPECT_NE(Messages.Only().Text.find("255"), std::string::npos) << Messages.Only().Text;
}

TEST_F(FrameFilesTest, StartupChoicesOpenWhatTheySay) {
  const std::string recent = Make("Recent.equ");
  // Recent takes the path that is passed in. The other two choices get an empty one and ask for a
  // name themselves.
  Frame->OpenFromStartup(static_cast<int>(TStartupChoice::Recent), recent);
  EXPECT_EQ(Titles(), (std::vector<std::string>{recent}));
  // Existing asks through AskOpenName, so its answer goes into OpenAnswers; New asks through the
  // scripted file dialog further down.
  OpenAnswers = {Make("chosen.equ")};
  Frame->OpenFromStartup(static_cast<int>(TStartupChoice::Existing), "");
  EXPECT_EQ(Titles().size(), 2u);
  Dialogs.Choose((Folder / "new.equ").string());
  Frame->OpenFromStartup(static_cast<int>(TStartupChoice::New), "");
  EXPECT_EQ(Titles().size(), 3u);
  EXPECT_TRUE(Messages.Messages().empty());
}

TEST_F(FrameFilesTest, TheTutorialsComeFromTheirLocation) {
  fs::create_directories(Folder / "tours");
  const std::string tutorial = (Folder / "tours" / "Tutorial.equ").string();
  // Declines the question about the unknown location. The command carries on all the same and then
  // reports the file, hence two messages.
  Messages.Answer(TMsgButton::No);
  Trigger("HelpTutorials");
  ASSERT_EQ(Messages.Messages().size(), 2u) << "the unknown location is asked about, then the file is missing";
  EXPECT_EQ(Messages.Messages()[0].HelpContext, 1510);
  EXPECT_TRUE(Titles().empty());
  // The frame was built on this same Settings object, so the new location counts at the next
  // trigger without a reload.
  Settings.Locations.AddLocation("Tutorials", (Folder / "tours").string() + "/");
  Make("tours/Tutorial.equ");
  Trigger("HelpTutorials");
  EXPECT_EQ(Titles(), (std::vector<std::string>{tutorial}));
}

TEST_F(FrameFilesTest, AJumpOpensItsTargetOnce) {
  const std::string target = Make("Target.equ");
  Frame->OpenJump(TFileNameObj("", target));
  Frame->OpenJump(TFileNameObj("", target));
  EXPECT_EQ(Titles(), (std::vector<std::string>{target}));
  EXPECT_TRUE(Docs->Uses.empty()) << "an existing target keeps its uses";
  const std::string fresh = (Folder / "NotYet.equ").string();
  // The target's window is the active one at this point, which makes it the document that the jump
  // comes from.
  Frame->OpenJump(TFileNameObj("", fresh));
  EXPECT_EQ(Titles(), (std::vector<std::string>{target, fresh})) << "a missing target opens as a new document";
  using TUse = std::pair<std::string, std::string>;
  EXPECT_EQ(Docs->Uses, (std::vector<TUse>{{fresh, target}})) << "that uses the document the jump came from";
}

TEST_F(FrameFilesTest, LoadsAndUsesListChangesReachEveryWindow) {
  const std::string one = Make("one.equ");
  const std::string two = Make("two.equ");
  Frame->OpenWindow(TFileNameObj("", one));
  Frame->OpenWindow(TFileNameObj("", two));
  Frame->DocumentLoaded(7);
  // The fake records the last argument here, so 5 arrives and not 3. It stores a removal as a
  // negative number, so 6 appears below as -6.
  Frame->FileManager().Notify(TFileMessage::UseAdded, 3, 5);
  Frame->FileManager().Notify(TFileMessage::UseRemoved, 3, 6);
  // For a load the first number is the one passed on, so this has the same effect on the windows
  // as DocumentLoaded(8).
  Frame->FileManager().Notify(TFileMessage::Loaded, 8, 0);
  using TReload = std::pair<std::string, int16_t>;
  EXPECT_EQ(Docs->Reloads,
            (std::vector<TReload>{{one, 7}, {two, 7}, {one, 5}, {two, 5}, {one, -6}, {two, -6}, {one, 8}, {two, 8}}))
      << "loads and uses-list changes reach every window";
}

TEST_F(FrameFilesTest, EngineChangesOfTheCurrentFileReachEveryWindow) {
  const std::string one = Make("one.equ");
  const std::string two = Make("two.equ");
  Frame->OpenWindow(TFileNameObj("", one));
  Frame->OpenWindow(TFileNameObj("", two));
  Frame->NotifyEngines(12, TEngineChange::Add);
  EXPECT_TRUE(Docs->Engines.empty()) << "without a current file nobody is told";
  // The current file is kept by the file manager; opening the windows above did not set one.
  Frame->FileManager().MakeCurrent(std::make_unique<TFileNameObj>("", one));
  Frame->NotifyEngines(12, TEngineChange::Add);
  Frame->NotifyEngines(7, TEngineChange::Remove);
  Frame->NotifyEngines(7, TEngineChange::Update);
  using S = test::TFakeDocuments::TSent;
  // The numbers are engine * 10 + change: 12 added gives 121, 7 removed gives 72 and 7 updated
  // gives 70. Both windows hear of one change before the next one is sent.
  EXPECT_EQ(Docs->Engines, (std::vector<S>{{one, 121}, {two, 121}, {one, 72}, {two, 72}, {one, 70}, {two, 70}}));
}

TEST_F(FrameFilesTest, TheHelpMenuAsksTheHelpViewer) {
  test::TRecordingHelp help;
  Trigger("HelpContents");
  Trigger("HelpTSearch");
  Trigger("Howtousehelp");
  ASSERT_EQ(help.Requests().size(), 3u);
  EXPECT_EQ(help.Requests()[0].Command, THelpCommand::Contents);
  EXPECT_EQ(help.Requests()[1].Command, THelpCommand::KeywordSearch);
  EXPECT_EQ(help.Requests()[1].Keyword, "");
  EXPECT_EQ(help.Requests()[2].Command, THelpCommand::HelpOnHelp);
}

TEST_F(FrameFilesTest, TheFirstActivationShowsTheStartupDialogWhenTheSettingsAskForIt) {
  // The fixture switched this off after building the frame. Setting it now still works, because
  // the frame looks at the setting when it is activated and not when it is constructed.
  Settings.ShowStartupDialog = true;
  Frame->show();
  QApplication::setActiveWindow(Frame.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(Frame.get()));
  // Gives anything that the activation queued a chance to run before the dialog is looked for.
  QCoreApplication::processEvents();
  auto* dialog = Frame->findChild<TStartupDlg*>();
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->isVisible());
  dialog->reject();
  QCoreApplication::processEvents();
  // Hiding and showing the frame again brings about a second activation while the setting is still
  // on.
  Frame->hide();
  Frame->show();
  QApplication::setActiveWindow(Frame.get());
  QCoreApplication::processEvents();
  // Looks for the object and not for its visibility, so the dismissed dialog must also be gone
  // from the frame's children.
  EXPECT_FALSE(Frame->findChild<TStartupDlg*>()) << "only the first activation shows it";
}

}  // namespace
}  // namespace tavlin
