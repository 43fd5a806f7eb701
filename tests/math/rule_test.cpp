// Rules and facts: set labels on equations, their records, the sorted rule
// list of old files, and the rules and sets of files that use one another.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/paint_info.h"
#include "harness/seams.h"
#include "math/expr_text.h"
#include "math/file_rules.h"
#include "math/rule_disp_obj.h"
#include "math/rule_list.h"
#include "math/rule_obj.h"
#include "math_fixtures.h"

namespace tavlin {
namespace {

using namespace test;

constexpr int32_t Em = 42;  // the "Param" style: 12 points

// What the notifier reported, in order.
struct TNotice {
  TRuleMessage Message;
  TFileRules* File;
  TRuleDispObj* Label;
};

class RuleTest : public TMathTest {
protected:
  void SetUp() override {
    TMathTest::SetUp();
    // Expressions are read back through the running list as the file's.
    FileObjList = &*MathObjList;
    Previous = SetRuleNotifier([this](TRuleMessage message, TFileRules& file, TRuleDispObj& label) {
      Notices.push_back({message, &file, &label});
    });
  }
  void TearDown() override {
    SetRuleNotifier(std::move(Previous));
    TMathTest::TearDown();
  }

  std::unique_ptr<TMathObj> Equation(std::string_view text) const {
    std::unique_ptr<TMathObj> equation = ParseExpr(text)->ToMathObj(false);
    equation->RebindStyle(*Sheet);
    return equation;
  }
  // Labels obj as a member of set, as the set membership dialog does.
  TRuleDispObj& Label(TMathObj& obj, std::string_view set) const {
    std::unique_ptr<TRuleDispObj> label = TRuleDispObj::Create(obj, Param());
    TRuleDispObj& made = *label;
    obj.AttachRule(std::move(label), true);
    made.SetSet(ID(set));
    return made;
  }
  std::unique_ptr<TMathObj> Labelled(std::string_view text, std::string_view set) const {
    std::unique_ptr<TMathObj> equation = Equation(text);
    Label(*equation, set);
    return equation;
  }
  static TRuleDispObj* LabelOf(const TMathObj& obj) { return dynamic_cast<TRuleDispObj*>(obj.FindRuleMarker()); }
  static std::vector<TMathObj*> Objects(const std::vector<std::unique_ptr<TMathObj>>& document) {
    std::vector<TMathObj*> objects;
    for (const auto& obj : document) objects.push_back(obj.get());
    return objects;
  }
  // The members of a set as text; every member is read, so a member that
  // is gone shows under the address sanitizer.
  static std::vector<std::string> Members(const TFileRules& file, std::string_view set) {
    std::vector<std::string> texts;
    if (const TSetObj* found = file.SetList().FindSet(ID(set)))
      for (int i = 0; i < found->Count(); ++i) texts.push_back(PrintExpr(*static_cast<TMathOnlyObj*>(found->At(i))));
    return texts;
  }
  static std::vector<std::string> RuleTexts(const TFileRules& file) {
    std::vector<std::string> texts;
    for (int i = 0; i < file.RuleCount(); ++i)
      texts.push_back(*NameList->NameOf(file.RuleAt(i)->SetID) + ": " + PrintExpr(*file.RuleAt(i)->Expr));
    return texts;
  }
  static std::unique_ptr<TRuleObj> Rule(std::string_view set, std::string_view text) {
    return std::make_unique<TRuleObj>(ID(set), ParseExpr(text));
  }

