/*
 * Tests a matrix display object, a grid of math elements addressed by 1-based row and column,
 * together with the location type that describes a selection inside it. Most tests build a small
 * grid with elements named a, b, c and so on, change it, then compare short text pictures of the
 * names or of the selected cells with the expected ones. Layout is checked against sizes worked
 * out from a margin, the cells and the gaps. The record tests write byte sequences by hand and
 * read them back, with intact and with contradictory sizes. Several tests put the grid inside a
 * holder object, because scale, keys and copying pass through it.
 */
#include "math/matrix_obj.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/paint_info.h"
#include "harness/death_tests.h"
#include "math/matrix_hi_loc.h"
#include "math/matrix_only_obj.h"
#include "math_fixtures.h"
#include "persist/key_list.h"

namespace tavlin {
namespace {

using namespace test;

// The expected font size in logical units, handed to FixedWidth and FixedHeight; the scale test
// halves it to 21 for elements at scale 0.5.
constexpr int32_t Em = 42;  // the "Param" style: 12 points
// A new matrix at scale 1: the margin of 3 points and the gaps of 200 and
// 120 twips in logical units.
constexpr int32_t Margin = 11;
// Twenty twips make a point, so the column gap of 200 twips is 10 points and the row gap of 120
// twips is 6 points. Both are whole units already, and a matrix scale is applied to these rounded
// values.
constexpr int32_t ColumnGapUnits = 35;
constexpr int32_t RowGapUnits = 21;

// An element of a fixed extent, whatever the surface measures.
class TBoxElement : public TMathObj {
public:
  // The box extent is kept apart from Width and Height, which Layout fills in, so the expected
  // matrix sizes can be written as plain sums of 40 and 20.
  TBoxElement(TStyleObj* style, int16_t width, int16_t height)
      : TMathObj("b", style), BoxWidth(width), BoxHeight(height) {}

  int32_t Layout(TDC&) override {
    // Layout reports the change in height, so the previous height has to be read before it is
    // overwritten.
    const int16_t old = Height;
    Width = BoxWidth;
    Height = BoxHeight;
    // The baseline runs through the middle of the box: a height of 20 gives an offset of 10. Scale
    // is not applied here, which is why the half-scale case still counts full boxes.
    BaselineOffset = static_cast<int16_t>(BoxHeight / 2);
    LayoutValid = 1;
    Placed = 1;
    return Height - old;
  }

  int16_t BoxWidth;
  int16_t BoxHeight;
};

// The helpers turn a grid, a selection or a rectangle into a short string, so that a failed
// comparison shows the whole state at once. Rows and columns start at 1 throughout, as in
// TMatrixObj::At.
class MatrixObjTest : public TMathTest {
protected:
  // A matrix of plain elements named "a", "b", ... row by row.
  std::unique_ptr<TMatrixObj> Grid(int rows, int columns) const {
    std::vector<std::unique_ptr<TMathObj>> elements;
    // The order of this list decides the cells: in a 2 x 3 grid, index 4 becomes "e" at row 2,
    // column 2. The names stay letters only up to 26 elements; the largest grid made here has 9.
    for (int i = 0; i < rows * columns; ++i) elements.push_back(Var(std::string(1, char('a' + i))));
    return std::make_unique<TMatrixObj>(rows, columns, Param(), std::move(elements));
  }

  // "a,b;c,d": the element names, rows separated by ";".
  static std::string Names(const TMatrixObj& m) {
    // Each address within Rows and Columns must yield an element, because the result of At is used
    // without a null check.
    std::string text;
    for (int r = 1; r <= m.Rows; ++r) {
      if (r > 1) text += ";";
      for (int c = 1; c <= m.Columns; ++c) text += (c > 1 ? "," : "") + m.At(r, c)->Name;
    }
    return text;
  }

  // "1,2 2,3": the elements selected as a whole.
  static std::string Selected(const TMatrixObj& m) {
    // Cells are visited row by row, so expected strings must list them in that order. Only the
    // element's own State counts: an element with just a selected slot inside it does not appear.
    std::string text;
    for (int r = 1; r <= m.Rows; ++r)
      for (int c = 1; c <= m.Columns; ++c)
        if (m.At(r, c)->State == TDisplayState::Selected)
          text += (text.empty() ? "" : " ") + std::to_string(r) + "," + std::to_string(c);
    return text;
  }

  static void Select(TMatrixObj& m, const std::vector<std::pair<int, int>>& cells) {
    // Clearing first makes the given cells the complete selection, and an empty list leaves
    // nothing selected. The cells must lie inside the grid, since At returns null elsewhere.
    m.Deselect();
    for (auto [r, c] : cells) m.At(r, c)->Select();
  }

  static std::string Rect(const TMatrixHiLoc& loc) {
    // The text comes from Rectangle and not from the four corner fields, so it shows the corners
    // after they have been put in order.
    const TMatrixRect rect = loc.Rectangle();
    return std::to_string(rect.Top) + "," + std::to_string(rect.Left) + "-" + std::to_string(rect.Bottom) + "," +
           std::to_string(rect.Right);
  }

