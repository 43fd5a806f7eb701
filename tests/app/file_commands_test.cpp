// The commands that read documents and rule files: what info reports,
// convert writing a document again, and run using documents and rule files
// as well as rule scripts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/command_line.h"
#include "document/document_run.h"
#include "document/file_fixtures.h"
#include "document/file_manager.h"
#include "harness/full_disk.h"
#include "harness/stream_bytes.h"
#include "persist/key_list.h"
#include "text/page_setup.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

struct TResult {
  int Status;
  std::string Out;
  std::string Err;
};

// The words are taken by value because args only views them; they must outlive the call of
// RunCommandLine.
TResult RunTavlin(std::vector<std::string> words) {
  std::vector<std::string_view> args(words.begin(), words.end());
  std::ostringstream out, err;
  int status = RunCommandLine(args, out, err);
  return {status, out.str(), err.str()};
}

// The tests fill this by position: {Rules, {}, true} means equations, no uses and the engine. A
// field put in between would shift the values of those lists, so a new one belongs at the end.
struct TDocumentSpec {
  Texts Equations;
  Texts Uses = {};
  bool Engine = false;  // the own engine Simplify: a complete rebuild with the rules of Algebra
  bool PageBreak = false;
  std::string Text = "Notes";
  bool Section = false;  // a section break starting a new page, with margins and tabs of its own
};

// Writes a document as the program saves it, in a run of its own that ends
// before a command makes its run.
void WriteDocument(const std::string& path, const TDocumentSpec& spec) {
  // Locals are destroyed in reverse order, so the run, declared first, outlives the file manager
  // and the document made under it.
  TDocumentRun run;
  TFileManagerObj files;
  TFileUseObj& record = files.CreateRecord(std::make_unique<TFileNameObj>("", path));
  for (const std::string& used : spec.Uses) record.AppendUse(std::make_unique<TFileNameObj>("", used));
  const std::unique_ptr<TDocCollection> document =
      test::ComposeDocument(record, spec.Equations, spec.Text, spec.PageBreak);
  // The two controls set here are what info --objects names after the section break, "margins,
  // tabs". They are set before the setup is moved into the document, as the pointer is empty
  // afterwards.
  if (spec.Section) {
    auto setup = std::make_unique<TPageSetupObj>(&record.Defaults->Styles->TextStyle(), nullptr, 2000);
    setup->BreakKind = TBreakKind::NewPageSection;
    setup->SetControl(std::make_unique<TMarginCtrlObj>(200, 200, 127, 127, true));
    setup->SetControl(std::make_unique<TTabCtrlObj>(true, 250));
    document->InsertNew(std::move(setup), 0, uaNone, TInsertMode::Plain);
  }
  record.Install(*document);
  if (spec.Engine)
    test::AddEngine(record, "Simplify", {"Algebra"}, scCtrl | scShift | 'S', TEngineKind::CompleteRebuild);
  // For a document with rules this writes two files: the tests read a.rul beside a.equ without
  // making it themselves.
  record.SaveFiles(*document);
}

// Reads in binary, so line ends and zero bytes stay as they are. A file that cannot be opened
// gives an empty string and no error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FileCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Folder = fs::temp_directory_path() / ("tavlin-files-" + std::to_string(getpid()));
    // A folder left by an earlier process with the same id would bring its files along, and some
    // tests check that a file is absent or count what the folder holds.
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }

  std::string Path(const std::string& name) const { return (Folder / name).string(); }

  fs::path Folder;
};

// Four equations but three rules: y has no name in front and so counts only as an equation.
// Algebra gets two rules and Geometry one, the numbers the info tests expect.
const Texts Rules = {"Algebra: Assert(Add(?u, 0), ?u)", "Algebra: Assert(Mult(1, ?u), ?u)", "y",
                     "Geometry: Mult(2, z)"};

