// The document window's file commands: save, save as and their questions,
// the close question, exports and printing, answered through the seams.
#include "shell/ui/document_win_fixture.h"

namespace tavlin::test {
namespace {

// ---------------------------------------------------------------------------
// Saving and closing

TEST_F(DocumentWinTest, SaveWritesTheDocumentAndClearsTheModifiedMark) {
  TDocumentWin& window = Open();
  AddText("kept");
  // Checked before the save, so that the false after it can only mean that the save cleared the
  // mark.
  ASSERT_TRUE(window.Modified());
  std::string recent;
  window.OnAddRecent = [&](const std::string& name) { recent = name; };
  EXPECT_TRUE(window.Save());
  EXPECT_FALSE(window.Modified());
  EXPECT_EQ(recent, PathOf("paper.equ"));
  EXPECT_NE(Content(PathOf("paper.equ")).find("kept"), std::string::npos);
}

TEST_F(DocumentWinTest, AFailedSaveShowsWhyAndKeepsTheDocumentModified) {
  TDocumentWin& window = Open();
  AddText("a paragraph long enough not to fit");
  {
    // The full disk lasts as long as this object. The block ends it before the checks, so they and
    // the fixture's clean-up run with the disk back to normal.
    const test::TFullDisk disk(16);
    EXPECT_FALSE(window.Save());
  }
  EXPECT_TRUE(window.Modified());
  ASSERT_EQ(Boxes.Messages().size(), 1u);
  EXPECT_EQ(Boxes.Messages()[0].Kind, TMsgKind::Error);
  // The folder is fresh, so a file here could only be a partial one left by the failed save.
  EXPECT_FALSE(fs::exists(PathOf("paper.equ")));
}

TEST_F(DocumentWinTest, ANameThatCannotBeCreatedGoesOnToSaveAs) {
  // Nothing creates missing-folder, so the document can be opened under this name but no file can
  // be written there.
  TDocumentWin& window = Open("missing-folder/paper.equ");
  AddText("text");
  test::TScriptedFileDialogs dialogs;
  dialogs.Choose(PathOf("elsewhere.equ"));
  Boxes.Answer(TMsgButton::OK);  // the not-legal message
  Boxes.Answer(TMsgButton::OK);  // "Save file as ..."
  EXPECT_TRUE(window.Save());
  // At least two, as a fatal check: the lines below index both messages, and a shorter list would
  // be read out of bounds.
  ASSERT_GE(Boxes.Messages().size(), 2u);
  EXPECT_EQ(Boxes.Messages()[0].Text, PathOf("missing-folder/paper.equ") + " is not a legal file name");
  EXPECT_EQ(Boxes.Messages()[1].Text, "Save file as " + PathOf("elsewhere.equ"));
  ASSERT_EQ(dialogs.Requests().size(), 1u);
  EXPECT_EQ(dialogs.Requests()[0].Title, "Save As");
  EXPECT_EQ(dialogs.Requests()[0].HelpContext, hcSaveAs);
  // The window takes over the new name once the save under it has gone through.
  EXPECT_EQ(window.FileName().Path(), PathOf("elsewhere.equ"));
  EXPECT_TRUE(fs::exists(PathOf("elsewhere.equ")));
}

TEST_F(DocumentWinTest, SaveAsOverAnExistingFileAsksTwiceAndCancelLeavesItUnsavedAndUnrenamed) {
  TDocumentWin& window = Open();
  AddText("text");
  { std::ofstream(PathOf("other.equ")) << "someone else's"; }
  test::TScriptedFileDialogs dialogs;
  dialogs.Choose(PathOf("other.equ"));
  // Answers are used in the order they are queued. This OK goes to the first message, and the
  // Cancel after it meets the overwrite question, which is message 1.
  Boxes.Answer(TMsgButton::OK);
  Boxes.Answer(TMsgButton::Cancel);
  EXPECT_FALSE(window.SaveAs());
  ASSERT_EQ(Boxes.Messages().size(), 2u);
  EXPECT_EQ(Boxes.Messages()[1].Text, PathOf("other.equ") + " already exists, overwrite it?");
  // The name must not change before the overwrite question is answered, or a cancelled save as
  // would leave the window pointing at the other file.
  EXPECT_EQ(window.FileName().Path(), PathOf("paper.equ"));
  EXPECT_TRUE(window.Modified());
  EXPECT_EQ(Content(PathOf("other.equ")), "someone else's");
}

// One row of the close test: the answer given and the state of the disk, then whether the window
// should close and whether the file should exist afterwards.
struct TCloseCase {
  const char* Name;
  TMsgButton Answer;
  bool FullDisk;
  bool Closes;
  bool Written;
};

class DocumentWinCloseTest : public DocumentWinTest, public ::testing::WithParamInterface<TCloseCase> {};

TEST_P(DocumentWinCloseTest, TheSaveQuestionDecidesWhetherTheWindowCloses) {
  const TCloseCase& row = GetParam();
  TDocumentWin& window = Open();
  AddText("a paragraph long enough not to fit");
  Boxes.Answer(row.Answer);
  bool closed = false;
  {
    // A null pointer leaves the disk alone for the rows that need a working one. The block ends
    // the full disk before the checks, which is why closed is declared outside it.
    std::unique_ptr<test::TFullDisk> disk = row.FullDisk ? std::make_unique<test::TFullDisk>(16) : nullptr;
    closed = window.close();
  }
  EXPECT_EQ(closed, row.Closes);
  // One message in the first three rows, two when the save fails, so the common part asks only for
  // the first. The exact count for the failing row follows below.
  ASSERT_GE(Boxes.Messages().size(), 1u);
  EXPECT_EQ(Boxes.Messages()[0].Text, PathOf("paper.equ") + " has changed, save file?");
  EXPECT_EQ(Boxes.Messages()[0].Buttons, mbYesNoCancel);
  EXPECT_EQ(fs::exists(PathOf("paper.equ")), row.Written);
  if (row.FullDisk) {
    // The failure was shown and the document is still unsaved.
    ASSERT_EQ(Boxes.Messages().size(), 2u);
    EXPECT_EQ(Boxes.Messages()[1].Kind, TMsgKind::Error);
    EXPECT_TRUE(window.Modified());
  }
}

// Only a Yes whose save succeeds both closes and writes. No closes without a file, while Cancel
// and a failed save keep the window open. The names become part of the test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Answers, DocumentWinCloseTest,
                         ::testing::Values(TCloseCase{"Cancel", TMsgButton::Cancel, false, false, false},
                                           TCloseCase{"No", TMsgButton::No, false, true, false},
                                           TCloseCase{"Yes", TMsgButton::Yes, false, true, true},
                                           TCloseCase{"YesButTheSaveFails", TMsgButton::Yes, true, false, false}),
                         [](const ::testing::TestParamInfo<TCloseCase>& row) { return std::string(row.param.Name); });

TEST_F(DocumentWinTest, AnUnmodifiedDocumentClosesWithoutAsking) {
  TDocumentWin& window = Open();
  EXPECT_TRUE(window.close());
  EXPECT_TRUE(Boxes.Messages().empty());
}

TEST_F(DocumentWinTest, DestructionClearsTheCurrentFileAndReleasesTheRecord) {
  TDocumentWin& window = Open();
  // Read only while the window lives. After the reset the record is looked up by its name, since
  // this pointer may no longer be valid.
  TFileUseObj* record = &window.FileUse();
  EXPECT_EQ(record->Active, 1);
  // Only the window goes. The file manager belongs to the fixture and stays, so it can still be
  // asked about the file.
  Window.reset();
  EXPECT_EQ(Files->Current, nullptr);
  EXPECT_EQ(Files->Find(TFileNameObj("", PathOf("paper.equ"))), nullptr) << "nothing uses it any more";
}

// ---------------------------------------------------------------------------
// Exports and printing

TEST_F(DocumentWinTest, TheTextExportWritesTheChosenFileAndSaysSo) {
  TDocumentWin& window = Open();
  AddText("exported words");
  test::TScriptedFileDialogs dialogs;
  dialogs.Choose(PathOf("out.txt"));
  window.ExportText();
  ASSERT_EQ(dialogs.Requests().size(), 1u);
  EXPECT_EQ(dialogs.Requests()[0].Title, "Save As Text");
  // The proposed name is the document's own with the extension changed, paper.equ to paper.txt.
  // The dialog then picks out.txt, so the check of that file shows that the choice wins over the
  // proposal.
  EXPECT_EQ(dialogs.Requests()[0].FileName, PathOf("paper.txt"));
  EXPECT_EQ(dialogs.Requests()[0].HelpContext, hcExport);
  EXPECT_NE(Content(PathOf("out.txt")).find("exported words"), std::string::npos);
  ASSERT_EQ(Boxes.Messages().size(), 1u);
  EXPECT_EQ(Boxes.Messages()[0].Text, "Export complete");
}

TEST_F(DocumentWinTest, AnExportOverAnExistingFileCancelledWritesNothing) {
  TDocumentWin& window = Open();
  AddText("exported words");
  { std::ofstream(PathOf("out.rtf")) << "keep me"; }
  test::TScriptedFileDialogs dialogs;
  dialogs.Choose(PathOf("out.rtf"));
  Boxes.Answer(TMsgButton::Cancel);
  window.ExportRTF();
  EXPECT_EQ(Content(PathOf("out.rtf")), "keep me");
  // Exactly one message: the overwrite question, with no "Export complete" after the Cancel.
  ASSERT_EQ(Boxes.Messages().size(), 1u);
  EXPECT_EQ(Boxes.Messages()[0].Text, PathOf("out.rtf") + " already exists, overwrite it?");
}

TEST_F(DocumentWinTest, PrintPaintsThePagesOnThePrinter) {
  TDocumentWin& window = Open();
  AddText("printed words");
  int offered = 0;
  // Takes the place of the print dialog. It sends the output to a PDF file in the test's folder,
  // so no real printer is needed, and returning true lets the printing go on.
  window.PrintDialog = [&](QPrinter& printer, int pages) {
    offered = pages;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(PathOf("printed.pdf")));
    return true;
  };
  window.Print();
  EXPECT_EQ(offered, 1);
  // A PDF file starts with these five characters. If nothing was printed, Content returns an empty
  // string, and substr(0, 5) of that is empty too, so the check fails without throwing.
  EXPECT_EQ(Content(PathOf("printed.pdf")).substr(0, 5), "%PDF-");
  EXPECT_TRUE(Boxes.Messages().empty());
}

}  // namespace
}  // namespace tavlin::test
