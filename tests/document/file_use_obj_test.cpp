// Document files and rule files, the records of loaded files and the file
// manager: the container in every version it is read in, saving through
// temporary files, used files and their closures, and what the manager
// keeps and drops.
#include "document/file_use_obj.h"
#include "harness/test_folder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "display/math_name_list.h"
#include "display/paint_info.h"
#include "document/defaults.h"
#include "document/doc_collection.h"
#include "document/doc_key_list.h"
#include "document/document_run.h"
#include "document/file_header.h"
#include "document/file_manager.h"
#include "engines/dest_obj.h"
#include "engines/math_eng_list.h"
#include "file_fixtures.h"
#include "harness/gui_app.h"
#include "harness/seams.h"
#include "harness/stream_bytes.h"
#include "harness/surface_fixtures.h"
#include "math/expr_text.h"
#include "math/file_rules.h"
#include "math/math_obj.h"
#include "math/math_obj_list.h"
#include "math/rule_disp_obj.h"
#include "math/rule_list.h"
#include "math/rule_obj.h"
#include "persist/collection.h"
#include "persist/stream_ids.h"
#include "styles/style_list.h"
#include "support/fixed_metrics.h"
#include "text/page_setup.h"
#include "text/paragraph.h"

namespace tavlin {
namespace {

using namespace test;
namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

int16_t ID(std::string_view name) {
  return NameList->GetID(name);
}

// ---- Bytes of containers, written by hand

TBytes Header(int version, int kind = DocumentFileKind) {
  // Before FirstKindWordVersion the kind argument is ignored, since those headers have no place
  // for it.
  return Concat({Int16(version), version >= FirstKindWordVersion ? Int16(kind) : TBytes{}, PChar(FileIdentification)});
}

// An empty sorted collection of a class: the count 0 and the duplicates
// byte.
TBytes EmptySorted(uint16_t id) {
  return Concat({Int16(id), Int16(0), Bytes({1})});
}

// The name list of a legacy file: "Algebra" was number 7 there.
TBytes LegacyNames() {
  // Engines refers to the set by this 7 up to version 1050, so the two must agree. Reading has to
  // turn the file's number into the number the name has in the running program.
  return Concat(
      {Int16(StreamID::MathNameList), Int16(1), Int16(StreamID::MathNameObj), PChar("Algebra"), Int16(7), Bytes({1})});
}

// A style sheet without styles in the layout of the version.
TBytes LegacySheet(int version) {
  // The number of words differs by version: 1042 has eight, 1045 seven, 1046 eight again (it has
  // both the word dropped in 1047 and the one added in 1046), and 1049 seven. A reader that takes
  // one too many or too few loses its place in everything that follows.
  TBytes sheet = Concat({Int16(0), Int16(0), Int16(-1), Int16(-1)});
  if (version < 1047) sheet = Concat({sheet, Int16(0)});
  sheet = Concat({sheet, Int16(-1), Int16(-1)});
  if (version < 1043) sheet = Concat({sheet, Int16(0)});
  if (version >= 1046) sheet = Concat({sheet, Int16(-1)});
  return sheet;
}

// An engine list with the engine Simplify, whose rule set is Algebra, in
// the layout of the version.
TBytes Engines(int version) {
  // Three limits change the layout: the extra byte comes in with 1045, rule sets are named by text
  // instead of by number from 1051, and the two words of versions up to 1059 become one in 1060.
  TBytes definition = Concat({Int16(StreamID::MathEngDef), PChar("Simplify"), Bytes({0})});
  definition = Concat({definition, version <= 1059 ? Concat({Int16(0), Int16(0)}) : Int16(0), Int16(-1)});
  if (version >= 1045) definition = Concat({definition, Bytes({0})});
  const TBytes ruleSet = version <= 1050 ? Int16(7) : PChar("Algebra");
  return Concat({Int16(StreamID::MathEngList), Int16(1), definition, Int16(1), ruleSet, Int16(0)});
}

// Each entry a path, or "(Location)path" for one that carries a location.
TBytes UsesList(const std::vector<std::string>& paths) {
  // The count is followed by one object per entry, each with its path and then its location. For
  // example "(Docs)old/c.equ" is written as path "old/c.equ" with location "Docs".
  TBytes uses = Int16(static_cast<int>(paths.size()));
  for (const std::string& entry : paths) {
    const std::size_t close = entry[0] == '(' ? entry.find(')') : std::string::npos;
    const std::string location = close == std::string::npos ? "" : entry.substr(1, close - 1);
    const std::string path = close == std::string::npos ? entry : entry.substr(close + 1);
    uses = Concat({uses, Int16(StreamID::FileNameObj), Str(path), Str(location)});
  }
  return uses;
}

// A document file of the version: no defaults (a new file's are taken), an
// empty carried display, the engines, an empty document and the uses.
TBytes DocumentFile(int version, const TBytes& engines, const std::vector<std::string>& uses = {}) {
  // The name list is present only in files up to 1050, where sets are referred to by number. An
  // engines argument of Int16(0) stands for no engine list.
  const TBytes names = version <= 1050 ? LegacyNames() : TBytes{};
  return Concat({Header(version), names, Int16(0), EmptySorted(StreamID::DisplayCollection), engines,
                 EmptySorted(StreamID::DocCollection), UsesList(uses)});
}

// ---- The fixture

class FileUseTest : public TGuiTest {
protected:
  // The run is made before the manager that Restart creates, and TearDown takes them down the
  // other way round.
  void SetUp() override {
    Run = std::make_unique<TDocumentRun>();
    Restart();
    Folder = test::FreshTestFolder("tavlin-files-");
  }
  // Documents point to the defaults that the manager's records own, so they go before the manager.
  void TearDown() override {
    Documents.clear();
    Manager.reset();
    Run.reset();
    fs::remove_all(Folder);
  }

  // One call of the manager's OnMessage. For added and removed uses the two numbers are path
  // numbers: the used file first, then the using one.
  struct TTold {
    TFileMessage Message;
    int16_t First;
    int16_t Second;
  };