TEST_F(FileCommandsTest, InfoCountsWhatADocumentAndItsRuleFileHold) {
  WriteDocument(Path("u.equ"), {{"x"}});
  // The two true values add the engine and a page break; one break makes the two pages expected
  // below.
  WriteDocument(Path("a.equ"), {Rules, {Path("u.equ")}, true, true});
  TResult doc = RunTavlin({"info", Path("a.equ")});
  EXPECT_EQ(doc.Status, 0) << doc.Err;
  EXPECT_EQ(doc.Err, "");
  EXPECT_EQ(doc.Out, "file: " + Path("a.equ") +
                         "\n"
                         "kind: document (1)\n"
                         "version: " +
                         std::to_string(test::CurrentVersion) +
                         "\n"
                         "paragraphs: 1\n"
                         "equations: 4\n"
                         "controls: 0\n"
                         "pages: 2\n"
                         "engines: 1\n"
                         "uses: 1\n"
                         "rules: 3\n"
                         "  Algebra: 2\n"
                         "  Geometry: 1\n");
  // The rule file reports the same engines, uses and rules as its document, but has no lines for
  // paragraphs, equations, controls or pages.
  TResult rules = RunTavlin({"info", Path("a.rul")});
  EXPECT_EQ(rules.Status, 0) << rules.Err;
  EXPECT_EQ(rules.Out, "file: " + Path("a.rul") +
                           "\n"
                           "kind: rule file (4)\n"
                           "version: " +
                           std::to_string(test::CurrentVersion) +
                           "\n"
                           "engines: 1\n"
                           "uses: 1\n"
                           "rules: 3\n"
                           "  Algebra: 2\n"
                           "  Geometry: 1\n");
}

TEST_F(FileCommandsTest, InfoObjectsListsADocumentsObjectsInOrder) {
  TDocumentSpec spec{Rules, {}, false, true};
  // The escape \xE9 ends before the t because t is no hex digit; a letter from a to f there would
  // be read as part of it.
  spec.Text = "Notes\ton \xE9tale";  // a tab and a Windows-1252 letter
  spec.Section = true;
  WriteDocument(Path("a.equ"), spec);
  // The tab is listed as a space and the letter E9 as UTF-8: U+00E9 becomes the two bytes C3 A9.
  // An equation with a rule name shows it before the colon, y has none.
  const std::string expected =
      "paragraph: Notes on \xC3\xA9tale\n"
      "equation Algebra: Assert(Add(?u, 0), ?u)\n"
      "equation Algebra: Assert(Mult(1, ?u), ?u)\n"
      "equation: y\n"
      "equation Geometry: Mult(2, z)\n"
      "page break\n"
      "section break (new page): margins, tabs\n";
  // The option may stand before or after the file. The whole output is compared, so the list takes
  // the place of the counts and is not added to them.
  for (const Texts& words : {Texts{"info", Path("a.equ"), "--objects"}, Texts{"info", "--objects", Path("a.equ")}}) {
    TResult r = RunTavlin(words);
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(r.Out, expected);
  }
  WriteDocument(Path("plain.equ"), {{"x"}});
  EXPECT_EQ(RunTavlin({"info", Path("plain.equ"), "--objects"}).Out, "paragraph: Notes\nequation: x\n");
}

TEST_F(FileCommandsTest, InfoObjectsRefusesWhatHoldsNoObjects) {
  WriteDocument(Path("a.equ"), {Rules});
  const std::string whole = ReadFile(Path("a.equ"));
  // Half of the file still holds the complete header, so reading fails later, among the contents.
  std::ofstream(Path("cut.equ"), std::ios::binary) << whole.substr(0, whole.size() / 2);
  // A fault in a file is reported with its path in front, a fault in the words with the name of
  // the command and a pointer to the help. An option does not count as a FILE, so --objects alone
  // is one file short.
  const struct {
    Texts Words;
    std::string Err;
  } cases[] = {
      {{"info", Path("a.rul"), "--objects"}, Path("a.rul") + ": a rule file holds no document objects\n"},
      {{"info", Path("cut.equ"), "--objects"}, Path("cut.equ") + ": File error: Read past end of file\n"},
      {{"info", Path("a.equ"), "--object"}, "tavlin info: unknown option '--object' (see tavlin --help)\n"},
      {{"info", "--objects"}, "tavlin info: expected one FILE (see tavlin --help)\n"},
      {{"info", Path("a.equ"), Path("a.rul"), "--objects"}, "tavlin info: expected one FILE (see tavlin --help)\n"},
  };
  for (const auto& c : cases) {
    TResult r = RunTavlin(c.Words);
    EXPECT_EQ(r.Status, 2) << c.Err;
    EXPECT_EQ(r.Err, c.Err);
    EXPECT_EQ(r.Out, "");
  }
}

