/*
 * Prints a sixty-line document to PDF and to numbered PNG images and checks the files that land on
 * disk. SetUp lets the base fixture build its collection, then puts a TDocCollection in its place,
 * so that AddText fills the very document that gets printed. The tests hand it to PrintToPdf or
 * PrintToImages, read the results back from a temporary folder, and check that the preview mode is
 * the same after a print, even one that throws.
 */
#include "document/document_printer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "document/doc_collection.h"
#include "document/document_fixtures.h"
#include "harness/office_tools.h"

namespace tavlin::test {
namespace {

// Lines of 51 from the top: 60 of them fill a page and begin a second.
class DocumentPrinterTest : public TDocumentTest {
protected:
  void SetUp() override {
    TDocumentTest::SetUp();
    auto doc = std::make_unique<TDocCollection>(Defaults.get());
    // The callback holds the fixture and not the old collection, so it stays valid when Doc is
    // replaced below.
    doc->OnLayout = Doc->OnLayout;
    Document = doc.get();
    Doc = std::move(doc);
    for (int i = 0; i < 60; ++i) AddText(i * TextLine, "line " + std::to_string(i));
    Document->Attach(Surface);
    ASSERT_TRUE(Folder.isValid());
  }

  TDocCollection* Document = nullptr;
  QTemporaryDir Folder;
};

TEST_F(DocumentPrinterTest, ATwoPageDocumentGivesTwoPdfPages) {
  const QString path = Folder.filePath("out.pdf");
  EXPECT_EQ(PrintToPdf(*Document, path), 2);
  EXPECT_EQ(Document->PreviewMode, pmNormal);
  EXPECT_EQ(Document->Preview, nullptr);
  // The checks above need no outside tool and have already run when the test is skipped here.
  if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "pdfinfo is missing";
  QByteArray info;
  ASSERT_TRUE(RunTool("pdfinfo", {path}, 60000, &info)) << info.toStdString();
  EXPECT_NE(info.indexOf(QByteArray("Pages:           2")), -1) << info.toStdString();
  EXPECT_NE(info.indexOf(QByteArray("612 x 792 pts")), -1) << info.toStdString();
}

TEST_F(DocumentPrinterTest, EachPageBecomesANumberedImage) {
  EXPECT_EQ(PrintToImages(*Document, Folder.filePath("page-%1.png")), 2);
  EXPECT_FALSE(QFile::exists(Folder.filePath("page-3.png")));
  for (int n = 1; n <= 2; ++n) {
    const QImage page(Folder.filePath(QString("page-%1.png").arg(n)));
    ASSERT_FALSE(page.isNull()) << n;
    // Paper of 612 x 792 points at 96 pixels per inch: 612 / 72 * 96 = 816 and 792 / 72 * 96 =
    // 1056.
    EXPECT_EQ(page.size(), QSize(816, 1056));
    // Some text on each page, nothing in the top margin.
    int inked = 0, inMargin = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 128) (y < 45 ? inMargin : inked)++;
    EXPECT_GT(inked, 0) << n;
    EXPECT_EQ(inMargin, 0) << n;
  }
}

TEST_F(DocumentPrinterTest, AFileThatCannotBeWrittenIsAnError) {
  Document->SetPreviewMode(1);
  try {
    PrintToImages(*Document, Folder.filePath("missing/page-%1.png"));
    FAIL();
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot write"), std::string::npos);
  }
  EXPECT_EQ(Document->PreviewMode, 1);
  EXPECT_THROW(PrintToPdf(*Document, Folder.filePath("missing/out.pdf")), Exception);
}

}  // namespace
}  // namespace tavlin::test