  std::vector<TNotice> Notices;
  TRuleNotifier Previous;
};

using Texts = std::vector<std::string>;

// ---- The label

// The notifier belongs to the run: a fresh run starts with nobody
// listening.
TEST_F(RuleTest, AFreshRunStartsWithNobodyListening) {
  TMathTest::TearDown();
  TMathTest::SetUp();
  FileObjList = &*MathObjList;
  TFileRules file;
  std::unique_ptr<TMathObj> equation = Labelled("Add(a, b)", "S");
  ASSERT_TRUE(file.AddRule(*LabelOf(*equation)));
  EXPECT_TRUE(Notices.empty());
  file.RemoveRule(*LabelOf(*equation));
}

TEST_F(RuleTest, TheCaptionIsTheSetNameInBracesAndIsMeasuredAndPainted) {
  auto x = Equation("x");
  TRuleDispObj& label = Label(*x, "Algebra");
  EXPECT_EQ(label.GetCaption(), "{ Algebra }");
  EXPECT_EQ(label.GetSetID(), ID("Algebra"));
  EXPECT_EQ(label.GetOwner(), x.get());
  EXPECT_EQ(PrintExpr(*label.GetExpr()), "x");
  EXPECT_EQ(x->FindRuleMarker(), &label);

  label.SetX(300);
  EXPECT_EQ(label.Layout(Surface), FixedHeight(Em));
  EXPECT_EQ(label.Width, FixedWidth("{ Algebra }", Em));
  EXPECT_TRUE(label.IsPlaced());
  EXPECT_EQ(label.Layout(Surface), 0);

  TPaintInfo info;
  label.Paint(Surface, info);
  ASSERT_FALSE(Metrics.Log.empty());
  EXPECT_NE(Metrics.Log.back().find("\"{ Algebra }\""), std::string::npos) << Metrics.Log.back();
  EXPECT_EQ(Metrics.Log.back().rfind("Text 300,", 0), 0u) << Metrics.Log.back();

  // Selected: the box is filled first. Pictures hide the label entirely.
  label.Select();
  Metrics.Log.clear();
  label.Paint(Surface, info);
  ASSERT_EQ(Metrics.Log.size(), 2u);
  EXPECT_EQ(Metrics.Log[0].rfind("Fill", 0), 0u);
  Metrics.Log.clear();
  info.ShowRuleMarks = 0;
  label.Paint(Surface, info);
  EXPECT_TRUE(Metrics.Log.empty());
}

TEST_F(RuleTest, AnUnknownSetNumberFallsBackToNum) {
  auto x = Equation("x");
  TRuleDispObj& label = Label(*x, "Algebra");
  for (int16_t number : {int16_t(30000), int16_t(-1)}) {
    label.SetSet(number);
    EXPECT_EQ(label.GetSetID(), NameList->NumID);
    EXPECT_EQ(label.GetCaption(), "{ Num }");
    EXPECT_FALSE(label.IsLayoutValid());
  }
}

TEST_F(RuleTest, TheLabelKeepsItsColumnWhenItsOwnerMovesIt) {
  auto x = Equation("Add(x, 1)");
  TRuleDispObj& label = Label(*x, "Algebra");
  label.SetX(1524);
  x->SetPos(100, 200, TAnchor::TopLeft);
  x->Layout(Surface);
  EXPECT_EQ(label.X, 1524);
  EXPECT_EQ(label.Anchor, TAnchor::MiddleLeft);
  EXPECT_EQ(label.Y, x->GetY(TAnchor::Centre));
  x->SetPos(150, 260, TAnchor::TopLeft);
  EXPECT_EQ(label.X, 1524);
  EXPECT_EQ(label.Y, x->GetY(TAnchor::Centre));
  // An explicit move (the rule-label position control's) takes x as well.
  label.MoveTo(900, label.Y, label.Anchor);
  EXPECT_EQ(label.X, 900);
  EXPECT_EQ(label.Anchor, TAnchor::MiddleLeft);
}

TEST_F(RuleTest, TheGenericCloneDropsTheLabelWhileCreateCopyKeepsTheSet) {
  auto x = Labelled("Add(x, 1)", "Algebra");
  TRuleDispObj& label = *LabelOf(*x);
  label.SetX(700);
  EXPECT_EQ(label.CloneMe(), nullptr);
  EXPECT_EQ(TMathObj::CopyFrom(*x, -1)->FindRuleMarker(), nullptr);

  auto copy = CloneOf(*x);
  TRuleDispObj* copied = LabelOf(*copy);
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, &label);
  EXPECT_NE(&copied->GetRule(), &label.GetRule());
  EXPECT_EQ(copied->GetSetID(), ID("Algebra"));
  EXPECT_EQ(copied->GetCaption(), "{ Algebra }");
  EXPECT_EQ(copied->GetOwner(), copy.get());
  EXPECT_EQ(copied->X, 700);
  EXPECT_TRUE(copied->GetExpr()->IsEqual(*label.GetExpr()));
  EXPECT_NE(copied->GetExpr(), label.GetExpr());
}

// ---- Records

TEST_F(RuleTest, ARuleStoresItsSetNameThenItsExpression) {
  const TRuleObj empty(ID("Algebra"), nullptr);
  EXPECT_EQ(Written([&](TObjectStream& s) { s.Put(&empty); }),
            Bytes({0xE0, 0x06, 7, 0, 'A', 'l', 'g', 'e', 'b', 'r', 'a', 0, 0, 0}));

  auto rule = Rule("Algebra", "Assert(Add(?x, 0), ?x)");
  auto loaded = RoundTrip([&](TObjectStream& s) { s.Put(rule.get()); })->Get<TRuleObj>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->SetID, ID("Algebra"));
  ASSERT_NE(loaded->Expr, nullptr);
  EXPECT_TRUE(loaded->Expr->IsEqual(*rule->Expr));

