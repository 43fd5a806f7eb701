// The settings in the initialisation file: what is read, what is written,
// what is kept, and the recent files.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "harness/seams.h"
#include "harness/test_folder.h"
#include "persist/file_name.h"
#include "shell/ini_data.h"
#include "support/color_list.h"
#include "support/support_run.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder and a settings path inside it. SetUp doesn't create the settings
// file, so a test starts without one unless it calls WriteIni.
class SettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Folder = test::FreshTestFolder("tavlin_settings_");
    IniPath = (Folder / "TAVLIN32.INI").string();
  }
  void TearDown() override { fs::remove_all(Folder); }

  // Reading the settings drops recent files that don't exist, so a name that has to survive a read
  // must be made here first. Returns the full path, as the recent list holds it.
  std::string MakeFile(const std::string& name) {
    std::string path = (Folder / name).string();
    std::ofstream(path) << "x";
    return path;
  }
  // The temporary stream is closed at the end of the statement, so the text is on disk before a
  // TINIData is built. Binary mode keeps the bytes exactly as given.
  void WriteIni(const std::string& text) { std::ofstream(IniPath, std::ios::binary) << text; }
  std::string ReadIni() const {
    std::ifstream in(IniPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path Folder;
  std::string IniPath;
};

// The messages object is made before the settings because reading happens in the constructor. A
// missing file must give defaults silently, unlike one that exists but can't be read.
TEST_F(SettingsTest, AMissingFileGivesTheDefaults) {
  test::TScriptedMessages messages;
  TINIData settings(IniPath);
  EXPECT_EQ(settings.Locations.GetCount(), 0);
  EXPECT_TRUE(settings.RecentFiles.empty());
  EXPECT_TRUE(settings.AutoRules);
  EXPECT_FALSE(settings.ShowObjectList);
  EXPECT_TRUE(settings.ShowStartupDialog);
  EXPECT_EQ(settings.ProgramDir, "");
  EXPECT_EQ(settings.ReplaceablesColor, "");
  EXPECT_EQ(settings.JumpsColor, "");
  EXPECT_TRUE(messages.Messages().empty());
}

// Of the four recent entries, F1 names no existing file and F2 repeats F0, so upper and lower
// remain, in file order. The key "anything" shows that the key's name doesn't matter. The spaces
// around the equals sign in the Home line are dropped, and directories gain a closing slash.
TEST_F(SettingsTest, ReadsEverySectionAndKeepsOnlyExistingRecentFilesWithTheirCase) {
  const std::string upper = MakeFile("Notes.equ");
  const std::string lower = MakeFile("notes.equ");
  WriteIni(
      "[Locations]\nTutorials=/usr/share/tavlin\nHome = /home/a/\n"
      "[Recent files]\nF0=" +
      upper + "\nF1=" + (Folder / "gone.equ").string() + "\nF2=" + upper + "\nanything=" + lower +
      "\n"
      "[Status]\nShowObjectList=On\nShowStartupDialog=Off\n"
      "[Internal]\nProgramDir=/opt/tavlin\n"
      "[Colors]\nReplaceables=clRed\nJumps=clBlue\n");
  TINIData settings(IniPath);
  // Stops the test here if the count is wrong, since the lines below index both locations.
  ASSERT_EQ(settings.Locations.GetCount(), 2);
  EXPECT_EQ(settings.Locations.Location(0)->Name, "Tutorials");
  EXPECT_EQ(settings.Locations.Location(0)->Directory, "/usr/share/tavlin/");
  EXPECT_EQ(settings.Locations.Location(1)->Name, "Home");
  EXPECT_EQ(settings.Locations.Location(1)->Directory, "/home/a/");
  EXPECT_EQ(settings.RecentFiles, (std::vector<std::string>{upper, lower}));
  EXPECT_TRUE(settings.ShowObjectList);
  EXPECT_FALSE(settings.ShowStartupDialog);
  EXPECT_EQ(settings.ProgramDir, "/opt/tavlin/");
  EXPECT_EQ(settings.ReplaceablesColor, "clRed");
  EXPECT_EQ(settings.JumpsColor, "clBlue");
}

// Each switch reacts to one exact word: ShowObjectList becomes true only for "On",
// ShowStartupDialog false only for "Off". Thus "on" and "off" in lower case, or "1" and "0", leave
// the defaults false and true.
TEST_F(SettingsTest, StatusValuesOtherThanTheirWordTakeTheDefault) {
  struct TCase {
    const char* ObjectList;
    const char* Startup;
    bool ShowObjectList;
    bool ShowStartupDialog;
  };
  for (const TCase& c : {TCase{"on", "off", false, true}, TCase{"Off", "On", false, true},
                         TCase{"On", "Off", true, false}, TCase{"1", "0", false, true}}) {
    WriteIni(std::string("[Status]\nShowObjectList=") + c.ObjectList + "\nShowStartupDialog=" + c.Startup + "\n");
    TINIData settings(IniPath);
    EXPECT_EQ(settings.ShowObjectList, c.ShowObjectList) << c.ObjectList;
    EXPECT_EQ(settings.ShowStartupDialog, c.ShowStartupDialog) << c.Startup;
  }
}

// Sections that the settings don't own keep their text and place, including comments and a value
// ending in a backslash. Owned sections are rebuilt from the fields, so the unknown key Stray
// disappears and the recent file read under Old comes back as F1.
TEST_F(SettingsTest, WritingRewritesItsSectionsAndKeepsTheRest) {
  const std::string kept = MakeFile("Kept.equ");
  WriteIni(
      "; my settings\n[Other]\nKey=C:\\Path\\\n"
      "[Recent files]\nOld=" +
      kept +
      "\n"
      "[Status]\nStray=1\nShowObjectList=On\n"
      "[Internal]\nProgramDir=/opt/tavlin\n");
  TINIData settings(IniPath);
  settings.Locations.AddLocation("Work", "/srv/work");
  settings.ShowStartupDialog = false;
  settings.ReplaceablesColor = "clRed";
  // Puts the name at the front and already writes the file, so the Write below is the second one.
  // The name need not exist, as existence is checked on reading.
  settings.AddRecent("/tmp/New.equ");
  // A second write keeps the colours in place and rewrites the rest.
  ASSERT_TRUE(settings.Write());
  // The rewritten Locations, Recent files and Status sections go to the end. Colors was already
  // put in the file by the write in AddRecent and stays where it is, so it comes before them.
  EXPECT_EQ(ReadIni(),
            "; my settings\n[Other]\nKey=C:\\Path\\\n"
            "[Internal]\nProgramDir=/opt/tavlin\n"
            "\n[Colors]\nReplaceables=clRed\nJumps=\n"
            "\n[Locations]\nWork=/srv/work/\n"
            "\n[Recent files]\nF0=/tmp/New.equ\nF1=" +
                kept +
                "\n"
                "\n[Status]\nShowObjectList=On\nShowStartupDialog=Off\n");
}

TEST_F(SettingsTest, WhatIsWrittenReadsBack) {
  const std::string first = MakeFile("First.equ");
  const std::string second = MakeFile("second.equ");
  {
    // The scope ends this object before the file is read again, so what the second object holds
    // can only come from the file.
    TINIData settings(IniPath);
    settings.Locations.AddLocation("Tutorials", "/usr/share/tavlin/tutorials");
    // Added in reverse: each new name goes to the front, so the list reads first, second.
    settings.AddRecent(second);
    settings.AddRecent(first);
    settings.ShowObjectList = true;
    settings.ShowStartupDialog = false;
    settings.AutoRules = false;
    settings.JumpsColor = "clGreen";
    ASSERT_TRUE(settings.Write());
  }
  TINIData again(IniPath);
  ASSERT_EQ(again.Locations.GetCount(), 1);
  EXPECT_EQ(again.Locations.Location(0)->Directory, "/usr/share/tavlin/tutorials/");
  EXPECT_EQ(again.RecentFiles, (std::vector<std::string>{first, second}));
  EXPECT_TRUE(again.ShowObjectList);
  EXPECT_FALSE(again.ShowStartupDialog);
  EXPECT_TRUE(again.AutoRules) << "the switch is not stored";
  EXPECT_EQ(again.JumpsColor, "clGreen");
}

// The colours are set on ColorList after the settings are built and never on the settings object
// itself, so the values read back show that Write takes them from the list.
TEST_F(SettingsTest, TheColourListGivesTheColoursThatAreWritten) {
  TSupportRun run;
  TINIData settings(IniPath);
  ColorList->SetColorByName("Replaceables", "clMaroon");
  ColorList->SetColorByName("Jumps", "clTeal");
  ASSERT_TRUE(settings.Write());
  TINIData again(IniPath);
  EXPECT_EQ(again.ReplaceablesColor, "clMaroon");
  EXPECT_EQ(again.JumpsColor, "clTeal");
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  // A folder exists under the name but can't be read as a file, which makes this a failed read and
  // not a missing file.
  fs::create_directories(IniPath);  // a folder where the file should be
  test::TScriptedMessages messages;
  TINIData settings(IniPath);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Only().Kind, TMsgKind::Error);
  // Only the start of the text is compared, since the reason after it depends on the system.
  EXPECT_EQ(messages.Only().Text.rfind("The settings could not be read: ", 0), 0u) << messages.Only().Text;
  EXPECT_TRUE(settings.ShowStartupDialog);
  // After a failed read the object holds only defaults, and writing those would destroy settings
  // the user still has. Write therefore refuses and returns false.
  EXPECT_FALSE(settings.Write());
  EXPECT_TRUE(fs::is_directory(IniPath));
}