  static std::unique_ptr<TMatrixHiLoc> Locate(TMatrixObj& m, TDisplayState state = TDisplayState::Selected) {
    std::unique_ptr<THilightLoc> loc = m.FindHighlight(state);
    // The cast yields null both when nothing was found and when the location is of another kind.
    // Ownership is released only after it succeeds; on the early return the original pointer still
    // frees the location.
    auto* matrix = dynamic_cast<TMatrixHiLoc*>(loc.get());
    if (!matrix) return nullptr;
    loc.release();
    return std::unique_ptr<TMatrixHiLoc>(matrix);
  }
};

// ---- Creation and addressing

TEST_F(MatrixObjTest, ANewMatrixHoldsCopiesOfItsTemplate) {
  auto box = Var("P");
  // The template is selected on purpose, so that the check for unselected copies below has
  // something to catch.
  box->Select();
  TMatrixObj m(2, Param(), *box, 3);
  EXPECT_EQ(m.Rows, 2);
  EXPECT_EQ(m.Columns, 3);
  EXPECT_EQ(m.ColumnGap, 200);
  EXPECT_EQ(m.RowGap, 120);
  EXPECT_EQ(m.Elements->GetCount(), 6);
  EXPECT_EQ(Names(m), "P,P,P;P,P,P");
  EXPECT_NE(m.At(1, 1), box.get());
  EXPECT_EQ(Selected(m), "") << "copies arrive unselected";
  EXPECT_EQ(m.At(1, 1)->Parent, nullptr);
}

TEST_F(MatrixObjTest, AddressesOutsideTheGridGiveNone) {
  auto m = Grid(2, 3);
  // Elements are stored row by row: with 3 columns, row 2 and column 3 give index (2 - 1) x 3 + (3
  // - 1) = 5.
  EXPECT_EQ(m->At(2, 3), m->Elements->Get(5));
  EXPECT_EQ(m->At(1, 2)->Name, "b");
  // The addresses miss the grid on each side: row 0, row 3 of 2, column 0, column 4 of 3, and both
  // negative. Column 4 of row 1 matters most, because plain index arithmetic would turn it into
  // the first element of row 2.
  for (auto [r, c] : std::vector<std::pair<int, int>>{{0, 1}, {3, 1}, {1, 0}, {1, 4}, {-1, -1}})
    EXPECT_EQ(m->At(r, c), nullptr) << r << "," << c;
}

TEST_F(MatrixObjTest, MoreElementsThanAGridHoldsAreRefused) {
  auto box = Var("P");
  // The first pair is too large by its product, 40000, though each side is modest; the second lies
  // just one element above the limit in a single row.
  for (auto [rows, columns] : std::vector<std::pair<int, int>>{{200, 200}, {1, TMatrixGrid::MaxElements + 1}}) {
    try {
      TMatrixObj m(rows, Param(), *box, columns);
      ADD_FAILURE() << rows << " x " << columns << " was made";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Matrix to big");
    }
  }
  // A negative row count must throw as well, not pass as a small product.
  EXPECT_THROW(TMatrixObj(-1, Param(), *box, 2), Exception);
  auto m = Grid(2, 2);
  // The check has to come before the grid is touched, because the next line expects the four old
  // elements in their old places.
  EXPECT_THROW(m->Resize(200, 200, *box), Exception);
  EXPECT_EQ(Names(*m), "a,b;c,d") << "a refused resize changes nothing";
}

// A stray element put into the grid behind its back: the next change of
// the grid finds that it no longer holds Rows x Columns elements.
TEST_F(MatrixObjTest, DeathOfAGridWhoseElementsDoNotMatchItsSize) {
  auto m = Grid(2, 2);
  // The grid now holds 5 elements while Rows x Columns is still 4. Adding straight to the
  // collection runs no check, so the mismatch shows only when InsertRow is called.
  m->Elements->Add(Var("stray"));
  auto box = Var("P");
  EXPECT_INVARIANT_BROKEN(m->InsertRow(1, *box),
                          "TMatrixGrid: invariant broken: Elements holds exactly Rows x Columns");
}

// ---- Layout

struct TExtentCase {
  // One grid of equal 40 x 20 boxes. The gaps are in twips, whereas the expected Width and Height
  // are in logical units.
  const char* Name;
  int Rows;
  int Columns;
  double Scale;
  int16_t ColumnGap;
  int16_t RowGap;
  int16_t Width;
  int16_t Height;
};

class MatrixExtentTest : public MatrixObjTest, public ::testing::WithParamInterface<TExtentCase> {};

TEST_P(MatrixExtentTest, TheGridIsMarginsCellsAndGaps) {
  const TExtentCase& row = GetParam();
  std::vector<std::unique_ptr<TMathObj>> elements;
  for (int i = 0; i < row.Rows * row.Columns; ++i) elements.push_back(std::make_unique<TBoxElement>(Param(), 40, 20));
  TMatrixObj m(row.Rows, row.Columns, Param(), std::move(elements));
  m.Scale = row.Scale;
  m.ColumnGap = row.ColumnGap;
  m.RowGap = row.RowGap;
  // The position is set before the size is known. Layout must let the box grow to the right and
  // downwards from this corner, which the two position checks below confirm.
  m.SetPos(100, 200, TAnchor::TopLeft);
  const int32_t change = m.Layout(Surface);
  EXPECT_EQ(m.Width, row.Width);
  EXPECT_EQ(m.Height, row.Height);
  // The matrix had no height before its first layout, so the reported change equals the full
  // height.
  EXPECT_EQ(change, row.Height);
  EXPECT_EQ(m.GetX(TAnchor::TopLeft), 100);
  EXPECT_EQ(m.GetY(TAnchor::TopLeft), 200);
  EXPECT_TRUE(m.IsLayoutValid());
}

// Half scale gives a width of 6 + 3 x 40 + 2 x 18 + 6 = 168 and a height of 6 + 2 x 20 + 10 + 6 =
// 62. The other gaps give 11 + 2 x 40 + 53 + 11 = 155 and 11 + 2 x 20 + 11 + 11 = 73. With one
// column or one row there is no gap to add in that direction.
INSTANTIATE_TEST_SUITE_P(Extents, MatrixExtentTest,
                         ::testing::Values(
                             // 11 + 3 x 40 + 2 x 35 + 11 and 11 + 2 x 20 + 21 + 11.
                             TExtentCase{"TwoByThree", 2, 3, 1.0, 200, 120, 212, 83},
                             TExtentCase{"OneElement", 1, 1, 1.0, 200, 120, 62, 42},
                             // Margin round(5.5) = 6, gaps round(17.5) = 18 and round(10.5) = 10,
                             // halves to even: the matrix's own scale sizes them.
                             TExtentCase{"HalfScale", 2, 3, 0.5, 200, 120, 168, 62},
                             // 300 twips = 15 points = 53 units, 60 twips = 3 points = 11 units.
                             TExtentCase{"OtherGaps", 2, 2, 1.0, 300, 60, 155, 73},
                             TExtentCase{"NoGaps", 3, 1, 1.0, 0, 0, 62, 82}),
                         [](const ::testing::TestParamInfo<TExtentCase>& row) { return std::string(row.param.Name); });

TEST_F(MatrixObjTest, ElementsAreCentredInTheirCellsOnTheFixedSurface) {
  // The widest name is in the second row for columns 1 and 3 and in the first row for column 2, so
  // a layout that measured only one row would give wrong column widths.
  const std::vector<std::string> names{"a", "bbb", "cc", "dddd", "e", "ffffff"};
  std::vector<std::unique_ptr<TMathObj>> elements;
  for (const std::string& name : names) elements.push_back(Var(name));
  TMatrixObj m(2, 3, Param(), std::move(elements));
  m.SetPos(1000, 500, TAnchor::TopLeft);
  m.Layout(Surface);

  std::vector<int32_t> widths(3, 0);
  // The index modulo 3 is the column, so each column takes the larger width of its two elements:
  // "dddd" over "a", "bbb" over "e" and "ffffff" over "cc".
  for (int i = 0; i < 6; ++i) widths[i % 3] = std::max(widths[i % 3], FixedWidth(names[i], Em));
  const int32_t height = FixedHeight(Em);
  EXPECT_EQ(m.Width, Margin + widths[0] + widths[1] + widths[2] + 2 * ColumnGapUnits + Margin);
  EXPECT_EQ(m.Height, Margin + 2 * height + RowGapUnits + Margin);
  // From here on the expected left edge of a cell moves right by one column width and one gap per
  // column, starting inside the margin.
  int32_t cellLeft = 1000 + Margin;
  for (int c = 1; c <= 3; ++c) {
    for (int r = 1; r <= 2; ++r) {
      const TMathObj* element = m.At(r, c);
      EXPECT_EQ(element->Width, FixedWidth(element->Name, Em)) << element->Name;
      EXPECT_EQ(element->GetX(TAnchor::Centre), cellLeft + widths[c - 1] / 2) << element->Name;
      // All elements have the same height, so the second row lies one height and one row gap below
      // the first. The centre is compared with integer halves, as in the horizontal check above.
      EXPECT_EQ(element->GetY(TAnchor::Centre), 500 + Margin + (r - 1) * (height + RowGapUnits) + height / 2)
          << element->Name;
    }
    cellLeft += widths[c - 1] + ColumnGapUnits;
  }
}

TEST_F(MatrixObjTest, TheBoxKeepsTheAnchorPointItWasGiven) {
  auto m = Grid(2, 2);
  // With the centre as the given point, the layout that follows moves the top left corner when the
  // size becomes known. The elements must move by the same distance, or they would no longer start
  // one margin inside the box.
  m->SetPos(500, 400, TAnchor::Centre);
  m->Layout(Surface);
  EXPECT_EQ(m->GetX(TAnchor::Centre), 500);
  EXPECT_EQ(m->GetY(TAnchor::Centre), 400);
  EXPECT_EQ(m->At(1, 1)->GetX(TAnchor::TopLeft), m->GetX(TAnchor::TopLeft) + Margin) << "the grid moved with the box";
  EXPECT_EQ(m->At(1, 1)->GetY(TAnchor::TopLeft), m->GetY(TAnchor::TopLeft) + Margin);
  EXPECT_EQ(m->GetY(TAnchor::BaselineLeft), m->GetBaseline()) << "the baseline is the middle";
  m->SetPos(600, 450, TAnchor::BaselineLeft);
  EXPECT_EQ(m->GetY(TAnchor::BaselineLeft), 450);
  EXPECT_EQ(m->At(1, 1)->GetX(TAnchor::TopLeft), m->GetX(TAnchor::TopLeft) + Margin)
      << "SetPos moves the elements along";

  // Held by a "Matrix" object, the matrix is its extent.
  auto holder = TMathObj::CreateMatrix(Param(), Grid(2, 2));
  // The holder adds nothing of its own around the matrix, so both sizes must equal those of the
  // free-standing 2 x 2 grid above.
  holder->SetPos(0, 0, TAnchor::TopLeft);
  holder->Layout(Surface);
  EXPECT_EQ(holder->Width, m->Width);
  EXPECT_EQ(holder->Height, m->Height);
}

TEST_F(MatrixObjTest, TheHoldersScaleReachesEveryElementButNotTheGaps) {
  auto holder = TMathObj::CreateMatrix(Param(), Grid(2, 2));
  auto* m = static_cast<TMatrixObj*>(holder->GetMatrix());
  holder->SetScale(0.5);
  // The matrix keeps scale 1 while its elements get 0.5. Margin and gaps follow the matrix's own
  // scale, so they stay at full size.
  EXPECT_DOUBLE_EQ(m->Scale, 1.0);
  EXPECT_DOUBLE_EQ(m->At(2, 2)->Scale, 0.5);
  EXPECT_FALSE(m->IsLayoutValid());
  // The two insertions turn the grid into 3 x 3. The cell at 3,3 then comes from the new row and
  // the cell at 1,1 from the new column, so both ways of adding elements are checked.
  m->InsertRow(3, *Var("P"));
  m->InsertColumn(1, *Var("P"));
  EXPECT_DOUBLE_EQ(m->At(3, 3)->Scale, 0.5) << "new elements take the holder's scale";
  EXPECT_DOUBLE_EQ(m->At(1, 1)->Scale, 0.5);
  m->Layout(Surface);
  // After the column went in on the left, this cell holds the original "c", laid out at half of
  // 42, that is 21 units.
  EXPECT_EQ(m->At(2, 2)->Height, FixedHeight(Em / 2));
}

// ---- Painting

TEST_F(MatrixObjTest, PaintingFillsOnlyTheSelectedElement) {
  auto m = Grid(2, 2);
  m->SetPos(0, 0, TAnchor::TopLeft);
  m->At(2, 1)->Select();
  EXPECT_TRUE(m->IsSelected());
  TPaintInfo info;
  // The log is emptied right before painting, so entries written earlier cannot be counted as
  // fills or texts.
  Metrics.Log.clear();
  m->Paint(Surface, info);
  std::vector<std::string> fills, texts;
  for (const std::string& line : Metrics.Log) {
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test.
    if (line.rfind("Fill ", 0) == 0) fills.push_back(line);
    if (line.rfind("Text ", 0) == 0) texts.push_back(line);
  }
  ASSERT_EQ(fills.size(), 1u);
  const TLRect box = m->At(2, 1)->GetBounds();
  // The last field of the logged line is cut off at the final space, which leaves the rectangle
  // alone to be compared with the element's bounds.
  EXPECT_EQ(fills[0].substr(0, fills[0].rfind(' ')), "Fill " + std::to_string(box.Left) + "," +
                                                         std::to_string(box.Top) + " " + std::to_string(box.Right) +
                                                         "," + std::to_string(box.Bottom));
  EXPECT_EQ(texts.size(), 4u) << "every element, in order";
  EXPECT_NE(texts[0].find("\"a\""), std::string::npos);
  EXPECT_NE(texts[3].find("\"d\""), std::string::npos);
}

// ---- Resizing

TEST_F(MatrixObjTest, ResizeAppendsAtTheEndAndShrinksFromTheEnd) {
  // The steps build on one another: 2 x 2 grows to 3 x 3, shrinks to a single cell and grows
  // again. The last step shows that dropped elements are gone, since "b" does not come back and
  // the template fills the cells.
  auto m = Grid(2, 2);
  auto box = Var("P");
  m->Layout(Surface);
  m->Resize(3, 3, *box);
  EXPECT_EQ(Names(*m), "a,b,P;c,d,P;P,P,P");
  // The layout was valid before the resize, so the resize itself must have cleared it.
  EXPECT_FALSE(m->IsLayoutValid());
  m->Resize(1, 1, *box);
  EXPECT_EQ(Names(*m), "a");
  m->Resize(0, -3, *box);
  EXPECT_EQ(Names(*m), "a") << "never below one row and one column";
  m->Resize(1, 3, *box);
  EXPECT_EQ(Names(*m), "a,P,P");
  EXPECT_EQ(m->Elements->GetCount(), 3);
}

// One edit on the 2 x 2 grid "a,b;c,d". An After equal to that start marks an edit that must be
// ignored.
struct TEditCase {
  const char* Name;
  std::function<void(TMatrixObj&, const TMathObj&)> Edit;
  const char* After;
};

class MatrixEditTest : public MatrixObjTest, public ::testing::WithParamInterface<TEditCase> {};

TEST_P(MatrixEditTest, RowsAndColumnsGoInAndOut) {
  auto m = Grid(2, 2);
  m->Layout(Surface);
  const std::string before = Names(*m);
  // The filler is a temporary that ends with this statement, so the matrix must have put its own
  // copies into the new cells before the names are read.
  GetParam().Edit(*m, *Var("P"));
  EXPECT_EQ(Names(*m), GetParam().After);
  EXPECT_EQ(m->Elements->GetCount(), m->Rows * m->Columns);
  // An ignored edit has to leave the layout valid; a changed grid has to lose it. The comparison
  // of the names tells which of the two applies.
  EXPECT_EQ(m->IsLayoutValid(), before == GetParam().After) << "a change clears the layout";
}

// With two rows, positions 1 to 3 are accepted for an insertion, 3 meaning after the last row,
// while 0 and 4 do nothing. In the last two cases the first deletion works and the second is
// refused, because one row or column has to remain.
INSTANTIATE_TEST_SUITE_P(
    Edits, MatrixEditTest,
    ::testing::Values(
        TEditCase{"RowOnTop", [](TMatrixObj& m, const TMathObj& filler) { m.InsertRow(1, filler); }, "P,P;a,b;c,d"},
        TEditCase{"RowAtTheBottom", [](TMatrixObj& m, const TMathObj& filler) { m.InsertRow(3, filler); },
                  "a,b;c,d;P,P"},
        TEditCase{"RowBeyondTheEnd", [](TMatrixObj& m, const TMathObj& filler) { m.InsertRow(4, filler); }, "a,b;c,d"},
        TEditCase{"RowAtZero", [](TMatrixObj& m, const TMathObj& filler) { m.InsertRow(0, filler); }, "a,b;c,d"},
        TEditCase{"ColumnInTheMiddle", [](TMatrixObj& m, const TMathObj& filler) { m.InsertColumn(2, filler); },
                  "a,P,b;c,P,d"},
        TEditCase{"ColumnAtTheRight", [](TMatrixObj& m, const TMathObj& filler) { m.InsertColumn(3, filler); },
                  "a,b,P;c,d,P"},
        TEditCase{"DeleteFirstRow", [](TMatrixObj& m, const TMathObj&) { m.DeleteRow(1); }, "c,d"},
        TEditCase{"DeleteLastColumn", [](TMatrixObj& m, const TMathObj&) { m.DeleteColumn(2); }, "a;c"},
        TEditCase{"DeleteFirstColumn", [](TMatrixObj& m, const TMathObj&) { m.DeleteColumn(1); }, "b;d"},
        TEditCase{"DeleteMissingRow", [](TMatrixObj& m, const TMathObj&) { m.DeleteRow(3); }, "a,b;c,d"},
        TEditCase{"TheLastRowStays",
                  [](TMatrixObj& m, const TMathObj&) {
                    m.DeleteRow(2);
                    m.DeleteRow(1);
                  },
                  "a,b"},
        TEditCase{"TheLastColumnStays",
                  [](TMatrixObj& m, const TMathObj&) {
                    m.DeleteColumn(1);
                    m.DeleteColumn(1);
                  },
                  "b;d"}),
    [](const ::testing::TestParamInfo<TEditCase>& row) { return std::string(row.param.Name); });

TEST_F(MatrixObjTest, TakeFromAdoptsAnotherMatrix) {
  auto m = Grid(1, 1);
  auto other = Grid(2, 3);
  other->ColumnGap = 400;
  other->RowGap = 60;
  // The other matrix is handed over, so its pointer is empty afterwards and the checks look only
  // at the receiver. The gaps come along with the elements.
  m->TakeFrom(std::unique_ptr<TMathDispObj>(std::move(other)));
  EXPECT_EQ(Names(*m), "a,b,c;d,e,f");
  EXPECT_EQ(m->ColumnGap, 400);
  EXPECT_EQ(m->RowGap, 60);
  m->TakeFrom(std::unique_ptr<TMathDispObj>(Var("x")));
  EXPECT_EQ(Names(*m), "a,b,c;d,e,f") << "anything but a matrix is ignored";
}

// ---- Selection

TEST_F(MatrixObjTest, FindHighlightSpansTheSelectedElements) {
  std::vector<std::unique_ptr<TMathObj>> elements;
  // The second element, at row 1 and column 2, is a negation. It has a slot that can be selected
  // without selecting the element itself.
  for (int i = 0; i < 9; ++i) elements.push_back(i == 1 ? Negation(Var("x")) : Var(std::string(1, char('a' + i))));
  TMatrixObj m(3, 3, Param(), std::move(elements));
  EXPECT_EQ(m.FindHighlight(TDisplayState::Selected), nullptr);
  // One selection lies inside an element and the other is a whole element. The location has to
  // cover both, which gives the rectangle from 1,2 to 2,3.
  m.At(1, 2)->GetParamSlot(1)->Select();
  m.At(2, 3)->Select();

  std::unique_ptr<TMatrixHiLoc> loc = Locate(m);
  ASSERT_TRUE(loc);
  EXPECT_EQ(loc->Rows, 3);
  EXPECT_EQ(loc->Columns, 3);
  EXPECT_EQ(Rect(*loc), "1,2-2,3");
  // The list has a place for each cell of the 3 x 3 grid and not just for the four in the
  // rectangle; cells without an inner selection give null.
  EXPECT_EQ(loc->Elements.size(), 9u);
  ASSERT_TRUE(loc->InnerAt(1, 2));
  EXPECT_EQ(loc->InnerAt(1, 2)->Index, 1) << "the slot is the second part of the negation";
  EXPECT_EQ(loc->InnerAt(2, 2), nullptr);

  EXPECT_EQ(m.SelectAt(loc.get()), &m);
  // Applying the location fills the rectangle: 1,3 and 2,2 were not selected before and are now.
  // The cell 1,2 is absent because only its slot is selected.
  EXPECT_EQ(Selected(m), "1,3 2,2 2,3");
  EXPECT_EQ(m.At(1, 2)->State, TDisplayState::Normal);
  EXPECT_EQ(m.At(1, 2)->GetParamSlot(1)->State, TDisplayState::Selected) << "selected at its inner location";
  EXPECT_EQ(m.State, TDisplayState::Normal);

  THilightLoc plain;
  m.SelectAt(&plain);
  EXPECT_EQ(m.State, TDisplayState::Selected) << "any other location selects the display itself";
  EXPECT_EQ(Selected(m), "");
  EXPECT_FALSE(m.At(1, 2)->HasState(TDisplayState::Selected));
}

TEST_F(MatrixObjTest, ReversedCornersGiveAProperRectangle) {
  auto m = Grid(3, 3);
  // Neither cell is a top left or bottom right corner. Taking the first and last cell as corners
  // would give columns 3 to 1, so the smallest and largest row and column have to be found
  // separately.
  Select(*m, {{1, 3}, {2, 1}});  // first (1,3), last (2,1) in row-major order
  std::unique_ptr<TMatrixHiLoc> loc = Locate(*m);
  ASSERT_TRUE(loc);
  EXPECT_EQ(Rect(*loc), "1,1-2,3");
  std::unique_ptr<TDisplayObj> copy = m->CopySelection(TDisplayState::Selected);
  auto* part = dynamic_cast<TMatrixObj*>(copy.get());
  ASSERT_TRUE(part);
  EXPECT_EQ(part->Rows, 2);
  EXPECT_EQ(part->Columns, 3);
  // The copy covers the whole rectangle, including the four elements in it that were not selected.
  EXPECT_EQ(Names(*part), "a,b,c;d,e,f");

  // A location made with its corners the wrong way round.
  TMatrixHiLoc reversed(3, 3);
  // Both pairs are swapped, rows 3 to 2 and columns 2 to 1, which must be read as rows 2 to 3 and
  // columns 1 to 2.
  reversed.TopRow = 3;
  reversed.BottomRow = 2;
  reversed.LeftColumn = 2;
  reversed.RightColumn = 1;
  EXPECT_EQ(Rect(reversed), "2,1-3,2");
  m->SelectAt(&reversed);
  EXPECT_EQ(Selected(*m), "2,1 2,2 3,1 3,2");
  TMatrixHiLoc unset(3, 3);
  m->SelectAt(&unset);
  EXPECT_EQ(Selected(*m), "") << "an unset rectangle selects nothing";
}

TEST_F(MatrixObjTest, CopySelectionCopiesOneElementsPartOrARectangle) {
  std::vector<std::unique_ptr<TMathObj>> elements;
  for (int i = 0; i < 4; ++i) elements.push_back(Negation(Var(std::string(1, char('a' + i)))));
  auto holder = TMathObj::CreateMatrix(Param(), std::make_unique<TMatrixObj>(2, 2, Param(), std::move(elements)));
  auto* m = static_cast<TMatrixObj*>(holder->GetMatrix());
  m->ColumnGap = 300;
  EXPECT_EQ(m->CopySelection(TDisplayState::Selected), nullptr);

  // With a selection in one element only, the copy is the selected part itself and no 1 x 1 matrix
  // is built around it. The third element, "c", sits at row 2, column 1.
  m->At(2, 1)->GetParamSlot(1)->Select();
  std::unique_ptr<TDisplayObj> one = m->CopySelection(TDisplayState::Selected);
  auto* leaf = dynamic_cast<TMathObj*>(one.get());
  ASSERT_TRUE(leaf);
  EXPECT_EQ(leaf->Name, "c") << "the selected part of the one element";

  // Two selected cells in column 2 make a 2 x 1 rectangle. Copying goes through the holder here,
  // so the resulting matrix arrives inside a holder of its own.
  Select(*m, {{1, 2}, {2, 2}});
  std::unique_ptr<TDisplayObj> column = holder->CopySelection(TDisplayState::Selected);
  auto* wrapped = dynamic_cast<TMathObj*>(column.get());
  ASSERT_TRUE(wrapped);
  EXPECT_EQ(wrapped->Name, "Matrix") << "the holder wraps a copied rectangle";
  auto* copy = dynamic_cast<TMatrixObj*>(wrapped->GetMatrix());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Rows, 2);
  EXPECT_EQ(copy->Columns, 1);
  // The changed column gap must be carried over; a new matrix would have 200.
  EXPECT_EQ(copy->ColumnGap, 300);
  EXPECT_EQ(copy->RowGap, 120);
  EXPECT_EQ(copy->At(1, 1)->GetParamSlot(1)->Name, "b");
  EXPECT_NE(copy->At(1, 1), m->At(1, 2));
  EXPECT_FALSE(copy->HasState(TDisplayState::Selected)) << "a copy carries no selection";
  EXPECT_EQ(Selected(*m), "1,2 2,2") << "the original keeps its selection";
}

TEST_F(MatrixObjTest, StateQueriesLookIntoTheElements) {
  auto m = Grid(2, 2);
  EXPECT_FALSE(m->IsSelected());
  EXPECT_FALSE(m->HasState(TDisplayState::Selected));
  m->At(1, 2)->Select();
  EXPECT_TRUE(m->IsSelected());
  EXPECT_TRUE(m->HasState(TDisplayState::Selected));
  EXPECT_TRUE(m->HasSelectedPart());
  std::vector<TMathDispObj*> list;
  m->CollectInState(list, TDisplayState::Selected);
  // The matrix itself is not in the list: its own State is normal, and only the element carries
  // the selection.
  EXPECT_EQ(list, std::vector<TMathDispObj*>{m->At(1, 2)});
  // Marking turns the selected element into a marked one, and the selection queries must go on
  // answering yes. Unmarking comes before the display is selected as a whole, so that step starts
  // from an ordinary selection.
  m->SetMarked(true);
  EXPECT_EQ(m->At(1, 2)->State, TDisplayState::Marked);
  EXPECT_TRUE(m->IsSelected()) << "a marked element counts";
  m->SetMarked(false);
  m->Select();
  EXPECT_EQ(m->State, TDisplayState::Selected);
  EXPECT_EQ(m->At(1, 2)->State, TDisplayState::Normal) << "selecting the display deselects its elements";
  m->Deselect();
  EXPECT_FALSE(m->IsSelected());
}

TEST_F(MatrixObjTest, RubberBandSelectionGoesToTheElements) {
  auto m = Grid(2, 2);
  m->SetPos(0, 0, TAnchor::TopLeft);
  m->Layout(Surface);
  const TLRect a = m->At(1, 1)->GetBounds();
  // Both corners lie one unit inside the first element, so the band touches neither the margin nor
  // a neighbour.
  const TLPoint p{a.Left + 1, a.Top + 1}, q{a.Right - 1, a.Bottom - 1};
  EXPECT_TRUE(m->TrackSelection(Surface, p, q, TSelKind::Equations));
  EXPECT_EQ(Selected(*m), "1,1");
  EXPECT_EQ(m->State, TDisplayState::Normal);
  // A band across two elements: in mode 5 each of them is tested as mode 3.
  const TLRect d = m->At(2, 2)->GetBounds();
  EXPECT_TRUE(m->TrackSelection(Surface, p, {d.Right - 1, d.Bottom - 1}, TSelKind::Equation));
  EXPECT_EQ(Selected(*m), "1,1 1,2 2,1 2,2");
  EXPECT_FALSE(m->TrackSelection(Surface, p, q, TSelKind::Text)) << "mode 6 deselects";
  EXPECT_EQ(Selected(*m), "");

  TMathDispObj* found = nullptr;
  // The hit goes to the innermost object at the point: an element inside its cell, the matrix
  // itself one unit inside the 11-unit margin, and nothing outside the box.
  EXPECT_TRUE(m->HitTest(d.Left + 1, d.Top + 1, found));
  EXPECT_EQ(found, m->At(2, 2));
  EXPECT_TRUE(m->HitTest(m->GetX(TAnchor::TopLeft) + 1, m->GetY(TAnchor::TopLeft) + 1, found));
  EXPECT_EQ(found, m.get()) << "the margin belongs to the matrix";
  EXPECT_FALSE(m->HitTest(-5, -5, found));
}

// ---- Keys

struct TKeyCase {
  // Before lists the cells selected at the start, Used tells whether the key is consumed, and
  // After is the selection in the notation of Selected.
  const char* Name;
  std::vector<std::pair<int, int>> Before;
  uint8_t Shift;
  uint16_t Key;
  bool Used;
  const char* After;
};

class MatrixKeyTest : public MatrixObjTest, public ::testing::WithParamInterface<TKeyCase> {};

// The key is given to the holder, which must pass it to the matrix and return its answer. A false
// result means the key was not used, and the selection must then be unchanged.
TEST_P(MatrixKeyTest, ArrowsMoveOrStretchTheSelection) {
  const TKeyCase& row = GetParam();
  auto holder = TMathObj::CreateMatrix(Param(), Grid(3, 3));
  auto* m = static_cast<TMatrixObj*>(holder->GetMatrix());
  Select(*m, row.Before);
  // The key as the holder of the selection passes it on.
  EXPECT_EQ(holder->KeyCommand(row.Shift, row.Key, holder.get()), row.Used);
  EXPECT_EQ(Selected(*m), row.After);
}

// Ctrl moves the spanned rectangle by one cell, and Shift moves its right or bottom edge. Cells
// 1,1 and 2,2 span four cells, so Ctrl with Right selects 1,2 1,3 2,2 2,3, and Shift with Left
// leaves 1,1 2,1. At the grid's edge, or when one row or column cannot shrink, the key is refused
// and the rectangle is not even filled in: 1,2 and 2,3 stay two separate cells.
INSTANTIATE_TEST_SUITE_P(
    Keys, MatrixKeyTest,
    ::testing::Values(TKeyCase{"CtrlRight", {{1, 1}}, ssCtrl, vkRight, true, "1,2"},
                      TKeyCase{"CtrlDown", {{2, 2}}, ssCtrl, vkDown, true, "3,2"},
                      TKeyCase{"CtrlLeft", {{2, 2}}, ssCtrl, vkLeft, true, "2,1"},
                      TKeyCase{"CtrlUpInTheFirstRow", {{1, 2}}, ssCtrl, vkUp, false, "1,2"},
                      TKeyCase{"CtrlDownInTheLastRow", {{3, 1}}, ssCtrl, vkDown, false, "3,1"},
                      TKeyCase{"CtrlRightInTheLastColumn", {{2, 3}}, ssCtrl, vkRight, false, "2,3"},
                      TKeyCase{"CtrlMovesABlock", {{1, 1}, {2, 2}}, ssCtrl, vkRight, true, "1,2 1,3 2,2 2,3"},
                      TKeyCase{"ABlockAtTheEdgeStays", {{1, 2}, {2, 3}}, ssCtrl, vkRight, false, "1,2 2,3"},
                      TKeyCase{"ShiftRight", {{1, 1}}, ssShift, vkRight, true, "1,1 1,2"},
                      TKeyCase{"ShiftDown", {{1, 1}}, ssShift, vkDown, true, "1,1 2,1"},
                      TKeyCase{"ShiftRightInTheLastColumn", {{1, 3}}, ssShift, vkRight, false, "1,3"},
                      TKeyCase{"ShiftDownInTheLastRow", {{3, 3}}, ssShift, vkDown, false, "3,3"},
                      TKeyCase{"ShiftLeftShrinks", {{1, 1}, {2, 2}}, ssShift, vkLeft, true, "1,1 2,1"},
                      TKeyCase{"ShiftUpShrinks", {{1, 1}, {2, 2}}, ssShift, vkUp, true, "1,1 1,2"},
                      TKeyCase{"ShiftLeftOnOneColumn", {{2, 2}}, ssShift, vkLeft, false, "2,2"},
                      TKeyCase{"ShiftUpOnOneRow", {{2, 2}}, ssShift, vkUp, false, "2,2"},
                      TKeyCase{"NoSelection", {}, ssCtrl, vkRight, false, ""},
                      TKeyCase{"CtrlOtherKey", {{1, 1}}, ssCtrl, vkHome, false, "1,1"},
                      TKeyCase{"CtrlShiftArrow", {{1, 1}}, ssCtrl | ssShift, vkRight, false, "1,1"}),
    [](const ::testing::TestParamInfo<TKeyCase>& row) { return std::string(row.param.Name); });

TEST_F(MatrixObjTest, KeysWithoutModifiersGoToEverySelectedElement) {
  std::vector<std::unique_ptr<TMathObj>> elements;
  for (const char* name : {"ab", "cd", "ef", "gh"}) elements.push_back(Var(name));
  TMatrixObj m(2, 2, Param(), std::move(elements));
  EXPECT_FALSE(m.KeyCommand(0, vkBack)) << "nothing selected";
  Select(m, {{1, 1}, {2, 2}});
  // The layout is made valid before the key, so that the check below shows the key clearing it.
  m.Layout(Surface);
  // Backspace shortens the name in each selected cell, "ab" to "a" and "gh" to "g", while the two
  // unselected names stay whole.
  EXPECT_TRUE(m.KeyCommand(0, vkBack));
  EXPECT_EQ(Names(m), "a,cd;ef,g");
  EXPECT_EQ(Selected(m), "1,1 2,2") << "each target stays selected";
  EXPECT_FALSE(m.IsLayoutValid());
  EXPECT_FALSE(m.KeyCommand(0, vkLeft)) << "a plain element has no slots to move to";
}

// ---- Equality, formats and styles

TEST_F(MatrixObjTest, EqualityIsElementByElement) {
  auto m = Grid(2, 2);
  EXPECT_TRUE(m->IsEqual(*Grid(2, 2)));
  EXPECT_TRUE(m->SameNotation(*Grid(2, 2)));
  // The 1 x 4 grid holds the same four names in the same order, so the shape has to be compared as
  // well as the elements.
  EXPECT_FALSE(m->IsEqual(*Grid(1, 4)));
  EXPECT_FALSE(m->SameNotation(*Grid(1, 4)));
  auto other = Grid(2, 2);
  other->At(2, 1)->SetName("z");
  EXPECT_FALSE(m->IsEqual(*other));
  const TMatrixPart& part = *other;
  EXPECT_FALSE(m->IsEqual(part));
  EXPECT_FALSE(m->SameNotation(*Var("a")));

  auto holder = TMathObj::CreateMatrix(Param(), Grid(2, 2));
  EXPECT_TRUE(holder->IsEqualExpr(*TMathObj::CreateMatrix(Param(), Grid(2, 2))));
  // This hands over the grid that "part" refers to, so neither it nor "other" may be used after
  // this line.
  EXPECT_FALSE(holder->IsEqualExpr(*TMathObj::CreateMatrix(Param(), std::move(other))));
  std::unique_ptr<TDisplayObj> clone = holder->CloneMe();
  auto* copy = static_cast<TMathObj*>(clone.get());
  EXPECT_TRUE(copy->IsEqualExpr(*holder));
  // The clone is equal but shares no elements; otherwise an edit in one would show up in the
  // other.
  EXPECT_NE(static_cast<TMatrixObj*>(copy->GetMatrix())->At(1, 1),
            static_cast<TMatrixObj*>(holder->GetMatrix())->At(1, 1));
}

TEST_F(MatrixObjTest, FontFlagsReachTheSelectionOrElseEveryElement) {
  auto m = Grid(2, 2);
  // The flags are left unset here and are read only after GetFontFlags has returned true.
  bool bold, italic, strike, underline;
  ASSERT_TRUE(m->GetFontFlags(bold, italic, strike, underline));
  EXPECT_FALSE(bold);
  EXPECT_TRUE(italic);
  m->SetFontFlag(fkBold, true);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(m->Elements->At<TMathObj>(i)->FontFlags & ffBold) << "as a whole";
  // Bold is taken off again, so the exact comparisons below start from elements that are italic
  // only.
  m->SetFontFlag(fkBold, false);
  m->At(1, 2)->Select();
  m->SetFontFlag(fkUnderline, true);
  EXPECT_EQ(m->At(1, 2)->FontFlags, ffItalic | ffUnderline);
  EXPECT_EQ(m->At(1, 1)->FontFlags, ffItalic);
  ASSERT_TRUE(m->GetFontFlags(bold, italic, strike, underline));
  EXPECT_TRUE(underline) << "the selected element alone";
}

TEST_F(MatrixObjTest, StylesAreFollowedIntoTheElements) {
  auto m = Grid(1, 2);
  m->At(1, 2)->SetStyle(Symbols());
  EXPECT_TRUE(m->UsesStyle(Symbols()));
  // Laying out first gives the element a valid layout, so the next check shows that the style
  // change invalidated it.
  m->Layout(Surface);
  m->StyleChanged(Symbols());
  EXPECT_FALSE(m->At(1, 2)->IsLayoutValid());
  EXPECT_TRUE(m->ReplaceStyle(Symbols(), Param()));
  EXPECT_EQ(m->At(1, 2)->Style, Param());
  EXPECT_FALSE(m->UsesStyle(Symbols()));
}

TEST_F(MatrixObjTest, ElementVisitsAndOwners) {
  auto m = Grid(2, 2);
  std::string visited;
  m->ForEachElement([&](TMathObj& element) { visited += element.Name; });
  EXPECT_EQ(visited, "abcd");
  auto neg = Negation(Var("x"));
  // The slot's address is taken before the negation is handed over. The check below relies on
  // ReplaceContent passing on this same slot object and not a copy.
  TMathObj* x = neg->GetParamSlot(1);
  m->At(2, 1)->ReplaceContent(std::move(neg));
  EXPECT_EQ(m->FindOwnerOf(x), m->At(2, 1));
  // A grid element is not a slot of another element, so it has no owner in this sense.
  EXPECT_EQ(m->FindOwnerOf(m->At(1, 1)), nullptr);
}

TEST_F(MatrixObjTest, ReplaceSelectionFillsEverySelectedElement) {
  auto m = Grid(2, 2);
  Select(*m, {{1, 1}, {2, 2}});
  // One object is given for two selected cells, so each cell must receive content of its own.
  m->ReplaceSelection(Var("q"));
  EXPECT_EQ(Names(*m), "q,b;c,q");
  EXPECT_NE(m->At(1, 1), m->At(2, 2));
}

// ---- Records

class MatrixRecordTest : public MatrixObjTest {
protected:
  // A matrix record with the given size fields and elements.
  TBytes Record(int16_t rows, int16_t columns, int elements, bool gaps = true) const {
    // This matrix serves only to write the common leading part of the record. The size fields and
    // the element count are written separately, so a test can make them disagree.
    TMatrixObj base;
    base.Style = Param();
    // The qualified call bypasses the virtual Store and writes the base class part alone; the
    // matrix fields are then added by hand.
    TBytes bytes = Concat({Int16(StreamID::MatrixObj), Written([&](TObjectStream& s) { base.TMathDispObj::Store(s); }),
                           Int16(rows), Int16(columns)});
    if (gaps) bytes = Concat({bytes, Int16(200), Int16(120)});
    TCollection list;
    for (int i = 0; i < elements; ++i) list.Add(Var("e"));
    return Concat({bytes, Written([&](TObjectStream& s) { s.Put(&list); })});
  }
};

TEST_F(MatrixRecordTest, TheRecordIsTheBaseSizeGapsAndElements) {
  auto m = Grid(1, 2);
  m->ColumnGap = 300;
  m->RowGap = 150;
  const TBytes bytes = Written([&](TObjectStream& s) { s.Put(m.get()); });
  // The numbers follow low byte first: 1 row, 2 columns, then 0x012C = 300 and 0x0096 = 150 for
  // the gaps set above. The gaps differ from the defaults, so a swapped or missing field would
  // show.
  const TBytes expected = Concat({Bytes({0x26, 0x07}), Written([&](TObjectStream& s) { m->TMathDispObj::Store(s); }),
                                  Bytes({1, 0, 2, 0, 0x2C, 0x01, 0x96, 0}), Bytes({0x4C, 0x04, 2, 0}),
                                  Written([&](TObjectStream& s) { s.Put(m->At(1, 1)); }),
                                  Written([&](TObjectStream& s) { s.Put(m->At(1, 2)); })});
  EXPECT_EQ(bytes, expected);

  auto loaded = Reader(bytes)->GetRequired<TMatrixObj>();
  EXPECT_TRUE(loaded->IsEqual(*m));
  EXPECT_EQ(loaded->ColumnGap, 300);
  EXPECT_EQ(loaded->RowGap, 150);
  EXPECT_EQ(loaded->At(1, 2)->Parent, nullptr);
  // Storing the loaded matrix again must give the same bytes, so reading loses nothing that is
  // written.
  EXPECT_EQ(Written([&](TObjectStream& s) { s.Put(loaded.get()); }), bytes);

  // Inside a "Matrix" object the display comes back as its matrix part.
  auto holder = TMathObj::CreateMatrix(Param(), Grid(2, 2));
  auto back = RoundTrip([&](TObjectStream& s) { s.Put(holder.get()); })->GetRequired<TMathObj>();
  EXPECT_TRUE(back->IsEqualExpr(*holder));
}

TEST_F(MatrixRecordTest, OldFilesHaveNoGaps) {
  // Version 1065 is read without gap fields and gets the defaults, and version 1066 is read with
  // them. If the reader chose wrongly, the elements would be read from the wrong place, so the
  // element count is checked too.
  auto loaded = Reader(Record(1, 2, 2, false), 1065)->GetRequired<TMatrixObj>();
  EXPECT_EQ(loaded->Elements->GetCount(), 2);
  EXPECT_EQ(loaded->ColumnGap, 200);
  EXPECT_EQ(loaded->RowGap, 120);
  EXPECT_EQ(Reader(Record(1, 2, 2, true), 1066)->GetRequired<TMatrixObj>()->Elements->GetCount(), 2);
}

TEST_F(MatrixRecordTest, ADamagedSizeIsAFileError) {
  struct TDamage {
    const char* Name;
    int16_t Rows;
    int16_t Columns;
    int Elements;
  };
  // Two cases defeat a check of the product alone. With -2 x -2 the product is 4 and four elements
  // follow, so the signs must be tested. With 32767 x 32767 the product is 1073676289, whose low
  // 16 bits are 1, matching the single element if the product were kept in 16 bits.
  for (const TDamage& d : {TDamage{"fewer elements", 2, 2, 3}, TDamage{"more elements", 1, 1, 2},
                           TDamage{"negative rows", -1, 2, 0}, TDamage{"negative both", -2, -2, 4},
                           TDamage{"too large", 200, 200, 0}, TDamage{"product overflows", 32767, 32767, 1}}) {
    EXPECT_THROW(Reader(Record(d.Rows, d.Columns, d.Elements))->Get(), ObjStrError) << d.Name;
  }
  // Reading accepts a grid of no rows and no columns, although Resize keeps at least one of each.
  EXPECT_EQ(Reader(Record(0, 0, 0))->GetRequired<TMatrixObj>()->Rows, 0) << "an empty grid is whole";

  // An element that is no math object.
  TMatrixObj base;
  base.Style = Param();
  TCollection list;
  // The size says 1 x 1 and one object is stored, so the count is right and only the kind of the
  // object can cause the error.
  list.Add(std::make_unique<TMember>(ID("x")));
  const TBytes foreign =
      Concat({Int16(StreamID::MatrixObj), Written([&](TObjectStream& s) { base.TMathDispObj::Store(s); }),
              Bytes({1, 0, 1, 0, 200, 0, 120, 0}), Written([&](TObjectStream& s) { s.Put(&list); })});
  EXPECT_THROW(Reader(foreign)->Get(), ObjStrError);
  // A size whose elements are missing altogether: the record ends early.
  const TBytes truncated =
      Concat({Int16(StreamID::MatrixObj), Written([&](TObjectStream& s) { base.TMathDispObj::Store(s); }),
              Bytes({2, 0, 2, 0, 200, 0, 120, 0, 0, 0})});
  // The size promises four elements, but only two zero bytes follow the gap fields.
  EXPECT_THROW(Reader(truncated)->Get(), ObjStrError);
}

}  // namespace
}  // namespace tavlin
