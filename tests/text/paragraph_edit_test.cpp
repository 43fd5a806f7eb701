#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "harness/seams.h"
#include "harness/surface_fixtures.h"
#include "text/paragraph_fixtures.h"

namespace tavlin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ParagraphEditTest = TParagraphTest;

TEST_F(ParagraphEditTest, TypingAndDeletingFollowTheCaret) {
  auto paragraph = Make("");
  for (char c : std::string("ab\t\t\tc")) ASSERT_TRUE(paragraph->InsertChar(c));
  EXPECT_EQ(paragraph->GetText(), "ab\t\t\tc");
  EXPECT_EQ(paragraph->GetCaret(), 6);
  // Three tabs make one tab range.
  EXPECT_THAT(Ranges(paragraph->GetAttrs(), akTab), ElementsAre(TLineSpan{2, 3}));
  // The caret goes inside the tab range that covers 2 to 4. The x splits it into a tab at 2 and
  // two tabs from 4, and deleting the x must leave the text as it was.
  paragraph->SetCaret(3);
  ASSERT_TRUE(paragraph->InsertChar('x'));
  EXPECT_THAT(Ranges(paragraph->GetAttrs(), akTab), ElementsAre(TLineSpan{2, 1}, TLineSpan{4, 2}));
  ASSERT_TRUE(paragraph->Backspace());
  EXPECT_EQ(paragraph->GetText(), "ab\t\t\tc");
  EXPECT_EQ(paragraph->GetCaret(), 3);
  ASSERT_TRUE(paragraph->DeleteChar());
  EXPECT_EQ(paragraph->GetText(), "ab\t\tc");
  // A zero character is refused and leaves the text alone.
  EXPECT_FALSE(paragraph->InsertChar('\0'));
  paragraph->SetCaret(0);
  EXPECT_FALSE(paragraph->Backspace());
  // A caret beyond the end is pulled back to the text length, 5 by now, where there is nothing
  // left for DeleteChar.
  paragraph->SetCaret(99);
  EXPECT_EQ(paragraph->GetCaret(), 5);
  EXPECT_FALSE(paragraph->DeleteChar());
  EXPECT_FALSE(paragraph->IsLayoutValid());
}

TEST_F(ParagraphEditTest, ANewParagraphHoldsItsFirstCharacter) {
  // The character goes in as if typed: the caret stands behind it, and a tab gets its range at
  // once.
  TParagraphObj paragraph(100, Base(), '\t', 200);
  EXPECT_EQ(paragraph.GetText(), "\t");
  EXPECT_EQ(paragraph.GetCaret(), 1);
  EXPECT_THAT(Ranges(paragraph.GetAttrs(), akTab), ElementsAre(TLineSpan{0, 1}));
  EXPECT_EQ(paragraph.FontHeight, 42);
  EXPECT_EQ(paragraph.GetFace(), Base()->FontCache);
  EXPECT_EQ(paragraph.RightMargin, 1000);
}

TEST_F(ParagraphEditTest, BackspaceAtTheStartOfABulletRemovesTheBullet) {
  auto paragraph = Make("item");
  paragraph->BulletOn();
  // The second call must not indent again: the hanging indent stays at 720 and does not grow to
  // 1440.
  paragraph->BulletOn();
  EXPECT_EQ(paragraph->GetFormat().GetLeftIndent(), 720);
  EXPECT_EQ(paragraph->GetFormat().GetFirstIndent(), -720);
  paragraph->SetCaret(0);
  // At position 0 there is no character to delete, so Backspace takes the bullet and its indents
  // instead and reports success. With the bullet gone, the same key does nothing and returns
  // false.
  EXPECT_TRUE(paragraph->Backspace());
  EXPECT_EQ(paragraph->GetText(), "item");
  EXPECT_EQ(paragraph->GetFormat().GetBullet(), 0);
  EXPECT_EQ(paragraph->GetFormat().GetLeftIndent(), 0);
  EXPECT_FALSE(paragraph->Backspace());
}