  std::string Path(const std::string& file) const { return (Folder / file).string(); }
  std::unique_ptr<TFileNameObj> Name(const std::string& file) const {
    return std::make_unique<TFileNameObj>("", Path(file));
  }
  void WriteFile(const std::string& file, const TBytes& bytes) const {
    std::ofstream(Path(file), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // A file that does not exist reads as no bytes at all, without an error.
  TBytes ReadFile(const std::string& file) const {
    std::ifstream in(Path(file), std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& file) const { return fs::exists(Path(file)); }
  // The files of the folder, sorted.
  Texts Listing() const {
    // The directory iterator gives no particular order, so the names are sorted to make listings
    // comparable.
    Texts files;
    for (const auto& entry : fs::directory_iterator(Folder)) files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
  }

  // Documents owns what is made here, and the reference holds until Restart or TearDown clears it.
  // Adding further documents does not move the objects, only the pointers to them.
  TDocCollection& Compose(TFileUseObj& record, const Texts& equations) {
    Documents.push_back(ComposeDocument(record, equations));
    return *Documents.back();
  }
  // Writes file: a document of equations, using uses, with an own engine
  // Simplify over set Algebra when asked.
  TFileUseObj& Save(const std::string& file, const Texts& equations, const Texts& uses = {}, bool engine = false) {
    // The document must be installed before it is saved, since the rules that go to the rule file
    // belong to the record and not to the document. An engine is added after Install, to the list
    // that the record then has.
    TFileUseObj& record = Manager->CreateRecord(Name(file));
    for (const std::string& used : uses) record.AppendUse(Name(used));
    TDocCollection& document = Compose(record, equations);
    record.Install(document);
    if (engine) AddEngine(record, "Simplify", {"Algebra"});
    record.SaveFiles(document);
    return record;
  }
  // A fresh manager, as a new run of the program sees the files.
  void Restart() {
    // The documents go first, as they point into records of the manager that is replaced next.
    // Told and Messages are not emptied, so what tests count there runs on across a restart.
    Documents.clear();
    Manager = std::make_unique<TFileManagerObj>();
    Manager->OnMessage = [this](TFileMessage message, int16_t first, int16_t second) {
      Told.push_back({message, first, second});
    };
  }
  // Opens file as a window does, and installs its document.
  TFileUseObj& Show(const std::string& file) {
    // Open returns false when there is no such file, and a new document is made instead, so tests
    // also use Show to begin a file. Moving the document into Documents afterwards leaves the
    // object where Install saw it.
    TFileUseObj& record = Manager->MakeCurrent(Name(file));
    std::unique_ptr<TDocCollection> document;
    if (!record.Open(document, false)) document = record.NewDocument();
    record.Install(*document);
    Documents.push_back(std::move(document));
    return record;
  }

  // The order is that of the rule list itself, which some tests rely on; nothing is sorted here.
  static Texts RuleTexts(const TFileUseObj& record) {
    Texts texts;
    for (int i = 0; i < record.Rules->RuleCount(); ++i) {
      const TRuleObj& rule = *record.Rules->RuleAt(i);
      texts.push_back(*NameList->NameOf(rule.SetID) + ": " + PrintExpr(*rule.Expr));
    }
    return texts;
  }
  // The members of a set as text; every member is read, so one that is
  // gone shows under the address sanitizer.
  static Texts Members(const TFileUseObj& record, const std::string& set) {
    // A set that does not exist and a set without members both give an empty list. The record's
    // sets also hold the expressions of the files it uses.
    Texts texts;
    if (const TSetObj* found = record.SetList().FindSet(ID(set)))
      for (int i = 0; i < found->Count(); ++i) texts.push_back(PrintExpr(*static_cast<TMathOnlyObj*>(found->At(i))));
    return texts;
  }
  // The file itself comes first, followed by the files it reaches through its uses.
  static Texts Closure(const TFileUseObj& record) {
    Texts files;
    for (int i = 0; i < record.GetClosure().GetCount(); ++i) files.push_back(record.ClosureAt(i)->FileName->FilePart());
    return files;
  }
  // Used files have records of their own, so they show up here beside the files that were opened.
  Texts Records() const {
    Texts files;
    for (int i = 0; i < Manager->GetCount(); ++i) files.push_back(Manager->Record(i)->FileName->FilePart());
    return files;
  }

  // Stands in for message boxes: it keeps what was shown and gives the answers queued beforehand.
  TScriptedMessages Messages;
  TDiagnostics Diagnostics;
  // Run, Manager and Documents are declared in this order so that destruction in reverse order
  // also takes the documents first and the run last.
  std::unique_ptr<TDocumentRun> Run;
  std::unique_ptr<TFileManagerObj> Manager;
  std::vector<std::unique_ptr<TDocCollection>> Documents;
  std::vector<TTold> Told;
  fs::path Folder;
};

// ---- The container

TEST_F(FileUseTest, BothFilesBeginWithTheCurrentHeader) {
  Save("a.equ", {"Algebra: Assert(Add(?x, 0), ?x)"});
  const TBytes id = Concat({Bytes(FileIdentification), Bytes({0})});
  const TBytes rule = ReadFile("a.rul");
  const TBytes document = ReadFile("a.equ");
  // The 41 bytes are three words (6), the identification (34) and its closing zero (1). The two
  // files differ only in the kind word, 4 for rules and 1 for a document.
  EXPECT_EQ(TBytes(rule.begin(), rule.begin() + 41), Concat({Bytes({0x2B, 0x04, 0x04, 0x00, 0x22, 0x00}), id}));
  EXPECT_EQ(TBytes(document.begin(), document.begin() + 41), Concat({Bytes({0x2B, 0x04, 0x01, 0x00, 0x22, 0x00}), id}));
  EXPECT_EQ(Listing(), (Texts{"a.equ", "a.rul"}));  // no temporary file is left
}

TEST_F(FileUseTest, EveryVersionOfTheDocumentContainerIsReadOrRefused) {
  const struct {
    // The versions lie on both sides of each change in layout: 1050 and 1051 for the name list,
    // 1051 and 1052 for the kind word, 1059 and 1060 for the engine definition.
    int version;
    TBytes bytes;
    const char* error;  // none: read
  } cases[] = {
      {1041, Concat({Header(1041), LegacyNames()}), "File is an old version"},
      {CurrentVersion + 1, DocumentFile(CurrentVersion + 1, Int16(0)),
       "This file can't be read by this version of Tavlin"},
      {1050, DocumentFile(1050, Engines(1050)), nullptr},
      {1051, DocumentFile(1051, Engines(1051)), nullptr},
      {1052, DocumentFile(1052, Engines(1052)), nullptr},
      {1059, DocumentFile(1059, Engines(1059)), nullptr},
      {1060, DocumentFile(1060, Engines(1060)), nullptr},
      {1067, DocumentFile(1067, Engines(1067)), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    WriteFile("v.equ", c.bytes);
    Restart();
    TFileUseObj& record = Manager->MakeCurrent(Name("v.equ"));
    std::unique_ptr<TDocCollection> document;
    if (c.error) {
      try {
        record.Open(document, false);
        ADD_FAILURE() << "read";
      } catch (const VersionError& e) {
        EXPECT_STREQ(e.what(), c.error);
        // Version errors carry no help context, unlike the 6410 of a file with a foreign
        // identification.
        EXPECT_EQ(e.HelpContext, 0);
      }
      continue;
    }
    ASSERT_TRUE(record.Open(document, false));
    ASSERT_NE(document, nullptr);
    // The file stores no defaults, so the record's take their place, and both the document and the
    // carried display must point to that one object.
    EXPECT_EQ(document->Defaults, record.Defaults.get());
    EXPECT_EQ(record.CarriedDisplay->Defaults, record.Defaults.get());
    ASSERT_EQ(record.Engines->GetCount(), 1);
    const TMathEngDef& engine = *record.Engines->Def(0);
    EXPECT_EQ(engine.NameID, ID("Simplify"));
    ASSERT_EQ(engine.RuleSets.GetCount(), 1);
    // In the 1050 file the set is only the number 7, so this holds only if that number was
    // translated through the file's name list.
    EXPECT_EQ(static_cast<TSetObj*>(engine.RuleSets.Get(0))->NameID, ID("Algebra"));
    // The engine and the set list must share one set object. With a copy, rules added to the list
    // later would not reach the engine.
    EXPECT_EQ(record.SetList().FindSet(ID("Algebra")), engine.RuleSets.Get(0));
    // Reading an old layout does not count as a change to the document.
    EXPECT_EQ(record.Modified, 0);
  }
}

TEST_F(FileUseTest, OldDocumentsKeepTheirStyleSheetApartAndGetNewTemplatesBefore1046) {
  // Writes a box styled by a sheet that is gone when the lambda returns. The reader therefore has
  // to bind the box to a style of the file's own sheet.
  auto stored = [&](const char* name) {
    TStyleList sheet;
    TMathObj box(name, &sheet.MathStyle());
    return Written([&](TObjectStream& s) { s.Put(&box); });
  };
  // Chosen around the limits in LegacySheet: 1042 is below all of them, 1045 lies between 1043 and
  // 1046, 1046 has both changing words, and 1049 comes after 1047.
  for (int version : {1042, 1045, 1046, 1049}) {
    SCOPED_TRACE(version);
    const TBytes defaults = Concat({Int16(StreamID::Defaults), stored("StoredBox"), stored("StoredSpace")});
    const TBytes carried = Concat({EmptySorted(StreamID::DisplayCollection), Int16(0)});
    const TBytes document = Concat({EmptySorted(StreamID::DocCollection), Int16(0)});
    // In these versions the sheet stands before the displays while the defaults come near the end,
    // after the document, so the reader has to join the two after the fact.
    WriteFile("old.equ", Concat({Header(version), LegacyNames(), LegacySheet(version), carried, Engines(version),
                                 document, defaults, UsesList({})}));
    Restart();
    TFileUseObj& record = Manager->MakeCurrent(Name("old.equ"));
    std::unique_ptr<TDocCollection> loaded;
    ASSERT_TRUE(record.Open(loaded, false));
    TDefaults& got = *record.Defaults;
    EXPECT_EQ(loaded->Defaults, &got);
    // The defaults read after the document must end up with the record, leaving the document with
    // a plain pointer and no second owner.
    EXPECT_EQ(loaded->OwnDefaults, nullptr);
    EXPECT_EQ(record.CarriedDisplay->Defaults, &got);
    // Before 1046 the stored templates are read but given up for new ones; from 1046 the stored
    // ones are kept. The distinct names show which of the two was taken.
    EXPECT_EQ(*NameList->NameOf(got.DefBox->NameID), version < 1046 ? "DefBox" : "StoredBox");
    EXPECT_EQ(*NameList->NameOf(got.Space->NameID), version < 1046 ? "Space" : "StoredSpace");
    // Looking each style up by name must give the very same object. A style left over from another
    // sheet would have the right name but the wrong address.
    for (const TStyleObj* style : {got.DefBox->Style, got.Space->Style, got.PageSetup->Style})
      EXPECT_EQ(got.Styles->FindByName(style->GetName()), style);
    ASSERT_EQ(record.Engines->GetCount(), 1);
    EXPECT_EQ(static_cast<TSetObj*>(record.Engines->Def(0)->RuleSets.Get(0))->NameID, ID("Algebra"));
  }
}

TEST_F(FileUseTest, RuleFilesHoldASortedRuleListBefore1067AndAPlainCollectionFrom1067) {
  auto rule = [](const char* set, const char* expr) { return std::make_unique<TRuleObj>(ID(set), ParseExpr(expr)); };
  const int16_t algebra = ID("Algebra");
  // A sorted list is ordered by name number, so the test shows a difference only if Algebra has
  // the lower number and yet is inserted second.
  ASSERT_LT(algebra, ID("Zeta"));
  TRuleList sorted;
  sorted.Insert(rule("Zeta", "b"));
  sorted.Insert(rule("Algebra", "a"));
  TCollection plain;
  plain.Add(rule("Zeta", "b"));
  plain.Add(rule("Algebra", "a"));
  // A rule file carries the list of notations ahead of its engines and rules, so the hand-made
  // files need it too.
  const TBytes objects = Written([&](TObjectStream& s) { s.Put(&*MathObjList); });
  const TBytes oldList = Written([&](TObjectStream& s) { s.Put(&sorted); });
  const TBytes newList = Written([&](TObjectStream& s) { s.Put(&plain); });
  WriteFile("old.rul", Concat({Header(1066, RuleFileKind), objects, Engines(1066), oldList, UsesList({})}));
  WriteFile("new.rul", Concat({Header(1067, RuleFileKind), objects, Engines(1067), newList, UsesList({})}));

  // Used files are asked for by their document's name even though only the rule file exists here.
  TFileUseObj& old = Manager->LoadUsed(Name("old.equ"));
  TFileUseObj& current = Manager->LoadUsed(Name("new.equ"));
  EXPECT_EQ(RuleTexts(old), (Texts{"Algebra: a", "Zeta: b"}));
  EXPECT_EQ(RuleTexts(current), (Texts{"Zeta: b", "Algebra: a"}));
  // Apart from the order of the rules, both layouts must leave the record in the same state.
  for (TFileUseObj* record : {&old, &current}) {
    // Rules read from a rule file involve no document, so the record is not active.
    EXPECT_EQ(record->Active, 0);
    EXPECT_FALSE(record->Missing);
    EXPECT_EQ(Members(*record, "Algebra"), Texts{"a"});
    EXPECT_EQ(Closure(*record), Texts{record->FileName->FilePart()});
    ASSERT_NE(record->Engines->FindEngine(ID("Simplify")), nullptr);
  }
}

TEST_F(FileUseTest, ARuleFileOrAStrangerIsNotADocument) {
  Save("a.equ", {"Algebra: x"});
  // The bytes of a.rul are a valid file with the current identification; it is refused as a
  // document because it is a rule file.
  TFileUseObj& record = Manager->MakeCurrent(Name("a.rul"));
  std::unique_ptr<TDocCollection> document;
  try {
    record.Open(document, false);
    ADD_FAILURE();
  } catch (const ObjStrError& e) {
    EXPECT_STREQ(e.what(), "Can't open a.rul as a document");
    EXPECT_EQ(e.HelpContext, 6420);
  }
  // Differs from the right identification only in the case of one word, which is enough to refuse
  // it.
  WriteFile("b.equ", Concat({Int16(CurrentVersion), Int16(1), PChar("Orbeck Software - TAVLIN Version 1")}));
  try {
    Manager->MakeCurrent(Name("b.equ")).Open(document, false);
    ADD_FAILURE();
  } catch (const ObjStrError& e) {
    EXPECT_STREQ(e.what(), "File is not a Tavlin file");
    EXPECT_EQ(e.HelpContext, 6410);
  }
}

// ---- Saving and reading back

TEST_F(FileUseTest, ASavedDocumentReadsBackAndSavesToTheSameBytes) {
  TFileUseObj& used = Save("u.equ", {"Geometry: Mult(2, z)"});
  (void)used;
  // Only entries with a set become rules: "y" is saved in the document but must not appear in the
  // rule texts below.
  Save("a.equ", {"Algebra: Assert(Add(?x, 0), ?x)", "y", "Algebra: Mult(1, q)"}, {"u.equ"}, true);
  Restart();
  TFileUseObj& record = Show("a.equ");
  EXPECT_EQ(record.Active, 1);
  EXPECT_EQ(record.Modified, 0);
  EXPECT_EQ(RuleTexts(record), (Texts{"Algebra: Assert(Add(?x, 0), ?x)", "Algebra: Mult(1, q)"}));
  // Geometry occurs only in u.equ, so its member can have come only through the use.
  EXPECT_EQ(Members(record, "Geometry"), Texts{"Mult(2, z)"});
  EXPECT_EQ(Closure(record), (Texts{"a.equ", "u.equ"}));
  ASSERT_NE(record.Engines->FindEngine(ID("Simplify")), nullptr);
  EXPECT_EQ(record.Engines->FindEngine(ID("Simplify"))->Origin, TMathEngDef::oOwn);

  // Saving under a new name leaves the first pair of files in place to compare with.
  record.ChangeName(Name("b.equ"));
  record.SaveFiles(*Documents.back());
  EXPECT_EQ(ReadFile("b.rul"), ReadFile("a.rul"));
  // The new document wrote its page setup as a new break, anchored at the
  // middle of its left edge; read back, it is anchored at its top-left.
  // From then on the bytes stay.
  EXPECT_EQ(ReadFile("b.equ").size(), ReadFile("a.equ").size());
  Restart();
  TFileUseObj& again = Show("b.equ");
  again.ChangeName(Name("c.equ"));
  again.SaveFiles(*Documents.back());
  EXPECT_EQ(ReadFile("c.equ"), ReadFile("b.equ"));
  EXPECT_EQ(ReadFile("c.rul"), ReadFile("b.rul"));
}

TEST_F(FileUseTest, ExpressionsAtTheDepthBudgetSaveAndReadBackAndDeeperOnesAreRefused) {
  // An equation and a rule as deep as the program makes them, inside the
  // collections that the document file and the rule file keep them in.
  std::string deep = "x";
  // The loop wraps x in MaxExprDepth - 1 calls. With the limit of 996 that is 995 calls around x,
  // exactly 996 levels.
  for (int i = 1; i < MaxExprDepth; ++i) deep = "f(" + deep + ")";
  Save("a.equ", {deep, "Algebra: " + deep});
  const TBytes oldDocument = ReadFile("a.equ");
  const TBytes oldRules = ReadFile("a.rul");
  Restart();
  TFileUseObj& record = Show("a.equ");
  EXPECT_EQ(RuleTexts(record), Texts{"Algebra: " + deep});
  TDocCollection& document = *Documents.back();
  // Object 0 is the paragraph that ComposeDocument puts above the equations.
  auto* equation = dynamic_cast<TMathObj*>(document.Object(1));
  ASSERT_NE(equation, nullptr);
  EXPECT_EQ(PrintExpr(*TMathOnlyObj::FromMathObj(*equation)), deep);

  // One level more, as only a damaged file could bring it, is refused on
  // saving; the files stay as they were.
  auto deeper = std::make_unique<TMathObj>("g", &record.Defaults->Styles->ParamStyle());
  // One call around a copy of the equation gives 997 levels. The copy leaves the equation in the
  // document as it was.
  deeper->AddPart(CloneOf(*equation));
  ASSERT_EQ(deeper->Depth(), MaxExprDepth + 1);
  document.InsertNew(std::move(deeper), 0, uaNone, TInsertMode::Plain);
  try {
    record.SaveFiles(document);
    ADD_FAILURE() << "saved";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TMathObj.Store - The expression is nested more than 996 levels deep");
  }
  // The error comes up while the new document is being stored, so neither old file may have been
  // replaced by then.
  EXPECT_EQ(ReadFile("a.equ"), oldDocument);
  EXPECT_EQ(ReadFile("a.rul"), oldRules);
}

TEST_F(FileUseTest, ASaveWithoutRulesDeletesTheRuleFile) {
  TFileUseObj& record = Save("a.equ", {"Algebra: x"});
  ASSERT_TRUE(Exists("a.rul"));
  // The new document has no member of a set, so the record is left without rules to write. A rule
  // file that stayed behind would be read by the users of this file in place of the document.
  TDocCollection& document = Compose(record, {"x"});
  record.Install(document);
  record.SaveFiles(document);
  EXPECT_EQ(Listing(), Texts{"a.equ"});
  record.SaveFiles(document);  // nothing to delete is no error
  EXPECT_EQ(Listing(), Texts{"a.equ"});
}

TEST_F(FileUseTest, AUsedFileIsReadFromItsRuleFileWhenThereIsOne) {
  Save("u.equ", {"Algebra: old"});
  // The second save writes u.rul anew, so the first one is put aside and moved back afterwards.
  // The rule file then says "old" and the document "new", and the text read tells which was used.
  fs::copy_file(Path("u.rul"), Path("keep.rul"));
  Restart();
  Save("u.equ", {"Algebra: new"});
  fs::rename(Path("keep.rul"), Path("u.rul"));

  Restart();
  TFileUseObj& fromRules = Manager->LoadUsed(Name("u.equ"));
  EXPECT_EQ(RuleTexts(fromRules), Texts{"Algebra: old"});
  // Zero after reading the rule file, but 1 below after reading the document: the second way
  // installs the document, and this is the visible difference.
  EXPECT_EQ(fromRules.Active, 0);

  fs::remove(Path("u.rul"));
  Restart();
  TFileUseObj& fromDocument = Manager->LoadUsed(Name("u.equ"));
  EXPECT_EQ(RuleTexts(fromDocument), Texts{"Algebra: new"});
  EXPECT_EQ(Members(fromDocument, "Algebra"), Texts{"new"});
  EXPECT_EQ(fromDocument.Active, 1);  // installed from its document, which is let go
}

TEST_F(FileUseTest, ATruncatedFileIsAReadErrorAndLeavesTheRecordAsItWas) {
  Save("u.equ", {"Geometry: z"});
  Save("a.equ", {"Algebra: Assert(Add(?x, 0), ?x)", "y"}, {"u.equ"}, true);
  const TBytes whole = ReadFile("a.equ");
  Restart();
  TFileUseObj& record = Show("a.equ");
  // Kept to compare addresses: a failed read must leave the very same objects in the record, not
  // equal ones made anew.
  const TMathEngList* engines = record.Engines.get();
  const TDefaults* defaults = record.Defaults.get();
  // Tries every length from 0 to one byte short of the whole file, so the cut falls inside each
  // part of the container at some point.
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    WriteFile("a.equ", TBytes(whole.begin(), whole.begin() + cut));
    std::unique_ptr<TDocCollection> document;
    try {
      record.Open(document, false);
      ADD_FAILURE() << "read " << cut << " bytes";
    } catch (const ObjStrError& e) {
      // The text must be the same wherever the cut falls. A part that took missing bytes for zeros
      // would show up as another error or as a successful read.
      EXPECT_STREQ(e.what(), "File error: Read past end of file") << cut;
    }
    ASSERT_EQ(record.Engines.get(), engines) << cut;
    ASSERT_EQ(record.Defaults.get(), defaults) << cut;
    ASSERT_EQ(Closure(record), (Texts{"a.equ", "u.equ"})) << cut;
  }
  // After all those failures the same record must still be able to read the repaired file.
  WriteFile("a.equ", whole);
  std::unique_ptr<TDocCollection> document;
  ASSERT_TRUE(record.Open(document, false));
  record.Install(*document);
  EXPECT_EQ(RuleTexts(record), Texts{"Algebra: Assert(Add(?x, 0), ?x)"});
}

TEST_F(FileUseTest, AMissingOrWrongObjectIsAFileError) {
  // The bodies below follow the order of the container: defaults, carried display, engines,
  // document, uses. Int16(0) is an absent object, which is accepted for the first three but not
  // for the document.
  const TBytes carried = EmptySorted(StreamID::DisplayCollection);
  const TBytes document = EmptySorted(StreamID::DocCollection);
  // A complete, well-formed object of a class that belongs in the uses list, so that only its
  // class is wrong where it stands.
  const TBytes stranger = Concat({Int16(StreamID::FileNameObj), Str("x"), Str("")});
  const struct {
    const char* name;
    TBytes body;
    const char* error;
  } cases[] = {
      {"no document", Concat({Int16(0), carried, Int16(0), Int16(0)}), "TObjectStream.Get - Missing TDocCollection"},
      {"a display where the document belongs", Concat({Int16(0), carried, Int16(0), carried}),
       "TObjectStream.Get - Found TDisplayCollection where TDocCollection was expected"},
      {"a name where the defaults belong", Concat({stranger}),
       "TObjectStream.Get - Found TFileNameObj where TDefaults was expected"},
      {"a name where the carried display belongs", Concat({Int16(0), stranger}),
       "TObjectStream.Get - Found TFileNameObj where TDisplayCollection was expected"},
      {"a name where the engines belong", Concat({Int16(0), carried, stranger}),
       "TObjectStream.Get - Found TFileNameObj where TMathEngList was expected"},
      {"a document where a use belongs", Concat({Int16(0), carried, Int16(0), document, Int16(1), document}),
       "TObjectStream.Get - Found TDocCollection where TFileNameObj was expected"},
      {"a negative uses count", Concat({Int16(0), carried, Int16(0), document, Int16(-1)}),
       "TFileUseObj.ReadUses - Bad uses count -1"},
  };
  TFileUseObj& record = Show("a.equ");  // a new file
  const TDefaults* defaults = record.Defaults.get();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The body is put behind a valid header, so the read gets past the version and the
    // identification and fails on the object in question.
    WriteFile("a.equ", Concat({Header(CurrentVersion), c.body}));
    std::unique_ptr<TDocCollection> loaded;
    try {
      record.Open(loaded, false);
      ADD_FAILURE() << "read";
    } catch (const ObjStrError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
    EXPECT_EQ(record.Defaults.get(), defaults);
    // The caller gets no document at all, not even when the failure comes after the document was
    // read, as with the bad uses entries.
    EXPECT_EQ(loaded, nullptr);
  }
  // Nil defaults and engines are a new file's.
  WriteFile("a.equ", Concat({Header(CurrentVersion), Int16(0), Int16(0), Int16(0), document, Int16(0)}));
  std::unique_ptr<TDocCollection> loaded;
  ASSERT_TRUE(record.Open(loaded, false));
  // Open leaves an absent engine list as it is; Install makes the new one.
  EXPECT_EQ(record.Engines, nullptr);
  EXPECT_EQ(record.CarriedDisplay, nullptr);
  record.Install(*loaded);
  EXPECT_NE(record.Engines, nullptr);
}

// The saving process is killed, or its write fails, half-way through the
// new file: the old files are untouched.
TEST_F(FileUseTest, AnInterruptedSaveLeavesTheOldFiles) {
  TFileUseObj& record = Save("a.equ", {"Algebra: x"});
  const TBytes oldDocument = ReadFile("a.equ");
  const TBytes oldRules = ReadFile("a.rul");
  // Enough rules to make the new document more than four times as large as the old one, which is
  // the limit set below.
  Texts equations;
  for (int i = 0; i < 300; ++i) equations.push_back("Algebra: Add(x" + std::to_string(i) + ", 1)");
  TDocCollection& bigger = Compose(record, equations);
  record.Install(bigger);
  // Set by hand so that the child can tell whether a failed save wrongly cleared it.
  record.Modified = 1;

  for (bool killed : {true, false}) {
    SCOPED_TRACE(killed ? "killed" : "write failed");
    // The save runs in a child process, so that the size limit and the kill do not touch the test
    // program. The child works on its own copy of the record and the document.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Going over the file size limit raises SIGXFSZ. Its default action kills the process in the
      // middle of the write; when it is ignored, the write returns an error, which the save turns
      // into an exception.
      std::signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
      rlimit limit{static_cast<rlim_t>(oldDocument.size() * 4), static_cast<rlim_t>(oldDocument.size() * 4)};
      setrlimit(RLIMIT_FSIZE, &limit);
      try {
        record.SaveFiles(bigger);
      } catch (const Exception&) {
        // The exit code carries the result to the parent: 3 means the save failed and the record
        // is still modified, 4 that it failed but the mark was lost, 0 that it went through. _exit
        // is used so that the child runs none of the test program's cleanup, which would remove
        // the folder or repeat buffered output.
        _exit(record.Modified == 1 ? 3 : 4);
      }
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (killed) {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
      // Only the temporary file of the killed save is left beside them.
      const Texts files = Listing();
      // Sorted by name the listing is a.equ, a.equ.tmp-..., a.rul, so the temporary file has index
      // 1.
      ASSERT_EQ(files.size(), 3u);
      EXPECT_EQ(files[1].rfind("a.equ.tmp-", 0), 0u);
      // Removed here so that the second round finds only the two old files beside its own.
      fs::remove(Folder / files[1]);
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 3);
      EXPECT_EQ(Listing(), (Texts{"a.equ", "a.rul"}));  // the failed write took its temporary file along
    }
    EXPECT_EQ(ReadFile("a.equ"), oldDocument);
    EXPECT_EQ(ReadFile("a.rul"), oldRules);
  }
}

// The document is written and its rule file cannot be: the old rule file
// goes, so that users of the file read the new document.
TEST_F(FileUseTest, AFailedRuleFileWriteRemovesTheStaleRuleFile) {
  TFileUseObj& record = Save("a.equ", {"Algebra: x"});
  // Notations make the rule file large; the document does not hold them.
  TStyleList sheet;
  // Each notation is entered in the shared MathObjList, which goes into the rule file.
  for (int i = 0; i < 400; ++i) {
    TMathObj notation("Notation" + std::to_string(i), &sheet.MathStyle());
    MathObjList->GetVersion(notation);
  }
  TDocCollection& document = Compose(record, {"Algebra: y"});
  record.Install(document);
  // Measures the list of notations alone. Half of that as the limit leaves room for the small
  // document, while the rule file, which holds the whole list, must go over it.
  const TBytes probe = Written([&](TObjectStream& s) { s.Put(&*MathObjList); });
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{static_cast<rlim_t>(probe.size() / 2), static_cast<rlim_t>(probe.size() / 2)};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      record.SaveFiles(document);
    } catch (const Exception&) {
      // Here code 3 means that Modified is 0: the document itself was saved before the rule file
      // failed, so the record no longer counts as changed.
      _exit(record.Modified == 0 ? 3 : 4);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(Listing(), Texts{"a.equ"});
  Restart();
  // With the rule file gone, a user falls back on the document and sees y. The stale file would
  // have given x.
  EXPECT_EQ(RuleTexts(Manager->LoadUsed(Name("a.equ"))), Texts{"Algebra: y"});
}

// The document file is a link: the document it names is saved, and the
// link stays.
TEST_F(FileUseTest, ASaveThroughALinkChangesTheDocumentItNames) {
  fs::create_directories(Folder / "real");
  Save("real/a.equ", {"Algebra: old"});
  // Takes away the rule file beside the real document, so that the last check reads only what the
  // save wrote into the document.
  fs::remove(Path("real/a.rul"));
  // The target is relative and so is taken from the folder that holds the link.
  fs::create_symlink("real/a.equ", Path("a.equ"));
  Restart();
  TFileUseObj& record = Show("a.equ");
  TDocCollection& document = Compose(record, {"Algebra: new"});
  record.Install(document);
  record.SaveFiles(document);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path("a.equ"))));
  // The rule file is written beside the link, under the name the document was opened by.
  EXPECT_EQ(Listing(), (Texts{"a.equ", "a.rul", "real"}));
  Restart();
  EXPECT_EQ(RuleTexts(Show("real/a.equ")), Texts{"Algebra: new"});
}

// ---- Used files

TEST_F(FileUseTest, UsesThatFormACycleLoadEachFileOnce) {
  TFileUseObj& a = Manager->CreateRecord(Name("a.equ"));
  // A use may name a file that does not exist yet. It gets a record all the same, which Find
  // returns below and which is then filled and saved as b.equ.
  a.AppendUse(Name("b.equ"));  // not there yet
  TDocCollection& first = Compose(a, {"Algebra: a"});
  a.Install(first);
  a.SaveFiles(first);
  TFileUseObj& b = *Manager->Find(*Name("b.equ"));
  b.AppendUse(Name("a.equ"));
  TDocCollection& second = Compose(b, {"Algebra: b"});
  b.Install(second);
  b.SaveFiles(second);

  Restart();
  Texts loaded;
  Manager->OnLoading = [&](const std::string& path) { loaded.push_back(fs::path(path).filename().string()); };
  TFileUseObj& shown = Show("a.equ");
  // The opened file is read as a document and the used one from its rule file. That a.equ is not
  // read again through b, and no a.rul is listed, shows that the cycle ends at the record already
  // there.
  EXPECT_EQ(loaded, (Texts{"a.equ", "b.rul"}));
  EXPECT_EQ(Records(), (Texts{"a.equ", "b.equ"}));
  TFileUseObj& used = *shown.UseAt(0);
  // The cycle closes on the same record rather than on a second one for a.equ.
  EXPECT_EQ(used.UseAt(0), &shown);
  EXPECT_EQ(Closure(shown), (Texts{"a.equ", "b.equ"}));
  // Each closure starts at its own file and lists the other once, although the uses lead round in
  // a circle.
  EXPECT_EQ(Closure(used), (Texts{"b.equ", "a.equ"}));
  EXPECT_EQ(Members(shown, "Algebra"), (Texts{"a", "b"}));
  EXPECT_FALSE(shown.HasMissing());
}

TEST_F(FileUseTest, StoredPathsResolveAgainstTheReadingFileAndOnlyRegularFilesAreRead) {
  fs::create_directories(Folder / "sub");
  Save("sub/b.equ", {"Algebra: b"});
  // Opening a pipe that has no writer would block, so the kind of file has to be looked at before
  // it is opened.
  ASSERT_EQ(mkfifo(Path("pipe.equ").c_str(), 0600), 0);
  fs::create_directories(Folder / "elsewhere");
  Save("elsewhere/c.equ", {"Algebra: c"});
  // The four entries are a path with backslashes and the wrong case, a pipe, a file that does not
  // exist and a path with a location.
  WriteFile("a.equ", DocumentFile(CurrentVersion, Int16(0), {"SUB\\B.EQU", "pipe.equ", "gone.equ", "(Docs)old/c.equ"}));
  Restart();
  // Answers for the location Docs with the folder elsewhere. The stored folder "old" is dropped
  // and c.equ is kept, which gives elsewhere/c.equ.
  Manager->OnResolveLocation = [&](TFileNameObj& name) {
    if (name.Location == "Docs") name.SetDirPart(Path("elsewhere"));
  };
  TFileUseObj& record = Show("a.equ");
  ASSERT_EQ(record.GetUses().GetCount(), 4);
  EXPECT_EQ(record.UseAt(3)->FileName->Path(), Path("elsewhere/c.equ"));
  EXPECT_EQ(record.UsesNameAt(3)->Location, "Docs");
  EXPECT_EQ(record.UseAt(0)->FileName->Path(), Path("sub/b.equ"));
  // The entry in the list of names takes on the resolved path too, with the case of the real file.
  EXPECT_EQ(record.UsesNameAt(0)->Path(), Path("sub/b.equ"));
  EXPECT_FALSE(record.UseAt(0)->Missing);
  EXPECT_TRUE(record.UseAt(1)->Missing);
  EXPECT_TRUE(record.UseAt(2)->Missing);
  EXPECT_EQ(Members(record, "Algebra"), (Texts{"b", "c"}));
  EXPECT_TRUE(record.HasMissing());
  // Two files are missing, yet there is only one message for the document.
  const TMessage& warning = Messages.Only();
  EXPECT_EQ(warning.Text, "File(s) used by " + Path("a.equ") + " are missing");
  EXPECT_EQ(warning.Kind, TMsgKind::Warning);
  EXPECT_EQ(warning.HelpContext, 6400);
}

// A used file that cannot be read counts as missing: the using document
// loads with every entry of its uses list and says once what failed,
// though v reaches u too; a save keeps the entries, and once the file is
// repaired reading the document again reads the used file too.
TEST_F(FileUseTest, AUsedFileThatCannotBeReadIsMissingAndKeepsItsEntry) {
  Save("u.equ", {"Algebra: u"});
  Save("v.equ", {"Algebra: v"}, {"u.equ"});
  Save("a.equ", {"Algebra: a"}, {"u.equ", "v.equ"});
  const TBytes rules = ReadFile("u.rul");
  // Half of the file still has a valid header, so the failure comes while its contents are being
  // read.
  WriteFile("u.rul", TBytes(rules.begin(), rules.begin() + rules.size() / 2));
  Restart();
  TFileUseObj& record = Show("a.equ");
  ASSERT_EQ(record.GetUsesNames().GetCount(), 2);
  ASSERT_EQ(record.GetUses().GetCount(), 2);
  EXPECT_TRUE(record.UseAt(0)->Missing);
  EXPECT_FALSE(record.UseAt(1)->Missing);
  EXPECT_EQ(Members(record, "Algebra"), (Texts{"a", "v"}));
  // One error for u.rul and one warning for the document. Reaching u a second time through v adds
  // no third.
  ASSERT_EQ(Messages.Messages().size(), 2u);
  const TMessage& error = Messages.Messages()[0];
  EXPECT_EQ(error.Text, Path("u.rul") + ": File error: Read past end of file");
  EXPECT_EQ(error.Kind, TMsgKind::Error);
  EXPECT_EQ(Messages.Messages()[1].Text, "File(s) used by " + Path("a.equ") + " are missing");

  // Saved while u counts as missing; the closure at the end of the test shows that its entry was
  // still written.
  record.SaveFiles(*Documents.back());
  WriteFile("u.rul", rules);
  std::unique_ptr<TDocCollection> document;
  // Opening the document again on the same record tries the missing file once more, without a
  // restart of the manager.
  ASSERT_TRUE(record.Open(document, false));
  record.Install(*document);
  Documents.push_back(std::move(document));
  EXPECT_FALSE(record.UseAt(0)->Missing);
  EXPECT_EQ(Members(record, "Algebra"), (Texts{"a", "u", "v"}));
  // Still the two from before: the repaired file gives neither an error nor a warning.
  EXPECT_EQ(Messages.Messages().size(), 2u);

  Restart();
  EXPECT_EQ(Closure(Show("a.equ")), (Texts{"a.equ", "u.equ", "v.equ"}));
}

// The file beyond the bound is a use that cannot be read.
TEST_F(FileUseTest, UsedFilesNestAtMost64Deep) {
  // Makes f0 to f70, each using the next and the last using none.
  for (int i = 0; i <= 70; ++i)
    WriteFile("f" + std::to_string(i) + ".equ",
              DocumentFile(CurrentVersion, Int16(0), i < 70 ? Texts{"f" + std::to_string(i + 1) + ".equ"} : Texts{}));
  TFileUseObj& record = Show("f0.equ");
  EXPECT_EQ(Messages.Messages().at(0).Text, Path("f65.equ") + ": File error: Used files are nested more than 64 deep");
  // f0 is the document, f1 to f64 are the 64 levels allowed, and f65 is refused but keeps its
  // place as a missing file: 66 entries in all.
  EXPECT_EQ(record.GetClosure().GetCount(), 66);
  EXPECT_TRUE(record.ClosureAt(65)->Missing);
  EXPECT_EQ(record.ClosureAt(65)->FileName->Path(), Path("f65.equ"));
  // A chain within the bound loads.
  Restart();
  TFileUseObj& shorter = Show("f10.equ");
  // f10 to f70 are 61 files, or 60 levels of use, which is within the bound.
  EXPECT_EQ(shorter.GetClosure().GetCount(), 61);
}

// A uses entry that names a file beyond 255 characters once it is taken
// from the document's folder refuses the document as it is read, so that
// no document is shown that could not be saved; one of 255 loads and saves.
TEST_F(FileUseTest, AUseWhoseNameResolvesBeyond255CharactersRefusesTheDocument) {
  for (std::size_t length : {255u, 256u}) {
    SCOPED_TRACE(length);
    // Path of an empty name is the folder with its separator, so what is left after that and the
    // four characters of .equ is filled with u to reach the wanted length exactly.
    const std::string file = std::string(length - Path("").size() - 4, 'u') + ".equ";
    ASSERT_EQ(Path(file).size(), length);
    // The entry as stored is only the short file name. The limit is passed once the folder is put
    // in front of it.
    WriteFile("a.equ", DocumentFile(CurrentVersion, Int16(0), {file}));
    Restart();
    TFileUseObj& record = Manager->MakeCurrent(Name("a.equ"));
    std::unique_ptr<TDocCollection> document;
    if (length > TFileNameObj::MaxLength) {
      try {
        record.Open(document, false);
        ADD_FAILURE() << "read";
      } catch (const ObjStrError& e) {
        EXPECT_EQ(std::string(e.what()), "File error: The file name is longer than 255 characters: " + Path(file));
      }
      EXPECT_EQ(document, nullptr);
      // The refused read must leave no part of the uses list behind in the record.
      EXPECT_EQ(record.GetUsesNames().GetCount(), 0);
      continue;
    }
    // The used file does not exist, which only makes it missing; the document still loads, saves
    // and keeps the entry.
    ASSERT_TRUE(record.Open(document, false));
    record.Install(*document);
    record.SaveFiles(*document);
    Restart();
    EXPECT_EQ(Show("a.equ").UsesNameAt(0)->Path(), Path(file));
  }
}

TEST_F(FileUseTest, ARuleScriptCanBeAUsedFileOfTheCommandLine) {
  std::ofstream(Path("k.rules")) << "Algebra: Assert(Add(?u, 0), ?u)\n"
                                    "engine Simplify rebuild rules=Algebra\n";
  WriteFile("a.equ", DocumentFile(CurrentVersion, Int16(0), {"k.rules"}));
  // Only the command line reads them: to a window the script is a use that
  // cannot be read.
  EXPECT_TRUE(Show("a.equ").UseAt(0)->Missing);
  EXPECT_EQ(Messages.Messages().at(0).Text, Path("k.rules") + ": File is not a Tavlin file");
  Restart();
  // Has to be set before Show, since that is where the used files are read.
  Manager->ReadsRuleScripts = true;
  TFileUseObj& record = Show("a.equ");
  EXPECT_EQ(Members(record, "Algebra"), Texts{"Assert(Add(?u, 0), ?u)"});
  const TMathEngDef* engine = record.Engines->FindEngine(ID("Simplify"));
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->Origin, TMathEngDef::oInherited);
  // The inherited engine must work on the set of the using file, not on the one of the script, so
  // that it also sees the rules a.equ adds to Algebra.
  EXPECT_EQ(engine->RuleSets.Get(0), record.SetList().FindSet(ID("Algebra")));
  EXPECT_EQ(record.UseAt(0)->Active, 0);
}

