/*
 * Drives the `run` and `notations` commands through RunCommandLine, in process, and checks exit
 * status, output and error text. Most tests write small rule or notation files into a temporary
 * folder, pass them with --uses and compare what the run prints. Status 0 stands for a result, 1
 * for a run in which no rule gave one, and 2 for an error or an exhausted step limit. The fixture
 * creates the folder before each test and removes it afterwards, so files written by one test are
 * not there for the next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/command_line.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;

// Output and errors are kept apart because a run can fill both, as when it reports a faulty box
// and still prints its result.
struct TRun {
  int Status;
  std::string Out;
  std::string Err;
};

class RunCommandTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Named by process ID alone, so the tests of one process use the same path in turn; TearDown
    // has to empty it between them.
    Folder = fs::temp_directory_path() / ("tavlin-run-" + std::to_string(getpid()));
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }

  std::string Script(const std::string& name, const std::string& text) {
    std::string path = (Folder / name).string();
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is handed to a run.
    std::ofstream(path) << text;
    return path;
  }
  static TRun Run(std::vector<std::string> words) {
    // The command word goes in before the views are made, since inserting moves the strings and
    // would leave earlier views dangling.
    words.insert(words.begin(), "run");
    std::vector<std::string_view> args(words.begin(), words.end());
    std::ostringstream out, err;
    int status = RunCommandLine(args, out, err);
    return {status, out.str(), err.str()};
  }

  static const std::string Calculus() { return std::string(TAVLIN_SOURCE_DIR) + "/examples/calculus.rules"; }

  fs::path Folder;
};

TEST_F(RunCommandTest, TheExampleDifferentiatesAndSimplifies) {
  const struct {
    const char* Engine;
    const char* Expr;
    const char* Results;
  } cases[] = {
      // Top down: the product rule first, then Deriv(x) inside it.
      {"Differentiate", "Deriv(Mult(x, x))", "Add(Mult(1, x), Mult(x, 1))\n"},
      {"Simplify", "Add(Mult(1, x), Mult(x, 1))", "Mult(2, x)\n"},
      // The sum's rule rewrites the top node once; its parameters do not
      // change, so the engine is not applied at the top again.
      {"Simplify", "Add(Mult(1, y), 0)", "Mult(1, y)\n"},
      {"Simplify", "Add(Mult(2, 3), 4)", "10\n"},
      // A number's derivative is 0.
      {"Differentiate", "Deriv(Add(x, 3))", "Add(1, 0)\n"},
  };
  for (const auto& c : cases) {
    TRun r = Run({c.Engine, "--expr", c.Expr, "--uses", Calculus()});
    EXPECT_EQ(r.Status, 0) << c.Expr << r.Err;
    EXPECT_EQ(r.Out, c.Results) << c.Expr;
  }
  // No rule matches g(a), which is no error: the output is empty and the status is 1, not 2.
  TRun none = Run({"Simplify", "--expr", "g(a)", "--uses", Calculus()});
  EXPECT_EQ(none.Status, 1);
  EXPECT_EQ(none.Out, "");
}

// The trace shares the output stream with the result, which comes last and without indentation.
// The inner product is worked out first, 2 * 3 = 6, and the rebuilt sum Add(6, 4) then gives 10.
// The text is compared whole, so a step that led nowhere would fail the test if it were printed.
TEST_F(RunCommandTest, DetailsShowEachStepThatLedSomewhere) {
  TRun r = Run({"Simplify", "--expr", "Add(Mult(2, 3), 4)", "--uses", Calculus(), "--details"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out,
            "Rebuild engine \"Simplify\" on Add(Mult(2, 3), 4)\n"
            "  Engine \"Simplify\" on Mult(2, 3)\n"
            "    Compare to rules in set {Algebra}\n"
            "      Assert(Mult(?Num1, ?Num2), EngineCall(Int_Eval, Mult(?Num1, ?Num2))) gives 6\n"
            "  Engine \"Simplify\" on Add(6, 4)\n"
            "    Compare to rules in set {Algebra}\n"
            "      Assert(Add(?Num1, ?Num2), EngineCall(Int_Eval, Add(?Num1, ?Num2))) gives 10\n"
            "10\n");
}

// The engine in one file names a rule set that only the other defines, so the run succeeds only if
// both files end up in one body of knowledge.
TEST_F(RunCommandTest, ScriptsOfSeveralFilesAreOneKnowledge) {
  std::string rules = Script("rules.rules", "Swap: Assert(pair(?a, ?b), pair(?b, ?a))\n");
  std::string engines = Script("engines.rules", "engine Flip single rules=Swap\n");
  TRun r = Run({"Flip", "--expr", "pair(1, 2)", "--uses", rules, "--uses", engines});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "pair(2, 1)\n");
}

// A number of the scientific kind (":s") written in a script or on the
// command line reaches the evaluator's rules for that kind.
TEST_F(RunCommandTest, ScientificNumbersReachTheEvaluatorsRulesForThem) {
  // One rule for each path into the evaluator. Int_Convert turns 4:s into 4 but gives nothing for
  // 4.5:s, which is not whole. In next, Real_Eval gets a pair and works inside it, so 2 + 1
  // becomes 3:3. The keep rule shows that a :s number written in the script itself keeps its kind.
  std::string script = Script("kinds.rules",
                              "Forms: SciNum(m, e)\n"
                              "Conv: Assert(whole(?x), EngineCall(Int_Convert, ?x))\n"
                              "Conv: Assert(real(?x), EngineCall(Real_Convert, ?x))\n"
                              "Conv: Assert(next(?x, ?y), EngineCall(Real_Eval, pair(?x, Add(?y, 1))))\n"
                              "Conv: Assert(keep(?x), whole(4:s))\n"
                              "engine Conv single rules=Conv\n");
  const struct {
    const char* Expr;
    int Status;
    const char* Results;
  } cases[] = {
      {"whole(4:s)", 0, "4\n"},
      {"whole(4.5:s)", 1, ""},
      {"real(2.5)", 0, "SciNum(2.5:3, 0)\n"},
      {"real(2.5:s)", 1, ""},  // already in real form
      {"next(2.5:s, 2)", 0, "pair(SciNum(2.5:3, 0), 3:3)\n"},
      {"keep(x)", 0, "whole(4:s)\n"},
  };
  for (const auto& c : cases) {
    TRun r = Run({"Conv", "--expr", c.Expr, "--uses", script});
    EXPECT_EQ(r.Status, c.Status) << c.Expr << r.Err;
    EXPECT_EQ(r.Out, c.Results) << c.Expr;
  }
}

TEST_F(RunCommandTest, NegativeAndScientificResultsNeedNoNotationFromTheFiles) {
  // The files mention neither "Minus" nor "SciNum", which the evaluator
  // makes.
  std::string ev = Script("ev.rules", "E: Assert(ev(?x), EngineCall(Real_Eval, ?x))\nengine Ev single rules=E\n");
  const struct {
    const char* Expr;
    const char* Results;
  } cases[] = {
      {"ev(Sub(2, 5))", "Minus(3:3)\n"},
      {"ev(Mult(3e+10, 5))", "SciNum(1.5:3, 11)\n"},
  };
  for (const auto& c : cases) {
    TRun r = Run({"Ev", "--expr", c.Expr, "--uses", ev});
    EXPECT_EQ(r.Status, 0) << c.Expr << ": " << r.Err;
    EXPECT_EQ(r.Out, c.Results) << c.Expr;
    EXPECT_EQ(r.Err, "") << c.Expr;
  }
}

// The rule answers f(a) by calling its own engine on f(a) again, so no call can ever finish. No
// --max-steps is given: the run has to detect the loop by itself, and it prints no partial result.
TEST_F(RunCommandTest, AnEndlessRecursionEndsWithItsMessage) {
  std::string loop =
      Script("loop.rules", "Loop: Assert(f(?x), EngineCall(Again, f(?x)))\nengine Again single rules=Loop\n");
  TRun r = Run({"Again", "--expr", "f(a)", "--uses", loop});
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Err, "Processing error - Infinite loop detected\n");
  EXPECT_EQ(r.Out, "");
}

// EngineCall(x) has one parameter instead of two. The error is reported, Else falls through to its
// second choice, and "fine" is still printed, but the status stays 2 so that a caller learns of
// the error.
TEST_F(RunCommandTest, ABoxThatDoesNotEndTheRunStillLetsItPrintItsResults) {
  std::string faulty = Script("faulty.rules", "R: Assert(m, Else(EngineCall(x), fine))\nengine E single rules=R\n");
  TRun r = Run({"E", "--expr", "m", "--uses", faulty});
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Err, "Object definition error: An engine call object must have exactly 2 parameters\n");
  EXPECT_EQ(r.Out, "fine\n");
}

// The rule stores its result in Known instead of returning it, hence status 1 although the set has
// grown. pair(1, 2) puts in pair(2, 1), which in turn puts in pair(1, 2); swapping that gives a
// fact already there, and the run ends. Other gains nothing, so --sets does not print it.
TEST_F(RunCommandTest, SetsPrintsTheSharedSetsTheRunAddedTo) {
  std::string swap = Script("swap.rules",
                            "Swap: Assert(pair(?a, ?b), ToSet(pair(?b, ?a), Known))\n"
                            "Known: pair(0, 0)\n"
                            "Other: pair(5, 5)\n"
                            "engine E multiple rules=Swap facts=Known,Other\n");
  TRun r = Run({"E", "--expr", "pair(1, 2)", "--uses", swap, "--sets"});
  EXPECT_EQ(r.Status, 1) << r.Err;
  EXPECT_EQ(r.Out, "Known: pair(0, 0)\nKnown: pair(2, 1)\nKnown: pair(1, 2)\n");
  TRun quiet = Run({"E", "--expr", "pair(1, 2)", "--uses", swap});
  EXPECT_EQ(quiet.Out, "");
}

// Each fact leads to a new one, up(0) to up(1), then up(2) and so on, so no repetition ever ends
// the run. Only the step limit does, and it counts as an error with status 2.
TEST_F(RunCommandTest, MaxStepsStopsARunThatWouldNotEnd) {
  std::string up = Script("up.rules",
                          "Up: Assert(up(?Num1), ToSet(up(EngineCall(Int_Eval, Add(?Num1, 1))), Seen))\n"
                          "engine Count multiple rules=Up facts=Seen\n");
  TRun r = Run({"Count", "--expr", "up(0)", "--uses", up, "--max-steps", "50"});
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Err, "tavlin run: stopped after 50 steps, the limit that --max-steps sets\n");
  EXPECT_EQ(r.Out, "");
  // A run that ends within the budget is not touched by it.
  TRun within = Run({"Simplify", "--expr", "Add(Mult(2, 3), 4)", "--uses", Calculus(), "--max-steps", "50"});
  EXPECT_EQ(within.Status, 0) << within.Err;
  EXPECT_EQ(within.Out, "10\n");
}

// The cases cover a missing --expr, a missing engine name, an unknown option, a broken expression,
// an unknown engine, a script that does not parse, a file that does not exist, and a step limit
// that is zero, not a number or absent.
TEST_F(RunCommandTest, BadInputIsStatus2WithOneLine) {
  std::string broken = Script("broken.rules", "S: f(\n");
  const std::vector<std::vector<std::string>> cases = {
      {"Simplify"},
      {"--expr", "f(a)"},
      {"Simplify", "--expr", "f(a)", "--bogus"},
      {"Simplify", "--expr", "Add(1,", "--uses", Calculus()},
      {"Nothing", "--expr", "f(a)", "--uses", Calculus()},
      {"Simplify", "--expr", "f(a)", "--uses", broken},
      {"Simplify", "--expr", "f(a)", "--uses", (Folder / "missing.rules").string()},
      {"Simplify", "--expr", "f(a)", "--uses", Calculus(), "--max-steps", "0"},
      {"Simplify", "--expr", "f(a)", "--uses", Calculus(), "--max-steps", "many"},
      {"Simplify", "--expr", "f(a)", "--uses", Calculus(), "--max-steps"},
  };
  for (const auto& words : cases) {
    TRun r = Run(words);
    EXPECT_EQ(r.Status, 2) << words[0];
    // Exactly one newline means that a message was printed and that it was not followed by a
    // second one.
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
  }
}

TEST_F(RunCommandTest, NotationTextsAreUsedBesideRuleScripts) {
  const std::string notations = Script("infix.notations",
                                       "# a sum drawn with its sign between its terms\n"
                                       "notation Add\n"
                                       "  1 slot\n"
                                       "  2 string \"+\" own=3 parent=1:5 offset=6,0\n"
                                       "  3 slot own=9 parent=2:10 offset=6,0\n");
  // The notations describe how Add is drawn, so the result must be the same as without them: x + x
  // is still Mult(2, x).
  TRun r = Run({"Simplify", "--expr", "Add(Mult(1, x), Mult(x, 1))", "--uses", notations, "--uses", Calculus()});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "Mult(2, x)\n");

  const std::string faulty = Script("faulty.notations", "notation Add\n  1 slot\n  2 slot parent=5:1\n");
  TRun bad = Run({"Simplify", "--expr", "x", "--uses", faulty, "--uses", Calculus()});
  EXPECT_EQ(bad.Status, 2);
  // The message gives file and line, here the third line, where part 2 refers to a part 5 that the
  // notation lacks. It is searched for rather than compared whole, because the text around it can
  // hold the temporary folder's path.
  EXPECT_NE(bad.Err.find("faulty.notations:3: part 2 has no part 5 for parent"), std::string::npos) << bad.Err;
}

TEST_F(RunCommandTest, NotationsAreWrittenBackInTheirTextForm) {
  // The lambda returns a value, so it uses EXPECT: the ASSERT macros need a function that returns
  // void.
  auto notations = [](const std::string& file) {
    std::vector<std::string_view> args{"notations", file};
    std::ostringstream out, err;
    const int status = RunCommandLine(args, out, err);
    EXPECT_EQ(status, 0) << err.str();
    return out.str();
  };
  const std::string written = notations(std::string(TAVLIN_SOURCE_DIR) + "/library/source/standard.notations");
  EXPECT_NE(written.find("notation Div\n  1 line 24,0 links=2h,3h min="), std::string::npos) << written;
  // Reading what was written and writing it again gives the same text.
  EXPECT_EQ(notations(Script("again.notations", written)), written);
  // A document brings its notations through its rule file: those its rules
  // use and the others.
  const std::string library = notations(std::string(TAVLIN_SOURCE_DIR) + "/library/standard.equ");
  EXPECT_NE(library.find("notation Deriv\n"), std::string::npos);
  EXPECT_NE(library.find("notation alpha\n  1 string \"a\" style=\"Orbeck Math\" follows\n"), std::string::npos);
}

}  // namespace
}  // namespace tavlin