TEST_F(ParagraphEditTest, CaretMovesByCharacterAndLine) {
  const std::string ten(10, 'm');
  auto paragraph = Make(ten + " " + ten);
  paragraph->Layout(Fixed.DC);
  // The text wraps after the space, so the lines start at 0 and 11. Home from 14 goes to the start
  // of the second line and End to the end of the text.
  paragraph->SetCaret(14);
  paragraph->HomeKey();
  EXPECT_EQ(paragraph->GetCaret(), 11);
  paragraph->EndKey();
  EXPECT_EQ(paragraph->GetCaret(), 21);
  EXPECT_FALSE(paragraph->CharRight());
  paragraph->SetCaret(3);
  // End on the first line stops at 10, before the space, since position 11 already belongs to the
  // next line.
  paragraph->EndKey();
  EXPECT_EQ(paragraph->GetCaret(), 10);
  paragraph->SetCaret(0);
  EXPECT_FALSE(paragraph->CharLeft());
  EXPECT_TRUE(paragraph->CharRight());
  EXPECT_EQ(paragraph->GetCaret(), 1);
}

TEST_F(ParagraphEditTest, WordMovement) {
  //                     0         1         2
  //                     0123456789012345678901234
  auto paragraph = Make("one two,three.  four\tend");
  // Both directions visit the same stops: 0, 4, 7, 13, 16, 20 and 24. The comma at 7 and the full
  // stop at 13 are stops of their own, the two spaces after the full stop are passed together, and
  // the tab at 20 is a stop although no word starts there.
  struct TRow {
    int32_t From;
    bool Left;
    int32_t To;
  };
  // Left stops before a tab, after a space.
  const TRow rows[] = {{24, true, 20}, {20, true, 16},  {16, true, 13},  {13, true, 7},
                       {7, true, 4},   {4, true, 0},    {0, false, 4},   {4, false, 7},
                       {7, false, 13}, {13, false, 16}, {16, false, 20}, {20, false, 24}};
  for (const TRow& row : rows) {
    paragraph->SetCaret(row.From);
    EXPECT_TRUE(row.Left ? paragraph->WordLeft() : paragraph->WordRight()) << row.From;
    EXPECT_EQ(paragraph->GetCaret(), row.To) << row.From << (row.Left ? " left" : " right");
  }
  paragraph->SetCaret(0);
  EXPECT_FALSE(paragraph->WordLeft());
  paragraph->SetCaret(24);
  EXPECT_FALSE(paragraph->WordRight());
}

TEST_F(ParagraphEditTest, FindWholeWordsAndAnyCase) {
  struct TRow {
    const char* Text;
    const char* Search;
    bool MatchCase;
    bool WholeWord;
    int32_t Start;  // -1: not found
  };
  // A whole word is judged by the characters next to the match: the cat inside concatenate is
  // passed over for the one at 12, while brackets and full stops count as borders. Accented
  // letters count as letters, so caf is not a word of its own before \xE9, and \xC9 matches \xE9
  // when case is ignored. An empty search text finds nothing.
  const TRow rows[] = {
      {"the cat.", "cat", true, true, 4},
      {"concatenate cat", "cat", true, true, 12},
      {"cats", "cat", true, true, -1},
      {"cats", "cat", true, false, 0},
      {"The CAT sat", "cat", false, true, 4},
      {"The CAT sat", "cat", true, false, -1},
      {"(cat)", "cat", true, true, 1},
      {"cat", "cat", true, true, 0},
      {"\xC9T\xC9 \xE9t\xE9", "\xE9t\xE9", false, true, 0},
      {"caf\xE9s", "caf", true, true, -1},
      {"", "x", false, false, -1},
      {"abc", "", false, false, -1},
  };
  for (const TRow& row : rows) {
    auto paragraph = Make(row.Text);
    const bool found = paragraph->Find(row.Search, row.MatchCase, row.WholeWord);
    EXPECT_EQ(found, row.Start >= 0) << row.Text << " / " << row.Search;
    // A hit becomes the selection and leaves the caret behind it, and this is what lets the next
    // call go on from there.
    if (found) {
      ASSERT_NE(paragraph->Selection(), nullptr);
      EXPECT_EQ(paragraph->Selection()->Start, row.Start) << row.Text;
      EXPECT_EQ(paragraph->Selection()->Length, int16_t(std::string(row.Search).size()));
      EXPECT_EQ(paragraph->GetCaret(), row.Start + int32_t(std::string(row.Search).size()));
    }
  }
  // The search goes on from the caret.
  auto paragraph = Make("a cat, a cat");
  EXPECT_TRUE(paragraph->Find("cat", true, true));
  EXPECT_TRUE(paragraph->Find("cat", true, true));
  EXPECT_EQ(paragraph->Selection()->Start, 9);
  // The second hit ends at the end of the text, and the search does not start again from the top.
  EXPECT_FALSE(paragraph->Find("cat", true, true));
}

