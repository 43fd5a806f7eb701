// The clipboard on the offscreen platform's real QClipboard: the formats a
// copy offers for one equation and for paragraphs, the round trip through
// the private block, private blocks that do not read (cut short, another
// version or signature, other objects, noise), the paste order, and plain
// text made into paragraphs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QStringList>

#include "display/format_cmd.h"
#include "display/math_name_list.h"
#include "interchange/math_clipboard.h"
#include "interchange/private_block.h"
#include "interchange/rtf_fixtures.h"
#include "interchange/writer_fixtures.h"
#include "math/math_only_obj.h"
#include "math/rule_disp_obj.h"
#include "support/text_codec.h"
#include "text/attr_list.h"

namespace tavlin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

// Runs the board against the application's one clipboard, with the document and defaults of the
// base fixture. Board is made anew for each test, and its Defaults pointer has to be set again by
// a test that calls NewDocument().
class ClipboardTest : public TWriterTest {
protected:
  void SetUp() override {
    TWriterTest::SetUp();
    Board = std::make_unique<TMathClipBoard>(*QGuiApplication::clipboard());
    Board->Defaults = Defaults.get();
  }
  // The board goes first because it points at the defaults. The clipboard outlives the test, so
  // without clearing it the next test would still find these formats.
  void TearDown() override {
    Board.reset();
    QGuiApplication::clipboard()->clear();
    TWriterTest::TearDown();
  }

  // The data belongs to the clipboard, so the reference holds only until Offer(), a copy or
  // clear() changes the contents.
  static const QMimeData& OnTheClipboard() { return *QGuiApplication::clipboard()->mimeData(); }

  static QStringList Formats() {
    QStringList formats = OnTheClipboard().formats();
    formats.sort();
    return formats;
  }

  // Puts formats on the clipboard as another program would.
  static void Offer(const std::vector<std::pair<const char*, QByteArray>>& formats, const QString& text = {}) {
    auto data = new QMimeData;
    for (const auto& [mime, bytes] : formats) data->setData(mime, bytes);
    // Without text there is no text/plain format at all, rather than an empty one.
    if (!text.isEmpty()) data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
  }

  QByteArray Block() {
    const std::vector<uint8_t> block = WritePrivateBlock(*Defaults, *Doc);
    return QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size()));
  }

  // A styled paragraph with a bold word and an equation that is a rule.
  TMathObj* StyledAndRule() {
    TStyleObj* quote = Defaults->Styles->AddCopy("Quote", *Text());
    quote->SetStyle(fsItalic);
    TParagraphObj* paragraph = AddText(0, "a bold word");
    paragraph->SetStyle(quote);
    // Though the command comes from RemoveAttr(), the paragraph ends up with the attribute: 4
    // characters from position 2 cover "bold", which Describe() shows as b2+4.
    paragraph->ApplyFormat(TFormatCmdObj::RemoveAttr(std::make_unique<TAttrObj>(2, 4, akBold)));
    TMathObj* equation = AddEquation(100, "Add(x, 1)");
    std::unique_ptr<TRuleDispObj> label = TRuleDispObj::Create(*equation, &Defaults->Styles->ParamStyle());
    // The reference is taken before label is moved into the equation, because label is empty
    // afterwards and the set is still to be given.
    TRuleDispObj& made = *label;
    equation->AttachRule(std::move(label), true);
    made.SetSet(NameList->GetID("Algebra"));
    return equation;
  }

  static TMathObj* EquationIn(TDisplayCollection& collection) {
    for (TObject* item : collection)
      if (auto* equation = dynamic_cast<TMathObj*>(item)) return equation;
    return nullptr;
  }

  std::unique_ptr<TMathClipBoard> Board;
};