TEST_F(FileUseTest, RulesWrittenAsTextFireOnEquationsTypedKeyByKey) {
  std::ofstream(Path("d.rules")) << "Deriv: Assert(Deriv(x), 1)\n"
                                    "Deriv: Assert(Deriv(Mult(2, x)), 2)\n"
                                    "engine Differentiate single rules=Deriv\n";
  WriteFile("a.equ", DocumentFile(CurrentVersion, Int16(0), {"d.rules"}));
  Manager->ReadsRuleScripts = true;
  TFileUseObj& record = Show("a.equ");
  TDocCollection& document = *Documents.back();
  TStyleList& sheet = *record.Defaults->Styles;

  // Keys on the selected object of a new equation: a letter or digit types
  // into it, an operator comes as the completion list brings it (the
  // notation, its slots empty boxes), arrows move the selection.
  const struct {
    // In "D v M v 2 > x", D puts Deriv with an empty slot in place of the selection, v goes down
    // into the slot, M puts Mult there, v goes down to its first slot, 2 is typed, > moves to the
    // second slot and x is typed. Blanks are only for reading.
    const char* Keys;
    const char* Typed;
    const char* Result;
  } rows[] = {
      {"D v x", "Deriv(x)", "1"},
      {"D v M v 2 > x", "Deriv(Mult(2, x))", "2"},
  };
  int32_t y = 400;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Typed);
    TMathObj* equation = document.NewEquation(300, y += 200);
    for (const char* key = row.Keys; *key; ++key) {
      // Looked up again for every key, because a key can move the selection or replace the very
      // object that was selected.
      TMathObj* selected = equation->FindInState(TDisplayState::Selected);
      ASSERT_NE(selected, nullptr);
      if (*key == 'D' || *key == 'M') {
        // Works on a copy, as the definition in the shared list must stay unchanged. FillParams
        // puts empty boxes in the slots, which the following keys go to.
        auto op = TMathObj::CopyFrom(*MathObjList->FindDefinition(ID(*key == 'D' ? "Deriv" : "Mult"), 0), -1);
        op->FillParams(*record.Defaults->DefBox, 1);
        ASSERT_TRUE(equation->ReplaceTarget(selected, std::move(op)));
      } else if (*key == 'v' || *key == '>') {
        ASSERT_TRUE(equation->KeyCommand(0, *key == 'v' ? vkDown : vkRight, selected));
      } else if (*key != ' ') {
        ASSERT_TRUE(equation->TypeAt(selected, *key, sheet));
      }
    }
    TNodePtr expr = TMathOnlyObj::FromMathObj(*equation);
    EXPECT_EQ(PrintExpr(*expr), row.Typed);
    // The engine list keeps state of a run, so it is reset before the expression of each row is
    // given to the engine.
    record.Engines->ResetRun();
    // The set of results belongs to the caller, and the holder frees it at the end of the row.
    TSetPtr results(record.Engines->CallEngine(*expr, ID("Differentiate"), nullptr));
    ASSERT_EQ(results->Count(), 1);
    EXPECT_EQ(PrintExpr(*static_cast<TMathOnlyObj*>(results->At(0))), row.Result);
  }
}