TEST_F(ParagraphEditTest, TheWordCharactersAreLetters) {
  // The counter is an int because a char could not reach 256; the cast below passes the upper half
  // on as whatever sign char has, so IsWordCharacter must cope with negative values.
  for (int c = 0; c < 256; ++c) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 0x8A || c == 0x8C || c == 0x8E ||
                        c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    const bool word = letter || (c >= '0' && c <= '9') || c == '\'' || c == 0x92;
    EXPECT_EQ(IsWordCharacter(static_cast<char>(c)), word) << c;
  }
}

// The literal is broken after \xDF because a hex escape runs on over each hex digit that follows,
// and the e would become part of it.
TEST_F(ParagraphEditTest, NextWordWalksTheWordsOfAccentedText) {
  // Quotes, dashes and the bullet separate words; accented letters do not.
  auto paragraph = Make(
      "\x93\xC9t\xE9\x94 \x96 na\xEFve \x95 don\x92t stra\xDF"
      "e 12");
  std::vector<std::string> words;
  // An empty string marks the end of the words, so it must not be returned for mere separators in
  // between.
  for (std::string word = paragraph->NextWord(); !word.empty(); word = paragraph->NextWord()) words.push_back(word);
  EXPECT_THAT(words, ElementsAre("\xC9t\xE9", "na\xEFve", "don\x92t",
                                 "stra\xDF"
                                 "e",
                                 "12"));
  EXPECT_EQ(paragraph->GetCaret(), paragraph->TextLength());
}

TEST_F(ParagraphEditTest, NextWordPassesOverAWordTooLongToLookUp) {
  auto paragraph = Make(std::string(300, 'a'));
  EXPECT_EQ(paragraph->NextWord(), "");
  // A word of 300 characters is skipped and the search goes on behind it, whereas 249 characters
  // are still returned. The empty result above means that no other word followed.
  auto more = Make(std::string(300, 'a') + " word " + std::string(249, 'b'));
  EXPECT_EQ(more->NextWord(), "word");
  EXPECT_EQ(more->NextWord(), std::string(249, 'b'));
}

TEST_F(ParagraphEditTest, SelectingMarksWhatChangedForRepainting) {
  auto paragraph = Make("abcdefghijklmnop");
  paragraph->SetSelection(0, 10);
  // The start is unchanged, so only the two characters gained, 10 and 11, are left to repaint.
  paragraph->SetSelection(0, 12);
  ASSERT_NE(paragraph->GetRepaint(), nullptr);
  EXPECT_THAT(Ranges(*paragraph->GetRepaint(), akRepaint), ElementsAre(TLineSpan{10, 2}));
  paragraph->ClearChanges();
  // The second argument is where the caret goes, and it may lie before the first. The range is
  // still stored from its lower end, as 5 with length 7, and repainting covers the five characters
  // that lost their selection.
  paragraph->SetSelection(12, 5);
  EXPECT_EQ(paragraph->GetCaret(), 5);
  EXPECT_THAT(Ranges(paragraph->GetAttrs(), akSelection), ElementsAre(TLineSpan{5, 7}));
  EXPECT_THAT(Ranges(*paragraph->GetRepaint(), akRepaint), ElementsAre(TLineSpan{0, 5}));
  EXPECT_EQ(paragraph->SelectedText(), "fghijkl");
  EXPECT_TRUE(paragraph->HasSelectedPart());
  // A selection elsewhere replaces the old one, however far apart.
  paragraph->SetSelection(14, 16);
  EXPECT_THAT(Ranges(paragraph->GetAttrs(), akSelection), ElementsAre(TLineSpan{14, 2}));
  // HasSelectedPart is false when the whole text is selected, so it cannot stand in for
  // IsSelected.
  paragraph->SetSelection(0, 16);
  EXPECT_FALSE(paragraph->HasSelectedPart());
  EXPECT_TRUE(paragraph->IsSelected());
  paragraph->Deselect();
  EXPECT_FALSE(paragraph->IsSelected());
}