TEST_F(FileCommandsTest, InfoOnADamagedFileSaysWhatTheHeaderSaysAndFails) {
  WriteDocument(Path("a.equ"), {Rules});
  const std::string whole = ReadFile(Path("a.equ"));
  std::ofstream(Path("cut.equ"), std::ios::binary) << whole.substr(0, whole.size() / 2);
  TResult r = RunTavlin({"info", Path("cut.equ")});
  EXPECT_EQ(r.Status, 2);
  // The lines drawn from the header are printed although the contents then fail to read, so output
  // and error are both filled. With --objects the same file gives no output at all.
  EXPECT_EQ(r.Out, "file: " + Path("cut.equ") +
                       "\nkind: document (1)\nversion: " + std::to_string(test::CurrentVersion) + "\n");
  EXPECT_EQ(r.Err, Path("cut.equ") + ": File error: Read past end of file\n");
}

TEST_F(FileCommandsTest, ConvertWritesADocumentAgainByteForByte) {
  // The used document has a Geometry rule of its own. Were it written into b.rul with the rules of
  // a.equ, the comparison of the contents below would show one Geometry rule too many.
  WriteDocument(Path("u.equ"), {{"Geometry: z"}});
  WriteDocument(Path("a.equ"), {Rules, {Path("u.equ")}, true});
  TResult r = RunTavlin({"convert", Path("a.equ"), Path("b.equ")});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "wrote " + Path("b.equ") + "\nwrote " + Path("b.rul") + "\n");
  // The new document wrote its page setup as a new break is written;
  // read back, the page setup is anchored at its top-left, and from then
  // on the bytes stay.
  EXPECT_EQ(ReadFile(Path("b.equ")).size(), ReadFile(Path("a.equ")).size());
  EXPECT_EQ(RunTavlin({"convert", Path("b.equ"), Path("c.equ")}).Status, 0);
  EXPECT_EQ(ReadFile(Path("c.equ")), ReadFile(Path("b.equ")));
  // The rule file holds the notations the run has met, so its bytes depend
  // on the run; what it holds is the same.
  auto contents = [&](const std::string& file) {
    const std::string text = RunTavlin({"info", Path(file)}).Out;
    // The first line names the file and differs between the two, so the comparison starts at the
    // first line end. If info printed nothing, find gives npos and substr throws, which fails the
    // test.
    return text.substr(text.find('\n'));
  };
  EXPECT_EQ(contents("b.rul"), contents("a.rul"));

  // With neither rules nor an engine there is nothing for a rule file, so one line is printed and
  // no copy.rul appears.
  WriteDocument(Path("plain.equ"), {{"x"}});
  TResult plain = RunTavlin({"convert", Path("plain.equ"), Path("copy.equ")});
  EXPECT_EQ(plain.Out, "wrote " + Path("copy.equ") + "\n");
  EXPECT_FALSE(fs::exists(Path("copy.rul")));
}