// ---- Sharing, adding, removing, dropping

TEST_F(FileUseTest, DocumentsShareAUsedRecordWhichStaysWhileOneUsesIt) {
  Save("u.equ", {"Algebra: u"}, {}, true);
  Save("c.equ", {"x"}, {"u.equ"});
  Save("d.equ", {"y"}, {"u.equ"});
  Restart();
  TFileUseObj& c = Show("c.equ");
  TFileUseObj& d = Show("d.equ");
  // u is read while c is being opened and so comes before d, which finds the record already there.
  EXPECT_EQ(Records(), (Texts{"c.equ", "u.equ", "d.equ"}));
  TFileUseObj& u = *c.UseAt(0);
  EXPECT_EQ(d.UseAt(0), &u);
  EXPECT_EQ(Manager->UseCount(u), 2);
  EXPECT_EQ(Members(c, "Algebra"), Texts{"u"});
  EXPECT_EQ(Members(d, "Algebra"), Texts{"u"});
  EXPECT_EQ(c.Engines->FindEngine(ID("Simplify"))->Origin, TMathEngDef::oInherited);

  // Closing a window only marks its record as inactive; DropUnused then removes the records that
  // nothing needs.
  c.Deactivate();
  Manager->DropUnused();
  EXPECT_EQ(Records(), (Texts{"u.equ", "d.equ"}));
  EXPECT_EQ(Manager->UseCount(u), 1);
  // The clipboard's source keeps its closure.
  Manager->ClipSource = &d;
  // d is now inactive and used by no file. Only its role as the clipboard's source keeps it, and
  // through it u.
  d.Deactivate();
  Manager->DropUnused();
  EXPECT_EQ(Records(), (Texts{"u.equ", "d.equ"}));
  Manager->ClipSource = nullptr;
  Manager->DropUnused();
  EXPECT_EQ(Records(), Texts{});
  // The manager must not go on pointing to a record that it has dropped.
  EXPECT_EQ(Manager->Current, nullptr);
}