// The characters after a changed range stand in a run of their own now,
// whose glyphs are placed anew: the line repaints from the first changed
// character to its right end, and nothing before it.
TEST_F(ParagraphEditTest, InvalidateRepaintsTheLineFromTheFirstChangedCharacter) {
  TScriptedWindow window;
  TFixedMetricsContext context;
  TDC dc(&window);
  dc.BeginDraw(&context);
  auto paragraph = Make("abcdefghijklmnop");
  paragraph->Layout(dc);
  paragraph->SetSelection(0, 10);
  // Reports the first selection, so that clearing the window's list below leaves just the change
  // from 10 to 12 to be measured.
  paragraph->Invalidate(dc, 4);
  window.Invalidated.clear();
  paragraph->SetSelection(0, 12);
  paragraph->Invalidate(dc, 4);
  // Invalidate uses up the repaint list; otherwise the same ranges would be repainted again with
  // the next change.
  EXPECT_EQ(paragraph->GetRepaint(), nullptr);
  // "abcdefghij" ends at 185; one line high, grown by 4.
  const int32_t lineEnd = paragraph->GetBounds().Right;
  ASSERT_GT(lineEnd, 218) << "the line goes on after \"kl\"";
  TLRect logical;
  // The line is 51 high, so growing it by 4 gives -4 to 55, and the left edge 185 becomes 181.
  // QRect takes its bottom right corner as inclusive, hence the - 1 in the comparison.
  ASSERT_TRUE(dc.DocRectToLogical({181, -4, lineEnd + 4, 55}, logical));
  dc.LogicalRectToDevice(logical);
  ASSERT_EQ(window.Invalidated.size(), 1u);
  EXPECT_EQ(window.Invalidated[0],
            QRect(QPoint(logical.Left, logical.Top), QPoint(logical.Right - 1, logical.Bottom - 1)));
  dc.EndDraw();
}

TEST_F(ParagraphEditTest, TrackSelectionAndPointInSelection) {
  const std::string ten(10, 'm');
  auto paragraph = Make(ten + " " + ten);
  // x 40 falls on position 1 of the first line. y 60 is in the second line, which starts at 11,
  // and x 100 is three letters in, so the selection runs from 1 to 14.
  EXPECT_TRUE(paragraph->TrackSelection(Fixed.DC, {40, 10}, {100, 60}, TSelKind::Block));
  EXPECT_THAT(Ranges(paragraph->GetAttrs(), akSelection), ElementsAre(TLineSpan{1, 13}));
  EXPECT_TRUE(paragraph->PointInSelection(Fixed.DC, 200, 20));
  EXPECT_TRUE(paragraph->PointInSelection(Fixed.DC, 50, 70));
  EXPECT_FALSE(paragraph->PointInSelection(Fixed.DC, 150, 70));
  EXPECT_FALSE(paragraph->PointInSelection(Fixed.DC, 10, 20));
  // In Equation mode the paragraph takes no text selection and says so.
  EXPECT_FALSE(paragraph->TrackSelection(Fixed.DC, {0, 0}, {0, 0}, TSelKind::Equation));
}

TEST_F(ParagraphEditTest, ReplacingTheSelection) {
  auto paragraph = Make("one two three");
  Mark(*paragraph, akBold, 4, 3);
  paragraph->SetSelection(4, 7);
  // The caret is put outside the selection on purpose: when the three characters before it go, it
  // has to move from 10 to 7.
  paragraph->SetCaret(10);
  // Null means that nothing replaces the selection. The bold range covered exactly the deleted
  // word and goes with it, so no empty range stays behind.
  paragraph->ReplaceSelection(nullptr);
  EXPECT_EQ(paragraph->GetText(), "one  three");
  EXPECT_EQ(paragraph->GetCaret(), 7);
  EXPECT_FALSE(paragraph->IsSelected());
  EXPECT_THAT(Ranges(paragraph->GetAttrs(), akBold), IsEmpty());

  paragraph->SetSelection(5, 10);
  // The inserted text stays selected, which is why the next ReplaceSelectionText needs no new
  // selection and swaps all three characters for the x. The caret ends behind the insertion, at 5
  // + 3 = 8.
  paragraph->ReplaceSelectionText("3\t4");
  EXPECT_EQ(paragraph->GetText(), "one  3\t4");
  EXPECT_THAT(Ranges(paragraph->GetAttrs(), akSelection), ElementsAre(TLineSpan{5, 3}));
  EXPECT_THAT(Ranges(paragraph->GetAttrs(), akTab), ElementsAre(TLineSpan{6, 1}));
  EXPECT_EQ(paragraph->GetCaret(), 8);
  paragraph->ReplaceSelectionText("x");
  EXPECT_EQ(paragraph->GetText(), "one  x");
  EXPECT_THAT(Ranges(paragraph->GetAttrs(), akTab), IsEmpty());
}

