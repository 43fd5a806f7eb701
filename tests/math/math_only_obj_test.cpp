/*
 * Exercises the nodes that expression trees are made of: how they compare, hash, take over one
 * another's contents, pass through the node pool and are written to and read from streams. Trees
 * are put together with Node and held by TNodePtr, whose reset hands a whole tree back to the pool
 * in MemoryCache. Pool tests therefore measure changes against a count taken just before the step
 * they check. Record tests write a tree or a hand-made byte sequence and read it back with the
 * running notation list standing in as the file's list, so names must be registered before
 * loading. Several tests use very deep chains to show that tree operations do not recurse.
 */
#include "math/math_only_obj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "math/expr_text.h"
#include "math/lookup.h"
#include "math_fixtures.h"

namespace tavlin {
namespace {

using namespace test;

class MathOnlyObjTest : public TFakeContentTest {
protected:
  // Takes the node over and hands it back, so that calls can be nested inside Node(...) while a
  // tree is being built.
  static TNodePtr WithValue(TNodePtr node, double value, uint8_t decimals) {
    node->Value = std::make_unique<TFakeValue>(value, decimals);
    return node;
  }
  static TNodePtr WithMatrix(TNodePtr node, int16_t size) {
    node->Matrix = std::make_unique<TFakeMatrix>(size);
    return node;
  }
  static TNodePtr Versioned(std::string_view name, int16_t version) { return TMathOnlyObj::Create(ID(name), version); }
  static int Pooled() { return MemoryCache->PoolOf<TMathOnlyObj>().Pooled(); }

