// The RTF, HTML and text writers and the export files around them: one
// small document in all three forms against golden files, the edge cases of
// the RTF grammar, the HTML page with an image file per equation, exports
// that fail, and the engine information.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <QImage>

#include "document/file_fixtures.h"
#include "document/file_manager.h"
#include "interchange/export_files.h"
#include "interchange/writer_fixtures.h"
#include "persist/key_list.h"

namespace tavlin::test {
namespace {

namespace fs = std::filesystem;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

const std::string EndOfRTF("}\0", 2);

class WritersTest : public TWriterTest {
protected:
  // One of everything the writers write: a paragraph, three empty lines,
  // a paragraph with a tab, an equation, a page break, a section that
  // starts a new page with margins of its own.
  void GoldenDocument() {
    AddText(0, "one");
    AddText(204, "two\tthree");
    AddEquation(255, "x");
    AddHardBreak(350);
    AddText(400, "four");
    AddSection(500, TBreakKind::NewPageSection, 200, 200);
    AddText(600, "five");
  }
};

TEST_F(WritersTest, OneDocumentInAllThreeFormats) {
  GoldenDocument();
  WriteRTFFile(Path("golden.rtf"), *Doc, Surface);
  WriteTextFile(Path("golden.txt"), *Doc, Surface);
  const std::vector<std::string> html =
      WriteHTMLFiles(Path("golden.html"), "Golden", "/docs/golden.equ", *Doc, Surface);
  EXPECT_EQ(html, (std::vector<std::string>{Path("golden.html"), Path("golden-1.png")}));

  const std::string rtf = ReadWholeFile(Path("golden.rtf"));
  ExpectGolden("golden.rtf", rtf);
  ExpectGolden("golden.txt", ReadWholeFile(Path("golden.txt")));
  ExpectGolden("golden.html", ReadWholeFile(Path("golden.html")));

  // What the golden files must show, whatever they hold.
  EXPECT_THAT(rtf, StartsWith("{\\rtf1\\ansi\\ansicpg1252\\deff1{\\fonttbl{\\f0\\fswiss Orbeck Math;}"
                              "{\\f1\\froman Times New Roman;}}{\\stylesheet"));
  EXPECT_THAT(rtf, HasSubstr("{one}\r\n\\par\\s2\\f1\\pard\r\n\\par\r\n\\par\r\n\\par\\pard"));
  EXPECT_THAT(rtf, HasSubstr("{two}\\tab{three}"));
  EXPECT_THAT(rtf, HasSubstr("{\\shp{\\*\\shpinst"));
  EXPECT_THAT(rtf, HasSubstr("\\emfblip 010000006c000000"));
  EXPECT_THAT(rtf, HasSubstr("\\page"));
  EXPECT_THAT(rtf, HasSubstr("\\sect\\sectd\\sbkpage"));
  EXPECT_THAT(rtf, EndsWith("{five}\r\n\\par" + EndOfRTF)) << "a closing brace and one zero byte, also in a file";
  EXPECT_FALSE(QImage(QString::fromStdString(Path("golden-1.png")), "PNG").isNull());
}

// The cases of the grammar, each on a document of its own.
TEST_F(WritersTest, TheRTFGrammarCases) {
  const struct {
    const char* Name;
    std::function<void()> Build;
    std::vector<std::string> Parts;
  } cases[] = {
      {"styles all in one font share one entry",
       [&] {
         for (int i = 0; i < Defaults->Styles->GetCount(); ++i) Defaults->Styles->At(i)->SetFace("Times New Roman");
       },
       {"\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}{\\stylesheet{\\s0\\f0\\fs24\\snext0"}},
      {"two styles of one font refer to one entry",
       [&] {
         Defaults->Styles->AddCopy("Code", *Text())->SetFace("Courier New");
         Defaults->Styles->AddCopy("Head", *Text())->SetFace("Arial");
         TStyleObj* code = Defaults->Styles->AddCopy("Listing", *Text());
         code->SetFace("Courier New");
         AddText(0, "listing")->SetStyle(code);
       },
       // The sheet keeps its styles in name order: Code, Head, Listing, ...
       {"{\\fonttbl{\\f0\\fmodern Courier New;}{\\f1\\fswiss Arial;}{\\f2", "{\\s2\\f0\\sl288 Listing;}",
        "\\pard\\s2\\f0\\fs24"}},
      {"three empty lines before an object",
       [&] {
         AddText(0, "one");
         AddText(204, "two");
       },
       {"{one}\r\n\\par\\s1\\f1\\pard\r\n\\par\r\n\\par\r\n\\par\\pard\\s1\\f1\\fs24"}},
      {"an empty document",
       [] {},
       {"\\paperw12240\\paperh15840\\margl720\\margr720\\margt720\\margb720\\pard\\plain " + EndOfRTF}},
      {"a later style of the first style's size states it",
       [&] {
         Defaults->Styles->At(0)->SetSize(10);
         Text()->SetSize(10);
       },
       {"{\\s0\\f0\\fs20\\snext0", "{\\s1\\fs20\\sl288 Text;}"}},
  };
  for (const auto& c : cases) {
    NewDocument();
    c.Build();
    const std::string rtf = RTFExport();
    for (const std::string& part : c.Parts) EXPECT_THAT(rtf, HasSubstr(part)) << c.Name;
    EXPECT_THAT(rtf, StartsWith("{\\rtf1\\ansi\\ansicpg1252\\deff")) << c.Name;
    EXPECT_THAT(rtf, EndsWith(EndOfRTF)) << c.Name;
    EXPECT_THAT(rtf, Not(HasSubstr("\\colortbl"))) << c.Name;
  }
}

TEST_F(WritersTest, HTMLEscapesTheTitleAndTheText) {
  AddText(0, "a < b & \"c\"");
  const std::string html = HTMLExport("Notes <1> & \"2\"");
  EXPECT_EQ(html,
            "<html><head><title>Notes &lt;1&gt; &amp; &quot;2&quot;</title></head><body>"
            "<p>a &lt; b &amp; &quot;c&quot;</p>\r\n</body></html>");
  const std::string title = HTMLExport(std::string(300, 't'));
  EXPECT_THAT(title, HasSubstr("<title>" + std::string(MaxHTMLTitle, 't') + "</title>"));
}

TEST_F(WritersTest, TabsKeepTheWordsApartInHTMLAndText) {
  AddText(0, "left\t\tright");
  EXPECT_THAT(HTMLExport("t"), HasSubstr("<p>left right</p>"));
  EXPECT_EQ(TextExport(), "left\t\tright\r\n");
}

// Each equation has an image of its own, named after the document and its
// number beside the page, referred to by a relative address and described
// in the text notation.
TEST_F(WritersTest, EachEquationHasAnImageOfItsOwn) {
  AddText(0, "Two equations");
  TMathObj* first = AddEquation(100, "Add(x, 1)");
  AddEquation(200, "\"a<b\"(y)");
  const std::string page = Path("out.html");
  const std::string document = "/elsewhere/my paper#2.equ";
  const std::vector<std::string> files = HTMLExportFiles(page, document, *Doc);
  ASSERT_EQ(files, (std::vector<std::string>{page, Path("my paper#2-1.png"), Path("my paper#2-2.png")}));
  EXPECT_TRUE(ExistingFiles(files).empty());

  WriteHTMLFiles(page, "Two", document, *Doc, Surface);
  EXPECT_EQ(ExistingFiles(files), files);
  const std::string html = ReadWholeFile(page);
  int32_t w = 0, h = 0;
  Surface.LogicalToPixels(first->Width, first->Height, w, h);
  EXPECT_THAT(html, HasSubstr("<p align=\"center\"><img src=\"my%20paper%232-1.png\" alt=\"Add(x, 1)\" width=\"" +
                              std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"></p>"));
  EXPECT_THAT(html, HasSubstr("src=\"my%20paper%232-2.png\" alt=\"&quot;a&lt;b&quot;(y)\""));
  for (std::size_t i = 1; i < files.size(); ++i) {
    const QImage image(QString::fromStdString(files[i]), "PNG");
    ASSERT_FALSE(image.isNull()) << files[i];
  }
  EXPECT_EQ(QImage(QString::fromStdString(files[1])).size(), QSize(w, h));
}

// A failed export raises and leaves the old file as it was, with no
// temporary file left beside it.
TEST_F(WritersTest, AFailedExportLeavesTheOldFile) {
  AddText(0, "text");
  AddEquation(100, "x");
  const auto folderHolds = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder.path().toStdString()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };

  // The image of the equation cannot take the place of a folder.
  WriteFileText(Path("page.html"), "old page");
  fs::create_directory(Path("page-1.png"));
  EXPECT_THROW(WriteHTMLFiles(Path("page.html"), "t", "page.equ", *Doc, Surface), Exception);
  EXPECT_EQ(ReadWholeFile(Path("page.html")), "old page");

  // A surface that cannot measure fails at the equation, after the text.
  WriteFileText(Path("doc.rtf"), "old rtf");
  TDC idle(nullptr);
  EXPECT_THROW(WriteRTFFile(Path("doc.rtf"), *Doc, idle), Exception);
  EXPECT_EQ(ReadWholeFile(Path("doc.rtf")), "old rtf");
  EXPECT_EQ(folderHolds(), (std::vector<std::string>{"doc.rtf", "page-1.png", "page.html"}));
}

TEST_F(WritersTest, TheEngineInformation) {
  TFileManagerObj files;
  TFileUseObj& record = files.CreateRecord(std::make_unique<TFileNameObj>("", Path("engines.equ")));
  AddEngine(record, "Simplify", {"Algebra", "Trig"}, scCtrl | scShift | 'S', TEngineKind::CompleteRebuild);
  AddEngine(record, "expand", {});
  TMathEngDef& differentiate = AddEngine(record, "Differentiate", {"Deriv"}, 0x74);
  differentiate.FactSets.AddShared(record.SetList().FindOrAddSet(NameList->GetID("Known")));
  WriteEngineInfoFile(Path("engines.csv"), *record.Engines);
  EXPECT_EQ(ReadWholeFile(Path("engines.csv")),
            "EngName,Rules,Fact,Keystroke\r\n"
            "Differentiate,Deriv,Known,\"F5\"\r\n"
            "expand,None,None,None\r\n"
            "Simplify,Algebra Trig,None,\"Ctrl+Shift+S\"\r\n");
}

}  // namespace
}  // namespace tavlin::test