TEST_F(FileUseTest, AUsedFileReadFromItsDocumentStaysUntilItsOwnWindowCloses) {
  Save("u.equ", {"x"});  // no rules: no rule file
  Save("c.equ", {"y"}, {"u.equ"});
  Restart();
  TFileUseObj& c = Show("c.equ");
  // u was installed from its document when c was loaded and so is active itself. That is why it
  // outlives c here, while a file read from its rules would go along with its last user.
  c.Deactivate();
  Manager->DropUnused();
  EXPECT_EQ(Records(), Texts{"u.equ"});
  // Opens the record that is still there and closes it again, which clears the mark that kept it.
  Show("u.equ").Deactivate();
  Manager->DropUnused();
  EXPECT_EQ(Records(), Texts{});
}

TEST_F(FileUseTest, AddingAndRemovingAUseTellsTheWindowsAndMergesTheEngines) {
  Save("u.equ", {"Algebra: u"}, {}, true);
  Restart();
  TFileUseObj& record = Show("a.equ");
  TMathEngDef& own = AddEngine(record, "Expand", {"Algebra"});
  // Marks the engine as prepared, so that the check after the removal can see the mark taken away.
  own.Prepared = 1;
  TFileUseObj& used = Manager->LoadUsed(Name("u.equ"));
  // Gives the used engine a place in a menu, so that there is a popup menu to ask about.
  used.Engines->Def(0)->MenuIndex = 0;
  // The answer has to be queued before AddUse, which asks its question during the call.
  Messages.Answer(TMsgButton::Yes);
  record.AddUse(used, *used.FileName);
  const TMessage& question = Messages.Only();
  EXPECT_EQ(question.Text, "Include popup menu from u.equ in a.equ");
  EXPECT_EQ(question.Kind, TMsgKind::Confirmation);
  EXPECT_EQ(question.Buttons, mbYesNo | TMsgButton::Help);
  EXPECT_EQ(question.HelpContext, 1520);
  ASSERT_EQ(Told.size(), 1u);
  EXPECT_EQ(Told[0].Message, TFileMessage::UseAdded);
  EXPECT_EQ(Told[0].First, used.PathNumber);
  EXPECT_EQ(Told[0].Second, record.PathNumber);
  EXPECT_EQ(record.Modified, 1);
  EXPECT_EQ(Closure(record), (Texts{"a.equ", "u.equ"}));
  EXPECT_EQ(Members(record, "Algebra"), Texts{"u"});
  const TMathEngDef* inherited = record.Engines->FindEngine(ID("Simplify"));
  ASSERT_NE(inherited, nullptr);
  EXPECT_EQ(inherited->Origin, TMathEngDef::oInherited);
  EXPECT_EQ(inherited->MenuIndex, 0);  // the menu was included

  record.Modified = 0;
  // After this call the reference used is no longer valid, so nothing below may touch it.
  record.DeleteUse(used);  // the record of u goes with it
  ASSERT_EQ(Told.size(), 2u);
  EXPECT_EQ(Told[1].Message, TFileMessage::UseRemoved);
  EXPECT_EQ(Told[1].Second, record.PathNumber);
  EXPECT_EQ(record.Modified, 1);
  EXPECT_EQ(Records(), Texts{"a.equ"});
  EXPECT_EQ(record.Engines->FindEngine(ID("Simplify")), nullptr);
  EXPECT_EQ(own.Prepared, 0);
  EXPECT_EQ(Members(record, "Algebra"), Texts{});
  EXPECT_EQ(record.GetUsesNames().GetCount(), 0);

  // The record is not among its own uses. Asking to remove it reports a diagnostic and changes
  // nothing else checked here.
  record.DeleteUse(record);
  EXPECT_EQ(Diagnostics.Seen(), Texts{"TFileUseObj.DeleteUses - Object not in list"});
}