  const TRuleObj copy(*rule);
  EXPECT_EQ(copy.SetID, rule->SetID);
  EXPECT_NE(copy.Expr.get(), rule->Expr.get());
  EXPECT_TRUE(copy.Expr->IsEqual(*rule->Expr));
  EXPECT_EQ(TRuleObj(empty).Expr, nullptr);
}

TEST_F(RuleTest, ALabelStoresItsSetNameButNoExpression) {
  auto x = Labelled("x", "Algebra");
  const TRuleDispObj& label = *LabelOf(*x);
  const TBytes bytes = Written([&](TObjectStream& s) { s.Put(&label); });
  const TBytes name = Bytes({7, 0, 'A', 'l', 'g', 'e', 'b', 'r', 'a', 0});
  ASSERT_GT(bytes.size(), name.size());
  EXPECT_EQ(TBytes(bytes.end() - name.size(), bytes.end()), name);
  EXPECT_EQ(bytes[0] | bytes[1] << 8, StreamID::RuleDispObj);

  auto loaded = Reader(bytes)->Get<TRuleDispObj>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetSetID(), ID("Algebra"));
  EXPECT_EQ(loaded->GetCaption(), "{ Algebra }");
  EXPECT_EQ(loaded->GetExpr(), nullptr);
  EXPECT_EQ(loaded->GetOwner(), nullptr);
  EXPECT_EQ(Written([&](TObjectStream& s) { s.Put(loaded.get()); }), bytes);
}

TEST_F(RuleTest, TheRecordOfALabel) {
  auto x = Var("x");
  std::unique_ptr<TRuleDispObj> label = TRuleDispObj::Create(*x, &Sheet->ControlStyle());
  label->SetSet(ID("Algebra"));
  label->SetX(700);
  // The math part record: at x 700 in _Control (30001), scale 1; then the
  // set's name.
  const TBytes expected =
      Bytes({0xB5, 0x06, 0xBC, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   0,   0,   0x31, 0x75, 0,   0,   0, 0,
             0,    0,    0xE8, 0x03, 0, 0, 0, 0, 0, 0, 0, 7, 0, 'A', 'l', 'g', 'e',  'b',  'r', 'a', 0});
  EXPECT_EQ(Written([&](TObjectStream& s) { s.Put(label.get()); }), expected);
}