// The settings are read successfully first, so Write isn't refused on account of a failed read and
// gets as far as the real write.
TEST_F(SettingsTest, AFailedWriteSaysSo) {
  WriteIni("[Status]\nShowObjectList=On\n");
  TINIData settings(IniPath);
  // Something that cannot be replaced now stands where the file was.
  fs::remove(IniPath);
  // The folder has to contain something: a file can't be renamed over a folder that isn't empty.
  fs::create_directories(fs::path(IniPath) / "kept");
  test::TScriptedMessages messages;
  EXPECT_FALSE(settings.Write());
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Only().Kind, TMsgKind::Error);
  EXPECT_EQ(messages.Only().Text.rfind("The settings could not be saved: ", 0), 0u) << messages.Only().Text;
  EXPECT_TRUE(fs::is_directory(fs::path(IniPath) / "kept"));
}

// Twenty-one names, f0 to f20, go in, so f0 falls out and f1 is last. Adding f5 again moves it to
// the front without dropping f1, which shows that the duplicate is removed before the limit is
// applied.
TEST_F(SettingsTest, TheRecentFilesHoldTwentyNamesNewestFirstWithoutDuplicates) {
  TINIData settings(IniPath);
  for (int i = 0; i < 21; ++i) settings.AddRecent("/d/f" + std::to_string(i) + ".equ");
  ASSERT_EQ(settings.RecentFiles.size(), 20u);
  EXPECT_EQ(settings.RecentFiles.front(), "/d/f20.equ");
  EXPECT_EQ(settings.RecentFiles.back(), "/d/f1.equ") << "the oldest name is pushed out";
  settings.AddRecent("/d/f5.equ");
  ASSERT_EQ(settings.RecentFiles.size(), 20u);
  EXPECT_EQ(settings.RecentFiles.front(), "/d/f5.equ");
  EXPECT_EQ(std::count(settings.RecentFiles.begin(), settings.RecentFiles.end(), "/d/f5.equ"), 1);
  EXPECT_EQ(settings.RecentFiles.back(), "/d/f1.equ") << "a name moved to the top costs no other entry";
  settings.AddRecent("/d/F5.equ");
  EXPECT_EQ(settings.RecentFiles[0], "/d/F5.equ");
  EXPECT_EQ(settings.RecentFiles[1], "/d/f5.equ") << "names that differ in case are different files";
}

