/*
 * Checks the file name object: how it expands, splits, changes, limits and stores a path, and how
 * stored Windows paths are matched to files on disk. Tests run inside a small folder tree that the
 * fixture builds and makes the current folder, so relative names expand to known paths. A stored
 * name is resolved against the stream's BaseFolder, which has to be set before the object is
 * written or read.
 */
#include "persist/file_name.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "persist/native_path.h"
#include "stream_fixtures.h"

namespace tavlin::testing {
namespace {

namespace fs = std::filesystem;

class FileNameTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterTestClasses();
    // The process ID keeps test runs that go on at the same time out of each other's folder.
    Folder = fs::temp_directory_path() / ("tavlin-names-" + std::to_string(getpid()));
    fs::create_directories(Folder / "Notes");
    Touch(Folder / "Notes" / "A.equ");
    Touch(Folder / "lower.equ");
    // This and the next name differ by case alone, so the tree needs a file system that tells
    // cases apart; elsewhere they would be one file.
    Touch(Folder / "Cap.equ");
    Touch(Folder / "cap.equ");
    // The current folder belongs to the whole process. It is saved before the change and restored
    // before the tree is removed, so the process never stands in a deleted folder.
    Saved = fs::current_path();
    fs::current_path(Folder);
  }
  void TearDown() override {
    fs::current_path(Saved);
    fs::remove_all(Folder);
  }
  static void Touch(const fs::path& p) { std::ofstream(p) << "x"; }
  std::string In(const std::string& rest) const { return (Folder / rest).string(); }

  fs::path Folder;
  fs::path Saved;
};

TEST_F(FileNameTest, CreateExpandsAgainstTheCurrentFolderAndKeepsTheCase) {
  TFileNameObj name("", "Notes/A.equ");
  EXPECT_EQ(name.Path(), In("Notes/A.equ"));
  EXPECT_TRUE(name.SameAs(In("Notes/A.equ")));
  EXPECT_FALSE(name.SameAs(In("notes/a.equ")));  // Linux names differ by case
  EXPECT_TRUE(name.Exists());
  // There is no folder x, so the dots and the doubled slash have to be folded in the text, without
  // asking the disk.
  EXPECT_EQ(TFileNameObj("", "./x/../Notes//A.equ").Path(), In("Notes/A.equ"));
}

TEST_F(FileNameTest, PathParts) {
  // The extension runs from the last dot of the last part: archive.tar.gz gives .gz, and the dot
  // in the folder v1.2 does not count. A leading dot does count, so .hidden is its own extension.
  // The folder part keeps its closing slash.
  const struct {
    const char* path;
    const char* file;
    const char* ext;
    const char* dir;
  } cases[] = {
      {"/work/a.equ", "a.equ", ".equ", "/work/"},
      {"/work/archive.tar.gz", "archive.tar.gz", ".gz", "/work/"},
      {"/work/v1.2/readme", "readme", "", "/work/v1.2/"},
      {"/work/.hidden", ".hidden", ".hidden", "/work/"},
  };
  for (const auto& c : cases) {
    TFileNameObj name("", c.path);
    EXPECT_EQ(name.FilePart(), c.file) << c.path;
    EXPECT_EQ(name.ExtPart(), c.ext) << c.path;
    EXPECT_EQ(name.DirPart(), c.dir) << c.path;
  }
}

TEST_F(FileNameTest, SettersReplaceOnePart) {
  TFileNameObj name("", "/work/a.equ");
  name.ChangeExt(".rul");
  EXPECT_EQ(name.Path(), "/work/a.rul");
  EXPECT_EQ(name.ExtPart(), ".rul");
  // With no extension to replace, the new one is appended. Searching the whole path for a dot
  // would cut it at v1.2 instead.
  TFileNameObj bare("", "/work/v1.2/readme");
  bare.ChangeExt(".equ");
  EXPECT_EQ(bare.Path(), "/work/v1.2/readme.equ");
  // Wildcards may stand in a name, as for a file pattern, but IsValid turns false until they are
  // gone.
  name.SetFilePart("*.equ");
  EXPECT_EQ(name.Path(), "/work/*.equ");
  EXPECT_FALSE(name.IsValid());
  // Given without a closing slash; the setter has to supply the one between folder and file.
  name.SetDirPart("/docs");
  EXPECT_EQ(name.Path(), "/docs/*.equ");
  name.SetFilePart("b?.equ");
  EXPECT_FALSE(name.IsValid());
  name.SetFilePart("b.equ");
  EXPECT_TRUE(name.IsValid());
}