class LegacyLabelTest : public RuleTest {
protected:
  // A label record of the given version with a legacy name number and the
  // padding that version has, followed by a marker word.
  TBytes LegacyRecord(int16_t number, int16_t version) const {
    auto x = Labelled("x", "Algebra");
    const TBytes part = Written([&](TObjectStream& s) { LabelOf(*x)->TMathDispObj::Store(s); });
    TBytes tail = Concat({Int16(number), Bytes({0xAA, 0xBB})});
    if (version < TRuleDispObj::FirstLegacyShortVersion) tail = Concat({tail, Bytes({1, 2, 3})});
    return Concat({Bytes({0xB5, 0x06}), part, tail, Bytes({0x34, 0x12})});
  }
  void SetUp() override {
    RuleTest::SetUp();
    TMathNameList file;
    file.Add(std::make_unique<TMathNameObj>("Geometry", 70));
    NameList->SetTranslation(file);
  }
};

TEST_F(LegacyLabelTest, OldFilesNameTheSetByATranslatedNumber) {
  for (int16_t version : {int16_t(1050), int16_t(1043), int16_t(1042)}) {
    auto stream = Reader(LegacyRecord(70, version), version);
    auto label = stream->Get<TRuleDispObj>();
    ASSERT_NE(label, nullptr) << version;
    EXPECT_EQ(label->GetSetID(), ID("Geometry")) << version;
    EXPECT_EQ(label->GetCaption(), "{ Geometry }") << version;
    EXPECT_EQ(stream->ReadInt16(), 0x1234) << version;  // exactly the record was read
  }
}

TEST_F(LegacyLabelTest, DamagedLabelsAndRulesAreFileErrors) {
  // A number the file's name list lacks; -1 is the file number of every
  // name of the run that the file does not list, so it names none either.
  for (int16_t unknown : {int16_t(71), int16_t(-1)}) {
    try {
      Reader(LegacyRecord(unknown, 1050), 1050)->Get<TRuleDispObj>();
      ADD_FAILURE() << "read the unknown number " << unknown;
    } catch (const ObjStrError& e) {
      EXPECT_STREQ(e.what(), "TMathNameList.Translate - Translation error ") << unknown;
    }
  }
  // A record cut short.
  TBytes cut = LegacyRecord(70, 1042);
  cut.erase(cut.end() - 4, cut.end());
  EXPECT_THROW(Reader(cut, 1042)->Get<TRuleDispObj>(), ObjStrError);
  // Something else where the label or the expression should be.
  const TMember member(ID("Algebra"));
  EXPECT_THROW(RoundTrip([&](TObjectStream& s) { s.Put(&member); })->Get<TRuleDispObj>(), ObjStrError);
  const TBytes wrongExpr = Written([&](TObjectStream& s) {
    s.WriteWord(StreamID::RuleObj);
    s.WritePChar("Algebra");
    s.Put(&member);
  });
  EXPECT_THROW(Reader(wrongExpr)->Get<TRuleObj>(), ObjStrError);
}

// ---- The sorted list of old files

TEST_F(RuleTest, TheSortedListOrdersBySetNumberAndRemovesWithoutDestroying) {
  const int16_t late = ID("Late"), early = ID("Early");
  ASSERT_LT(late, early);  // registered first, so numbered lower
  TRuleList list;
  list.Insert(Rule("Early", "b"));
  list.Insert(Rule("Late", "a"));
  list.Insert(nullptr);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.RuleAt(0)->SetID, late);
  EXPECT_EQ(list.RuleAt(1)->SetID, early);

  TRuleObj* first = list.RuleAt(0);
  std::unique_ptr<TRuleObj> taken = list.Remove(first);
  EXPECT_EQ(taken.get(), first);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.Remove(first), nullptr);
  EXPECT_EQ(list.Remove(nullptr), nullptr);
  EXPECT_EQ(PrintExpr(*taken->Expr), "a");
}

