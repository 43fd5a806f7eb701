// Documents of a given size for the benchmarks, mixed like a real paper:
// per page about six paragraphs of a few lines and four equations of 10 to
// 60 nodes, one below the other in the default text style.
//
// What always holds: the same count and seed give the same document, and
// the objects stand one line apart in reading order, not laid out;
// attaching the document lays them out and moves each below the last.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavlin {

class TDC;
class TDocCollection;
class TStyleList;

// The text form of a random sum of products over x, y, z and small
// numbers with exactly `nodes` nodes (at least 1; even counts get one
// more, as every operator takes two operands).
std::string GenerateExpression(int nodes, uint32_t& seed);

// One object of a generated document: a paragraph's text, or an
// equation's expression in the text notation.
struct TGeneratedItem {
  bool Equation = false;
  std::string Text;
};

// The `count` objects of a generated document in order, six paragraphs
// to four equations.
std::vector<TGeneratedItem> GenerateItems(int count, uint32_t seed = 1);

// Appends the `count` objects of GenerateItems to document, styled from
// sheet, below what it holds.
void GenerateDocument(TDocCollection& document, TStyleList& sheet, int count, uint32_t seed = 1);

// The document lays its objects out on surface as a window does: measured
// when asked to, otherwise only repainted with the relayout margin.
void LayOutOn(TDocCollection& document, TDC& surface);

}  // namespace tavlin