  // A chain f(f(...f(x)...)) of the given depth, built without recursion.
  static TNodePtr Chain(int depth) {
    // The root is the first f, the loop adds depth - 1 more, and x closes the chain. Chain(3) is
    // f(f(f(x))), which makes four nodes, one more than the depth.
    TNodePtr root = Node("f");
    TMathOnlyObj* at = root.get();
    for (int i = 1; i < depth; ++i) {
      at->AddParam(Node("f"));
      // Steps down to the node just added, so each further f becomes the Left of the one before.
      at = at->Left.get();
    }
    at->AddParam(Node("x"));
    return root;
  }
};

TEST_F(MathOnlyObjTest, StyleCodesSwapUnderlineAndBoldItalic) {
  // The index is the flags and the entry is the style code. Flags 3 have code 4 and flags 4 have
  // code 3, while the other six map to themselves. The table is its own inverse, so the loop can
  // check both directions with it.
  const int16_t codes[8] = {0, 1, 2, 4, 3, 5, 6, 7};
  for (uint8_t flags = 0; flags < 8; ++flags) {
    EXPECT_EQ(StyleCodeOfFlags(flags), codes[flags]) << int(flags);
    EXPECT_EQ(FontFlagsOfStyleCode(codes[flags]), flags) << int(flags);
  }
  EXPECT_EQ(StyleCodeOfFlags(ffBold | ffItalic | 8), 4);  // strikeout is not a style
  // Codes outside 0 to 7 give no flags at all.
  EXPECT_EQ(FontFlagsOfStyleCode(8), 0);
  EXPECT_EQ(FontFlagsOfStyleCode(-1), 0);
}

TEST_F(MathOnlyObjTest, ParametersFromTheThirdOnLiveInParams) {
  TNodePtr three = Node("g", Node("a"), Node("b"), Node("c"));
  ASSERT_TRUE(three->Params);
  // The first two parameters are Left and Right, so of three just c is kept in Params.
  EXPECT_EQ(three->Params->GetCount(), 1);
  EXPECT_EQ(three->ParamCount(), 3);
  // GetParam counts from 1 across both storages: 1 is Left, 2 is Right and 3 is the first item of
  // Params. Numbers below 1 or past the last parameter give null.
  EXPECT_EQ(three->GetParam(3)->NameID, ID("c"));
  EXPECT_EQ(three->GetParam(4), nullptr);
  EXPECT_EQ(three->GetParam(0), nullptr);
  EXPECT_EQ(three->GetParam(-1), nullptr);
  TNodePtr two = Node("g", Node("a"), Node("b"));
  // Params is not created until a third parameter needs it, so code that reads it has to expect
  // null.
  EXPECT_FALSE(two->Params);
  EXPECT_EQ(two->GetParam(2)->NameID, ID("b"));
}

TEST_F(MathOnlyObjTest, MatchesIgnoresNotationVersionsWhereIsEqualDoesNot) {
  struct TCase {
    const char* What;
    // Functions rather than finished trees, so that each case builds two separate trees when it
    // runs.
    std::function<TNodePtr()> A, B;
    bool Matches, Equal;
  };
  auto styled = [](TNodePtr node, int16_t code) {
    node->StyleCode = code;
    return node;
  };
  // Matches overlooks the notation version, also in parameters, and the decimals of a number.
  // Style code, parameter count, numeric value and matrix size count for both comparisons, so a
  // pair that is equal here also matches.
  const TCase cases[] = {
      {"identical", [] { return Node("a", Node("x")); }, [] { return Node("a", Node("x")); }, true, true},
      {"other notation", [] { return Versioned("a", 0); }, [] { return Versioned("a", 1); }, true, false},
      {"notation of a parameter", [] { return Node("a", Versioned("x", 0)); },
       [] { return Node("a", Versioned("x", 2)); }, true, false},
      {"style code", [&] { return styled(Node("x"), 1); }, [] { return Node("x"); }, false, false},
      {"more parameters", [] { return Node("a", Node("x")); }, [] { return Node("a", Node("x"), Node("y")); }, false,
       false},
      {"fewer parameters", [] { return Node("a", Node("x"), Node("y")); }, [] { return Node("a", Node("x")); }, false,
       false},
      {"numbers of one value, other decimals", [] { return WithValue(Node("Num"), 2.5, 1); },
       [] { return WithValue(Node("Num"), 2.5, 3); }, true, false},
      {"numbers of two values", [] { return WithValue(Node("Num"), 2.5, 1); },
       [] { return WithValue(Node("Num"), 3.5, 1); }, false, false},
      {"a number and one without value", [] { return WithValue(Node("Num"), 2, 0); }, [] { return Node("Num"); }, false,
       false},
      {"matrices of one size", [] { return WithMatrix(Node("Matrix"), 4); },
       [] { return WithMatrix(Node("Matrix"), 4); }, true, true},
      {"matrices of two sizes", [] { return WithMatrix(Node("Matrix"), 4); },
       [] { return WithMatrix(Node("Matrix"), 6); }, false, false},
  };
  for (const TCase& c : cases) {
    TNodePtr a = c.A(), b = c.B();
    EXPECT_EQ(a->Matches(b.get()), c.Matches) << c.What;
    EXPECT_EQ(a->IsEqual(*b), c.Equal) << c.What;
    EXPECT_EQ(a->IsSame(*b), c.Equal) << c.What << ": sets compare by structure";
  }
  TNodePtr x = Node("x");
  EXPECT_FALSE(x->Matches(nullptr));
  // A plain member of the same name is not equal to a node: the type counts as well as the name.
  EXPECT_FALSE(x->IsEqual(TMember(ID("x"))));
}

TEST_F(MathOnlyObjTest, ReplaceWithMovesASelectionToTheReplacement) {
  struct TCase {
    const char* What;
    bool SelfSelected, OldInnerSelected, OtherRootSelected, OtherInnerSelected;
    uint8_t Selected;         // the node afterwards
    bool InnerSelectedAfter;  // the replacement's inner node afterwards
  };
  // The node ends up selected if it was selected itself, if the replacement's root was, or if the
  // old tree held the selection and the replacement has none inside. A selection inside the
  // replacement survives when the node itself was not selected. No row ends with two selected
  // nodes.
  const TCase cases[] = {
      {"nothing selected", false, false, false, false, 0, false},
      {"a selection inside the old tree moves to the node", false, true, false, false, 1, false},
      {"the node stays the selected one", true, false, false, true, 1, false},
      {"the replacement's root is selected", false, true, true, false, 1, false},
      {"a selection inside the replacement stays", false, true, false, true, 0, true},
  };
  for (const TCase& c : cases) {
    // Two parameters at first and one in the replacement, so the later count of 1 shows that b is
    // gone too.
    TNodePtr node = Node("f", Node("a"), Node("b"));
    node->Selected = c.SelfSelected;
    node->Left->Selected = c.OldInnerSelected;
    TNodePtr other = WithValue(Node("g", Node("c")), 7, 0);
    // Values unlike those of a newly made node, so that the checks below show each field being
    // carried over.
    other->Version = 3;
    other->StyleCode = 2;
    other->IsVariable = 1;
    other->Selected = c.OtherRootSelected;
    other->Left->Selected = c.OtherInnerSelected;

    // The node object stays where it is and takes over the other's contents. Pointers to it remain
    // good, while other is given up by the move.
    node->ReplaceWith(std::move(other));
    EXPECT_EQ(node->Selected, c.Selected) << c.What;
    ASSERT_EQ(node->ParamCount(), 1) << c.What;
    EXPECT_EQ(node->Left->Selected != 0, c.InnerSelectedAfter) << c.What;
    EXPECT_EQ(node->NameID, ID("g"));
    EXPECT_EQ(node->Version, 3);
    EXPECT_EQ(node->StyleCode, 2);
    EXPECT_EQ(node->IsVariable, 1);
    EXPECT_TRUE(node->Value);
    EXPECT_EQ(node->Left->NameID, ID("c"));
  }
}

TEST_F(MathOnlyObjTest, NodesGoBackToThePoolAndDuplicatesComeFromIt) {
  TNodePtr tree = Node("f", Node("a"), Node("b"), Node("c"));
  // Counted after the tree is built, because building may itself draw nodes from the pool.
  const int before = Pooled();
  tree.reset();
  // The four are f, a, b and c, so the node held in Params goes back as well.
  EXPECT_EQ(Pooled(), before + 4);

  TNodePtr source = WithValue(Node("g", Node("x"), WithMatrix(Node("Matrix"), 2)), 1.5, 1);
  source->Left->Selected = 1;
  // Stocks the pool with three nodes, as many as source has, so that the duplicate can be drawn
  // from it entirely. Source is built earlier so that it does not use them up.
  Node("f", Node("a"), Node("b")).reset();
  const int pooled = Pooled();
  ASSERT_GE(pooled, 3);
  TNodePtr copy = TMathOnlyObj::Duplicate(*source);
  EXPECT_EQ(Pooled(), pooled - 3);
  EXPECT_TRUE(copy->IsEqual(*source));
  // Checked on its own because IsEqual does not look at the selection.
  EXPECT_EQ(copy->Left->Selected, 1);
  // The copy has its own value and matrix records, so the two trees share nothing that a change to
  // one could alter in the other.
  EXPECT_NE(copy->Value.Record(), source->Value.Record());
  EXPECT_NE(copy->Right->Matrix.Record(), source->Right->Matrix.Record());

  TNodePtr fresh = TMathOnlyObj::CopyFrom(*source);
  // The count is still what Duplicate left behind: CopyFrom makes new nodes and takes none from
  // the pool.
  EXPECT_EQ(Pooled(), pooled - 3);
  EXPECT_TRUE(fresh->IsEqual(*source));
}

// Large expressions come and go whole: the pool of nodes keeps far more
// than the pools of other kinds.
TEST_F(MathOnlyObjTest, ThePoolKeepsTheNodesOfALargeTree) {
  // Three times the general limit, so a pool held to that limit could not pass the last check.
  const int count = 3 * TMemCollection::MaxPooled;
  TNodePtr tree = Chain(count);
  const int before = Pooled();
  tree.reset();
  // The chain has count + 1 nodes because of the x at its end. The pool takes them up to its own
  // limit for nodes, hence the minimum.
  EXPECT_EQ(Pooled(), std::min(before + count + 1, TPoolLimit<TMathOnlyObj>::Value));
  EXPECT_GT(Pooled(), TMemCollection::MaxPooled);
}

TEST_F(MathOnlyObjTest, TakingANodeOutLeavesABlankLeaf) {
  TNodePtr tree = Node("f", WithValue(Node("g", Node("x"), Node("y")), 2.5, 1), Node("z"));
  tree->Left->Selected = 1;
  tree->Left->IsVariable = 1;
  tree->Left->StyleCode = 3;
  // The comparison needs a copy made beforehand, since TakeOut empties the very node it is given.
  TNodePtr expected = TMathOnlyObj::CopyFrom(*tree->Left);
  TNodePtr taken = TMathOnlyObj::TakeOut(*tree->Left);
  EXPECT_TRUE(taken->IsEqual(*expected));
  EXPECT_EQ(taken->Selected, 1);
  EXPECT_EQ(taken->IsVariable, 1);
  // The parent keeps a node in that place, with name 0 and nothing else, so z is still the second
  // parameter and the count stays 2.
  EXPECT_TRUE(tree->Left->IsEqual(*TMathOnlyObj::Create(0)));
  EXPECT_EQ(tree->Left->Selected, 0);
  EXPECT_FALSE(tree->Left->Value);
  EXPECT_EQ(tree->ParamCount(), 2);
}

TEST_F(MathOnlyObjTest, ATakenBindingLeavesItsTreeInTheNodesStyle) {
  TNodePtr pattern = Node("x");
  pattern->StyleCode = 1;
  // The bound tree sits inside a larger one, so that what Take leaves in its place can be
  // examined.
  TNodePtr expr = Node("p", Node("g", Node("y")));
  TLookupCollection lookups;
  lookups.AddBinding(pattern.get(), expr->Left.get());
  TNodePtr use = Node("x");
  use->StyleCode = 2;
  // The binding is found although the pattern has style 1 and the use style 2. The result carries
  // the style of the use, not that of the pattern or of the bound tree.
  TNodePtr taken = lookups.Take(*use);
  EXPECT_EQ(taken->NameID, ID("g"));
  EXPECT_EQ(taken->StyleCode, 2);
  ASSERT_TRUE(taken->Left);
  EXPECT_EQ(taken->Left->NameID, ID("y"));
  // The tree is moved out rather than copied: the place it was bound from now holds a blank leaf.
  EXPECT_EQ(expr->Left->NameID, 0);
  EXPECT_FALSE(expr->Left->Left);
  TNodePtr other = Node("z");
  // A node without a binding comes back as an equal tree.
  EXPECT_TRUE(lookups.Take(*other)->IsEqual(*other));
}

TEST_F(MathOnlyObjTest, SelectionAndVariablesAreClearedThroughTheTree) {
  TNodePtr tree = Node("f", Node("a", Node("b")), WithMatrix(Node("Matrix"), 2));
  EXPECT_EQ(tree->FindSelected(), nullptr);
  // Two nodes are selected at once so that the result of FindSelected reveals its search order.
  tree->Left->Left->Selected = 1;
  tree->Right->Selected = 1;
  tree->Left->IsVariable = 1;
  EXPECT_EQ(tree->FindSelected(), tree->Left->Left.get());  // depth first, Left before Right
  tree->ClearSelection();
  EXPECT_EQ(tree->FindSelected(), nullptr);
  // A matrix carries a selection of its own, which must be clear as well after ClearSelection.
  EXPECT_EQ(static_cast<TFakeMatrix&>(tree->Right->Matrix.Content()).Selected, 0);
  tree->ClearVariables();
  EXPECT_EQ(tree->Left->IsVariable, 0);
}

TEST_F(MathOnlyObjTest, AssertionsThroughParenthesesAndElse) {
  struct TCase {
    const char* What;
    std::function<TNodePtr()> Make;
    bool Assertion;
  };
  // Parentheses are looked through at any depth shown here, and Else needs an assertion on both
  // sides. Other names do not pass on what their parameters are, so Equal around Assert is no
  // assertion.
  const TCase cases[] = {
      {"Assert", [] { return Node("Assert", Node("x"), Node("y")); }, true},
      {"ClearAssert", [] { return Node("ClearAssert"); }, true},
      {"in parentheses", [] { return Node("Parenth", Node("Parenth", Node("Assert"))); }, true},
      {"empty parentheses", [] { return Node("Parenth"); }, false},
      {"Else of two", [] { return Node("Else", Node("Assert"), Node("Parenth", Node("ClearAssert"))); }, true},
      {"Else of one", [] { return Node("Else", Node("Assert"), Node("x")); }, false},
      {"a fact", [] { return Node("Equal", Node("Assert")); }, false},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.Make()->IsAssertion(), c.Assertion) << c.What;
  EXPECT_TRUE(Node("Assert")->IsName("Assert"));
  // Names are compared with regard to case.
  EXPECT_FALSE(Node("Assert")->IsName("assert"));
}

TEST_F(MathOnlyObjTest, ASubstituteIsTheBindingInTheNodesStyle) {
  TNodePtr pattern = Node("x");
  pattern->StyleCode = 1;
  TNodePtr binding = Node("g", Node("y"));
  TLookupCollection lookups;
  lookups.AddBinding(pattern.get(), binding.get());

  TNodePtr use = Node("x");
  use->StyleCode = 2;
  TNodePtr substituted = lookups.Substitute(*use);
  EXPECT_EQ(substituted->NameID, ID("g"));
  EXPECT_EQ(substituted->StyleCode, 2);
  // FindBinding returns the entry held in the collection, and finds it although the style codes of
  // use and pattern differ.
  EXPECT_EQ(lookups.FindBinding(*use), lookups.At<TLookup>(0));

  TNodePtr other = Node("z");
  EXPECT_EQ(lookups.FindBinding(*other), nullptr);
  EXPECT_TRUE(lookups.Substitute(*other)->IsEqual(*other));
}

// ---- Records

class MathOnlyObjRecordTest : public MathOnlyObjTest {
protected:
  // Notations for the names, version 0 each, so that nodes can be read
  // back through the running list as the file list.
  void Register(std::initializer_list<const char*> names) const {
    for (const char* name : names) MathObjList->GetVersion(*Var(name));
  }
  TNodePtr Load(const TBytes& bytes) const {
    auto stream = Reader(bytes);
    // Must be set before reading starts, because each node looks its name and version up in this
    // list while it loads.
    stream->Context.FileObjList = &*MathObjList;
    return TNodePtr(stream->GetRequired<TMathOnlyObj>().release());
  }
};

TEST_F(MathOnlyObjRecordTest, ThePlainRecord) {
  TNodePtr x = Node("x");
  x->IsVariable = 1;
  x->StyleCode = 4;
  x->Version = 2;
  // The first two bytes give the kind of record, and the next four hold the name. Then come
  // IsVariable in one byte, Version and StyleCode in two each, low byte first. The last eight are
  // four empty references of two bytes: value, Left, Right and Params.
  EXPECT_EQ(Written([&](TObjectStream& s) { s.Put(x.get()); }),
            Bytes({0xE2, 0x06, 1, 0, 'x', 0, 1, 2, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(MathOnlyObjRecordTest, StoringKeepsNamesVariablesStyleCodesValuesAndMatricesButNotSelection) {
  Register({"f", "x", "y", "z", "Num", "Matrix"});
  TNodePtr tree = Node("f", Node("x"), WithValue(Node("Num"), 12, 2), Node("y"), WithMatrix(Node("Matrix"), 3));
  tree->Left->IsVariable = 1;
  tree->Left->StyleCode = 5;
  // The selection is set at the root and at a parameter, so that its absence after loading means
  // it was not stored.
  tree->GetParam(3)->Selected = 1;
  tree->Selected = 1;
  const TBytes bytes = Written([&](TObjectStream& s) { s.Put(tree.get()); });

  TNodePtr loaded = Load(bytes);
  EXPECT_EQ(loaded->FindSelected(), nullptr);
  EXPECT_EQ(loaded->Left->IsVariable, 1);
  EXPECT_EQ(loaded->Left->StyleCode, 5);
  EXPECT_EQ(loaded->GetParam(3)->NameID, ID("y"));
  ASSERT_TRUE(loaded->Right->Value);
  EXPECT_TRUE(loaded->Right->Value.Content().IsEqual(tree->Right->Value.Content()));
  ASSERT_TRUE(loaded->GetParam(4)->Matrix) << "a rule keeps its matrix in the rule file";
  EXPECT_FALSE(loaded->GetParam(4)->Value);
  EXPECT_TRUE(loaded->IsEqual(*tree));
  // Writing the loaded tree again must give the same bytes, which also covers fields that IsEqual
  // passes over.
  EXPECT_EQ(Written([&](TObjectStream& s) { s.Put(loaded.get()); }), bytes);
}

TEST_F(MathOnlyObjRecordTest, VersionsMissingFromTheFileListAreFileErrors) {
  Register({"x"});
  // Register made version 0 of x, so version 5 can be written but has no entry to be found on
  // loading.
  TNodePtr x = Versioned("x", 5);
  const TBytes bytes = Written([&](TObjectStream& s) { s.Put(x.get()); });
  try {
    Load(bytes);
    FAIL() << "loaded";
  } catch (const ObjStrError& e) {
    EXPECT_STREQ(e.what(), "TMathOnlyObj.Load - Notation 5 of x is missing from the file's object list");
  }
  auto stream = Reader(bytes);  // no file list at all
  EXPECT_THROW(stream->Get<TMathOnlyObj>(), ObjStrError);
}

TEST_F(MathOnlyObjRecordTest, DamagedParameterListsAreFileErrors) {
  Register({"f", "x"});
  // "f" with no Left but a Right.
  const TBytes noLeft = Concat({Bytes({0xE2, 0x06, 1, 0, 'f', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                                Written([&](TObjectStream& s) { s.Put(Node("x").get()); }), Bytes({0, 0})});
  // The bytes after the name leave Left empty, x follows as Right, and the last two bytes are the
  // empty Params. Parameters must fill their places from Left onwards, so the gap is refused.
  EXPECT_THROW(Load(noLeft), ObjStrError);
  // A value that is not a number value.
  const TBytes badValue =
      Concat({Bytes({0xE2, 0x06, 1, 0, 'f', 0, 0, 0, 0, 0, 0}),
              Written([&](TObjectStream& s) { s.Put(Node("x").get()); }), Bytes({0, 0, 0, 0, 0, 0})});
  // Here the fields end after StyleCode, so the x lands where the value is expected.
  EXPECT_THROW(Load(badValue), ObjStrError);
  // f(x, x, ...) whose further parameters hold a record that is no node:
  // the node given up half loaded must not take it for a parameter.
  TCollection notANode;
  TMathObj notation("x", Param());
  for (const TStreamObject* item :
       {static_cast<const TStreamObject*>(&notANode), static_cast<const TStreamObject*>(&notation)}) {
    const TBytes badParams = Written([&](TObjectStream& s) {
      s.WriteWord(StreamID::MathOnlyObj);
      // The qualified call writes just the name part, and the remaining fields follow by hand in
      // the order of the plain record.
      Node("f")->TMember::Store(s);
      s.WriteByte(0);   // IsVariable
      s.WriteInt16(0);  // Version
      s.WriteInt16(0);  // StyleCode
      s.Put(nullptr);   // no value
      s.Put(Node("x").get());
      s.Put(Node("x").get());
      s.WriteWord(StreamID::Collection);
      // Two items are announced: a proper node, then the wrong one. The error thus comes when the
      // list is already partly filled.
      s.WriteInt16(2);
      s.Put(Node("x").get());
      s.Put(item);
    });
    try {
      Load(badParams);
      // Unlike FAIL, this does not leave the test, so the second item is still tried.
      ADD_FAILURE() << "loaded";
    } catch (const ObjStrError& e) {
      EXPECT_STREQ(e.what(), "TCollection.Load - Item is not TMathOnlyObj");
    }
  }
}

TEST_F(MathOnlyObjRecordTest, DeepTreesAreCopiedComparedAndReleasedWithoutRecursion) {
  // Deep enough that one call per level could exhaust the stack.
  constexpr int Deep = 100000;
  TNodePtr tree = Chain(Deep);
  TMathOnlyObj* deepest = tree.get();
  while (deepest->Left) deepest = deepest->Left.get();
  // Marking the last node forces the search and the clearing below to go all the way down.
  deepest->Selected = 1;
  TNodePtr copy = TMathOnlyObj::CopyFrom(*tree);
  TNodePtr pooled = TMathOnlyObj::Duplicate(*tree);
  EXPECT_TRUE(copy->IsEqual(*tree));
  EXPECT_TRUE(pooled->Matches(tree.get()));
  EXPECT_EQ(copy->FindSelected()->NameID, ID("x"));
  copy->ClearSelection();
  copy->ClearVariables();
  EXPECT_EQ(copy->FindSelected(), nullptr);
  // The two chains differ at the very bottom, where one has x and the other one more f, so the
  // comparison cannot stop early.
  EXPECT_FALSE(copy->IsEqual(*Chain(Deep - 1)));
  copy.reset();
  pooled.reset();
  // Plain destruction, as the pool's own end does it.
  std::unique_ptr<TMathOnlyObj> plain(TMathOnlyObj::CopyFrom(*tree).release());
  // The default deleter runs the destructor instead of returning nodes to the pool, so the
  // destructor must cope with 100001 linked nodes by itself.
  plain.reset();
  tree.reset();
}

TEST_F(MathOnlyObjRecordTest, TreesAsDeepAsAFileHoldsLoadAndDeeperOnesAreRefused) {
  // The program stores no tree beyond its depth budget (depth_budget_test),
  // but a file may hold one up to the reader's limit: the record of a chain
  // f(f(...f(x)...)) written byte by byte.
  Register({"f", "x"});
  // Here depth counts the x too: record(3) is head, head, leaf, tail, tail, which reads as
  // f(f(x)). That is why it is compared with a chain one shorter.
  auto record = [](int depth) {
    const TBytes head = Bytes({0xE2, 0x06, 1, 0, 'f', 0, 0, 0, 0, 0, 0, 0, 0});  // f, no value, then Left
    const TBytes tail = Bytes({0, 0, 0, 0});                                     // no Right, no Params
    const TBytes leaf = Bytes({0xE2, 0x06, 1, 0, 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    TBytes bytes;
    for (int i = 1; i < depth; ++i) bytes.insert(bytes.end(), head.begin(), head.end());
    bytes.insert(bytes.end(), leaf.begin(), leaf.end());
    // A node's Right and Params are written after its whole Left, so all the tails come after the
    // leaf.
    for (int i = 1; i < depth; ++i) bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
  };
  EXPECT_TRUE(Load(record(TObjectStream::MaxNesting))->IsEqual(*Chain(TObjectStream::MaxNesting - 1)));
  // One level more than the limit must end in a file error instead of a deeper descent.
  EXPECT_THROW(Load(record(TObjectStream::MaxNesting + 1)), ObjStrError);
}

// Sets look their members up by hash: trees that IsEqual must hash alike,
// and what IsEqual tells apart should show in the hash.
class StructuralHashTest : public TMathTest {};

TEST_F(StructuralHashTest, EqualTreesHashAlikeAndDifferencesShow) {
  struct TCase {
    const char* A;
    const char* B;
    bool Equal;
  };
  // In the second pair 0 and -0 compare equal as doubles although their bits differ, so the hash
  // must treat them alike. The pairs after it vary order, count, nesting, style, decimals, value
  // or matrix shape, one at a time.
  const TCase cases[] = {
      {"Add(Mult(2, x), [[1, 2], [3, 4]])", "Add(Mult(2, x), [[1, 2], [3, 4]])", true},
      {"f(0)", "f(-0)", true},
      {"f(x, y)", "f(y, x)", false},
      {"f(x)", "f(x, x)", false},
      {"f(g(x), y)", "f(g(x, y))", false},  // the same names in the same order
      {"x", "x{0}", false},                 // a typed x is italic, x{0} upright
      {"2.5", "2.5:w", false},
      {"2.5", "2.50", false},
      {"2.5", "2.25", false},
      {"[[1, 2], [3, 4]]", "[[1, 2], [3, 5]]", false},
      {"[[1, 2, 3, 4]]", "[[1, 2], [3, 4]]", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.A) + " / " + c.B);
    TNodePtr a = ParseExpr(c.A);
    TNodePtr b = ParseExpr(c.B);
    EXPECT_EQ(a->IsEqual(*b), c.Equal);
    // Equal trees must hash alike. Different hashes for different trees are demanded of these
    // pairs, though a hash cannot promise that for every pair.
    EXPECT_EQ(a->StructuralHash() == b->StructuralHash(), c.Equal);
  }
  TNodePtr versioned = TMathOnlyObj::Create(ID("f"), 1);
  EXPECT_FALSE(versioned->IsEqual(*TMathOnlyObj::Create(ID("f"))));
  // The version is part of the hash, as it is of IsEqual, though Matches ignores it. Trees that
  // merely match may therefore hash differently.
  EXPECT_NE(versioned->StructuralHash(), TMathOnlyObj::Create(ID("f"))->StructuralHash());
}

TEST_F(MathOnlyObjTest, DeepTreesHashWithoutRecursion) {
  constexpr int Deep = 100000;
  TNodePtr tree = Chain(Deep);
  EXPECT_EQ(TMathOnlyObj::CopyFrom(*tree)->StructuralHash(), tree->StructuralHash());
  // One level less must show in the hash, so the nodes far down have to contribute to it.
  EXPECT_NE(Chain(Deep - 1)->StructuralHash(), tree->StructuralHash());
}

}  // namespace
}  // namespace tavlin