// Reading a used file again or dropping it takes its expressions out of
// the sets of every file that holds them.
TEST_F(FileUseTest, NoSetKeepsTheExpressionsOfRulesThatAreGone) {
  Save("u.equ", {"Algebra: Mult(2, z)"});
  fs::remove(Path("u.rul"));  // read from its document
  Save("c.equ", {"Algebra: c"}, {"u.equ"});
  Restart();
  TFileUseObj& c = Show("c.equ");
  TFileUseObj& u = *c.UseAt(0);
  EXPECT_EQ(Members(c, "Algebra"), (Texts{"c", "Mult(2, z)"}));

  // A window opens u and installs it anew.
  std::unique_ptr<TDocCollection> document;
  ASSERT_TRUE(u.Open(document, false));
  // Installing replaces the rules of u, so its old expressions must leave the sets of c at once.
  // The new ones arrive there only with RebuildUses.
  u.Install(*document);
  EXPECT_EQ(Members(c, "Algebra"), Texts{"c"});
  c.RebuildUses();
  EXPECT_EQ(Members(c, "Algebra"), (Texts{"c", "Mult(2, z)"}));

  // The window closes and the document goes: its rules stay with u.
  u.Deactivate();
  // The rules must not depend on the equations of the document they were taken from, which are
  // freed here.
  document.reset();
  EXPECT_EQ(Members(c, "Algebra"), (Texts{"c", "Mult(2, z)"}));
  // The record of u goes with its last use, and its expressions must be out of c's sets before
  // they are freed.
  c.DeleteUse(u);
  EXPECT_EQ(Records(), Texts{"c.equ"});
  EXPECT_EQ(Members(c, "Algebra"), Texts{"c"});
}