TEST_F(SettingsTest, AtMostTwentyRecentFilesAreRead) {
  std::string text = "[Recent files]\n";
  // All 25 files exist, so the limit and not the existence check does the cutting. The first
  // twenty in the file are kept, f0 to f19.
  for (int i = 0; i < 25; ++i)
    text += "F" + std::to_string(i) + "=" + MakeFile("f" + std::to_string(i) + ".equ") + "\n";
  WriteIni(text);
  TINIData settings(IniPath);
  ASSERT_EQ(settings.RecentFiles.size(), 20u);
  EXPECT_EQ(settings.RecentFiles.back(), (Folder / "f19.equ").string());
}

TEST_F(SettingsTest, ARecentFileIsWrittenAtOnce) {
  const std::string file = MakeFile("Opened.equ");
  TINIData settings(IniPath);
  settings.AddRecent(file);
  // Write is never called here; the temporary object reads the file and finds what AddRecent
  // itself saved.
  EXPECT_EQ(TINIData(IniPath).RecentFiles, std::vector<std::string>{file});
}

// A known location replaces the folder of the path and keeps the file name, which lets a document
// be found after its folder has moved. A name with an empty location is left alone, and neither
// case asks the user.
TEST_F(SettingsTest, ALocationGivesTheNameItsDirectory) {
  test::TScriptedMessages messages;
  TINIData settings(IniPath);
  settings.Locations.AddLocation("Tutorials", "/usr/share/tavlin/tutorials");
  TFileNameObj located("Tutorials", "/old/place/Tutorial.equ");
  settings.ResolveLocation(located);
  EXPECT_EQ(located.Path(), "/usr/share/tavlin/tutorials/Tutorial.equ");
  TFileNameObj plain("", "/old/place/Tutorial.equ");
  settings.ResolveLocation(plain);
  EXPECT_EQ(plain.Path(), "/old/place/Tutorial.equ");
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(SettingsTest, AnUnknownLocationIsAskedAboutAndAddedOnYes) {
  test::TScriptedMessages messages;
  TINIData settings(IniPath);
  TFileNameObj name("Work", "/srv/work/Notes.equ");
  // The answer has to be queued before ResolveLocation, which asks its question during the call.
  messages.Answer(TMsgButton::No);
  settings.ResolveLocation(name);
  ASSERT_EQ(messages.Messages().size(), 1u);
  const TMessage& asked = messages.Messages()[0];
  // The folder in the question is taken from the file's own path, with its closing slash, and is
  // the one added to the list on Yes.
  EXPECT_EQ(asked.Text, "File location (Work) assigned to /srv/work/ was not found, add to location list?");
  EXPECT_EQ(asked.Kind, TMsgKind::Confirmation);
  EXPECT_EQ(asked.Buttons, mbYesNo | TMsgButton::Help);
  EXPECT_EQ(asked.HelpContext, 1510);
  EXPECT_EQ(settings.Locations.GetCount(), 0);
  EXPECT_EQ(name.Path(), "/srv/work/Notes.equ");
  messages.Answer(TMsgButton::Yes);
  // A No isn't remembered: the same name can be resolved again, and this time the location is
  // added.
  settings.ResolveLocation(name);
  ASSERT_EQ(settings.Locations.GetCount(), 1);
  EXPECT_EQ(settings.Locations.Location(0)->Name, "Work");
  EXPECT_EQ(settings.Locations.Location(0)->Directory, "/srv/work/");
  ASSERT_EQ(TINIData(IniPath).Locations.GetCount(), 1) << "the new location is written at once";
}

}  // namespace
}  // namespace tavlin