TEST_F(FileCommandsTest, ConvertPrintsPagesToPdfAndNumberedImages) {
  WriteDocument(Path("a.equ"), {Rules});
  TResult pdf = RunTavlin({"convert", Path("a.equ"), Path("a.pdf")});
  EXPECT_EQ(pdf.Status, 0) << pdf.Err;
  EXPECT_EQ(pdf.Out, "wrote 1 page to " + Path("a.pdf") + "\n");
  EXPECT_EQ(ReadFile(Path("a.pdf")).substr(0, 5), "%PDF-");
  TResult png = RunTavlin({"convert", Path("a.equ"), Path("a.png")});
  EXPECT_EQ(png.Status, 0) << png.Err;
  // The first byte of a PNG file is not a letter; the name follows in bytes 1 to 3. Page numbers
  // start at 1 and are there even for a single page, and the missing a-2.png shows that there was
  // just one.
  EXPECT_EQ(ReadFile(Path("a-1.png")).substr(1, 3), "PNG");
  EXPECT_FALSE(fs::exists(Path("a-2.png")));
}

// Page images are named after the output file, whatever its folder is
// called.
TEST_F(FileCommandsTest, ConvertNamesPageImagesAfterTheFileWhateverTheFolder) {
  WriteDocument(Path("a.equ"), {Rules});
  // The folder name contains %1, which looks like a place marker in a format text. A page number
  // filled into a pattern built from the whole path could end up in the folder's name instead of
  // the file's.
  fs::create_directories(Folder / "50%1 off");
  TResult png = RunTavlin({"convert", Path("a.equ"), Path("50%1 off/a.png")});
  EXPECT_EQ(png.Status, 0) << png.Err;
  // The message names the output as it was asked for, a.png, while the file on disk is a-1.png.
  EXPECT_EQ(png.Out, "wrote 1 page to " + Path("50%1 off/a.png") + "\n");
  EXPECT_EQ(ReadFile(Path("50%1 off/a-1.png")).substr(1, 3), "PNG");
}

// The output is a link: the file it names is written, and the link stays.
TEST_F(FileCommandsTest, ConvertWritesThroughALink) {
  WriteDocument(Path("a.equ"), {{"x"}});
  fs::create_directories(Folder / "real");
  for (const char* ext : {".equ", ".pdf"}) {
    SCOPED_TRACE(ext);
    // A file that already stands at the output is replaced without --force for these two types; an
    // HTML export refuses that.
    std::ofstream(Path(std::string("real/out") + ext)) << "old";
    // The target is relative, so it is looked up from the folder of the link and not from the
    // working directory of the test.
    fs::create_symlink(std::string("real/out") + ext, Path(std::string("out") + ext));
    TResult r = RunTavlin({"convert", Path("a.equ"), Path(std::string("out") + ext)});
    EXPECT_EQ(r.Status, 0) << r.Err;
    // symlink_status looks at the link itself; status would follow it and report the file behind
    // it.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path(std::string("out") + ext))));
    const std::string written = ReadFile(Path(std::string("real/out") + ext));
    if (std::string(ext) == ".equ") {
      // The bytes are compared with a second conversion and not with a.equ, because the first
      // rewriting of a new document changes its page setup.
      ASSERT_EQ(RunTavlin({"convert", Path("a.equ"), Path("plain.equ")}).Status, 0);
      EXPECT_EQ(written, ReadFile(Path("plain.equ")));
    } else
      EXPECT_EQ(written.substr(0, 5), "%PDF-");
  }
}

// The disk fills up while the pages are written: the command fails with
// status 2 and says so, and the old output is as it was.
TEST_F(FileCommandsTest, ConvertOnAFullDiskFailsAndKeepsTheOldOutput) {
  WriteDocument(Path("a.equ"), {Rules});
  for (const char* name : {"a.pdf", "a.png"}) {
    SCOPED_TRACE(name);
    // Images are numbered, so the file at risk when a.png is asked for is a-1.png. The old content
    // has to be put there for the test to mean anything.
    const std::string old = std::string(name) == "a.pdf" ? "a.pdf" : "a-1.png";
    std::ofstream(Path(old)) << "old";
    TResult r;
    {
      // The inner block ends the full disk before the checks and before the next round writes its
      // old file; r is declared outside so that the result survives the block.
      const test::TFullDisk full(2000);
      r = RunTavlin({"convert", Path("a.equ"), Path(name)});
    }
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Out, "");
    // rfind with position 0 can only match at the start, so this asks whether the message begins
    // with the text. What follows it, such as a reason, is left open.
    EXPECT_EQ(r.Err.rfind("tavlin convert: File error: Cannot write " + Path(old), 0), 0u) << r.Err;
    EXPECT_EQ(ReadFile(Path(old)), "old");
    // A partly written or temporary file left behind would be a fourth entry.
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 3);  // a.equ, a.rul, old
    // Without this the old a.pdf would still be there in the second round, and the count would be
    // 4.
    fs::remove(Path(old));
  }
}

