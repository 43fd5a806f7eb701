// The golden document (golden_document.h) against its golden files in
// data/: its stored bytes, its rule file, its RTF, text and HTML exports
// laid out on fixed metrics, and the text of the PDF that `tavlin convert`
// prints; and that it holds an object of every stored class.
//
// scripts/regenerate-golden writes the files again (then review the diff).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "app/command_line.h"
#include "document/doc_collection.h"
#include "document/document_run.h"
#include "document/file_manager.h"
#include "document/file_use_obj.h"
#include "golden/class_census.h"
#include "golden/golden_document.h"
#include "harness/golden_files.h"
#include "harness/gui_app.h"
#include "harness/office_tools.h"
#include "interchange/export_files.h"
#include "support/fixed_metrics.h"

namespace tavlin::test {
namespace {

class GoldenTest : public TGuiTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(Folder.isValid());
    WriteGoldenDocument(Folder.path().toStdString());
  }

  std::string Path(const std::string& name) const {
    return Folder.filePath(QString::fromStdString(name)).toStdString();
  }

  QTemporaryDir Folder;
};

TEST_F(GoldenTest, StoredBytesAreTheGoldenFiles) {
  ExpectGolden("golden.equ", ReadWholeFile(Path("golden.equ")));
  ExpectGolden("golden.rul", ReadWholeFile(Path("golden.rul")));
}

// The exports of the document as read back, laid out on fixed metrics; the
// HTML page names the document by a path relative to its folder.
TEST_F(GoldenTest, ExportsAreTheGoldenFiles) {
  TDocumentRun run;
  TFileManagerObj files;
  TFileUseObj& record = files.CreateRecord(std::make_unique<TFileNameObj>("", Path("golden.equ")));
  std::unique_ptr<TDocCollection> document;
  ASSERT_TRUE(record.Open(document, false));
  record.Install(*document);
  TFixedMetricsContext metrics;
  TDC surface(nullptr);
  surface.BeginDraw(&metrics);
  document->Attach(surface);
  WriteRTFFile(Path("golden.rtf"), *document, surface);
  WriteTextFile(Path("golden.txt"), *document, surface);
  WriteHTMLFiles(Path("golden.html"), "golden", "golden.equ", *document, surface);
  surface.EndDraw();
  document->Surface = nullptr;

  ExpectGolden("golden.rtf", ReadWholeFile(Path("golden.rtf")));
  ExpectGolden("golden.txt", ReadWholeFile(Path("golden.txt")));
  ExpectGolden("golden.html", ReadWholeFile(Path("golden.html")));
}

// The PDF carries the date it was made, so only its text is compared.
TEST_F(GoldenTest, PrintedTextIsTheGoldenFile) {
  const std::vector<std::string> words = {"convert", Path("golden.equ"), Path("golden.pdf")};
  const std::vector<std::string_view> args(words.begin(), words.end());
  std::ostringstream out, err;
  ASSERT_EQ(RunCommandLine(args, out, err), 0) << err.str();
  QByteArray text;
  ASSERT_TRUE(RunTool("pdftotext", {QString::fromStdString(Path("golden.pdf")), "-"}, 60000, &text))
      << "pdftotext (poppler-utils, scripts/setup.sh test) could not read the PDF";
  ExpectGolden("golden.pdf.txt", text.toStdString());
}

// The registered classes that the program reads but never writes in their
// own class: bases of the stored classes, and records of older files.
const std::set<std::string> NeverWritten = {
    "TSortedCollection",  // the base of the object and rule lists
    "TPointObj",          // the bases of the display objects
    "TDisplayObj",       "TCharDispObj", "TMathDispObj", "TSymObj", "TBreakObj",
    "TPosCollection",  // the base of the display collection
    "TMember",         // the base of the expression nodes
    "TMathEngine",     // the base of the engine definitions
    "TAttrLineObj",    // a paragraph's laid-out lines, which are not stored
    "TMathNameList",   // the name list of older files
    "TMathNameObj",
    "TRuleList",  // the rule list of older rule files
};

// A class that is registered but not in the golden document fails here:
// add an object of it to golden_document.cpp and regenerate (or, when the
// program never writes it, name it in NeverWritten).
TEST_F(GoldenTest, HoldsAnObjectOfEveryStoredClass) {
  TDocumentRun run;
  std::set<uint16_t> made;
  std::vector<TStreamClass> registered;
  {
    TClassCensus census;
    registered = census.Registered();
    TFileManagerObj files;
    std::unique_ptr<TDocCollection> document;
    ASSERT_TRUE(files.CreateRecord(std::make_unique<TFileNameObj>("", Path("golden.equ"))).Open(document, false));
    TFileManagerObj rules;
    ASSERT_TRUE(rules.CreateRecord(std::make_unique<TFileNameObj>("", Path("golden.equ"))).Open(document, true));
    made = census.Made();
  }
  std::vector<std::string> missing, written;
  for (const TStreamClass& registration : registered) {
    ASSERT_LT(registration.ID, TClassCensus::MaxCountedID) << registration.Name;
    const bool stored = made.contains(registration.ID);
    if (!stored && !NeverWritten.contains(registration.Name)) missing.push_back(registration.Name);
    if (stored && NeverWritten.contains(registration.Name)) written.push_back(registration.Name);
  }
  EXPECT_EQ(missing, std::vector<std::string>{}) << "registered classes that the golden document lacks";
  EXPECT_EQ(written, std::vector<std::string>{}) << "classes in NeverWritten that the golden document holds";
  EXPECT_GT(registered.size(), NeverWritten.size());
}

}  // namespace
}  // namespace tavlin::test