TEST_F(FileNameTest, LocationsAndDisplayNames) {
  TFileNameObj plain("", "/docs/a.equ");
  EXPECT_FALSE(plain.HasLocation());
  EXPECT_EQ(plain.DisplayName(), "/docs/a.equ");
  TFileNameObj located("Tavlin documents", "/docs/a.equ");
  EXPECT_TRUE(located.HasLocation());
  EXPECT_EQ(located.DisplayName(), "(Tavlin documents)/a.equ");
  auto copy = located.Copy();
  EXPECT_EQ(copy->Path(), located.Path());
  EXPECT_EQ(copy->Location, "Tavlin documents");
  // The location is a label for display and plays no part in expanding the name, which still goes
  // by the current folder.
  TFileNameObj pattern("Tavlin documents", "*.equ");
  EXPECT_EQ(pattern.Path(), In("*.equ"));
}

TEST_F(FileNameTest, OverLongPathsAreRefusedNotCut) {
  std::string longName = "/" + std::string(300, 'a');
  EXPECT_THROW(TFileNameObj("", longName), Exception);
  // Exactly at the limit: 1 + 250 + 4 = 255 characters. The new extension would make it 1 + 250 +
  // 11 = 262 and the new file part 1 + 260 = 261, so both are refused and the old path must
  // survive.
  TFileNameObj name("", "/" + std::string(250, 'a') + ".equ");
  std::string before = name.Path();
  EXPECT_THROW(name.ChangeExt(".equ-backup"), Exception);
  EXPECT_THROW(name.SetFilePart(std::string(260, 'b')), Exception);
  EXPECT_EQ(name.Path(), before);
}

TEST_F(FileNameTest, ExistsOnlyForReadableRegularFiles) {
  // Opening a pipe for reading can wait for a writer, so Exists has to judge by the kind of file.
  ASSERT_EQ(mkfifo(In("pipe.equ").c_str(), 0600), 0);
  EXPECT_TRUE(TFileNameObj("", In("lower.equ")).Exists());
  EXPECT_FALSE(TFileNameObj("", In("Notes")).Exists());
  EXPECT_FALSE(TFileNameObj("", In("pipe.equ")).Exists());
  EXPECT_FALSE(TFileNameObj("", In("missing.equ")).Exists());
  TFileNameObj doomed("", In("lower.equ"));
  EXPECT_TRUE(doomed.Erase());
  EXPECT_FALSE(doomed.Erase());
}

TEST_F(FileNameTest, EraseDeletesFilesOnly) {
  fs::create_directories(Folder / "empty");
  // An empty folder is the telling case, since a plain remove call would delete it.
  EXPECT_FALSE(TFileNameObj("", In("empty")).Erase());
  EXPECT_TRUE(fs::is_directory(Folder / "empty"));
  fs::create_symlink(In("lower.equ"), Folder / "link.equ");
  EXPECT_TRUE(TFileNameObj("", In("link.equ")).Erase());  // the link, not the file it names
  // symlink_status looks at the link itself; a check that follows links would report on lower.equ.
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(Folder / "link.equ")));
  EXPECT_TRUE(fs::exists(Folder / "lower.equ"));
}

// A stored name always fits; resolved against the folder of the file that
// holds it, it may not, and then the file cannot be loaded: never a name
// that loads and cannot be stored again.
TEST_F(FileNameTest, AStoredNameThatResolvesBeyond255CharactersIsAFileError) {
  const std::string base = "/" + std::string(200, 'd');
  for (std::size_t length : {255u, 256u}) {
    SCOPED_TRACE(length);
    // The base has 201 characters, and "/sub/" adds 5. For 255 that leaves 49 letters, so the
    // stored name has 4 + 49 = 53 characters and fits its length byte easily; the limit is met
    // only after resolving.
    const std::string stored = "sub\\" + std::string(length - base.size() - 5, 'n');
    TBytes record = Concat({Bytes({0x4E, 0x04, static_cast<int>(stored.size())}), Bytes(stored), Bytes({0x00})});
    auto stream = Reader(record);
    stream->BaseFolder = base;
    const std::string resolved = base + "/sub/" + stored.substr(4);
    ASSERT_EQ(resolved.size(), length);
    if (length > TFileNameObj::MaxLength) {
      try {
        stream->Get<TFileNameObj>();
        ADD_FAILURE() << "loaded";
      } catch (const ObjStrError& e) {
        EXPECT_EQ(std::string(e.what()), "File error: The file name is longer than 255 characters: " + resolved);
      }
      continue;
    }
    const std::unique_ptr<TFileNameObj> name = stream->Get<TFileNameObj>();
    EXPECT_EQ(name->Path(), resolved);
    // Written without a base folder, so the full path of 255 characters is stored, the most that a
    // one-byte length can state.
    const TBytes again = Written([&](TObjectStream& s) { s.Put(name.get()); });
    EXPECT_EQ(Reader(again)->Get<TFileNameObj>()->Path(), resolved);
  }
}