TEST_F(RuleTest, AnOldFileYieldsRulesBySetNumberANewOneInDocumentOrder) {
  ID("Late");
  ID("Early");
  auto stored = [&](TCollection& list) {
    TBytes bytes = Written([&](TObjectStream& s) { s.Put(&list); });
    return bytes;
  };
  TRuleList sorted;
  sorted.Insert(Rule("Early", "b"));
  sorted.Insert(Rule("Late", "a"));
  TCollection plain;
  plain.Add(Rule("Early", "b"));
  plain.Add(Rule("Late", "a"));

  TFileRules old;
  old.ReadRules(*Reader(stored(sorted), 1066));
  EXPECT_EQ(RuleTexts(old), (Texts{"Late: a", "Early: b"}));

  TFileRules current;
  const TBytes plainBytes = stored(plain);
  current.ReadRules(*Reader(plainBytes, TFileRules::FirstPlainRuleListVersion));
  EXPECT_EQ(RuleTexts(current), (Texts{"Early: b", "Late: a"}));
  // Written as the plain collection, whatever was read.
  EXPECT_EQ(Written([&](TObjectStream& s) { current.WriteRules(s); }), plainBytes);
  const TBytes fromOld = Written([&](TObjectStream& s) { old.WriteRules(s); });
  EXPECT_EQ(fromOld[0] | fromOld[1] << 8, StreamID::Collection);

  TFileRules none;
  none.ReadRules(*Reader(Bytes({0, 0})));
  EXPECT_EQ(none.RuleCount(), 0);
}

TEST_F(RuleTest, ARuleListHoldingSomethingElseIsAFileError) {
  TCollection plain;
  plain.Add(std::make_unique<TMember>(ID("Algebra")));
  const TBytes bytes = Written([&](TObjectStream& s) { s.Put(&plain); });
  TFileRules file;
  EXPECT_THROW(file.ReadRules(*Reader(bytes, TFileRules::FirstPlainRuleListVersion)), ObjStrError);
  TBytes sorted = bytes;
  sorted[0] = StreamID::RuleList & 0xFF;
  sorted[1] = StreamID::RuleList >> 8;
  sorted.push_back(1);  // the duplicates byte
  EXPECT_THROW(file.ReadRules(*Reader(sorted, 1066)), ObjStrError);
  EXPECT_EQ(file.RuleCount(), 0);
}

// ---- The rules and sets of files

class FileRulesTest : public RuleTest {
protected:
  // A document of three equations, two of them labelled.
  void SetUp() override {
    RuleTest::SetUp();
    Document.push_back(Labelled("Assert(Add(?x, 0), ?x)", "Algebra"));
    Document.push_back(Equation("y"));
    Document.push_back(Labelled("Mult(2, z)", "Geometry"));
    // The used file is a rule file: rules without labels.
    Used->AppendRule(Rule("Algebra", "Assert(Mult(?x, 1), ?x)"));
    Used->AppendRule(nullptr);
    Used->BuildSets({Used.get()});
    Doc->CollectRules(Objects(Document));
    Doc->BuildSets({Doc.get(), Used.get()});
  }

  // The files end before the run does.
  void TearDown() override {
    Document.clear();
    Doc.reset();
    Used.reset();
    RuleTest::TearDown();
  }

  std::vector<std::unique_ptr<TMathObj>> Document;
  std::unique_ptr<TFileRules> Used = std::make_unique<TFileRules>();
  std::unique_ptr<TFileRules> Doc = std::make_unique<TFileRules>();
};