// The formats follow the content: the cases with an equation offer a bitmap, those with a
// paragraph offer plain text and RTF under two names, and the mixture offers both sets. The
// metafile and the private block are in each case.
TEST_F(ClipboardTest, OneEquationAndTwoParagraphsOfferTheirFormats) {
  const struct {
    const char* Name;
    std::function<void()> Build;
    QStringList Formats;
  } cases[] = {
      {"one equation", [&] { AddEquation(0, "Frac(x, 2)"); }, {BitmapMime, MetafileMime, TavlinDataMime}},
      {"two paragraphs",
       [&] {
         AddText(0, "first");
         AddText(102, "second");
       },
       {AltRTFMime, TavlinDataMime, MetafileMime, "text/plain", RTFMime}},
      {"one paragraph",
       [&] { AddText(0, "alone"); },
       {AltRTFMime, TavlinDataMime, MetafileMime, "text/plain", RTFMime}},
      {"a paragraph and an equation",
       [&] {
         AddText(0, "text");
         AddEquation(100, "y");
       },
       {AltRTFMime, TavlinDataMime, BitmapMime, MetafileMime, "text/plain", RTFMime}},
  };
  for (const auto& c : cases) {
    // Build runs only now, on a fresh document, so no case inherits the objects of the one before.
    NewDocument();
    Board->Defaults = Defaults.get();
    c.Build();
    Board->CopyCollection(Surface, *Doc, 1);
    QStringList expected = c.Formats;
    expected.sort();
    EXPECT_EQ(Formats(), expected) << c.Name;
    EXPECT_TRUE(Board->CanPaste()) << c.Name;
  }
}

TEST_F(ClipboardTest, EachFormatHoldsWhatItsReadersExpect) {
  AddText(0, "first");
  AddText(102, "second");
  AddEquation(200, "Frac(x, 2)");
  Board->CopyCollection(Surface, *Doc, 1);
  const QMimeData& data = OnTheClipboard();

  // The RTF of the writer, without its zero byte, under both names.
  std::string rtf = RTFExport();
  ASSERT_EQ(rtf.back(), '\0');
  rtf.pop_back();
  EXPECT_EQ(data.data(RTFMime).toStdString(), rtf);
  EXPECT_EQ(data.data(AltRTFMime), data.data(RTFMime));
  EXPECT_EQ(data.text(), FromWindows1252(*Doc->PlainText()));
  // The second paragraph's top at 102 leaves one empty line between the two, hence two line ends
  // in a row.
  EXPECT_TRUE(data.text().contains("first\r\n\r\nsecond"));
  // A metafile starts with its header record, whose type is the 32-bit little-endian number 1. The
  // length 4 is given because the string would otherwise end at its first zero byte.
  EXPECT_THAT(data.data(MetafileMime).left(4).toStdString(), StartsWith(std::string("\x01\0\0\0", 4)));
  EXPECT_FALSE(QImage::fromData(data.data(BitmapMime), "PNG").isNull());
  // The 39 bytes are the version word 0x042b (1067), the length word 0x22 (34), the 34 characters
  // of the signature and a closing zero.
  EXPECT_THAT(data.data(TavlinDataMime).toStdString(),
              StartsWith(std::string("\x2b\x04\x22\0Orbeck Software - Tavlin Version 1\0", 39)));
}

// What the program copies comes back as it was: objects, attributes, the
// style with its name and the rule's set, in styles of the pasted defaults.
TEST_F(ClipboardTest, TheProgramGetsBackWhatItCopied) {
  TMathObj* equation = StyledAndRule();
  const std::vector<std::string> shape = Describe(*Doc);
  Board->CopyCollection(Surface, *Doc, 1);

  std::unique_ptr<TDisplayCollection> pasted = Board->PasteCollection();
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(Describe(*pasted), shape);
  // Pins the shape itself, so that two equally empty descriptions cannot pass as a round trip.
  EXPECT_THAT(shape, ElementsAre("P:a bold word b2+4", "O"));
  const TParagraphObj& paragraph = *ParagraphsOf(*pasted).at(0);
  EXPECT_EQ(paragraph.Style->GetName(), "Quote");
  // The style must be the one in the pasted collection's own defaults, not a pointer into the
  // styles of the copied document.
  EXPECT_EQ(paragraph.Style, pasted->GetDefaults().Styles->FindByName("Quote"));
  EXPECT_NE(&pasted->GetDefaults(), Defaults.get());

  TMathObj* back = EquationIn(*pasted);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(PrintExpr(*TMathOnlyObj::FromMathObj(*back)), PrintExpr(*TMathOnlyObj::FromMathObj(*equation)));
  auto* rule = dynamic_cast<TRuleDispObj*>(back->FindRuleMarker());
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(*NameList->NameOf(rule->GetSetID()), "Algebra");
}

