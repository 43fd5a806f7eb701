// Importing an RTF file as a new document of a file record: the document
// starts from the defaults of new files, saves as a document file and
// opens again as it was; a file that is not RTF or is damaged is refused
// and the record keeps what it had.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "document/defaults.h"
#include "document/doc_collection.h"
#include "document/document_run.h"
#include "document/file_manager.h"
#include "document/file_use_obj.h"
#include "harness/gui_app.h"
#include "interchange/rtf_fixtures.h"
#include "interchange/rtf_import.h"
#include "interchange/rtf_reader.h"
#include "text/control_obj.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;
using test::Describe;
using test::ParagraphsOf;
using ::testing::ElementsAre;

// A fresh run, a file manager and an empty temporary folder stand ready for each test, which makes
// a file record current and passes it to ImportRTF with an empty document pointer. The three
// outcomes are kept apart: true with a document filled in, an ERTFError for text that is refused,
// and false for a file that does not exist. An imported document points at the defaults held by
// its record, so the record has to stay alive as long as the document is used.
constexpr char Styled[] =
    "{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s1\\b\\fs32 Heading;}}\\marglsxn1440"
    "\\pard\\plain\\s1\\b Title\\par\\pard\\plain\\s0 Some {\\i words}\\par\\page\\pard\\plain\\s0 End\\par}";

class RTFImportTest : public test::TGuiTest {
protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    Folder = fs::temp_directory_path() / ("tavlin-rtf-import-" + std::to_string(getpid()));
    // A folder left by an earlier process with the same id would bring old files into the test.
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    Run = std::make_unique<TDocumentRun>();
    Files = std::make_unique<TFileManagerObj>();
  }
  void TearDown() override {
    // Torn down in the reverse order of SetUp: the file manager goes while the run still exists.
    Files.reset();
    Run.reset();
    fs::remove_all(Folder);
  }

  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = (Folder / name).string();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // path is returned. Binary mode keeps "\r\n" as written.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  TFileUseObj& Record(const std::string& path) const {
    return Files->MakeCurrent(std::make_unique<TFileNameObj>("", path));
  }

  fs::path Folder;
  std::unique_ptr<TDocumentRun> Run;
  std::unique_ptr<TFileManagerObj> Files;
};

TEST_F(RTFImportTest, TheTextBecomesADocumentOfTheRecordOnTheDefaultsOfNewFiles) {
  TFileUseObj& record = Record(Write("styled.rtf", Styled));
  std::unique_ptr<TDocCollection> document;
  ASSERT_TRUE(ImportRTF(record, document));
  // "words" starts at character 5 of "Some words" and is 5 long, hence i5+5. Title shows no bold
  // run although its text says \b, because its style Heading is bold already.
  EXPECT_THAT(Describe(*document), ElementsAre("P:Title", "P:Some words i5+5", "B", "P:End"));
  EXPECT_EQ(document->Defaults, record.Defaults.get());
  const TStyleList& sheet = *record.Defaults->Styles;
  // The sheet of new files, and the styles the text uses.
  for (int i = 0; i < Files->NewDefaults->Styles->GetCount(); ++i)
    EXPECT_NE(sheet.FindByName(Files->NewDefaults->Styles->At(i)->GetName()), nullptr);
  EXPECT_EQ(sheet.FindByName("Heading")->GetStyle(), fsBold);
  for (TParagraphObj* paragraph : ParagraphsOf(*document)) EXPECT_GE(sheet.IndexOf(paragraph->Style), 0);
  // 1440 twips are one inch, 25.4 mm, which is 254 tenths of a millimetre.
  EXPECT_EQ(record.Defaults->PageSetup->FindControl<TMarginCtrlObj>()->LeftMargin, 254);

  // Saved as a document file, it opens again as it was.
  record.Install(*document);
  // The record still carries the name of the RTF file; it is renamed first so that saving makes
  // styled.equ.
  record.ChangeName(std::make_unique<TFileNameObj>("", (Folder / "styled.equ").string()));
  record.SaveFiles(*document);
  const std::vector<std::string> saved = Describe(*document);
  // The document goes before the manager because it points at the record's defaults. The new
  // manager then has to load from disk, and the reference record must not be used any more.
  document.reset();
  Files = std::make_unique<TFileManagerObj>();
  TFileUseObj& opened = Record((Folder / "styled.equ").string());
  std::unique_ptr<TDocCollection> again;
  ASSERT_TRUE(opened.Open(again, false));
  EXPECT_EQ(Describe(*again), saved);
  EXPECT_EQ(ParagraphsOf(*again).at(0)->Style->GetName(), "Heading");
  EXPECT_EQ(opened.Defaults->PageSetup->FindControl<TMarginCtrlObj>()->LeftMargin, 254);
}

struct TRefusal {
  std::string Text;
  const char* Message;
};

TEST_F(RTFImportTest, AFileThatIsNotRTFOrIsDamagedIsRefusedAndTheRecordKeepsItsDefaults) {
  // Text that does not begin as RTF gets the plain message; once {\rtf is recognised, messages
  // start with "RTF error: ". Leading blanks are allowed: the fourth case gets past them and fails
  // only at its second closing brace, which has no group left to close.
  const TRefusal cases[] = {
      {"", "File is not an RTF file"},
      {"Plain text, not RTF", "File is not an RTF file"},
      {"{\\rtf", "RTF error: The text ends inside a group"},
      {"  \r\n{\\rtf1 a\\par}}", "RTF error: Stack underflow"},
      {"{\\rtf1 a\\'zz\\par}", "RTF error: Invalid hex digit"},
      {"{\\rtf1 {\\b cut", "RTF error: The text ends inside a group"},
  };
  int n = 0;
  for (const TRefusal& c : cases) {
    // The counter gives every case a file name of its own, and so a record that no earlier case
    // has touched.
    TFileUseObj& record = Record(Write("case" + std::to_string(n++) + ".rtf", c.Text));
    const TDefaults* before = record.Defaults.get();
    std::unique_ptr<TDocCollection> document;
    try {
      ImportRTF(record, document);
      ADD_FAILURE() << "not refused: " << c.Text;
    } catch (const ERTFError& e) {
      EXPECT_STREQ(e.what(), c.Message) << c.Text;
    }
    EXPECT_EQ(document, nullptr);
    // The address is compared, so even a text that fails halfway must not have swapped the
    // record's defaults for new ones.
    EXPECT_EQ(record.Defaults.get(), before);
  }
}

TEST_F(RTFImportTest, AMissingFileIsNoDocument) {
  TFileUseObj& record = Record((Folder / "none.rtf").string());
  std::unique_ptr<TDocCollection> document;
  // A missing file is reported by the return value and counted in the record, not thrown as
  // damaged text is.
  EXPECT_FALSE(ImportRTF(record, document));
  EXPECT_EQ(record.Missing, 1);
  EXPECT_EQ(document, nullptr);
}

}  // namespace
}  // namespace tavlin