TEST_F(FileNameTest, StoredRecordIsTwoShortStrings) {
  TFileNameObj name("Docs", "/tmp/a.equ");
  TBytes bytes = Written([&](TObjectStream& s) { s.Put(&name); });
  // ID 0x044E (1102), then the path with its length 0x0A (10) in front, then the location with its
  // length 4.
  EXPECT_EQ(bytes, Concat({Bytes({0x4E, 0x04, 0x0A}), Bytes("/tmp/a.equ"), Bytes({0x04}), Bytes("Docs")}));
  auto back = Reader(bytes)->Get<TFileNameObj>();
  EXPECT_EQ(back->Path(), "/tmp/a.equ");
  EXPECT_EQ(back->Location, "Docs");
}

TEST_F(FileNameTest, AStreamWithABaseFolderStoresNamesRelativeToIt) {
  // A tree of documents stores the names of its files from its own folder,
  // and reads them back wherever the tree stands.
  const TFileNameObj name("", In("Notes/A.equ"));
  // The fixture makes no such folder, so the relative name cannot depend on its being there.
  const std::string base = In("Docs/");
  const TBytes bytes = Written([&](TObjectStream& s) {
    s.BaseFolder = base;
    s.Put(&name);
  });
  // From Docs the file is one folder up and then in Notes: "../Notes/A.equ" has 14 characters,
  // hence 0x0E.
  EXPECT_EQ(bytes, Concat({Bytes({0x4E, 0x04, 0x0E}), Bytes("../Notes/A.equ"), Bytes({0x00})}));
  auto stream = Reader(bytes);
  stream->BaseFolder = base;
  EXPECT_EQ(stream->Get<TFileNameObj>()->Path(), In("Notes/A.equ"));
}

TEST_F(FileNameTest, StoredWindowsPathsResolveToNativeFiles) {
  // Of a path from another machine, the tail that exists under the base folder counts: C:\WORK
  // leads nowhere, but NOTES\A.EQU is found. For CAP.EQU two files match without regard to case,
  // and Cap.equ wins because 'C' sorts before 'c'.
  const struct {
    const char* stored;
    std::string expected;
  } cases[] = {
      {"Notes\\a.EQU", In("Notes/A.equ")},            // relative, any case
      {"C:\\WORK\\NOTES\\A.EQU", In("Notes/A.equ")},  // moved from another machine: found by name
      {"c:\\elsewhere\\LOWER.EQU", In("lower.equ")},
      {"Cap.equ", In("Cap.equ")},                      // an exact name wins over a case match
      {"CAP.EQU", In("Cap.equ")},                      // the first in sorted order
      {"d:\\gone\\missing.equ", "/gone/missing.equ"},  // nothing found: the plain conversion
      {"/abs/none.equ", "/abs/none.equ"},
  };
  for (const auto& c : cases) EXPECT_EQ(NativePath(c.stored, Folder.string()), c.expected) << c.stored;

  // The same matching reached through a stream, with BaseFolder in the place of the folder
  // argument. The name has 11 characters, 0x0B.
  TBytes record = Concat({Bytes({0x4E, 0x04, 0x0B}), Bytes("NOTES\\A.EQU"), Bytes({0x00})});
  auto stream = Reader(record);
  stream->BaseFolder = Folder.string();
  EXPECT_EQ(stream->Get<TFileNameObj>()->Path(), In("Notes/A.equ"));
}

}  // namespace
}  // namespace tavlin::testing
