/*
 * Exercises matrix values whose elements are nodes: conversion from and to a displayed matrix,
 * comparison, minors, resizing and stored records. The fixture builds values and displays whose
 * elements are named a, b, c and so on row by row, and turns a value back into one string, so a
 * test can compare a whole matrix with a short literal. The record tests spell out the bytes by
 * hand and read them through a stream whose context points at the running notation list, so the
 * notations have to be registered before a record is loaded.
 */
#include "math/matrix_only_obj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "math/matrix_obj.h"
#include "math_fixtures.h"

namespace tavlin {
namespace {

using namespace test;

class MatrixOnlyObjTest : public TMathTest {
protected:
  // A value of nodes named "a", "b", ... row by row, their notations
  // registered.
  std::unique_ptr<TMatrixOnlyObj> Value(int rows, int columns) const {
    std::vector<TNodePtr> elements;
    for (int i = 0; i < rows * columns; ++i) {
      // One letter per element, counted row by row: 2 x 3 gives a to f. More than 26 elements
      // would run past z.
      const std::string name(1, char('a' + i));
      elements.push_back(Node(name));
      MathObjList->GetVersion(*Var(name));
    }
    return std::make_unique<TMatrixOnlyObj>(rows, columns, std::move(elements));
  }

  // "a,b;c,d": the element names, rows separated by ";".
  static std::string Names(const TMatrixOnlyObj& m) {
    std::string text;
    for (int r = 1; r <= m.Rows; ++r) {
      if (r > 1) text += ";";
      // At counts rows and columns from 1. Its result is dereferenced unchecked, so every cell of
      // m must hold a node.
      for (int c = 1; c <= m.Columns; ++c) text += (c > 1 ? "," : "") + *m.At(r, c)->GetName();
    }
    return text;
  }

