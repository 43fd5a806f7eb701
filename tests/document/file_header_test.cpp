/*
 * Checks the header at the start of a file in both directions. The bytes from WriteFileHeader are
 * compared with a list written by hand, and ReadFileHeader is given hand-made headers, some old,
 * foreign or cut short. Reading either yields a version and a kind or throws, and then the class,
 * text and help context of the exception count.
 */
#include "document/file_header.h"

#include <gtest/gtest.h>

#include "harness/stream_bytes.h"
#include "persist/byte_stream.h"

namespace tavlin {
namespace {

using test::Concat;
using test::CurrentVersion;
using test::Int16;
using test::PChar;
using test::TBytes;

// The tests' version is the one the program writes.
static_assert(CurrentVersion == CurrentFileVersion);

// Without a kind the word is left out altogether rather than written as zero, which is the layout
// of files before 1052.
TBytes Header(int16_t version, std::optional<int16_t> kind, const std::string& id = FileIdentification) {
  return Concat({Int16(version), kind ? Int16(*kind) : TBytes{}, PChar(id)});
}

TObjectStream HeaderReader(TBytes bytes) {
  return TObjectStream(std::make_unique<TMemoryStream>(std::move(bytes)), TObjectStream::ReadMode);
}

TEST(FileHeaderTest, WrittenHeaderIsTheCurrentDocumentOrRuleHeader) {
  auto memory = std::make_unique<TMemoryStream>();
  // The stream takes ownership of the memory, so this pointer is good only while out exists.
  TMemoryStream* sink = memory.get();
  TObjectStream out(std::move(memory), TObjectStream::WriteMode);
  WriteFileHeader(out, RuleFileKind);
  out.Close();
  // Words are stored low byte first: 0x042B is 1067, then kind 4, then the length 34, which does
  // not count the closing zero.
  TBytes expected = {0x2B, 0x04, 0x04, 0x00, 0x22, 0x00};
  std::string id = FileIdentification;
  expected.insert(expected.end(), id.begin(), id.end());
  expected.push_back(0);
  EXPECT_EQ(sink->Bytes(), expected);
}

TEST(FileHeaderTest, Verdicts) {
  // The pairs sit on the limits: 1042 is read and 1041 refused, 1052 has the kind word and 1051
  // gets kind 1 without one. A document one version too new is refused, while a rule file of 1070
  // passes.
  const struct {
    const char* name;
    TBytes bytes;
    int16_t version;
    int16_t kind;
    const char* error;  // nullptr: accepted
  } cases[] = {
      {"current document", Header(CurrentVersion, 1), CurrentVersion, 1, nullptr},
      {"current rule file", Header(CurrentVersion, 4), CurrentVersion, 4, nullptr},
      {"1052 has a kind word", Header(1052, 4), 1052, 4, nullptr},
      {"1051 has none", Header(1051, std::nullopt), 1051, 1, nullptr},
      {"oldest read", Header(1042, std::nullopt), 1042, 1, nullptr},
      {"too old", Header(1041, std::nullopt), 0, 0, "File is an old version"},
      {"too new", Header(CurrentVersion + 1, 1), 0, 0, "This file can't be read by this version of Tavlin"},
      {"rule files are not range-checked", Header(1070, 4), 1070, 4, nullptr},
      {"wrong identification", Header(CurrentVersion, 1, "Orbeck Software - Other Version 1"), 0, 0,
       "File is not a Tavlin file"},
      {"identification differing in case", Header(CurrentVersion, 1, "orbeck software - tavlin version 1"), 0, 0,
       "File is not a Tavlin file"},
      {"wrong identification checked before the version", Header(1000, std::nullopt, "x"), 0, 0,
       "File is not a Tavlin file"},
      {"empty file", TBytes{}, 0, 0, "File error: Read past end of file"},
      {"cut in the identification", TBytes{0x2B, 0x04, 0x01, 0x00, 0x22, 0x00, 'O'}, 0, 0,
       "File error: Read past end of file"},
  };
  for (const auto& c : cases) {
    TObjectStream stream = HeaderReader(c.bytes);
    try {
      TFileHeader header = ReadFileHeader(stream);
      EXPECT_EQ(c.error, nullptr) << c.name << ": accepted";
      EXPECT_EQ(header.Version, c.version) << c.name;
      EXPECT_EQ(header.Kind, c.kind) << c.name;
      // The stream takes over the file's version as well, so that the objects read after the
      // header are read in the right layout.
      EXPECT_EQ(stream.Version, c.version) << c.name;
    } catch (const Exception& e) {
      ASSERT_NE(c.error, nullptr) << c.name << ": " << e.what();
      EXPECT_STREQ(e.what(), c.error) << c.name;
      bool versionError = dynamic_cast<const VersionError*>(&e) != nullptr;
      // The class must agree with the text: messages that contain "version" in lower case come as
      // VersionError, the others do not.
      EXPECT_EQ(versionError, std::string(c.error).find("version") != std::string::npos) << c.name;
      if (std::string(c.error) == "File is not a Tavlin file") {
        EXPECT_EQ(e.HelpContext, 6410);
      }
    }
  }
}

}  // namespace
}  // namespace tavlin
