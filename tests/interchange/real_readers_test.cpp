// The exports read by software nobody here wrote: LibreOffice turns the
// program's RTF into text (the same paragraphs as the program's own text
// export), into a PDF (each equation's picture on its page) and into flat
// ODF (every style at its size); pandoc reads the same words; Python's
// HTML parser finds the page well formed and every image it names; and a
// generated paper of a hundred objects goes through all of them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

#include "document/doc_collection.h"
#include "document_generator.h"
#include "harness/office_tools.h"
#include "interchange/export_files.h"
#include "interchange/writer_fixtures.h"

namespace tavlin::test {
namespace {

// Equations draw their names: each name stands once in the document.
const char* const PageEquations[][2] = {{"Qalpha", "1"}, {"Qbeta", "2"}, {"Qgamma", "2"}, {"Qdelta", "3"}};

class RealReadersTest : public TWriterTest {
protected:
  // Three pages (a hard page break, then a section that starts a new page)
  // with paragraphs, a tab, empty lines and equations on each page.
  void ThreePages() {
    AddText(0, "The first paragraph has a few words");
    AddText(51, "Columns\tkept\t\tapart");
    AddEquation(150, PageEquations[0][0]);
    AddText(255, "Between the pictures");
    AddHardBreak(400);
    AddText(450, "The second page");
    AddEquation(550, PageEquations[1][0]);
    AddEquation(650, PageEquations[2][0]);
    AddText(750, "Under two equations");
    AddSection(900, TBreakKind::NewPageSection, 200, 200);
    AddText(1000, "The third page");
    AddEquation(1100, PageEquations[3][0]);
  }

  // The non-empty lines of a text: its paragraphs.
  static QStringList Paragraphs(QString text) {
    text.remove(QChar(0xFEFF));
    text.replace("\r\n", "\n");
    QStringList lines = text.split('\n');
    lines.removeAll(QString());
    return lines;
  }

  QString OwnText(TDisplayCollection& document) {
    WriteTextFile(Path("doc.txt"), document, Surface);
    return QString::fromStdString(ReadWholeFile(Path("doc.txt")));
  }

  QString Rtf(TDisplayCollection& document) {
    WriteRTFFile(Path("doc.rtf"), document, Surface);
    return QString::fromStdString(Path("doc.rtf"));
  }

  // The paragraphs that LibreOffice reads from the RTF of document.
  QStringList OfficeParagraphs(TDisplayCollection& document) {
    const QString text = Converted(Rtf(document), "txt:Text (encoded):UTF8");
    QFile file(text);
    if (text.isEmpty() || !file.open(QIODevice::ReadOnly)) return {"LibreOffice made no text"};
    return Paragraphs(QString::fromUtf8(file.readAll()));
  }

  // The words that pandoc reads from the RTF of document, pictures left
  // out.
  QStringList PandocWords(TDisplayCollection& document) {
    QByteArray plain;
    EXPECT_TRUE(RunTool("pandoc", {"-f", "rtf", "-t", "plain", Rtf(document)}, 60000, &plain)) << plain.toStdString();
    QStringList words = QString::fromUtf8(plain).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    words.removeAll("[image]");
    return words;
  }

  static QStringList Words(const QString& text) { return text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts); }

  // The images that page names, as Python's strict parser reads it; a
  // failure of the parser is a failure of the test.
  static QStringList HtmlSources(const std::string& page);

  QString Converted(const QString& file, const QString& format) {
    QByteArray output;
    const QString made = OfficeConvert(file, format, Folder.path(), &output);
    EXPECT_FALSE(made.isEmpty()) << output.toStdString();
    return made;
  }
};

TEST_F(RealReadersTest, LibreOfficeReadsTheParagraphsOfTheTextExport) {
  if (!HaveOfficeTools()) GTEST_SKIP() << "LibreOffice is not installed";
  ThreePages();
  const QString text = Converted(Rtf(*Doc), "txt:Text (encoded):UTF8");
  ASSERT_FALSE(text.isEmpty());
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList theirs = Paragraphs(QString::fromUtf8(file.readAll()));
  EXPECT_EQ(theirs, Paragraphs(OwnText(*Doc)));
  EXPECT_EQ(theirs.size(), 6);
}

TEST_F(RealReadersTest, LibreOfficePrintsEachEquationOnItsPage) {
  if (!HaveOfficeTools()) GTEST_SKIP() << "LibreOffice is not installed";
  ThreePages();
  const QString pdf = Converted(Rtf(*Doc), "pdf");
  ASSERT_FALSE(pdf.isEmpty());
  QByteArray info;
  ASSERT_TRUE(RunTool("pdfinfo", {pdf}, 60000, &info)) << info.toStdString();
  EXPECT_THAT(info.toStdString(), ::testing::ContainsRegex("Pages: +3\n"));
  for (int page = 1; page <= 3; ++page) {
    QByteArray text;
    ASSERT_TRUE(
        RunTool("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"}, 60000, &text));
    for (const auto& [name, onPage] : PageEquations)
      EXPECT_EQ(text.count(name), QString(onPage).toInt() == page ? 1 : 0) << name << " on page " << page << ":\n"
                                                                           << text.toStdString();
  }
}