TEST_F(FileRulesTest, CollectRulesListsTheLabelsInDocumentOrderAndBuildSetsTakesTheClosure) {
  EXPECT_EQ(RuleTexts(*Doc), (Texts{"Algebra: Assert(Add(?x, 0), ?x)", "Geometry: Mult(2, z)"}));
  EXPECT_EQ(Doc->RuleAt(0), &LabelOf(*Document[0])->GetRule());
  EXPECT_EQ(LabelOf(*Document[0])->GetOwner(), Document[0].get());
  EXPECT_EQ(Doc->RuleAt(0)->GetListedIn(), Doc.get());
  EXPECT_EQ(Members(*Doc, "Algebra"), (Texts{"Assert(Add(?x, 0), ?x)", "Assert(Mult(?x, 1), ?x)"}));
  EXPECT_EQ(Members(*Doc, "Geometry"), (Texts{"Mult(2, z)"}));
  EXPECT_EQ(Members(*Used, "Algebra"), (Texts{"Assert(Mult(?x, 1), ?x)"}));
  EXPECT_EQ(Used->SetList().FindSet(ID("Geometry")), nullptr);
  // The members are the rules' own expressions.
  EXPECT_EQ(Doc->SetList().FindSet(ID("Geometry"))->At(0), LabelOf(*Document[2])->GetExpr());
  EXPECT_TRUE(Notices.empty());

  // Building again, or with a file named twice, gives every member once;
  // the set objects stay, as engines refer to them.
  const TSetObj* algebra = Doc->SetList().FindSet(ID("Algebra"));
  Doc->BuildSets({Doc.get(), Used.get(), Used.get()});
  EXPECT_EQ(Doc->SetList().FindSet(ID("Algebra")), algebra);
  EXPECT_EQ(Members(*Doc, "Algebra").size(), 2u);
}

TEST_F(FileRulesTest, ExpressionsLeaveEverySetBeforeTheirRulesGo) {
  // The used file collects its rules anew (a reload): the document's sets
  // lose the old members instead of keeping them dangling.
  Used->CollectRules({});
  EXPECT_EQ(Used->RuleCount(), 0);
  EXPECT_EQ(Members(*Doc, "Algebra"), (Texts{"Assert(Add(?x, 0), ?x)"}));
  EXPECT_EQ(Members(*Used, "Algebra"), Texts{});

  // A file that ends takes its members out of the files that used it, and
  // its labels keep their rules.
  auto other = std::make_unique<TFileRules>();
  other->CollectRules(Objects(Document));
  EXPECT_EQ(Doc->RuleCount(), 0);
  Doc->BuildSets({Doc.get(), other.get()});
  EXPECT_EQ(Members(*Doc, "Geometry"), (Texts{"Mult(2, z)"}));
  other.reset();
  EXPECT_EQ(Members(*Doc, "Geometry"), Texts{});
  EXPECT_EQ(LabelOf(*Document[2])->GetRule().GetListedIn(), nullptr);
  EXPECT_EQ(LabelOf(*Document[2])->GetSetID(), ID("Geometry"));
  Document.clear();  // labels end with their rules
}

TEST_F(FileRulesTest, ARuleWhoseLabelIsGoneStaysListedUntilTheListLetsItGo) {
  TRuleObj* rule = Doc->RuleAt(1);
  Document[2].reset();
  EXPECT_EQ(Doc->RuleAt(1), rule);
  EXPECT_EQ(rule->GetLabel(), nullptr);
  EXPECT_EQ(Members(*Doc, "Geometry"), (Texts{"Mult(2, z)"}));
  Document.erase(Document.begin() + 2);
  Doc->CollectRules(Objects(Document));  // the orphan ends here (the leak checker would say otherwise)
  EXPECT_EQ(RuleTexts(*Doc), (Texts{"Algebra: Assert(Add(?x, 0), ?x)"}));
  EXPECT_EQ(Members(*Doc, "Geometry"), Texts{});
}