TEST_F(FileCommandsTest, ConvertRefusesWhatItCannotReadOrWrite) {
  WriteDocument(Path("a.equ"), {Rules});
  // A document with a paragraph but no equation, for the .emf case, which needs an equation to
  // draw.
  WriteDocument(Path("text.equ"), {{}});
  // --forced is refused although it begins with --force, so an option has to match in full. The
  // rule file is refused as input even though it can be read, because it is not a document.
  const struct {
    Texts Words;
    std::string Err;
  } cases[] = {
      {{"convert", Path("a.equ"), Path("a.doc")},
       "tavlin convert: unknown output type '.doc' of " + Path("a.doc") +
           " (expected .equ, .pdf, .png, .rtf, .txt, .html, .csv, .emf or .svg)\n"},
      {{"convert", Path("text.equ"), Path("b.emf")}, "tavlin convert: " + Path("text.equ") + " holds no equation\n"},
      {{"convert", Path("a.equ"), Path("b.equ"), "--forced"},
       "tavlin convert: unknown option '--forced' (see tavlin --help)\n"},
      {{"convert", Path("a.rul"), Path("b.equ")}, Path("a.rul") + ": Can't open a.rul as a document\n"},
      {{"convert", Path("none.equ"), Path("b.equ")}, Path("none.equ") + ": No such file or directory\n"},
      {{"convert", Path("a.equ")}, "tavlin convert: expected IN and OUT (see tavlin --help)\n"},
  };
  for (const auto& c : cases) {
    TResult r = RunTavlin(c.Words);
    EXPECT_EQ(r.Status, 2) << c.Err;
    EXPECT_EQ(r.Err, c.Err);
    EXPECT_EQ(r.Out, "");
  }
  // Three of the cases name b.equ as their output and one names b.emf; a refusal must come before
  // the output is created.
  EXPECT_FALSE(fs::exists(Path("b.equ")));
  EXPECT_FALSE(fs::exists(Path("b.emf")));
}

