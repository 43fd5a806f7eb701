/*
 * Prints a two-page document to PDF and to numbered PNG files, then checks page counts, page
 * sizes, file names and error texts. The fixture fills and attaches the document before each test,
 * and the prints go to a temporary folder. Two further rules are checked: a print puts the preview
 * mode back whether it succeeds or throws, and a failed print leaves the files of an earlier one
 * untouched.
 */
#include "document/document_printer.h"

#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "document/doc_collection.h"
#include "document/document_fixtures.h"
#include "harness/full_disk.h"
#include "harness/office_tools.h"

namespace tavlin::test {
namespace {

// Lines of 51 from the top: 60 of them fill a page and begin a second.
class DocumentPrinterTest : public TDocumentTest {
protected:
  // The base SetUp has to come first, because WholeDocument needs its defaults and its layout
  // callback. WholeDocument also replaces Doc, so AddText fills the same document that Document
  // points to. The last line starts at 59 * 51 = 3009, below the 2794 units of an 11 inch page
  // whose 8.5 inches of width are 2159.
  void SetUp() override {
    TDocumentTest::SetUp();
    Document = WholeDocument();
    for (int i = 0; i < 60; ++i) AddText(i * TextLine, "line " + std::to_string(i));
    Document->Attach(Surface);
    ASSERT_TRUE(Folder.isValid());
  }

  static void WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  static QByteArray ReadText(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so comparing the result with "old" also fails
    // when the file is gone.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Borrowed: Doc owns the document and frees it in TearDown.
  TDocCollection* Document = nullptr;
  QTemporaryDir Folder;
};

TEST_F(DocumentPrinterTest, ATwoPageDocumentGivesTwoPdfPages) {
  const QString path = Folder.filePath("out.pdf");
  EXPECT_EQ(PrintToPdf(*Document, path), 2);
  EXPECT_EQ(Document->PreviewMode, pmNormal);
  EXPECT_EQ(Document->Preview, nullptr);
  // The checks so far need no outside tool; only those on the contents of the PDF are skipped
  // without pdfinfo.
  if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "pdfinfo is missing";
  QByteArray info;
  ASSERT_TRUE(RunTool("pdfinfo", {path}, 60000, &info)) << info.toStdString();
  EXPECT_NE(info.indexOf(QByteArray("Pages:           2")), -1) << info.toStdString();
  // 8.5 by 11 inches at 72 points to the inch.
  EXPECT_NE(info.indexOf(QByteArray("612 x 792 pts")), -1) << info.toStdString();
}

TEST_F(DocumentPrinterTest, EachPageBecomesANumberedImage) {
  EXPECT_EQ(PrintToImages(*Document, Folder.filePath("page.png")), 2);
  EXPECT_FALSE(QFile::exists(Folder.filePath("page-3.png")));
  EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files), (QStringList{"page-1.png", "page-2.png"}));
  for (int n = 1; n <= 2; ++n) {
    const QImage page(Folder.filePath(QString("page-%1.png").arg(n)));
    ASSERT_FALSE(page.isNull()) << n;
    // 8.5 by 11 inches at 96 pixels to the inch.
    EXPECT_EQ(page.size(), QSize(816, 1056));
    // Some text on each page, nothing in the top margin.
    int inked = 0, inMargin = 0;
    // The top margin of 127 units is half an inch, 48 pixels, so the rows counted as margin (y
    // below 45) lie wholly inside it.
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 128) (y < 45 ? inMargin : inked)++;
    EXPECT_GT(inked, 0) << n;
    EXPECT_EQ(inMargin, 0) << n;
  }
}

TEST_F(DocumentPrinterTest, AFileThatCannotBeWrittenIsAnError) {
  // A mode other than normal, so that the check after the failure tells restoring the old mode
  // from merely resetting it.
  Document->SetPreviewMode(1);
  try {
    PrintToImages(*Document, Folder.filePath("missing/page.png"));
    FAIL();
  } catch (const Exception& e) {
    // The error names the first page's file, not the path that was passed in.
    EXPECT_EQ(std::string(e.what()),
              "Cannot create " + Folder.filePath("missing/page-1.png").toStdString() + ": No such file or directory");
  }
  EXPECT_EQ(Document->PreviewMode, 1);
  EXPECT_THROW(PrintToPdf(*Document, Folder.filePath("missing/out.pdf")), Exception);
}

// The disk fills up while the pages are written: the print fails, and the
// files of an earlier print are all as they were.
TEST_F(DocumentPrinterTest, APrintThatDoesNotFitLeavesTheOldFiles) {
  const struct {
    const char* name;
    std::function<int(const QString&)> print;
    QStringList files;
  } cases[] = {
      {"pdf", [&](const QString& path) { return PrintToPdf(*Document, path + ".pdf"); }, {"out.pdf"}},
      {"png", [&](const QString& path) { return PrintToImages(*Document, path + ".png"); }, {"out-1.png", "out-2.png"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& file : c.files) WriteText(Folder.filePath(file), "old");
    try {
      // Lives only in the try block, so it is destroyed before the handler and the checks of the
      // folder run.
      const TFullDisk full(2000);
      c.print(Folder.filePath("out"));
      ADD_FAILURE() << "printed";
    } catch (const Exception& e) {
      // The match ends at the base name, so that one check serves both out.pdf and out-1.png.
      EXPECT_NE(std::string(e.what()).find("File error: Cannot write " + Folder.filePath("out").toStdString()),
                std::string::npos)
          << e.what();
    }
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files), c.files);  // no temporary file is left
    for (const QString& file : c.files) EXPECT_EQ(ReadText(Folder.filePath(file)), "old") << file.toStdString();
    // The listing above must equal the files of one case exactly, so each case clears its own away
    // for the next.
    for (const QString& file : c.files) QFile::remove(Folder.filePath(file));
  }
}

// Page numbers go after the file's name, whatever the folder is called.
TEST_F(DocumentPrinterTest, PageImageNamesNumberTheFileNameOnly) {
  // The number goes before the last extension of the file name: out.tar.png gives out.tar-2.png. A
  // dot in the folder is no extension, and percent signs followed by digits must not be taken for
  // places to fill in.
  const struct {
    const char* path;
    const char* page2;
  } cases[] = {
      {"/a/out.png", "/a/out-2.png"},
      {"/a%1/%2out%0.png", "/a%1/%2out%0-2.png"},
      {"/a.b/out", "/a.b/out-2"},
      {"/a/out.tar.png", "/a/out.tar-2.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(PageImagePath(c.path, 2).toStdString(), c.page2) << c.path;
  ASSERT_TRUE(QDir(Folder.path()).mkdir("50%1 off"));
  EXPECT_EQ(PrintToImages(*Document, Folder.filePath("50%1 off/page.png")), 2);
  EXPECT_EQ(QDir(Folder.filePath("50%1 off")).entryList(QDir::Files), (QStringList{"page-1.png", "page-2.png"}));
}

}  // namespace
}  // namespace tavlin::test
