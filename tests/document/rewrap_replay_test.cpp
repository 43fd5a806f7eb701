// Typing that re-wraps paragraphs in the middle of long documents of text
// and equations, paginated after every keystroke as the window does: the
// saved bytes and every object's position after hundreds of keystrokes are
// pinned to what moving each object by itself and recording each move
// gave, and undoing every keystroke brings every object back to where it
// stood.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/doc_collection.h"
#include "document/document_fixtures.h"
#include "document/highlight_undo.h"
#include "math/expr_text.h"
#include "math/math_obj.h"
#include "persist/object_stream.h"

namespace tavlin::test {
namespace {

uint32_t Draw(uint32_t& seed) {
  seed = seed * 22695477u + 1u;
  return seed >> 10;
}

// A nested sum or product of x, y and digits with about `size` leaves.
std::string Formula(int size, uint32_t& seed) {
  if (size <= 1) return Draw(seed) % 2 ? std::string(1, "xyz"[Draw(seed) % 3]) : std::to_string(1 + Draw(seed) % 9);
  const int left = 1 + static_cast<int>(Draw(seed) % static_cast<uint32_t>(size - 1));
  return std::string(Draw(seed) % 2 ? "Add(" : "Mult(") + Formula(left, seed) + ", " + Formula(size - left, seed) + ")";
}

std::string Prose(uint32_t& seed) {
  static const char* const Words[] = {"let", "f", "be", "smooth", "then", "its", "series", "converges", "near", "zero"};
  std::string text;
  for (int n = 12 + static_cast<int>(Draw(seed) % 60); n > 0; --n) text += std::string(Words[Draw(seed) % 10]) + " ";
  return text;
}

// FNV-1a over bytes.
uint64_t Hash(const TBytes& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

struct TReplayCase {
  const char* Name;
  int Objects;
  uint64_t SavedHash;
  uint64_t PositionsHash;
};

class RewrapReplayTest : public TDocumentTest, public ::testing::WithParamInterface<TReplayCase> {
protected:
  void SetUp() override {
    TDocumentTest::SetUp();
    Document = WholeDocument();
  }

  // Three paragraphs to two equations, a line apart before layout.
  void Generate(int objects) {
    uint32_t seed = 7;
    for (int i = 0; i < objects; ++i) {
      const int32_t y = i * TextLine;
      if (i % 5 == 1 || i % 5 == 3) {
        std::unique_ptr<TMathObj> equation = ParseExpr(Formula(4 + static_cast<int>(Draw(seed) % 20), seed))->ToMathObj(false);
        equation->RebindStyle(*Defaults->Styles);
        equation->SetPos(300, y, TAnchor::TopLeft);
        Document->InsertNew(std::move(equation), 0, uaNone, TInsertMode::Plain);
      } else {
        Document->InsertNew(std::make_unique<TParagraphObj>(Left, Text(), Prose(seed), y), 0, uaNone,
                            TInsertMode::Plain);
      }
    }
    Document->Attach(Surface);
    // Every keystroke stays undoable.
    Document->UndoStack->Limit = 0;
    Document->Paginate(Document->Bottom);
  }

  // The position, extent and class of every object but the soft breaks.
  std::vector<std::string> Positions() const {
    std::vector<std::string> rows;
    for (TObject* item : *Doc) {
      auto* obj = static_cast<TDisplayObj*>(item);
      if (dynamic_cast<TSoftPageBrkObj*>(obj)) continue;
      rows.push_back(StreamList().NameOf(typeid(*obj)) + "@" + std::to_string(obj->GetX(TAnchor::TopLeft)) + "," +
                     std::to_string(obj->GetY(TAnchor::TopLeft)) + "+" + std::to_string(obj->Height));
    }
    return rows;
  }
  uint64_t PositionsHash() const {
    TBytes all;
    for (const std::string& row : Positions()) Append(all, Bytes(row + "\n"));
    return Hash(all);
  }
  TBytes Saved() const {
    return Written([&](TObjectStream& stream) { stream.Put(Document); });
  }

  // One keystroke as the window makes it: the action's record, the edit,
  // laying the paragraph out again (what follows moves) and paginating
  // down to a page below it.
  void Key(TParagraphObj& p, char c) {
    const int16_t height = p.Height;
    Document->UndoStack->Push(std::make_unique<TTextHighlightUndo>(&p, c ? uaTyping : uaBackspace));
    Document->UndoStack->Push(std::make_unique<TTextUndo>(p, uaFurther));
    if (c)
      p.InsertChar(c);
    else
      p.Backspace();
    Document->Relayout(p, TLayoutKind::Shift, uaFurther);
    if (p.Height != height) ++Rewraps;
    const int32_t top = p.GetY(TAnchor::TopLeft);
    Document->Paginate(top + Document->PageHeightAt(top));
  }

  // In four paragraphs through the document: typed at the end until the
  // last word goes onto a line of its own, then that character taken back
  // and typed again, so that every keystroke moves what follows up or
  // down, and a few words more.
  void Type() {
    for (int part = 1; part <= 4; ++part) {
      int index = Document->GetCount() * part / 5;
      while (!dynamic_cast<TParagraphObj*>(Document->Object(index))) ++index;
      auto& p = *static_cast<TParagraphObj*>(Document->Object(index));
      // The caret moved: the typing there is a run of its own.
      p.SetCaret(static_cast<int32_t>(p.GetText().size()));
      Document->UndoStack->ResetMerge();
      for (const int wrapped = Rewraps; Rewraps == wrapped && p.GetText().size() < 2000;) Key(p, 'm');
      for (int n = 0; n < 50; ++n) {
        Key(p, 0);
        Key(p, 'm');
      }
      for (int n = 0; n < 30; ++n) Key(p, n % 6 == 5 ? ' ' : 'm');
    }
  }

  TDocCollection* Document = nullptr;
  int Rewraps = 0;
};

TEST_P(RewrapReplayTest, SavesWhatTheOneByOneMovesSaved) {
  Generate(GetParam().Objects);
  const std::vector<std::string> before = Positions();
  Type();
  EXPECT_GE(Rewraps, 400) << "the keystrokes move what lies below";
  EXPECT_EQ(Hash(Saved()), GetParam().SavedHash);
  EXPECT_EQ(PositionsHash(), GetParam().PositionsHash);
  while (!Document->UndoStack->IsEmpty()) Document->Undo();
  Document->Paginate(Document->Bottom);
  EXPECT_EQ(Positions(), before);
}

INSTANTIATE_TEST_SUITE_P(Rows, RewrapReplayTest,
                         ::testing::Values(TReplayCase{"FiveHundred", 500, 4655248800572582356ull, 15255433630728483874ull},
                                           TReplayCase{"FiveThousand", 5000, 14237380501467614860ull, 16114433674538359660ull}),
                         [](const auto& row) { return std::string(row.param.Name); });

}  // namespace
}  // namespace tavlin::test
