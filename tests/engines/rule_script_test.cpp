/*
 * Turns script text into set members and engine definitions and checks both the results and the
 * errors. Parsing keeps the line number of what it reads, so that a fault found while parsing, or
 * later while BuildRuleScript fills the rule sets and the engine list, can be reported as an
 * ERuleScript that starts with the source name and the line. Reading from a file and translating
 * key names are tested separately. Names enter the shared NameList while a script is parsed, and
 * the test of the limits counts on that.
 */
#include "engines/rule_script.h"

#include <filesystem>
#include <fstream>

#include "engines/math_eng_list.h"
#include "math/expr_text.h"
#include "math/file_rules.h"
#include "math/math_fixtures.h"
#include "persist/key_list.h"

namespace tavlin {
namespace {

class RuleScriptTest : public test::TMathTest {};

TEST_F(RuleScriptTest, MembersAndEnginesInOrder) {
  // The text mixes a comment, a blank line, leading spaces and a carriage return with the real
  // lines; none of these may produce a member or spoil a neighbour.
  TRuleScript script = ParseRuleScript(
      "# simplification\n"
      "Algebra: Assert(Add(?u, 0), ?u)\n"
      "   \n"
      "  Known: Equal(a, b)\r\n"
      "Algebra: Assert(Mult(1, ?u), ?u)\n"
      "engine Simplify rebuild rules=Algebra,More facts=Known key=Ctrl+Shift+S\n"
      "engine Show single menu=no\n",
      "s.rules");
  ASSERT_EQ(script.Members.size(), 3u);
  EXPECT_EQ(script.Members[0].SetID, ID("Algebra"));
  EXPECT_EQ(PrintExpr(*script.Members[0].Expr), "Assert(Add(?u, 0), ?u)");
  EXPECT_EQ(script.Members[1].SetID, ID("Known"));
  EXPECT_EQ(script.Members[1].Line, 4);
  EXPECT_EQ(PrintExpr(*script.Members[2].Expr), "Assert(Mult(1, ?u), ?u)");
  ASSERT_EQ(script.Engines.size(), 2u);
  const TScriptEngine& simplify = script.Engines[0];
  EXPECT_EQ(simplify.NameID, ID("Simplify"));
  EXPECT_EQ(simplify.Kind, TEngineKind::CompleteRebuild);
  // More has no member anywhere in the script. An engine may name such a set, and the order of the
  // list is kept.
  EXPECT_EQ(simplify.RuleSets, (std::vector<int16_t>{ID("Algebra"), ID("More")}));
  EXPECT_EQ(simplify.FactSets, (std::vector<int16_t>{ID("Known")}));
  EXPECT_EQ(ShortCutText(simplify.Keystroke), "Ctrl+Shift+S");
  EXPECT_EQ(script.Engines[1].Kind, TEngineKind::SingleResult);
  EXPECT_TRUE(script.Engines[1].RuleSets.empty());
  EXPECT_EQ(script.Engines[1].Keystroke, 0);
  EXPECT_TRUE(simplify.InMenu);
  EXPECT_FALSE(script.Engines[1].InMenu);
}

TEST_F(RuleScriptTest, ErrorsNameTheLine) {
  struct TCase {
    const char* Text;
    const char* Message;
  };
  const TCase cases[] = {
      {"Add(1, 2)\n", "x:1: expected 'SET: EXPRESSION' or 'engine NAME KIND ...'"},
      {"\n1st: a\n", "x:2: '1st' is an invalid set name"},
      {"my set: a\n", "x:1: 'my set' is an invalid set name"},
      {"S:\n", "x:1: the set S has no expression"},
      {"S: Add(1,\n", "x:1: Syntax error at position 7: "},
      {"S: f(a)\nS: f(a)\n", "x:2: the same member is already in this set (line 1)"},
      {"S: f(0)\nT: f(0)\nS: f(-0)\n", "x:3: the same member is already in this set (line 1)"},
      {"engine E\n", "x:1: expected 'engine NAME KIND [rules=SETS] [facts=SETS] [key=KEYSTROKE] [menu=no]'"},
      {"engine E fast\n", "x:1: unknown engine kind 'fast' (single, multiple or rebuild)"},
      {"engine E single\nengine E multiple\n", "x:2: the engine E is already defined (line 1)"},
      {"engine E single rules=A,A\n", "x:1: the set A is listed twice"},
      {"engine E single rules=\n", "x:1: expected rules=SETS, facts=SETS, key=KEYSTROKE or menu=no, found 'rules='"},
      {"engine E single menu=yes\n", "x:1: unexpected 'menu=yes'"},
      {"engine E single menu=no menu=no\n", "x:1: unexpected 'menu=no'"},
      {"engine E single rules=A rules=B\n", "x:1: unexpected 'rules=B'"},
      {"engine E single color=red\n", "x:1: unexpected 'color=red'"},
      {"engine E single key=Ctrl+Nothing\n", "x:1: 'Ctrl+Nothing' can't be a shortcut"},
      {"engine 2E single\n", "x:1: '2E' is an invalid engine name"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    try {
      ParseRuleScript(c.Text, "x");
      ADD_FAILURE() << "no error";
    } catch (const ERuleScript& e) {
      // Only the start of the text is compared, so a row can leave out the wording that follows,
      // as the syntax error does after its position.
      EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.Message).size()), c.Message);
    }
  }
}