// A block from anywhere: whatever does not read as a sound block of this
// version is nothing to paste, never a crash.
TEST_F(ClipboardTest, APrivateBlockThatDoesNotReadIsNothingToPaste) {
  StyledAndRule();
  const QByteArray block = Block();
  QByteArray otherVersion = block, otherSignature = block, noDefaults = block;
  otherVersion[0] = 0x2a;  // 1066
  otherSignature[10] = 'X';
  // 4 + 34 + 1 is 39, the first byte after the signature and its closing zero; bytes 39 and 40 are
  // both cleared.
  noDefaults[4 + 34 + 1] = 0;  // nil where the defaults stand
  noDefaults[4 + 34 + 2] = 0;
  QByteArray noise(block.size(), '\0');
  // The noise is the same on each run and as long as the block. It begins 13, 151, so even its
  // version word is wrong.
  for (qsizetype i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
  std::vector<std::pair<std::string, QByteArray>> cases = {
      {"empty", {}},
      {"the version word only", block.left(2)},
      {"another version", otherVersion},
      {"another signature", otherSignature},
      {"no defaults", noDefaults},
      {"noise", noise},
  };
  // Cut short anywhere.
  for (qsizetype size = 3; size < block.size(); size += std::max<qsizetype>(1, block.size() / 97))
    cases.emplace_back("cut to " + std::to_string(size) + " bytes", block.left(size));
  // The loop's step can pass over the last size: a block of 1000 bytes is cut at 3, 13 and so on
  // up to 993, so the cut to 999 is added here.
  cases.emplace_back("cut by one byte", block.left(block.size() - 1));

  for (const auto& [name, bytes] : cases) {
    Offer({{TavlinDataMime, bytes}});
    // CanPaste() is true even for a block that PasteCollection() then refuses, so a caller must
    // still check the pasted collection for null.
    EXPECT_TRUE(Board->CanPaste()) << name;
    EXPECT_EQ(Board->PasteCollection(), nullptr) << name;
    EXPECT_EQ(ReadPrivateBlock(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                        static_cast<std::size_t>(bytes.size()))),
              nullptr)
        << name;
  }
  // The whole block reads.
  Offer({{TavlinDataMime, block}});
  // Shows that the refusals above come from the damage and not from a block that could never be
  // read.
  EXPECT_NE(Board->PasteCollection(), nullptr);
}

// Paste takes the private block, then RTF, then text; a picture alone is
// something to paste (CanPaste) that gives nothing.
TEST_F(ClipboardTest, PasteTakesThePrivateBlockThenRTFThenText) {
  StyledAndRule();
  const QByteArray block = Block();
  const QByteArray rtf =
      QByteArray::fromStdString("{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}}\\pard\\plain\\s0 from {\\b rtf}\\par}");
  // Half a block does not read, and the paste must then go on to the RTF instead of giving up.
  const QByteArray cut = block.left(block.size() / 2);
  const struct {
    const char* Name;
    std::vector<std::pair<const char*, QByteArray>> Formats;
    QString Text;
    std::vector<std::string> Shape;
  } cases[] = {
      {"all three", {{TavlinDataMime, block}, {RTFMime, rtf}}, "from text", {"P:a bold word b2+4", "O"}},
      {"RTF and text", {{RTFMime, rtf}}, "from text", {"P:from rtf b5+3"}},
      {"RTF under its other name", {{AltRTFMime, rtf}}, "", {"P:from rtf b5+3"}},
      {"a block that does not read, then RTF", {{TavlinDataMime, cut}, {RTFMime, rtf}}, "", {"P:from rtf b5+3"}},
      {"text", {}, "from text", {"P:from text"}},
      {"a metafile", {{MetafileMime, QByteArray("\x01\0\0\0", 4)}}, "", {}},
  };
  for (const auto& c : cases) {
    Offer(c.Formats, c.Text);
    EXPECT_TRUE(Board->CanPaste()) << c.Name;
    std::unique_ptr<TDisplayCollection> pasted = Board->PasteCollection();
    if (c.Shape.empty()) {
      EXPECT_EQ(pasted, nullptr) << c.Name;
    } else {
      ASSERT_NE(pasted, nullptr) << c.Name;
      EXPECT_EQ(Describe(*pasted), c.Shape) << c.Name;
    }
  }
  // A bitmap alone does not count as something to paste, whereas the metafile in the table does.
  Offer({{BitmapMime, QByteArray("png")}});
  EXPECT_FALSE(Board->CanPaste());
  QGuiApplication::clipboard()->clear();
  EXPECT_FALSE(Board->CanPaste());
  EXPECT_EQ(Board->PasteCollection(), nullptr);
}

