// Writing through a temporary file: what replaces what, through links, and
// what a failed or abandoned write leaves.
#include "persist/save_file.h"
#include "harness/test_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "persist/errors.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

class SaveFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    Folder = test::FreshTestFolder("tavlin-save-");
    fs::create_directories(Folder / "real");
  }
  void TearDown() override { fs::remove_all(Folder); }

  std::string Path(const std::string& name) const { return (Folder / name).string(); }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Every entry under the folder, as relative paths, sorted.
  Texts Listing() const {
    Texts entries;
    for (const auto& entry : fs::recursive_directory_iterator(Folder))
      entries.push_back(entry.path().lexically_relative(Folder).string());
    std::sort(entries.begin(), entries.end());
    return entries;
  }
  static void Save(const std::string& path, const std::string& text) {
    TSaveFile file(path);
    ASSERT_EQ(write(file.Handle(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
    file.Commit();
  }

  fs::path Folder;
};

// The link stays a link and the file it names gets the content, however
// the link is written and wherever it points.
TEST_F(SaveFileTest, ASaveThroughALinkReplacesTheFileItNames) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it holds; the first is saved
  } cases[] = {
      {"relative", {{"a.equ", "real/a.equ"}}},
      {"absolute", {{"a.equ", "ABS/real/a.equ"}}},
      {"a chain", {{"a.equ", "b.equ"}, {"b.equ", "real/a.equ"}}},
      {"relative to the link's own folder", {{"links/a.equ", "../real/a.equ"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(Path("real/a.equ")) << "old";
    Texts expected{"real", "real/a.equ"};
    for (const auto& [link, target] : c.links) {
      const std::string held = target.rfind("ABS/", 0) == 0 ? Path(target.substr(4)) : target;
      if (fs::path(link).has_parent_path()) {
        fs::create_directories(Folder / fs::path(link).parent_path());
        expected.push_back(fs::path(link).parent_path().string());
      }
      fs::create_symlink(held, Path(link));
      expected.push_back(link);
    }
    const std::string saved = Path(c.links.front().first);
    Save(saved, "new");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(saved)));
    EXPECT_EQ(Contents(Path("real/a.equ")), "new");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listing(), expected);  // no temporary file is left anywhere
    for (const auto& link : c.links) fs::remove(Path(link.first));
    fs::remove_all(Folder / "links");
  }
}

TEST_F(SaveFileTest, ALinkToNoFileCreatesItAndALoopIsRefused) {
  fs::create_symlink("real/new.equ", Path("a.equ"));
  Save(Path("a.equ"), "made");
  EXPECT_EQ(Contents(Path("real/new.equ")), "made");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path("a.equ"))));

  fs::create_symlink("loop2", Path("loop1"));
  fs::create_symlink("loop1", Path("loop2"));
  try {
    TSaveFile file(Path("loop1"));
    ADD_FAILURE() << "created";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create " + Path("loop1") + ": Too many levels of symbolic links");
  }
}

// Nothing replaces the old file unless Commit succeeds: not a save that
// goes without it, not one that was given up.
TEST_F(SaveFileTest, OnlyACommittedSaveReplacesTheOldFile) {
  std::ofstream(Path("a.equ")) << "old";
  {
    TSaveFile dropped(Path("a.equ"));
    ASSERT_EQ(write(dropped.Handle(), "new", 3), 3);
  }
  TSaveFile abandoned(Path("a.equ"));
  ASSERT_EQ(write(abandoned.Handle(), "new", 3), 3);
  abandoned.Abandon();
  EXPECT_THROW(abandoned.Commit(), Exception);
  EXPECT_EQ(Contents(Path("a.equ")), "old");
  EXPECT_EQ(Listing(), (Texts{"a.equ", "real"}));
}

}  // namespace
}  // namespace tavlin