TEST_F(ParagraphEditTest, ReplacingStopsAtTheTextLimit) {
  auto paragraph = Make(std::string(MaxParagraphText - 2, 'a'));
  paragraph->SetSelection(0, 1);
  // One character goes and leaves room for three, so x, y and z fit and the w is cut off.
  paragraph->ReplaceSelectionText("xyzw");
  EXPECT_EQ(paragraph->TextLength(), MaxParagraphText);
  EXPECT_EQ(paragraph->GetText().substr(0, 4), "xyza");
  auto other = Make("b");
  // Join does not cut: when the whole of the other text does not fit, it refuses and changes
  // nothing.
  EXPECT_FALSE(paragraph->Join(*other));
  EXPECT_EQ(paragraph->TextLength(), MaxParagraphText);
}

TEST_F(ParagraphEditTest, CopySplitJoinAndTakeOver) {
  auto paragraph = Make("head\ttail end");
  Mark(*paragraph, akItalic, 2, 8);
  paragraph->SetSelection(3, 9);
  // Ranges are clipped to the copied part and counted from its start: italic over 2 to 9 covers
  // all six characters copied from 3, and the tab at 4 moves to 1. The selection itself is not
  // copied along.
  auto copy = paragraph->CopySelection(TDisplayState::Selected);
  auto* part = dynamic_cast<TParagraphObj*>(copy.get());
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->GetText(), "d\ttail");
  EXPECT_THAT(Ranges(part->GetAttrs(), akItalic), ElementsAre(TLineSpan{0, 6}));
  EXPECT_THAT(Ranges(part->GetAttrs(), akTab), ElementsAre(TLineSpan{1, 1}));
  EXPECT_FALSE(part->IsSelected());
  EXPECT_EQ(part->GetCaret(), 0);

  paragraph->Deselect();
  paragraph->SetCaret(5);
  // Splitting at 5 cuts the italic range as well: three characters stay here and five go to the
  // tail, where they start at 0. Both halves come back laid out.
  auto tail = paragraph->Split(Fixed.DC, 0, 300);
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(paragraph->GetText(), "head\t");
  EXPECT_EQ(tail->GetText(), "tail end");
  EXPECT_EQ(tail->Y, 300);
  EXPECT_EQ(tail->RightMargin, TestColumnRight);
  EXPECT_THAT(Ranges(tail->GetAttrs(), akItalic), ElementsAre(TLineSpan{0, 5}));
  EXPECT_TRUE(tail->IsLayoutValid());
  EXPECT_TRUE(paragraph->IsLayoutValid());
  // The caret now stands at the end of the text, so there is no tail to make.
  EXPECT_EQ(paragraph->Split(Fixed.DC, 0, 400), nullptr);

  // The caret stays at the seam, and the two italic parts, 2 to 4 and 5 to 9, become one range
  // again instead of two that touch.
  ASSERT_TRUE(paragraph->Join(*tail));
  EXPECT_EQ(paragraph->GetText(), "head\ttail end");
  EXPECT_EQ(paragraph->GetCaret(), 5);
  EXPECT_THAT(Ranges(paragraph->GetAttrs(), akItalic), ElementsAre(TLineSpan{2, 8}));
  EXPECT_THAT(Ranges(paragraph->GetAttrs(), akTab), ElementsAre(TLineSpan{4, 1}));

  auto clone = CloneOf(*paragraph);
  auto target = Make("x");
  // Text, ranges and caret all come from the clone; the ownership passes with it, so clone must
  // not be used after this.
  target->TakeOver(std::move(clone));
  EXPECT_EQ(target->GetText(), "head\ttail end");
  EXPECT_EQ(target->GetCaret(), 5);
  EXPECT_THAT(Ranges(target->GetAttrs(), akItalic), ElementsAre(TLineSpan{2, 8}));
}