  std::unique_ptr<TMatrixObj> Display(int rows, int columns) const {
    std::vector<std::unique_ptr<TMathObj>> elements;
    for (int i = 0; i < rows * columns; ++i) elements.push_back(Var(std::string(1, char('a' + i))));
    return std::make_unique<TMatrixObj>(rows, columns, Param(), std::move(elements));
  }
};

TEST_F(MatrixOnlyObjTest, AValueFromADisplayAndBack) {
  auto display = Display(2, 3);
  // Neither gap may be lost on the way. 60 differs from the row gap of 120 that an untouched value
  // has in the record test below.
  display->ColumnGap = 400;
  display->RowGap = 60;
  std::unique_ptr<TMatrixOnlyObj> value = TMatrixOnlyObj::FromMatrix(*display);
  EXPECT_EQ(value->Rows, 2);
  EXPECT_EQ(value->Columns, 3);
  EXPECT_EQ(value->ColumnGap, 400);
  EXPECT_EQ(value->RowGap, 60);
  EXPECT_EQ(value->NameID, NameList->NumID);
  EXPECT_EQ(Names(*value), "a,b,c;d,e,f");
  EXPECT_EQ(value->Selected, 0);
  // The indices start at 1, so row 0 and row 3 of a two-row value both lie outside and give null.
  EXPECT_EQ(value->At(0, 1), nullptr);
  EXPECT_EQ(value->At(3, 1), nullptr);

  // The selection must show on the value as a whole and on the one element, and ClearSelection has
  // to reset both.
  display->At(2, 2)->Select();
  value = TMatrixOnlyObj::FromMatrix(*display);
  EXPECT_EQ(value->Selected, 1);
  EXPECT_EQ(value->At(2, 2)->Selected, 1);
  value->ClearSelection();
  EXPECT_EQ(value->Selected, 0);
  EXPECT_EQ(value->At(2, 2)->Selected, 0);

  // The display was made in the Param style and the way back is given Symbols, so the last check
  // shows that the style comes from the argument.
  std::unique_ptr<TMathDispObj> back = value->ToMatrixDisplay(false, Symbols());
  auto* matrix = dynamic_cast<TMatrixObj*>(back.get());
  ASSERT_TRUE(matrix);
  EXPECT_TRUE(matrix->IsEqual(*display));
  EXPECT_EQ(matrix->ColumnGap, 400);
  EXPECT_EQ(matrix->RowGap, 60);
  EXPECT_EQ(matrix->Style, Symbols());
}

TEST_F(MatrixOnlyObjTest, AMatrixNodeCarriesItsElements) {
  auto holder = TMathObj::CreateMatrix(Param(), Display(2, 2));
  TNodePtr node = TMathOnlyObj::FromMathObj(*holder);
  ASSERT_TRUE(node->Matrix);
  EXPECT_EQ(Names(*node->Matrix.get()), "a,b;c,d");
  TNodePtr copy = TMathOnlyObj::CopyFrom(*node);
  ASSERT_TRUE(copy->Matrix);
  EXPECT_NE(copy->Matrix.get(), node->Matrix.get());
  EXPECT_TRUE(copy->IsEqual(*node));
  EXPECT_TRUE(copy->Matches(node.get()));
  // Only the last element changes, from d to z, so both comparisons have to descend into the
  // matrix to notice it.
  copy->Matrix->At(2, 2)->NameID = ID("z");
  EXPECT_FALSE(copy->IsEqual(*node));
  EXPECT_FALSE(copy->Matches(node.get()));

  std::unique_ptr<TMathObj> shown = node->ToMathObj(false);
  auto* matrix = dynamic_cast<TMatrixObj*>(shown->GetMatrix());
  ASSERT_TRUE(matrix);
  EXPECT_EQ(matrix->Rows, 2);
  EXPECT_TRUE(shown->IsEqualExpr(*holder));
}

TEST_F(MatrixOnlyObjTest, EqualityAndMatching) {
  auto m = Value(2, 2);
  EXPECT_TRUE(m->IsEqual(*Value(2, 2)));
  EXPECT_TRUE(m->Matches(*Value(2, 2)));
  // Value(1, 4) and Value(4, 1) hold the same a to d in the same order as m. Only the shape tells
  // them apart.
  EXPECT_FALSE(m->IsEqual(*Value(1, 4)));
  EXPECT_FALSE(m->Matches(*Value(4, 1)));
  auto other = Value(2, 2);
  other->At(1, 2)->Version = 7;
  EXPECT_FALSE(m->IsEqual(*other)) << "equality sees the notation";
  EXPECT_TRUE(m->Matches(*other)) << "matching does not";
  TFakeMatrix foreign(4);
  EXPECT_FALSE(m->IsEqual(foreign));
  EXPECT_FALSE(m->Matches(foreign));
}

struct TMinorCase {
  const char* Name;
  int Rows;
  int Columns;
  int R;
  int C;
  const char* Minor;  // none when null
};

class MatrixMinorTest : public MatrixOnlyObjTest, public ::testing::WithParamInterface<TMinorCase> {};

TEST_P(MatrixMinorTest, AMinorDropsOneRowAndOneColumn) {
  const TMinorCase& row = GetParam();
  // For 3 x 3 the value is a,b,c;d,e,f;g,h,i. Dropping row 2 and column 2 removes d, e, f and b,
  // h, which leaves a,c;g,i.
  auto m = Value(row.Rows, row.Columns);
  m->ColumnGap = 250;
  std::unique_ptr<TMatrixOnlyObj> minor = m->Minor(row.R, row.C);
  // No minor exists for a row or column outside the value, nor for a value with a single row or
  // column. The return keeps the checks below from dereferencing null.
  if (!row.Minor) {
    EXPECT_EQ(minor, nullptr);
    return;
  }
  ASSERT_TRUE(minor);
  EXPECT_EQ(Names(*minor), row.Minor);
  EXPECT_EQ(minor->Rows, row.Rows - 1);
  EXPECT_EQ(minor->Columns, row.Columns - 1);
  EXPECT_EQ(minor->ColumnGap, 250);
  // The case that drops row 1 and column 1 gives this check its weight: there the minor starts
  // with e, the element m holds at (2, 2).
  EXPECT_NE(minor->At(1, 1), m->At(2, 2)) << "copies, not shared nodes";
}

INSTANTIATE_TEST_SUITE_P(
    Minors, MatrixMinorTest,
    ::testing::Values(TMinorCase{"TopLeftOfThree", 3, 3, 1, 1, "e,f;h,i"},
                      TMinorCase{"MiddleOfThree", 3, 3, 2, 2, "a,c;g,i"},
                      TMinorCase{"BottomRightOfThree", 3, 3, 3, 3, "a,b;d,e"},
                      TMinorCase{"OfTwoByTwo", 2, 2, 2, 1, "b"}, TMinorCase{"OfTwoByThree", 2, 3, 1, 2, "d,f"},
                      TMinorCase{"RowZero", 3, 3, 0, 1, nullptr}, TMinorCase{"RowBeyond", 3, 3, 4, 1, nullptr},
                      TMinorCase{"ColumnBeyond", 3, 3, 1, 4, nullptr}, TMinorCase{"OneRow", 1, 3, 1, 1, nullptr},
                      TMinorCase{"OneColumn", 3, 1, 1, 1, nullptr}),
    [](const ::testing::TestParamInfo<TMinorCase>& row) { return std::string(row.param.Name); });

TEST_F(MatrixOnlyObjTest, ResizeGrowsWithPlaceholderNodes) {
  RegisterPlaceholder();
  auto m = Value(2, 2);
  // Old elements keep their row and column, not their place in the sequence: c is third in 2 x 2
  // but fourth in 3 x 3, after the new cell that ends row 1.
  m->Resize(3, 3);
  EXPECT_EQ(Names(*m), "a,b,DefBox;c,d,DefBox;DefBox,DefBox,DefBox");
  EXPECT_EQ(m->At(3, 3)->Version, 0);
  EXPECT_NE(m->At(3, 3), m->At(3, 2));
  m->Resize(1, 1);
  EXPECT_EQ(Names(*m), "a");
  EXPECT_EQ(m->Elements->GetCount(), 1);
  // A size of 200 x 200 would need 40000 elements. The refusal must leave the value as it was,
  // which the next line checks.
  EXPECT_THROW(m->Resize(200, 200), Exception);
  EXPECT_EQ(Names(*m), "a");

  // From the blank value a loaded record once gave: 0 x 0.
  TMatrixOnlyObj blank;
  blank.Resize(2, 1);
  EXPECT_EQ(Names(blank), "DefBox;DefBox");
}

TEST_F(MatrixOnlyObjTest, WithoutAPlaceholderAValueOnlyShrinks) {
  auto m = Value(2, 2);
  // One more column needs two new nodes, and no placeholder is registered to make them from. The
  // failed call must not leave a half-resized value.
  EXPECT_THROW(m->Resize(2, 3), Exception);
  EXPECT_EQ(Names(*m), "a,b;c,d");
  m->Resize(2, 1);
  EXPECT_EQ(Names(*m), "a;c");
}

// ---- Records

class MatrixOnlyRecordTest : public MatrixOnlyObjTest {
protected:
  std::unique_ptr<TMatrixOnlyObj> Load(const TBytes& bytes) const {
    auto stream = Reader(bytes);
    // Set before reading, because the nodes in the record find their notations through this list.
    stream->Context.FileObjList = &*MathObjList;
    return stream->GetRequired<TMatrixOnlyObj>();
  }
  static TBytes NodeRecord(char name) {
    return Bytes({0xE2, 0x06, 1, 0, name, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  }
};

TEST_F(MatrixOnlyRecordTest, TheRecordKeepsSizeGapsAndElements) {
  auto m = Value(1, 2);
  m->ColumnGap = 300;
  // Set so that the comparison of bytes and the loaded value both show that the selection stays
  // out of the record.
  m->Selected = 1;
  const TBytes bytes = Written([&](TObjectStream& s) { s.Put(m.get()); });
  // After the elements come rows, columns, column gap and row gap, each as a word with the low
  // byte first: 300 is 0x012C and appears as 2C 01.
  EXPECT_EQ(bytes, Concat({Bytes({0x30, 0x07, 3, 0, 'N', 'u', 'm', 0}), Bytes({0x4C, 0x04, 2, 0}), NodeRecord('a'),
                           NodeRecord('b'), Bytes({1, 0, 2, 0, 0x2C, 0x01, 120, 0})}));
  std::unique_ptr<TMatrixOnlyObj> loaded = Load(bytes);
  EXPECT_TRUE(loaded->IsEqual(*m));
  EXPECT_EQ(loaded->ColumnGap, 300);
  EXPECT_EQ(loaded->RowGap, 120);
  EXPECT_EQ(loaded->Selected, 0) << "selection is never stored";
  EXPECT_EQ(loaded->NameID, NameList->NumID);
}

TEST_F(MatrixOnlyRecordTest, AStoredMatrixNodeKeepsItsElements) {
  auto holder = TMathObj::CreateMatrix(Param(), Display(2, 3));
  TNodePtr node = TMathOnlyObj::FromMathObj(*holder);
  const TBytes bytes = Written([&](TObjectStream& s) { s.Put(node.get()); });
  auto stream = Reader(bytes);
  stream->Context.FileObjList = &*MathObjList;
  TNodePtr loaded(stream->GetRequired<TMathOnlyObj>().release());
  ASSERT_TRUE(loaded->Matrix);
  EXPECT_EQ(Names(*loaded->Matrix.get()), "a,b,c;d,e,f");
  EXPECT_TRUE(loaded->IsEqual(*node));
  EXPECT_TRUE(loaded->ToMathObj(false)->IsEqualExpr(*holder));
}

TEST_F(MatrixOnlyRecordTest, ADamagedSizeIsAFileError) {
  Value(2, 2);  // registers the notations
  auto record = [](int16_t rows, int16_t columns, std::string names) {
    // The element count is written in the low byte only, so names can hold at most 255 letters.
    TBytes elements = Bytes({0x4C, 0x04, static_cast<int>(names.size()), 0});
    for (char name : names) elements = Concat({elements, NodeRecord(name)});
    return Concat(
        {Bytes({0x30, 0x07, 3, 0, 'N', 'u', 'm', 0}), elements, Int16(rows), Int16(columns), Int16(200), Int16(120)});
  };
  // Two sound records come first, so the errors below are due to the sizes and not to the way the
  // record is put together. An empty 0 x 0 value is valid.
  EXPECT_EQ(Load(record(2, 1, "ab"))->Rows, 2);
  EXPECT_EQ(Load(record(0, 0, ""))->Elements->GetCount(), 0);
  // The product of the sizes is not enough to judge by. -1 x -4 gives 4, just the number of
  // elements present, and 32767 x 32767 cut to 16 bits gives 1, which would match the single a.
  for (const TBytes& bad : {record(2, 2, "abc"), record(0, 0, "a"), record(-1, -4, "abcd"), record(1, -1, ""),
                            record(16381, 1, ""), record(32767, 32767, "a")})
    EXPECT_THROW(Load(bad), ObjStrError);
  // The elements of a display where nodes belong.
  TCollection displays;
  // The size 1 x 1 agrees with the one element, so only the element's type can cause the error.
  displays.Add(Var("a"));
  const TBytes foreign =
      Concat({Bytes({0x30, 0x07, 3, 0, 'N', 'u', 'm', 0}), Written([&](TObjectStream& s) { s.Put(&displays); }),
              Int16(1), Int16(1), Int16(200), Int16(120)});
  EXPECT_THROW(Load(foreign), ObjStrError);
}

}  // namespace
}  // namespace tavlin