TEST_F(FileUseTest, ChangingTheNameKeepsThePathNumberAndCollectsTheClosure) {
  TFileUseObj& record = Show("a.equ");
  const int16_t number = record.PathNumber;
  EXPECT_EQ(number, ID(Path("a.equ")));
  record.ChangeName(Name("b.equ"));
  // The number is that of the path the record was first made with. It stays the same through a
  // rename, so whoever identifies the file by it still finds it.
  EXPECT_EQ(record.PathNumber, number);
  EXPECT_EQ(Closure(record), Texts{"b.equ"});
  EXPECT_EQ(TFileUseObj::IndexIn(record.GetClosure(), *Name("b.equ")), 0);
  // The closure is gathered again under the new name; the old name gives -1, the result for a file
  // that is not in the list.
  EXPECT_EQ(TFileUseObj::IndexIn(record.GetClosure(), *Name("a.equ")), -1);
}

TEST_F(FileUseTest, TheManagerFindsMakesCurrentAndAsksForNames) {
  TFileUseObj& first = Manager->MakeCurrent(Name("a.equ"));
  EXPECT_EQ(Manager->Current, &first);
  // Asking for the same path again gives back the existing record instead of a second one.
  EXPECT_EQ(&Manager->MakeCurrent(Name("a.equ")), &first);
  EXPECT_EQ(Manager->GetCount(), 1);
  EXPECT_EQ(Manager->Find(*Name("b.equ")), nullptr);
  EXPECT_EQ(first.Style, &Manager->NewDefaults->Styles->TextStyle());
  // Each record has defaults of its own, so changing the styles of one document does not change
  // those that new documents start with.
  EXPECT_NE(first.Defaults.get(), Manager->NewDefaults.get());

  TScriptedFileDialogs dialogs;
  // The answers are used in order: the first question gets a file, the second is cancelled and
  // gives no name.
  dialogs.Choose(Path("chosen.equ"));
  dialogs.Cancel();
  Manager->SaveDialog.Filter = "Math files (*.equ)|*.equ|All files (*.*)|*.*";
  std::unique_ptr<TFileNameObj> chosen = Manager->AskFileName(*first.FileName, "Save As", 400);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->Path(), Path("chosen.equ"));
  EXPECT_FALSE(chosen->HasLocation());
  EXPECT_EQ(Manager->AskFileName(*first.FileName, "Save As", 400), nullptr);
  const TFileDialogRequest& request = dialogs.Requests().at(0);
  EXPECT_EQ(request.Kind, TFileDialogKind::Save);
  EXPECT_EQ(request.Title, "Save As");
  EXPECT_EQ(request.HelpContext, 400);
  // The dialog starts from the current name of the file. Its default extension is given without
  // the dot.
  EXPECT_EQ(request.FileName, Path("a.equ"));
  EXPECT_EQ(request.DefaultExt, "equ");
  EXPECT_EQ(request.Filter, "Math files (*.equ)|*.equ|All files (*.*)|*.*");
}

