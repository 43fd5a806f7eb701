/*
 * Runs the command line inside the test process: RunTavlin passes a list of words to
 * RunCommandLine, with string streams for the output and the errors, and returns the status with
 * both texts. The info tests feed it files joined from Header and Body in a folder made and
 * removed around the test, so version, kind and id can be set one by one. OpensWindow is asked
 * directly, since it only decides from the words and needs no file.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness/stream_bytes.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;
using test::CurrentVersion;

struct TResult {
  int status;
  std::string out;
  std::string err;
};

// The views in args point into words, which is taken by value and so lives until the call has
// returned.
TResult RunTavlin(std::vector<std::string> words) {
  std::vector<std::string_view> args(words.begin(), words.end());
  std::ostringstream out, err;
  int status = RunCommandLine(args, out, err);
  return {status, out.str(), err.str()};
}

class InfoCommandTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    Folder = fs::temp_directory_path() / ("tavlin-info-" + std::to_string(getpid()));
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }

  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = (Folder / name).string();
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before its path is handed on.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string Header(int version, int kind, const std::string& id = "Orbeck Software - Tavlin Version 1") {
    using namespace test;
    // The kind is in the header only from version 1052 on: Header(1060, 4) writes version, kind
    // and id, while Header(1041, 1) leaves the kind out.
    const TBytes h = Concat({Int16(version), version >= 1052 ? Int16(kind) : TBytes{}, PChar(id)});
    return std::string(h.begin(), h.end());
  }
  // The smallest contents after a header: no defaults, engines or rules,
  // empty collections, no uses.
  static std::string Body(int kind) {
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes; as a plain C string the text would end at the first one.
    if (kind == 4) return "\0\0\0\0\0\0\0\0"s;
    return "\0\0\xC2\x06\0\0\x01\0\0\xB6\x06\0\0\x01\0\0"s;
  }

  fs::path Folder;
};

TEST_F(InfoCommandTest, PrintsKindAndVersion) {
  TResult doc = RunTavlin({"info", Write("a.equ", Header(CurrentVersion, 1) + Body(1))});
  EXPECT_EQ(doc.status, 0);
  EXPECT_NE(doc.out.find("kind: document (1)\n"), std::string::npos) << doc.out;
  EXPECT_NE(doc.out.find("version: " + std::to_string(CurrentVersion) + "\n"), std::string::npos);

  TResult rules = RunTavlin({"info", Write("a.rul", Header(1060, 4) + Body(4))});
  EXPECT_EQ(rules.status, 0);
  EXPECT_NE(rules.out.find("kind: rule file (4)\n"), std::string::npos) << rules.out;
  EXPECT_NE(rules.out.find("version: 1060\n"), std::string::npos);
}

TEST_F(InfoCommandTest, RefusesBadFilesWithTheirMessageAndStatus2) {
  // No case has a body, so the refusal has to come from the header alone; the last one fails at
  // the very first read. The case.equ entry shows that the id is compared with regard to upper and
  // lower case.
  const struct {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"old.equ", Header(1041, 1), "File is an old version"},
      {"new.equ", Header(CurrentVersion + 1, 1), "This file can't be read by this version of Tavlin"},
      {"other.equ", Header(CurrentVersion, 1, "Orbeck Software - Tavlin Version 2"), "File is not a Tavlin file"},
      {"case.equ", Header(CurrentVersion, 1, "ORBECK SOFTWARE - TAVLIN VERSION 1"), "File is not a Tavlin file"},
      {"empty.equ", "", "File error: Read past end of file"},
  };
  for (const auto& c : cases) {
    std::string path = Write(c.name, c.bytes);
    TResult r = RunTavlin({"info", path});
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_EQ(r.err, path + ": " + c.message + "\n") << c.name;
    EXPECT_EQ(r.out, "") << c.name;
  }
  TResult missing = RunTavlin({"info", (Folder / "none.equ").string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("No such file"), std::string::npos) << missing.err;
}

TEST(CommandLineTest, HelpVersionAndUsageErrors) {
  TResult help = RunTavlin({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("info FILE [--objects]"), std::string::npos);
  TResult version = RunTavlin({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("file format " + std::to_string(CurrentVersion)), std::string::npos);
  // No words at all are a usage error here, although OpensWindow answers true for them in the next
  // test.
  for (auto words : std::vector<std::vector<std::string>>{{}, {"frobnicate"}, {"info"}, {"info", "a", "b"}}) {
    TResult r = RunTavlin(words);
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(r.err.empty());
  }
}

TEST(CommandLineTest, FileNamesOpenTheWindowCommandWordsAndOptionsDoNot) {
  struct TCase {
    std::vector<std::string_view> Words;
    bool Window;
  };
  // The first word decides, and it must match a command in full: info.equ and ./info are file
  // names, info is not. An empty word opens no window either.
  const std::vector<TCase> cases = {
      {{}, true},
      {{"welcome.equ"}, true},
      {{"a.equ", "b.equ"}, true},
      {{"info.equ"}, true},
      {{"./info"}, true},
      {{"info", "a.equ"}, false},
      {{"convert", "a.equ", "a.rtf"}, false},
      {{"run", "Simplify"}, false},
      {{"notations", "a.equ"}, false},
      {{"build-library", "out.equ"}, false},
      {{"--help"}, false},
      {{"-x", "a.equ"}, false},
      {{""}, false},
  };
  for (const TCase& c : cases) {
    std::string words;
    for (std::string_view word : c.Words) words += std::string(word) + " ";
    EXPECT_EQ(OpensWindow(c.Words), c.Window) << words;
  }
}

TEST(CommandLineTest, TheBundledSampleIsACurrentDocument) {
  // When CurrentVersion is raised, this fails until the sample is saved in the new format.
  TResult r = RunTavlin({"info", std::string(TAVLIN_SOURCE_DIR) + "/examples/sample.equ"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("version: " + std::to_string(CurrentVersion)), std::string::npos);
}

}  // namespace
}  // namespace tavlin