// Members are compared with the few of their set that share their hash.
TEST_F(RuleScriptTest, DuplicatesAreFoundAmongManyMembersOfASet) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "S: f(" + std::to_string(i) + ")\n";
  // None of these three is a duplicate: one belongs to another set, one has another number and one
  // is nested deeper. That makes 5000 + 3 = 5003 members.
  text += "T: f(2500)\nS: f(2500.5)\nS: f(g(2500))\n";
  EXPECT_EQ(ParseRuleScript(text, "x").Members.size(), 5003u);
  try {
    ParseRuleScript(text + "S: f(2499)\n", "x");
    ADD_FAILURE() << "no error";
  } catch (const ERuleScript& e) {
    EXPECT_STREQ(e.what(), "x:5004: the same member is already in this set (line 2500)");
  }
}

// A script larger than a file can hold fails at the line that does not fit.
TEST_F(RuleScriptTest, TheLimitsOfCollectionsAndNamesNameTheLine) {
  std::string members;
  // The loop runs up to and including the limit, which makes one member too many: f(0) to f(16380)
  // are 16381 lines. Parsing accepts them; building fails at the last.
  for (int i = 0; i <= MaxCollectionSize; ++i) members += "S: f(" + std::to_string(i) + ")\n";
  TRuleScript script = ParseRuleScript(members, "many.rules");
  TFileRules rules;
  TMathEngList engines;
  try {
    BuildRuleScript(script, rules, engines);
    ADD_FAILURE() << "built";
  } catch (const ERuleScript& e) {
    EXPECT_EQ(e.what(), "many.rules:" + std::to_string(MaxCollectionSize + 1) +
                            ": TCollection.Grow - The collection is full (16380 items)");
  }

  // Each line names a new variable until the run's name list is full.
  const int full = MaxCollectionSize - NameList->GetCount() + 1;
  std::string names;
  for (int i = 1; i <= full; ++i) names += "S: v" + std::to_string(i) + "\n";
  try {
    ParseRuleScript(names, "names.rules");
    ADD_FAILURE() << "parsed";
  } catch (const ERuleScript& e) {
    EXPECT_EQ(e.what(),
              "names.rules:" + std::to_string(full) + ": TMathNameList.GetID - The name list is full (16380 names)");
  }
}

TEST_F(RuleScriptTest, KeystrokesAsTheProgramShowsThem) {
  EXPECT_EQ(KeystrokeFromText("Ctrl+A"), scCtrl | 'A');
  EXPECT_EQ(KeystrokeFromText("F5"), 116);
  // The conversion has to work in both directions, so that a shortcut shown by the program can be
  // written in a script.
  for (const char* text : {"Ctrl+A", "F5", "Ctrl+Shift+S"}) EXPECT_EQ(ShortCutText(KeystrokeFromText(text)), text);
  // An empty text gives 0, the same value as a key that cannot be a shortcut.
  EXPECT_EQ(KeystrokeFromText(""), 0);
  // The characters that operator keys type, as the US keyboard types them.
  EXPECT_EQ(KeystrokeFromText("+"), scShift | 187);
  // Plus and equals share key 187 and differ only in the shift flag.
  EXPECT_EQ(KeystrokeFromText("="), 187);
  EXPECT_EQ(KeystrokeFromText("-"), 189);
  EXPECT_EQ(KeystrokeFromText("/"), 191);
  EXPECT_EQ(KeystrokeFromText("*"), scShift | '8');
  EXPECT_EQ(KeystrokeFromText("^"), scShift | '6');
  EXPECT_EQ(KeystrokeFromText("("), scShift | '9');
  EXPECT_EQ(KeystrokeFromText("<"), scShift | 188);
  // Plain Backspace, for the engines that erase what typing built; no
  // other key that edits text.
  EXPECT_EQ(KeystrokeFromText("Backspace"), vkBack);
  EXPECT_EQ(KeystrokeFromText("Shift+Backspace"), 0);
  EXPECT_EQ(KeystrokeFromText("Del"), 0);
  EXPECT_EQ(KeystrokeFromText("Return"), 0);
}

TEST_F(RuleScriptTest, ReadsOnlyRegularFiles) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "tavlin-rule-script-test";
  // An existing folder from an earlier run is accepted, and opening the file below for writing
  // replaces its old content.
  std::filesystem::create_directories(folder);
  // The stream is a temporary, so the file is closed at the end of this statement and complete
  // before it is read.
  std::ofstream(folder / "a.rules") << "S: f(?x)\n";
  EXPECT_EQ(ReadRuleScript((folder / "a.rules").string()).Members.size(), 1u);
  // A folder can exist and still not be readable as a script, so it has to fail in the same way as
  // a missing file.
  EXPECT_THROW(ReadRuleScript(folder.string()), ERuleScript);
  EXPECT_THROW(ReadRuleScript((folder / "missing.rules").string()), ERuleScript);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tavlin