TEST_F(FileRulesTest, ChangingAListedRuleTakesItOffItsListFirst) {
  TMathObj& obj = *Document[2];
  TRuleDispObj& label = *LabelOf(obj);
  TMathOnlyObj* old = label.GetExpr();
  obj.ReplaceTarget(obj.GetParamSlot(2), Equation("w"));  // the slot takes the new content
  label.SetOwner(obj);
  ASSERT_EQ(Notices.size(), 1u);
  EXPECT_EQ(Notices[0].Message, TRuleMessage::Removed);
  EXPECT_EQ(Notices[0].Label, &label);
  EXPECT_EQ(Doc->RuleCount(), 1);
  EXPECT_EQ(label.GetRule().GetListedIn(), nullptr);
  EXPECT_EQ(Members(*Doc, "Geometry"), Texts{});
  EXPECT_NE(label.GetExpr(), old);
  EXPECT_EQ(PrintExpr(*label.GetExpr()), "Mult(2, w)");

  // A new set likewise; the same set changes nothing.
  EXPECT_FALSE(Doc->CheckEditedRule(obj));
  EXPECT_EQ(Notices.back().Message, TRuleMessage::Added);
  Notices.clear();
  label.SetSet(ID("Geometry"));
  EXPECT_TRUE(Notices.empty());
  label.SetSet(ID("Algebra"));
  ASSERT_EQ(Notices.size(), 1u);
  EXPECT_EQ(Notices[0].Message, TRuleMessage::Removed);
  EXPECT_EQ(label.GetRule().GetListedIn(), nullptr);
}

TEST_F(FileRulesTest, AddAndRemoveNotifyTheWindowAndTheSetListsFollow) {
  auto obj = Labelled("Sub(a, b)", "Algebra");
  TRuleDispObj& label = *LabelOf(*obj);
  EXPECT_TRUE(Doc->AddRule(label));
  ASSERT_EQ(Notices.size(), 1u);
  EXPECT_EQ(Notices[0].Message, TRuleMessage::Added);
  EXPECT_EQ(static_cast<int>(Notices[0].Message), 1824);
  EXPECT_EQ(Notices[0].File, Doc.get());
  EXPECT_EQ(Notices[0].Label, &label);
  EXPECT_EQ(Doc->RuleAt(2), &label.GetRule());
  {
    TDiagnostics diagnostics;
    EXPECT_FALSE(Doc->AddRule(label));
    EXPECT_EQ(diagnostics.Seen().size(), 1u);
  }

  // Each document whose closure holds the file runs the set-list side.
  TFileRules user;
  user.RuleAdded(*Doc, label);
  Doc->RuleAdded(*Doc, label);
  EXPECT_EQ(Members(user, "Algebra"), (Texts{"Sub(a, b)"}));
  EXPECT_EQ(Members(*Doc, "Algebra").back(), "Sub(a, b)");

  // An equal expression of another label is a different member.
  auto twin = Labelled("Sub(a, b)", "Algebra");
  Doc->AddRule(*LabelOf(*twin));
  Doc->RuleAdded(*Doc, *LabelOf(*twin));
  Doc->RuleRemoved(label);
  const TSetObj& algebra = *Doc->SetList().FindSet(ID("Algebra"));
  EXPECT_EQ(algebra.Members.IndexOf(label.GetExpr()), -1);
  EXPECT_NE(algebra.Members.IndexOf(LabelOf(*twin)->GetExpr()), -1);

  Notices.clear();
  EXPECT_TRUE(Doc->RemoveRule(label));
  ASSERT_EQ(Notices.size(), 1u);
  EXPECT_EQ(static_cast<int>(Notices[0].Message), 1834);
  EXPECT_EQ(label.GetRule().GetListedIn(), nullptr);
  EXPECT_EQ(Members(user, "Algebra"), Texts{});  // gone from every set, whoever forgot
  user.RuleRemoved(label);
  EXPECT_FALSE(Doc->RemoveRule(label));
  EXPECT_EQ(Notices.size(), 1u);

  // A rule no list holds is no member.
  user.RuleAdded(*Doc, label);
  EXPECT_EQ(Members(user, "Algebra"), Texts{});
}