// A style at the size of the first style states its size, so that a reader
// does not take its own default of 12 points.
TEST_F(RealReadersTest, LibreOfficeKeepsTheSizeOfEveryStyle) {
  if (!HaveOfficeTools()) GTEST_SKIP() << "LibreOffice is not installed";
  Defaults->Styles->At(0)->SetSize(10);
  TStyleObj* note = Defaults->Styles->AddCopy("Note", *Text());
  note->SetSize(10);
  AddText(0, "small")->SetStyle(note);
  const QString fodt = Converted(Rtf(*Doc), "fodt");
  ASSERT_FALSE(fodt.isEmpty());
  QFile file(fodt);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString xml = QString::fromUtf8(file.readAll());
  const qsizetype start = xml.indexOf("<style:style style:name=\"Note\"");
  ASSERT_GE(start, 0) << "the style Note is missing";
  const QString style = xml.mid(start, xml.indexOf("</style:style>", start) - start);
  EXPECT_TRUE(style.contains("fo:font-size=\"10pt\"")) << style.toStdString();
}

TEST_F(RealReadersTest, PandocReadsTheWordsOfTheTextExport) {
  if (!HavePandoc()) GTEST_SKIP() << "pandoc is not installed";
  ThreePages();
  EXPECT_EQ(PandocWords(*Doc), Words(OwnText(*Doc)));
}

// Python's parser with a strict check: every element that is opened is
// closed in order; it prints each image's address, decoded.
constexpr const char* StrictHTML = R"(
import sys, urllib.parse
from html.parser import HTMLParser
VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track", "wbr"}
class Strict(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.open, self.errors = [], []
    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "img":
            if not attrs.get("alt"): self.errors.append("an image without alt text")
            print(urllib.parse.unquote(attrs["src"]))
        if tag not in VOID: self.open.append(tag)
    def handle_endtag(self, tag):
        if not self.open or self.open[-1] != tag: self.errors.append("</%s> closes %s" % (tag, self.open))
        else: self.open.pop()
parser = Strict()
parser.feed(open(sys.argv[1], encoding="cp1252").read())
parser.close()
if parser.open: parser.errors.append("never closed: %s" % parser.open)
if parser.errors: sys.exit("; ".join(parser.errors))
)";

QStringList RealReadersTest::HtmlSources(const std::string& page) {
  QByteArray output;
  EXPECT_TRUE(RunTool(QStandardPaths::findExecutable("python3"), {"-c", StrictHTML, QString::fromStdString(page)},
                      60000, &output))
      << output.toStdString();
  return QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts);
}

TEST_F(RealReadersTest, TheHTMLParsesAndNamesEveryImage) {
  if (QStandardPaths::findExecutable("python3").isEmpty()) GTEST_SKIP() << "python3 is not installed";
  ThreePages();
  AddText(1200, "Escapes: <b> & \"quotes\"");
  const std::string page = Path("site/index.html");
  ASSERT_TRUE(QDir().mkpath(Folder.filePath("site")));
  WriteHTMLFiles(page, "Three <pages> & more", "/docs/my paper.equ", *Doc, Surface);
  const QStringList sources = HtmlSources(page);
  EXPECT_EQ(sources, (QStringList{"my paper-1.png", "my paper-2.png", "my paper-3.png", "my paper-4.png"}));
  for (const QString& source : sources) {
    const QString image = Folder.filePath("site/" + source);
    EXPECT_FALSE(QImage(image, "PNG").isNull()) << image.toStdString();
  }
}

// A generated paper of a hundred objects, as the benchmarks make them,
// through every reader at once.
TEST_F(RealReadersTest, AGeneratedDocumentReachesEveryReader) {
  if (!HaveOfficeTools() || !HavePandoc() || QStandardPaths::findExecutable("python3").isEmpty())
    GTEST_SKIP() << "LibreOffice, pandoc or python3 is not installed";
  TDocCollection paper(Defaults.get());
  paper.OnLayout = [this](TDisplayObj& obj, TLayoutKind kind) { return Measure(obj, kind); };
  GenerateDocument(paper, *Defaults->Styles, 100);
  paper.Attach(Surface);
  int equations = 0;
  for (TObject* item : paper) equations += dynamic_cast<TMathObj*>(item) ? 1 : 0;
  ASSERT_GT(equations, 30);

  const QStringList own = Paragraphs(OwnText(paper));
  EXPECT_EQ(own.size(), 100 - equations);
  EXPECT_EQ(OfficeParagraphs(paper), own);
  EXPECT_EQ(PandocWords(paper), Words(own.join(' ')));

  const std::string page = Path("paper.html");
  WriteHTMLFiles(page, "Paper", "/docs/paper.equ", paper, Surface);
  const QStringList sources = HtmlSources(page);
  ASSERT_EQ(sources.size(), equations);
  for (int i = 0; i < equations; ++i) {
    EXPECT_EQ(sources[i], QString("paper-%1.png").arg(i + 1));
    EXPECT_FALSE(QImage(Folder.filePath(sources[i]), "PNG").isNull()) << sources[i].toStdString();
  }
}

}  // namespace
}  // namespace tavlin::test