TEST_F(ParagraphEditTest, FontFlagsToggleTheStyle) {
  TStyleObj* bold = Sheet->AddCopy("Strong", *Base());
  bold->SetStyle(fsBold);
  auto paragraph = Make("plain text");
  paragraph->SetStyle(bold);
  paragraph->SetSelection(0, 5);
  // Bold off on a bold style is a bold range.
  paragraph->ApplyFormat(TFormatCmdObj::FontAttribute(akBold, false));
  EXPECT_THAT(Ranges(paragraph->GetAttrs(), akBold), ElementsAre(TLineSpan{0, 5}));
  bool isBold = true, italic = true, bullet = true, underline = true;
  EXPECT_TRUE(paragraph->GetFontFlags(isBold, italic, bullet, underline));
  EXPECT_FALSE(isBold);
  EXPECT_FALSE(italic);
  EXPECT_FALSE(bullet);
  // The selection mixes letters 3 and 4, not bold, with 5 to 7, which follow the bold style; the
  // answer for such a mix is not bold.
  paragraph->SetSelection(3, 8);
  paragraph->GetFontFlags(isBold, italic, bullet, underline);
  EXPECT_FALSE(isBold);
  paragraph->Deselect();
  paragraph->SetCaret(7);
  paragraph->GetFontFlags(isBold, italic, bullet, underline);
  EXPECT_TRUE(isBold);
  paragraph->SetCaret(paragraph->TextLength());
  paragraph->GetFontFlags(isBold, italic, bullet, underline);
  EXPECT_FALSE(isBold);
  paragraph->SetSelection(2, 4);
  // Back to the style's bold for 2 and 3, so those two are cut out of the range from 0 to 4,
  // leaving 0 to 1 and 4.
  paragraph->ApplyFormat(TFormatCmdObj::FontAttribute(akBold, true));
  EXPECT_THAT(Ranges(paragraph->GetAttrs(), akBold), ElementsAre(TLineSpan{0, 2}, TLineSpan{4, 1}));
}

TEST_F(ParagraphEditTest, ParagraphCommands) {
  auto paragraph = Make("text", 1000);
  TTabCtrlObj tabs(true, 254);  // 1440 twips
  paragraph->SetTabCtrl(&tabs);
  paragraph->ApplyFormat(TFormatCmdObj::Move(TFormatCommand::MoveRight, 0));
  EXPECT_EQ(paragraph->GetFormat().GetLeftIndent(), 1440);
  // A second full step would reach 2880 twips, already past the limit, so the third call has
  // nothing to add.
  paragraph->ApplyFormat(TFormatCmdObj::Move(TFormatCommand::MoveRight, 0));
  paragraph->ApplyFormat(TFormatCmdObj::Move(TFormatCommand::MoveRight, 0));
  // No further than 508 short of the right margin: 492 units, 139 points.
  EXPECT_EQ(paragraph->GetFormat().GetLeftIndent(), 2780);
  paragraph->ApplyFormat(TFormatCmdObj::Move(TFormatCommand::MoveLeft, 0));
  paragraph->ApplyFormat(TFormatCmdObj::Move(TFormatCommand::MoveLeft, 0));
  // The steps to the left stop at 0 and never make the indent negative.
  paragraph->ApplyFormat(TFormatCmdObj::Move(TFormatCommand::MoveLeft, 0));
  EXPECT_EQ(paragraph->GetFormat().GetLeftIndent(), 0);
  paragraph->ApplyFormat(TFormatCmdObj::Alignment(2));
  EXPECT_EQ(paragraph->GetFormat().GetAlignment(), AlignCentre);
  paragraph->ApplyFormat(TFormatCmdObj::SetFontSize(20));
  // The height is the size in tenths of a millimetre: 20 * 254 / 72 = 70.6, rounded to 71.
  EXPECT_EQ(paragraph->FontHeight, 71);
  EXPECT_EQ(paragraph->FontSizeText(), "20");
  EXPECT_EQ(paragraph->LineHeight(), 85);
  paragraph->ApplyFormat(TFormatCmdObj::SetFontFace("Arial"));
  EXPECT_EQ(paragraph->FontName(), "Arial");
  paragraph->ApplyFormat(TFormatCmdObj::Bullet(true));
  EXPECT_EQ(paragraph->GetFormat().GetBullet(), 1);
  // Setting a style drops the bullet, face and size that were set on the paragraph directly.
  paragraph->ApplyFormat(TFormatCmdObj::SetStyle(Base()));
  EXPECT_EQ(paragraph->GetFormat().GetBullet(), 0);
  EXPECT_EQ(paragraph->FontName(), "Times New Roman");
  EXPECT_EQ(paragraph->FontHeight, 42);
  // Ranges from a command stay within the text and only of stored kinds.
  paragraph->ApplyFormat(TFormatCmdObj::AddAttr(std::make_unique<TAttrObj>(2, 50, akUnderline)));
  paragraph->ApplyFormat(TFormatCmdObj::AddAttr(std::make_unique<TAttrObj>(0, 2, akLine)));
  paragraph->ApplyFormat(TFormatCmdObj::AddAttr(std::make_unique<TAttrObj>(0, 2, akJump)));
  EXPECT_THAT(Ranges(paragraph->GetAttrs(), akUnderline), ElementsAre(TLineSpan{2, 2}));
  EXPECT_EQ(paragraph->GetAttrs().GetCount(), 1);
}