TEST_F(FileRulesTest, ARuleThatExistsIsRefusedAnotherSetOrValueIsNot) {
  struct Case {
    const char* Text;
    const char* Set;
    bool Refused;
  };
  const Case cases[] = {
      {"Assert(Add(?x, 0), ?x)", "Algebra", true},   // in the document already
      {"Assert(Mult(?x, 1), ?x)", "Algebra", true},  // in the used file
      {"Assert(Add(?x, 0), ?x)", "Geometry", false},
      {"Mult(2, z)", "Geometry", true},
      {"Mult(2.0, z)", "Geometry", false},  // 2.0 is a decimal number, 2 a whole one
      {"Mult(3, z)", "Geometry", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Text) + " in " + c.Set);
    auto obj = Labelled(c.Text, c.Set);
    const int before = Doc->RuleCount();
    Notices.clear();
    EXPECT_EQ(Doc->CheckEditedRule(*obj), c.Refused);
    if (c.Refused) {
      EXPECT_EQ(obj->FindRuleMarker(), nullptr);
      EXPECT_EQ(Doc->RuleCount(), before);
      EXPECT_TRUE(Notices.empty());
      EXPECT_EQ(PrintExpr(*TMathOnlyObj::FromMathObj(*obj)).find('?'), std::string::npos);  // marks cleared
    } else {
      EXPECT_EQ(Doc->RuleCount(), before + 1);
      ASSERT_EQ(Notices.size(), 1u);
      EXPECT_EQ(Notices[0].Message, TRuleMessage::Added);
      Doc->RemoveRule(*LabelOf(*obj));
    }
  }
  EXPECT_FALSE(Doc->CheckEditedRule(*Document[1]));  // no label: nothing to do

  // An object that comes back unchanged is not its own duplicate, whether
  // or not its rule was removed when it left.
  EXPECT_FALSE(Doc->CheckEditedRule(*Document[0]));
  EXPECT_NE(Document[0]->FindRuleMarker(), nullptr);
  Doc->RemoveRule(*LabelOf(*Document[0]));
  EXPECT_FALSE(Doc->CheckEditedRule(*Document[0]));

  TScriptedMessages messages;
  ShowDuplicateRule();
  const TMessage& shown = messages.Only();
  EXPECT_EQ(shown.Text, "You have attempted to add a rule that already exists, it won't be added again.");
  EXPECT_EQ(shown.Kind, TMsgKind::Information);
  EXPECT_EQ(shown.Buttons, TMsgButtons(TMsgButton::OK) | TMsgButton::Help);
  EXPECT_EQ(shown.HelpContext, 7110);
}

TEST_F(FileRulesTest, ALabelMadeAndCancelledEndsWithItsRule) {
  auto obj = Equation("Assert(Neg(?x), x)");
  Label(*obj, "Algebra");
  EXPECT_TRUE(obj->GetParamSlot(1)->GetParamSlot(1)->IsVariable);
  obj->DetachRule();
  EXPECT_EQ(obj->FindRuleMarker(), nullptr);
  EXPECT_FALSE(obj->GetParamSlot(1)->GetParamSlot(1)->IsVariable);
  EXPECT_EQ(Doc->RuleCount(), 2);
}

// ---- Set names

TEST_F(RuleTest, SetNamesAreCheckedAndTheRefusalNamesTheText) {
  struct Case {
    std::string Name;
    bool Valid;
  };
  const Case cases[] = {
      {std::string(30, 'a'), false},
      {std::string(29, 'a'), true},
      {"2x", false},
      {"", false},
      {"a b", false},
      {"a-b", false},
      {"x'", true},
      {"Rule_2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.Name + "'");
    TScriptedMessages messages;
    EXPECT_EQ(CheckSetName(c.Name), c.Valid);
    if (c.Valid) {
      EXPECT_TRUE(messages.Messages().empty());
    } else {
      const TMessage& shown = messages.Only();
      EXPECT_EQ(shown.Text, "'" + c.Name + "' is an invalid set name");
      EXPECT_EQ(shown.Kind, TMsgKind::Error);
      EXPECT_EQ(shown.Buttons, TMsgButtons(TMsgButton::OK) | TMsgButton::Help);
      EXPECT_EQ(shown.HelpContext, 6130);
    }
  }
}

}  // namespace
}  // namespace tavlin