TEST_F(FileCommandsTest, ConvertExportsTextPagesPicturesAndEngines) {
  WriteDocument(Path("a.equ"), {Rules, {}, true});
  // The images of the page are named after the input, not the output: page.html comes with a-1.png
  // to a-4.png, one for each of the four equations. The lines are compared in order, the page
  // first and then its images. The .emf and .svg exports write a single file although there are
  // four equations.
  const struct {
    std::string Out;
    std::vector<std::string> Written;
  } cases[] = {
      {"a.rtf", {"a.rtf"}},
      {"a.txt", {"a.txt"}},
      {"page.html", {"page.html", "a-1.png", "a-2.png", "a-3.png", "a-4.png"}},
      {"a.csv", {"a.csv"}},
      {"a.emf", {"a.emf"}},
      {"a.svg", {"a.svg"}},
  };
  for (const auto& c : cases) {
    TResult r = RunTavlin({"convert", Path("a.equ"), Path(c.Out)});
    EXPECT_EQ(r.Status, 0) << c.Out << ": " << r.Err;
    std::string lines;
    for (const std::string& file : c.Written) {
      lines += "wrote " + Path(file) + "\n";
      EXPECT_TRUE(fs::exists(Path(file))) << file;
    }
    EXPECT_EQ(r.Out, lines);
  }
  const std::string rtf = ReadFile(Path("a.rtf"));
  EXPECT_EQ(rtf.substr(0, 5), "{\\rtf");
  // The RTF text ends with a zero byte after its last brace. The length 2 is given because the
  // string would otherwise stop at that byte.
  EXPECT_EQ(rtf.substr(rtf.size() - 2), std::string("}\0", 2));
  // The text export holds the paragraph with a CR LF line end and nothing of the equations.
  EXPECT_EQ(ReadFile(Path("a.txt")), "Notes\r\n");
  // The fourth picture belongs to "Geometry: Mult(2, z)"; the alternative text is the expression
  // without the rule name.
  EXPECT_NE(ReadFile(Path("page.html")).find("<img src=\"a-4.png\" alt=\"Mult(2, z)\""), std::string::npos);
  // A heading line, then one line for the engine that WriteDocument adds. Its key, scCtrl |
  // scShift | 'S', is written out as Ctrl+Shift+S and is the one quoted field.
  EXPECT_EQ(ReadFile(Path("a.csv")), "EngName,Rules,Fact,Keystroke\r\nSimplify,Algebra,None,\"Ctrl+Shift+S\"\r\n");
  // An enhanced metafile has its signature at byte 40 of the header, not at the start.
  EXPECT_EQ(ReadFile(Path("a.emf")).substr(40, 4), " EMF");
  EXPECT_NE(ReadFile(Path("a.svg")).find("<svg"), std::string::npos);
}

// The images of an HTML export take names that may stand for other files:
// none is replaced unless asked for.
TEST_F(FileCommandsTest, ConvertReplacesNoFileOfAnHtmlExportUnlessForced) {
  WriteDocument(Path("a.equ"), {{"x", "y"}});
  // The two equations need a-1.png and a-2.png, so the second image meets a file that is already
  // there.
  std::ofstream(Path("a-2.png")) << "someone else's picture";
  TResult refused = RunTavlin({"convert", Path("a.equ"), Path("a.html")});
  EXPECT_EQ(refused.Status, 2);
  EXPECT_EQ(refused.Err, "tavlin convert: " + Path("a-2.png") + " already exists (--force overwrites it)\n");
  EXPECT_EQ(refused.Out, "");
  EXPECT_EQ(ReadFile(Path("a-2.png")), "someone else's picture");
  EXPECT_FALSE(fs::exists(Path("a.html")));
  // a-1.png was free, yet it is not written: all names are checked before the first file is made,
  // so a refusal leaves no half export.
  EXPECT_FALSE(fs::exists(Path("a-1.png")));

  TResult forced = RunTavlin({"convert", "--force", Path("a.equ"), Path("a.html")});
  EXPECT_EQ(forced.Status, 0) << forced.Err;
  EXPECT_EQ(ReadFile(Path("a-2.png")).substr(1, 3), "PNG");
  // By now the page and both images exist, and --force counted only for the command that carried
  // it.
  EXPECT_EQ(RunTavlin({"convert", Path("a.equ"), Path("a.html")}).Status, 2) << "the page itself is not replaced";
}

TEST_F(FileCommandsTest, ConvertImportsAnRTFFileAsANewDocument) {
  // The text has two \par but gives three paragraphs, since \page also ends one: "Title", "One
  // two" and "Three". The one \page makes two pages.
  std::ofstream(Path("in.rtf"), std::ios::binary)
      << "{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s1\\b Heading;}}\\s1\\b Title\\par\\s0 One {\\i two}\\page Three\\par}";
  TResult r = RunTavlin({"convert", Path("in.rtf"), Path("out.equ")});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  EXPECT_EQ(r.Out, "wrote " + Path("out.equ") + "\n");
  EXPECT_FALSE(fs::exists(Path("out.rul")));
  TResult info = RunTavlin({"info", Path("out.equ")});
  EXPECT_EQ(info.Status, 0) << info.Err;
  EXPECT_NE(info.Out.find("paragraphs: 3\nequations: 0\ncontrols: 0\npages: 2\n"), std::string::npos) << info.Out;
  // An RTF file can also go straight to another output type, with no document saved in between.
  TResult pdf = RunTavlin({"convert", Path("in.rtf"), Path("in.pdf")});
  EXPECT_EQ(pdf.Out, "wrote 2 pages to " + Path("in.pdf") + "\n") << pdf.Err;
}