TEST_F(FileUseTest, TheKeyListKnowsTheEnginesAndStylesOfItsFile) {
  TFileUseObj& record = Show("a.equ");
  constexpr uint16_t CtrlE = scCtrl | 'E';
  constexpr uint16_t CtrlT = scCtrl | 'T';
  constexpr uint16_t CtrlM = scCtrl | 'M';
  // The three keys come from three places: an engine of the file, a style of its sheet and an
  // entry in the key list itself. The list has to look in all of them to find a key in use.
  AddEngine(record, "Simplify", {}, CtrlE);
  record.Defaults->Styles->TextStyle().ShortCut = CtrlT;
  record.KeyList->Add(std::make_unique<TKeyObj>(CtrlM, "File->Save", TKeyList::MenuCommand));
  const TDocKeyList& keys = *record.KeyList;
  EXPECT_EQ(&keys.Owner, &record);
  EXPECT_TRUE(keys.IsUsed(CtrlE));
  EXPECT_EQ(keys.UsedBy(CtrlE), "Simplify");
  EXPECT_EQ(keys.KeyKind(CtrlE), kkEngine);
  EXPECT_TRUE(keys.IsUsed(CtrlT));
  // A key taken by a style counts as used but gives no name, so an empty name does not mean that
  // the key is free; IsUsed tells that.
  EXPECT_EQ(keys.UsedBy(CtrlT), "");
  EXPECT_EQ(keys.KeyKind(CtrlT), kkStyle);
  EXPECT_TRUE(keys.IsUsed(CtrlM));
  EXPECT_EQ(keys.UsedBy(CtrlM), "File->Save");
  EXPECT_EQ(keys.KeyKind(CtrlM), TKeyList::MenuCommand);
  EXPECT_FALSE(keys.IsUsed(scCtrl | 'Q'));
  EXPECT_EQ(keys.KeyKind(scCtrl | 'Q'), 0);
}

TEST_F(FileUseTest, ARecordShowsItsPathInItsStyleAndPaintsNothing) {
  TFixedMetricsContext metrics;
  TDC surface(nullptr);
  surface.BeginDraw(&metrics);
  TFileUseObj& record = Manager->CreateRecord(Name("a.equ"));
  const std::string& path = record.FileName->Path();
  TLSize size;
  // Measures the path with the record's own font first, to have the expected size without relying
  // on the layout under test.
  surface.SetFont(record.MakeFont(1.0), ColorBlack);
  surface.GetTextExtentL(path.c_str(), static_cast<int32_t>(path.size()), size);
  surface.ClearFont();
  TPaintInfo info;
  record.Paint(surface, info);  // lays it out
  EXPECT_TRUE(record.IsLayoutValid());
  EXPECT_EQ(record.Width, size.Width);
  EXPECT_EQ(record.Height, size.Height);
  // Nothing has changed since the layout done by Paint, so a second one reports no change.
  EXPECT_EQ(record.Layout(surface), 0);
  // Painting may lay the record out, but no entry of the log may begin with Text.
  for (const std::string& line : metrics.Log) EXPECT_EQ(line.rfind("Text", 0), std::string::npos) << line;
  surface.EndDraw();
}

}  // namespace
}  // namespace tavlin