TEST_F(ParagraphEditTest, StyleChangesCarryWhatFollowedTheStyle) {
  TStyleObj* style = Sheet->AddCopy("Body", *Base());
  auto own = Make("own");
  own->SetStyle(style);
  own->ApplyFormat(TFormatCmdObj::SetFontSize(20));
  auto plain = Make("plain");
  plain->SetStyle(style);
  style->SetSize(14);
  style->SetFace("Arial");
  // The style is changed first and the paragraphs are told afterwards. A property that the
  // paragraph had set for itself stays, here the size 20, while the face it had left to the style
  // turns to Arial. The plain paragraph follows in both, and 14 * 254 / 72 gives 49.
  own->StyleChanged(style);
  plain->StyleChanged(style);
  EXPECT_EQ(plain->FontHeight, 49);
  EXPECT_EQ(plain->FontName(), "Arial");
  EXPECT_EQ(own->FontHeight, 71);
  EXPECT_EQ(own->FontName(), "Arial");

  TStyleList other;
  own->EditFormat().SetAlignment(AlignRight);
  // The paragraph changes over to the style of the same name in the other list. Its format has to
  // be based on that style too, or it would go on pointing into the old list, and its own
  // alignment must survive.
  own->RebindStyle(other);
  EXPECT_EQ(own->Style, other.FindByName("Body"));
  EXPECT_EQ(own->GetFormat().GetAlignment(), AlignRight);
  EXPECT_EQ(own->GetFormat().GetBasedOn(), own->Style);
}

TEST_F(ParagraphEditTest, SetTextKeepsOnlyItsTabs) {
  auto paragraph = Make("old");
  Mark(*paragraph, akBold, 0, 3);
  // Old ranges described the old text, so they go; tab ranges are built anew from the characters.
  paragraph->SetText("a\tb");
  EXPECT_EQ(paragraph->GetCaret(), 3);
  EXPECT_THAT(Ranges(paragraph->GetAttrs(), akBold), IsEmpty());
  EXPECT_THAT(Ranges(paragraph->GetAttrs(), akTab), ElementsAre(TLineSpan{1, 1}));
  EXPECT_FALSE(paragraph->IsEmpty());
  EXPECT_TRUE(TParagraphObj().IsEmpty());
}

// --- Jumps ------------------------------------------------------------------

class ParagraphJumpTest : public TParagraphTest {
protected:
  void TearDown() override {
    // The dialogs are set through a free function and so outlast a test, while their lambdas refer
    // to its local variables. They must be cleared before another test could call them.
    SetJumpDialogs({});
    TParagraphTest::TearDown();
  }
};

