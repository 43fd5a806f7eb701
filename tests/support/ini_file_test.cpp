/*
 * Checks an INI reader and writer that keeps the user's own formatting. Tests build a TIniFile
 * from bytes, read or change values by section and key, and compare Bytes() with the exact text
 * expected, so comments, blank lines, spacing and line ends count as results. Later tests cover
 * refused writes, saving and loading on disk, and the choice of the default path.
 */
#include "support/ini_file.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "persist/errors.h"

namespace tavlin {
namespace {

using testing::ElementsAre;

// A settings file as a user may have edited it: comments of both kinds,
// blank lines, CRLF line ends, spaces around '=', backslash paths, commas,
// quotes and '=' inside values, names in any case.
const std::string Sample =
    "; Tavlin settings\r\n"
    "[Locations]\r\n"
    "Tutorials=C:\\Tavlin\\Tutorials\\\r\n"
    "Work = /home/ann/math docs/ \r\n"
    "\r\n"
    "# recent documents\r\n"
    "[Recent files]\r\n"
    "F0=c:\\docs\\a,b.equ\r\n"
    "F1=\"quoted\"\r\n"
    "\r\n"
    "[Colors]\r\n"
    "Replaceables=$00FF0000\r\n"
    "Jumps=a=b=c\r\n"
    "[status]\r\n"
    "ShowObjectList=On\r\n";

TEST(IniFile, ReadsValuesAsTheProfileFunctionsDo) {
  const TIniFile ini(Sample);
  EXPECT_EQ(ini.ReadString("Locations", "Tutorials", ""), "C:\\Tavlin\\Tutorials\\");
  // Spaces around the name and the value are dropped on reading, including the one before the line
  // end.
  EXPECT_EQ(ini.ReadString("Locations", "Work", ""), "/home/ann/math docs/");
  EXPECT_EQ(ini.ReadString("RECENT FILES", "f0", ""), "c:\\docs\\a,b.equ");
  // ReadString strips the enclosing quotes, whereas ReadSectionValues below returns the same entry
  // with its quotes.
  EXPECT_EQ(ini.ReadString("Recent files", "F1", ""), "quoted");
  // The first '=' ends the key, so later ones belong to the value.
  EXPECT_EQ(ini.ReadString("Colors", "Jumps", ""), "a=b=c");
  EXPECT_EQ(ini.ReadString("Status", "ShowObjectList", "Off"), "On");
  // The section exists but the key does not, so the caller's default comes back.
  EXPECT_EQ(ini.ReadString("Status", "ShowStartupDialog", "On"), "On");
  EXPECT_EQ(ini.ReadString("Internal", "ProgramDir", ""), "");
  EXPECT_THAT(ini.ReadSection("Locations"), ElementsAre("Tutorials", "Work"));
  EXPECT_THAT(ini.ReadSectionValues("Recent files"), ElementsAre("F0=c:\\docs\\a,b.equ", "F1=\"quoted\""));
  EXPECT_THAT(ini.ReadSection("Missing"), ElementsAre());
  EXPECT_TRUE(ini.SectionExists("colors"));
  EXPECT_FALSE(ini.SectionExists("Internal"));
}

TEST(IniFile, AnUnchangedFileIsWrittenBackByteForByte) {
  struct Row {
    std::string Bytes;
    const char* Section;
    const char* Key;
    const char* Value;  // the value it holds
  };
  // The rows mix what a normalizing writer would lose: a line before the first section, a missing
  // final line end, leading blank lines, and LF beside CRLF. In the last row, key byte 0xC9 must
  // find 0xE9, so names match without case beyond ASCII too.
  const Row rows[] = {
      {Sample, "Colors", "Jumps", "a=b=c"},
      {"a=1\n[S]\nk=v", "S", "k", "v"},
      {"\n\n[S]\r\nk = v\n", "s", "K", "v"},
      {"[S]\nk=v\r\n\xE9=\x80\n", "S", "\xC9", "\x80"},
  };
  for (const Row& row : rows) {
    TIniFile ini(row.Bytes);
    EXPECT_EQ(ini.Bytes(), row.Bytes);
    // Writing the value already held must count as no change; otherwise the spaces in "k = v"
    // could be lost and the file marked as modified.
    ini.WriteString(row.Section, row.Key, row.Value);
    EXPECT_EQ(ini.Bytes(), row.Bytes);
    EXPECT_FALSE(ini.Modified());
  }
}

TEST(IniFile, WritingReplacesInPlaceOrAppendsToTheSection) {
  TIniFile ini(Sample);
  ini.WriteString("locations", "WORK", "D:\\new,dir\\");
  ini.WriteString("Locations", "Home", "~/");
  ini.WriteString("Status", "ShowStartupDialog", "Off");
  ini.WriteString("Internal", "ProgramDir", "/opt/tavlin/");
  EXPECT_TRUE(ini.Modified());
  // A replaced value keeps the key's spelling and the spaces before it, so "WORK" still shows as
  // "Work = ". A new key goes after the last entry of its section, ahead of the blank line, and a
  // new section is set off by a blank line. Added lines take the CRLF ends of the file.
  EXPECT_EQ(ini.Bytes(),
            "; Tavlin settings\r\n"
            "[Locations]\r\n"
            "Tutorials=C:\\Tavlin\\Tutorials\\\r\n"
            "Work = D:\\new,dir\\\r\n"
            "Home=~/\r\n"
            "\r\n"
            "# recent documents\r\n"
            "[Recent files]\r\n"
            "F0=c:\\docs\\a,b.equ\r\n"
            "F1=\"quoted\"\r\n"
            "\r\n"
            "[Colors]\r\n"
            "Replaceables=$00FF0000\r\n"
            "Jumps=a=b=c\r\n"
            "[status]\r\n"
            "ShowObjectList=On\r\n"
            "ShowStartupDialog=Off\r\n"
            "\r\n"
            "[Internal]\r\n"
            "ProgramDir=/opt/tavlin/\r\n");
}

TEST(IniFile, ErasingASectionAndRewritingItMovesItToTheEnd) {
  TIniFile ini(Sample);
  // Erasing takes the header, its entries and the blank line after them. The "# recent documents"
  // line stays because it stands above the header and so belongs to the section before.
  ini.EraseSection("Recent Files");
  ini.DeleteKey("Colors", "Replaceables");
  // Deleting a key that is not there changes nothing and raises nothing.
  ini.DeleteKey("Colors", "Missing");
  ini.WriteString("Recent files", "F0", "/tmp/b.equ");
  EXPECT_EQ(ini.Bytes(),
            "; Tavlin settings\r\n"
            "[Locations]\r\n"
            "Tutorials=C:\\Tavlin\\Tutorials\\\r\n"
            "Work = /home/ann/math docs/ \r\n"
            "\r\n"
            "# recent documents\r\n"
            "[Colors]\r\n"
            "Jumps=a=b=c\r\n"
            "[status]\r\n"
            "ShowObjectList=On\r\n"
            "\r\n"
            "[Recent files]\r\n"
            "F0=/tmp/b.equ\r\n");
}

TEST(IniFile, OddLinesAreKeptAndReadLikeTheProfileFunctions) {
  TIniFile ini(
      "orphan=before any section\n"
      "[ Dup ]\n"
      "k=first\n"
      "bare key\n"
      "=no key\n"
      "[broken\n"
      "k2 = second \n"
      "[dup]\n"
      "k=shadowed\n"
      "k3=third");
  // The two sections differ only in case and inner spaces, so they read as one, and the first "k"
  // wins over the later one.
  EXPECT_EQ(ini.ReadString("Dup", "k", ""), "first");
  // A line without '=' is a key with an empty value, so the default is not used.
  EXPECT_EQ(ini.ReadString("Dup", "bare key", "default"), "");
  EXPECT_EQ(ini.ReadString("Dup", "k2", ""), "second");
  EXPECT_EQ(ini.ReadString("", "orphan", "none"), "none");
  // Duplicate keys are listed twice in file order, while "=no key" and "[broken" yield no name.
  EXPECT_THAT(ini.ReadSection("dup"), ElementsAre("k", "bare key", "k2", "k", "k3"));
  ini.WriteString("Dup", "k4", "fourth");
  ini.WriteString("dup", "bare key", "now set");
  // The new key "k4" joins the first of the two sections, and the bare key gains its '=' in place.
  // The malformed lines survive untouched.
  EXPECT_EQ(ini.Bytes(),
            "orphan=before any section\n"
            "[ Dup ]\n"
            "k=first\n"
            "bare key=now set\n"
            "=no key\n"
            "[broken\n"
            "k2 = second \n"
            "k4=fourth\n"
            "[dup]\n"
            "k=shadowed\n"
            "k3=third");
  // Erasing removes both sections of that name; removing just the first would let the shadowed "k"
  // come back to life.
  ini.EraseSection("DUP");
  EXPECT_EQ(ini.Bytes(), "orphan=before any section\n");
}

TEST(IniFile, WritesThatCouldNotBeReadBackAreRefused) {
  TIniFile ini;
  EXPECT_THROW(ini.WriteString("", "k", "v"), Exception);
  EXPECT_THROW(ini.WriteString("S\n", "k", "v"), Exception);
  // Each key here would read back as something else: an empty name, a split at '=', a comment, a
  // section header or a broken line.
  for (const char* key : {"", "  ", "a=b", ";k", "#k", "[k", "k\r"})
    EXPECT_THROW(ini.WriteString("S", key, "v"), Exception) << key;
  EXPECT_THROW(ini.WriteString("S", "k", "two\nlines"), Exception);
  // A refused write must leave no trace, not even a new section header.
  EXPECT_EQ(ini.Bytes(), "");
  // Names are trimmed before they are stored, and an empty file starts with LF ends and no leading
  // blank line.
  ini.WriteString(" S ", " k ", "v");
  EXPECT_EQ(ini.Bytes(), "[S]\nk=v\n");
}

TEST(IniFile, SavesSafelyAndLoadsWhatItSaved) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("tavlin/TAVLIN32.INI").toStdString();
  // A missing file loads as an empty one, so a first start needs no special case. The save that
  // follows also has to create the "tavlin" folder.
  EXPECT_EQ(TIniFile::Load(path).Bytes(), "");
  TIniFile(Sample).Save(path);
  // Binary mode keeps the CRLF pairs as they are on disk for the comparison.
  std::ifstream file(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), Sample);
  EXPECT_EQ(TIniFile::Load(path).Bytes(), Sample);
  // A folder in the way of the file: the save fails and says so.
  const std::string blocked = dir.filePath("tavlin").toStdString();
  EXPECT_THROW(TIniFile(Sample).Save(blocked), Exception);
  // Loading a folder raises an error, unlike loading a path where nothing exists.
  EXPECT_THROW(TIniFile::Load(blocked), Exception);
}

TEST(IniFile, DefaultPathFollowsXdgConfigHome) {
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", "/xdg/config");
  EXPECT_EQ(DefaultIniPath(), "/xdg/config/tavlin/TAVLIN32.INI");
  // A relative XDG_CONFIG_HOME is ignored, giving the same path as when it is unset.
  qputenv("XDG_CONFIG_HOME", "relative/dir");
  EXPECT_EQ(DefaultIniPath(), QDir::homePath().toStdString() + "/.config/tavlin/TAVLIN32.INI");
  qunsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(DefaultIniPath(), QDir::homePath().toStdString() + "/.config/tavlin/TAVLIN32.INI");
  // A null array means the variable was unset at the start, and the test has already left it that
  // way.
  if (!saved.isNull()) qputenv("XDG_CONFIG_HOME", saved);
}

}  // namespace
}  // namespace tavlin