TEST_F(FileCommandsTest, ConvertRefusesRTFThatIsNotRTFOrDamagedAndWritesNothing) {
  // In turn: no {\rtf at the start, one closing brace more than was opened, a group still open at
  // the end, and x where \' needs a hex digit.
  const struct {
    std::string Text;
    std::string Message;
  } cases[] = {
      {"Plain text", "File is not an RTF file"},
      {"{\\rtf1 a\\par}}", "RTF error: Stack underflow"},
      {"{\\rtf1 {\\b cut", "RTF error: The text ends inside a group"},
      {"{\\rtf1 \\'x1}", "RTF error: Invalid hex digit"},
  };
  for (const auto& c : cases) {
    // Opening the stream empties the file first, so bad.rtf holds just the text of this case.
    std::ofstream(Path("bad.rtf"), std::ios::binary) << c.Text;
    TResult r = RunTavlin({"convert", Path("bad.rtf"), Path("out.equ")});
    EXPECT_EQ(r.Status, 2) << c.Text;
    EXPECT_EQ(r.Err, Path("bad.rtf") + ": " + c.Message + "\n");
    EXPECT_EQ(r.Out, "");
    EXPECT_FALSE(fs::exists(Path("out.equ")));
    EXPECT_FALSE(fs::exists(Path("out.rul")));
  }
}

TEST_F(FileCommandsTest, RunUsesDocumentsAndRuleFilesAndWhatTheyUse) {
  WriteDocument(Path("rules.equ"), {Rules, {}, true});
  WriteDocument(Path("user.equ"), {{"x"}, {Path("rules.equ")}});
  // The copy has a name of its own, with no only.equ beside it, so the engine and the rules must
  // come from the rule file alone.
  fs::copy_file(Path("rules.rul"), Path("only.rul"));
  // Three ways to the same rules: the document, its rule file, and user.equ, which has none itself
  // but uses rules.equ. In each, Add(?u, 0) matches Add(y, 0) with ?u = y, so Mult(2, Add(y, 0))
  // becomes Mult(2, y). Mult(1, ?u) does not match, as the factor is 2.
  for (const std::string& used : {Path("rules.equ"), Path("only.rul"), Path("user.equ")}) {
    TResult r = RunTavlin({"run", "Simplify", "--expr", "Mult(2, Add(y, 0))", "--uses", used});
    EXPECT_EQ(r.Status, 0) << used << ": " << r.Err;
    EXPECT_EQ(r.Out, "Mult(2, y)\n") << used;
  }
  // A document and a rule script together.
  std::ofstream(Path("more.rules")) << "Algebra: Assert(Add(0, ?u), ?u)\n";
  // The engine Simplify comes from the document and the rule for a leading 0 from the script; the
  // document's own rule has the 0 second. With ?u = w, Add(0, w) becomes w, so the script's rule
  // has joined the Algebra rules that the engine applies.
  TResult both =
      RunTavlin({"run", "Simplify", "--expr", "Add(0, w)", "--uses", Path("rules.equ"), "--uses", Path("more.rules")});
  EXPECT_EQ(both.Status, 0) << both.Err;
  EXPECT_EQ(both.Out, "w\n");
  TResult missing = RunTavlin({"run", "Simplify", "--expr", "x", "--uses", Path("none.equ")});
  EXPECT_EQ(missing.Status, 2);
  EXPECT_EQ(missing.Err, "Cannot open " + Path("none.equ") + ": not a file\n");
}

}  // namespace
}  // namespace tavlin