TEST_F(ParagraphJumpTest, ANewJumpTakesTheChosenDocument) {
  TScriptedFileDialogs files;
  TScriptedMessages messages;
  auto paragraph = Make("see the other file");
  paragraph->SetSelection(8, 13);
  TFileNameObj name("", "/docs/this.equ");

  files.Cancel();
  EXPECT_EQ(paragraph->EditJump(name, 0), TJumpEdit::Cancelled);
  files.Choose("/docs/*.equ");
  // A name with a wildcard is refused with a message and ends like a cancelled dialog, leaving no
  // half-made jump at the caret.
  EXPECT_EQ(paragraph->EditJump(name, 0), TJumpEdit::Cancelled);
  EXPECT_EQ(messages.Only().Text, "/docs/*.equ is not a valid file name");
  EXPECT_EQ(messages.Only().Kind, TMsgKind::Error);
  EXPECT_EQ(paragraph->JumpAtCaret(), nullptr);

  files.Choose("/docs/other.equ");
  EXPECT_EQ(paragraph->EditJump(name, 0), TJumpEdit::Done);
  ASSERT_EQ(files.Requests().size(), 3u);
  EXPECT_EQ(files.Requests()[0].Title, "Select destination of jump");
  // The chooser starts from the directory of the name passed in, with *.equ in place of its file
  // name.
  EXPECT_EQ(files.Requests()[0].FileName, "/docs/*.equ");
  TAttrJumpObj* jump = paragraph->JumpAtCaret();
  ASSERT_NE(jump, nullptr);
  EXPECT_EQ(jump->Start, 8);
  EXPECT_EQ(jump->Length, 5);
  EXPECT_EQ(jump->Target->Path(), "/docs/other.equ");
  // The name is passed in as the starting point and comes back holding the chosen document.
  EXPECT_EQ(name.Path(), "/docs/other.equ");
}

TEST_F(ParagraphJumpTest, TheJumpDialogEditsOrRemovesAJump) {
  std::vector<std::string> shown;
  TJumpAnswer answer = TJumpAnswer::OK;
  TJumpDialogs dialogs;
  dialogs.EditJump = [&](TFileNameObj& target, const std::string& text) {
    shown.push_back(text);
    target.Assign(TFileNameObj("", "/docs/moved.equ"));
    // Captured by reference, so the test can change the reply between calls without installing the
    // dialogs again.
    return answer;
  };
  SetJumpDialogs(dialogs);
  auto paragraph = Make("see the other file");
  Jump(*paragraph, 8, 5, "/docs/other.equ");
  TFileNameObj name;

  paragraph->SetSelection(9, 18);
  // The text already has a jump under the selection, so the jump dialog is asked and not the file
  // chooser. The jump then takes over the selected range, moving from 8 with length 5 to 9 with
  // length 9.
  EXPECT_EQ(paragraph->EditJump(name, 0), TJumpEdit::Done);
  EXPECT_EQ(shown.back(), "ther file");
  EXPECT_EQ(name.Path(), "/docs/moved.equ");
  EXPECT_THAT(Ranges(paragraph->GetAttrs(), akJump), ElementsAre(TLineSpan{9, 9}));

  paragraph->Deselect();
  paragraph->SetCaret(12);
  answer = TJumpAnswer::Cancel;
  EXPECT_EQ(paragraph->EditJump(name, 0), TJumpEdit::Cancelled);
  // With no selection, the text offered is that of the jump around the caret.
  EXPECT_EQ(shown.back(), "ther file");
  EXPECT_EQ(paragraph->EditJump(name, 1), TJumpEdit::Cancelled);
  answer = TJumpAnswer::Remove;
  EXPECT_EQ(paragraph->EditJump(name, 0), TJumpEdit::Removed);
  EXPECT_EQ(paragraph->JumpAtCaret(), nullptr);
}

TEST_F(ParagraphJumpTest, ModeTwoSetsTheTargetWithoutAsking) {
  auto paragraph = Make("one two three");
  Jump(*paragraph, 0, 3, "/docs/one.equ");
  Jump(*paragraph, 8, 5, "/docs/three.equ");
  paragraph->SetSelection(2, 9);
  TFileNameObj name("", "/docs/new.equ");
  // Both jumps touch the selection from 2 to 9. Kept beside the new range, the one at 8 would
  // leave two targets for the same character.
  EXPECT_EQ(paragraph->EditJump(name, 2), TJumpEdit::Done);
  // The jump under the selection took its range; the one it now overlaps went.
  ASSERT_THAT(Ranges(paragraph->GetAttrs(), akJump), ElementsAre(TLineSpan{2, 7}));
  EXPECT_EQ(paragraph->JumpAtCaret()->Target->Path(), "/docs/new.equ");
  paragraph->Deselect();
  // Without a selection this mode gives up, even though a jump was just set.
  EXPECT_EQ(paragraph->EditJump(name, 2), TJumpEdit::Cancelled);
}

}  // namespace
}  // namespace tavlin::test
