/*
 * Builds benchmark documents in two steps: a list of plain text items is drawn from a seed, then
 * each item becomes an equation or paragraph object in a document. The item list can also be used
 * alone, which lets another format be written from the same content. One seed runs by reference
 * through all the draws, so adding or removing a draw changes everything drawn after it. Objects
 * are placed without being measured; the benchmarks install the layout handler afterwards, before
 * they attach the document.
 */
#include "document_generator.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "document/doc_collection.h"
#include "document/undo_records.h"
#include "math/expr_text.h"
#include "math/math_obj.h"
#include "math/math_only_obj.h"
#include "styles/style_list.h"
#include "text/paragraph.h"

namespace tavlin {
namespace {

// A small linear congruential generator: the documents must not depend on
// the library's random engines.
uint32_t Next(uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  // The low bits of such a generator repeat quickly, the lowest simply alternating, so they are
  // dropped before callers take small remainders.
  return seed >> 8;
}

std::string Leaf(uint32_t& seed) {
  static const char* const Variables[] = {"x", "y", "z"};
  if (Next(seed) % 2 == 0) return Variables[Next(seed) % 3];
  return std::to_string(1 + Next(seed) % 9);
}

// Above 1, nodes must be odd: a count of 2 would make rest / 2 zero and the remainder below
// undefined.
std::string Expression(int nodes, uint32_t& seed) {
  if (nodes <= 1) return Leaf(seed);
  // One node for the operator, the rest split into two odd counts.
  const int rest = nodes - 1;
  // With 11 nodes rest is 10, the draw gives 0 to 4, and left is 1, 3, 5, 7 or 9, leaving an odd
  // count for the other side too.
  int left = 1 + 2 * static_cast<int>(Next(seed) % static_cast<uint32_t>(rest / 2));
  if (left >= rest) left = rest - 1;
  const char* op = Next(seed) % 2 == 0 ? "Add" : "Mult";
  return std::string(op) + "(" + Expression(left, seed) + ", " + Expression(rest - left, seed) + ")";
}

std::string Sentence(uint32_t& seed) {
  static const char* const Words[] = {"the",   "function", "is",    "continuous", "on",       "interval", "we",
                                      "show",  "that",     "every", "bounded",    "sequence", "has",      "a",
                                      "limit", "point",    "hence", "integral",   "of",       "equals"};
  std::string text;
  const int words = 8 + static_cast<int>(Next(seed) % 10);
  for (int i = 0; i < words; ++i) {
    if (i > 0) text += ' ';
    text += Words[Next(seed) % (sizeof Words / sizeof Words[0])];
  }
  return text + ". ";
}

}  // namespace

std::string GenerateExpression(int nodes, uint32_t& seed) {
  // An even count goes up by one, so 10 becomes 11, to meet what Expression requires.
  return Expression(nodes % 2 == 0 ? nodes + 1 : nodes, seed);
}

std::vector<TGeneratedItem> GenerateItems(int count, uint32_t seed) {
  std::vector<TGeneratedItem> items;
  // A negative count would turn into a huge size here; it yields an empty list instead.
  items.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    // Four of every ten items are equations, so 100 items hold 40 equations and 60 paragraphs.
    if (i % 10 == 3 || i % 10 == 5 || i % 10 == 7 || i % 10 == 9) {
      const int nodes = 10 + static_cast<int>(Next(seed) % 51);
      items.push_back({true, GenerateExpression(nodes, seed)});
    } else {
      std::string text;
      const int sentences = 4 + static_cast<int>(Next(seed) % 7);
      for (int s = 0; s < sentences; ++s) text += Sentence(seed);
      items.push_back({false, std::move(text)});
    }
  }
  return items;
}

void GenerateDocument(TDocCollection& document, TStyleList& sheet, int count, uint32_t seed) {
  constexpr int32_t Left = 127;
  // One line apart while nothing has a height yet: laying out moves each
  // object down by the height of those above, which leaves a blank line
  // between objects, as in a paper.
  constexpr int32_t Step = 51;
  int32_t y = document.Bottom;
  for (TGeneratedItem& item : GenerateItems(count, seed)) {
    if (item.Equation) {
      // The text must stay in the Add(..., ...) and Mult(..., ...) form that ParseExpr reads.
      std::unique_ptr<TMathObj> equation = ParseExpr(item.Text)->ToMathObj(false);
      equation->RebindStyle(sheet);
      equation->SetPos(300, y, TAnchor::TopLeft);
      document.InsertNew(std::move(equation), 0, uaNone, TInsertMode::Plain);
    } else {
      document.InsertNew(std::make_unique<TParagraphObj>(Left, &sheet.TextStyle(), std::move(item.Text), y), 0, uaNone,
                         TInsertMode::Plain);
    }
    y += Step;
  }
}

void LayOutOn(TDocCollection& document, TDC& surface) {
  // The handler keeps a reference to surface, which must therefore outlive every layout of the
  // document.
  document.OnLayout = [&surface](TDisplayObj& obj, TLayoutKind kind) {
    const int32_t old = obj.Height;
    if (kind == TLayoutKind::Layout)
      obj.Layout(surface);
    else
      obj.Invalidate(surface, TRepaintMargin::Relayout);
    // The change in height, negative when the object shrank: from 51 to 102 gives 51.
    return obj.Height - old;
  };
}

}  // namespace tavlin