// RTF and text are read into the active document's defaults: without them
// only the private block, which brings its own, pastes.
TEST_F(ClipboardTest, WithoutDefaultsOnlyThePrivateBlockPastes) {
  AddText(0, "text");
  Board->CopyCollection(Surface, *Doc, 1);
  const QByteArray block = OnTheClipboard().data(TavlinDataMime);
  Board->Defaults = nullptr;
  // The argument is evaluated before Offer() runs, so the RTF still comes from the copy that is
  // about to be replaced.
  Offer({{RTFMime, OnTheClipboard().data(RTFMime)}}, "text");
  EXPECT_EQ(Board->PasteCollection(), nullptr);
  Offer({{TavlinDataMime, block}});
  EXPECT_NE(Board->PasteCollection(), nullptr);
}

// Tops are counted in lines of height h. Empty lines take room without becoming paragraphs, so two
// line ends between a and b put b at 2 * h. Two line ends ahead of the first text move it by only
// h, a closing line end adds nothing, and line ends alone give no paragraphs.
TEST_F(ClipboardTest, TextBecomesParagraphsOneLineApart) {
  const int32_t h = TextLine;
  const struct {
    const char* Text;
    std::vector<std::pair<std::string, int32_t>> Paragraphs;  // text and top
  } cases[] = {
      {"one line", {{"one line", 0}}},
      {"a\r\nb", {{"a", 0}, {"b", h}}},
      {"a\r\n\r\nb", {{"a", 0}, {"b", 2 * h}}},
      {"a\n\n\nb\n", {{"a", 0}, {"b", 3 * h}}},
      {"\r\n\r\nafter two", {{"after two", h}}},
      {"\r\n\r\n", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TDisplayCollection> pasted = TextToParagraphs(c.Text, *Defaults);
    std::vector<std::pair<std::string, int32_t>> paragraphs;
    for (TParagraphObj* paragraph : ParagraphsOf(*pasted)) {
      paragraphs.emplace_back(paragraph->GetText(), paragraph->GetY(TAnchor::TopLeft));
      EXPECT_EQ(paragraph->GetX(TAnchor::TopLeft), Left) << c.Text;
      EXPECT_EQ(paragraph->Style->GetName(), Text()->GetName()) << c.Text;
    }
    EXPECT_EQ(paragraphs, c.Paragraphs) << c.Text;
    EXPECT_NE(&pasted->GetDefaults(), Defaults.get());
  }
  // A flood of empty lines is held to the writers' limit on one gap.
  const std::string flood = "a" + std::string(100000, '\n') + "b";
  // Without the limit b would stand at 100000 * h; with it, b comes after the line of a and
  // MaxEmptyLines empty ones. The collection is a temporary that lives until the end of this
  // statement, so the paragraph must be used within it.
  EXPECT_EQ(ParagraphsOf(*TextToParagraphs(flood, *Defaults)).at(1)->GetY(TAnchor::TopLeft), (MaxEmptyLines + 1) * h);
}

}  // namespace
}  // namespace tavlin::test
