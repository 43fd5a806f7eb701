/*
 * Reads a rule script, a text with one set member or engine definition per line, and turns it into
 * rules and engines. ParseRuleScript feeds the lines in order to one TScriptParser, which collects
 * members and engines in a TRuleScript and touches no rule collection yet. BuildRuleScript then
 * moves the expressions into rules, so a script can be built only once, and adds the engines after
 * them. Both stages carry line numbers along, so that an error can be reported with its source,
 * line and problem.
 */
#include "engines/rule_script.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <utility>

#include "display/math_name_list.h"
#include "engines/math_eng_def.h"
#include "engines/math_eng_list.h"
#include "engines/math_engine.h"
#include "math/expr_text.h"
#include "math/file_rules.h"
#include "math/rule_obj.h"
#include "persist/key_list.h"

namespace tavlin {

namespace {

// Lines are cut at the newline alone, so the carriage return of a CRLF ending is dropped as a
// blank.
constexpr std::string_view Blanks = " \t\r";

std::string_view Trim(std::string_view s) {
  std::size_t first = s.find_first_not_of(Blanks);
  if (first == std::string_view::npos) return {};
  // For ' a b ' the first position is 1 and the last 3, which gives a length of 3 and the text 'a
  // b'.
  return s.substr(first, s.find_last_not_of(Blanks) - first + 1);
}

// The words of an engine line, separated by blanks.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  while (!(s = Trim(s)).empty()) {
    std::size_t end = s.find_first_of(Blanks);
    words.push_back(s.substr(0, end));
    s = end == std::string_view::npos ? std::string_view() : s.substr(end);
  }
  return words;
}

[[noreturn]] void FailAt(std::string_view source, int line, const std::string& problem) {
  throw ERuleScript(std::string(source) + ":" + std::to_string(line) + ": " + problem);
}

class TScriptParser {
public:
  explicit TScriptParser(std::string_view source) : Source(source) {}

  void ParseLine(std::string_view text, int line, TRuleScript& script) {
    Line = line;
    std::string_view content = Trim(text);
    // A hash sign starts a comment only at the front of the line; further on it is left to the
    // expression.
    if (content.empty() || content.front() == '#') return;
    std::vector<std::string_view> words = Words(content);
    // The whole first word must be engine: in 'engine: x' it is 'engine:', and the line goes on to
    // be read as a set member.
    if (words.front() == "engine") {
      script.Engines.push_back(ParseEngine(words, script));
      return;
    }
    std::size_t colon = content.find(':');
    if (colon == std::string_view::npos) Fail("expected 'SET: EXPRESSION' or 'engine NAME KIND ...'");
    TScriptMember member;
    member.SetID = NameOf(Trim(content.substr(0, colon)), "set");
    member.Line = line;
    std::string_view expression = Trim(content.substr(colon + 1));
    if (expression.empty()) Fail("the set " + std::string(Trim(content.substr(0, colon))) + " has no expression");
    member.Expr = ParseExpr(expression);
    // Only members of the same set and hash can be equal: the check stays
    // linear in the script, however many members one set has.
    const std::size_t key =
        member.Expr->StructuralHash() ^ (static_cast<uint16_t>(member.SetID) * 0x9e3779b97f4a7c15ULL);
    const auto [first, last] = MemberIndex.equal_range(key);
    for (auto it = first; it != last; ++it) {
      const TScriptMember& other = script.Members[it->second];
      if (other.SetID == member.SetID && other.Expr->IsEqual(*member.Expr))
        Fail("the same member is already in this set (line " + std::to_string(other.Line) + ")");
    }
    // The size before push_back is the index the member is about to get, so these two lines must
    // keep their order.
    MemberIndex.emplace(key, script.Members.size());
    script.Members.push_back(std::move(member));
  }

private:
  [[noreturn]] void Fail(const std::string& problem) const { FailAt(Source, Line, problem); }

  int16_t NameOf(std::string_view text, std::string_view what) const {
    if (!IsValidName(text)) Fail("'" + std::string(text) + "' is an invalid " + std::string(what) + " name");
    return NameList->GetID(text);
  }

  // Reads 'A,B' as A, then goes on with 'B', where no comma is found and the whole rest is the
  // last name. An empty piece, as after a trailing comma, is put to the name test like the others.
  std::vector<int16_t> SetNames(std::string_view list) const {
    std::vector<int16_t> sets;
    while (true) {
      std::size_t comma = list.find(',');
      int16_t id = NameOf(Trim(list.substr(0, comma)), "set");
      for (int16_t known : sets)
        if (known == id) Fail("the set " + std::string(Trim(list.substr(0, comma))) + " is listed twice");
      sets.push_back(id);
      if (comma == std::string_view::npos) return sets;
      list = list.substr(comma + 1);
    }
  }

  TScriptEngine ParseEngine(const std::vector<std::string_view>& words, const TRuleScript& script) const {
    if (words.size() < 3) Fail("expected 'engine NAME KIND [rules=SETS] [facts=SETS] [key=KEYSTROKE] [menu=no]'");
    TScriptEngine engine;
    engine.Line = Line;
    engine.NameID = NameOf(words[1], "engine");
    for (const TScriptEngine& other : script.Engines)
      if (other.NameID == engine.NameID)
        Fail("the engine " + std::string(words[1]) + " is already defined (line " + std::to_string(other.Line) + ")");
    engine.Kind = KindOf(words[2]);
    bool seenRules = false, seenFacts = false, seenKey = false, seenMenu = false;
    for (std::size_t i = 3; i < words.size(); ++i) {
      std::string_view word = words[i];
      std::size_t equals = word.find('=');
      std::string_view key = word.substr(0, equals);
      std::string_view value = equals == std::string_view::npos ? std::string_view() : word.substr(equals + 1);
      if (value.empty())
        Fail("expected rules=SETS, facts=SETS, key=KEYSTROKE or menu=no, found '" + std::string(word) + "'");
      // The exchange gives the old flag, so the first rules= enters and a second one falls through
      // to the last branch as unexpected. So does menu= with a value other than no.
      if (key == "rules" && !std::exchange(seenRules, true)) {
        engine.RuleSets = SetNames(value);
      } else if (key == "facts" && !std::exchange(seenFacts, true)) {
        engine.FactSets = SetNames(value);
      } else if (key == "key" && !std::exchange(seenKey, true)) {
        engine.Keystroke = KeystrokeFromText(value);
        if (engine.Keystroke == 0) Fail("'" + std::string(value) + "' can't be a shortcut");
      } else if (key == "menu" && value == "no" && !std::exchange(seenMenu, true)) {
        engine.InMenu = false;
      } else {
        Fail("unexpected '" + std::string(word) + "'");
      }
    }
    return engine;
  }

  TEngineKind KindOf(std::string_view word) const {
    if (word == "single") return TEngineKind::SingleResult;
    if (word == "multiple") return TEngineKind::MultipleResults;
    if (word == "rebuild") return TEngineKind::CompleteRebuild;
    Fail("unknown engine kind '" + std::string(word) + "' (single, multiple or rebuild)");
  }

  std::string_view Source;
  int Line = 0;
  // Index into the script's members by set and structural hash.
  std::unordered_multimap<std::size_t, std::size_t> MemberIndex;
};

}  // namespace

TRuleScript ParseRuleScript(std::string_view text, std::string_view source) {
  TRuleScript script;
  script.Source = source;
  TScriptParser parser(source);
  int line = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    // Syntax errors, and the name list when it is full, name the line.
    try {
      parser.ParseLine(text.substr(0, end), ++line, script);
    } catch (const ERuleScript&) {
      // These already begin with source and line, so they pass on unchanged instead of getting a
      // second prefix.
      throw;
    } catch (const Exception& e) {
      FailAt(source, line, e.what());
    }
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return script;
}

TRuleScript ReadRuleScript(const std::string& path) {
  // Only regular files: a FIFO or a device named here must not block.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) throw ERuleScript("Cannot open " + path + ": not a file");
  std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) throw ERuleScript("Cannot read " + path + ": " + error.message());
  // Checked before the buffer is made, so an oversized file costs no memory.
  if (size > MaxRuleScriptSize) throw ERuleScript(path + ": the rule script is larger than 16 MB");
  std::ifstream file(path, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  // A file that became shorter since its size was taken fails the read; an empty one reads zero
  // bytes and gives an empty script.
  if (!file || !file.read(text.data(), static_cast<std::streamsize>(text.size())))
    throw ERuleScript("Cannot read " + path);
  return ParseRuleScript(text, path);
}

void BuildRuleScript(TRuleScript& script, TFileRules& rules, TMathEngList& engines) {
  // A full collection names the line that did not fit.
  auto atLine = [&](int line, auto build) {
    try {
      build();
    } catch (const Exception& e) {
      FailAt(script.Source, line, e.what());
    }
  };
  // Each expression is moved out, leaving the members of script without one. A failure here or
  // below ends the build, and what was appended before it is not taken back here.
  for (TScriptMember& member : script.Members)
    atLine(member.Line, [&] { rules.AppendRule(std::make_unique<TRuleObj>(member.SetID, std::move(member.Expr))); });
  TSetListObj& sets = rules.SetList();
  for (const TScriptEngine& engine : script.Engines) {
    atLine(engine.Line, [&] {
      // Filled completely before engines takes it over, so a throw in between frees the definition
      // and leaves none half filled in the list.
      auto definition = std::make_unique<TMathEngDef>(engine.NameID, &engines);
      definition->Kind = engine.Kind;
      definition->Keystroke = engine.Keystroke;
      for (int16_t set : engine.RuleSets) definition->RuleSets.AddShared(sets.FindOrAddSet(set));
      for (int16_t set : engine.FactSets) definition->FactSets.AddShared(sets.FindOrAddSet(set));
      engines.Add(std::move(definition));
    });
  }
  rules.BuildSets({&rules});
}

uint16_t KeystrokeFromText(std::string_view text) {
  // The text is not parsed: key combinations are put into words by ShortCutText and compared as a
  // whole, at most 8 times 255 of them. The first match wins, so the order of this table counts,
  // with unshifted keys first.
  static constexpr std::array<uint8_t, 8> Shifts{
      0, ssShift, ssCtrl, ssAlt, ssShift | ssCtrl, ssShift | ssAlt, ssCtrl | ssAlt, ssShift | ssCtrl | ssAlt};
  for (uint8_t shift : Shifts) {
    for (uint16_t key = 1; key < 256; ++key) {
      // Keys in neither list are skipped before their text is made; plain Backspace gets a test of
      // its own after the loops.
      if (!ShortCutKeys->Contains(shift, key) && !TypingKeys->Contains(shift, key)) continue;
      const uint16_t code = ShortCutOf(key, shift);
      if (ShortCutText(code) == text) return code;
    }
  }
  // Plain Backspace reaches the engines bound to it when the highlighted
  // node of an equation takes no erasing itself.
  if (text == ShortCutText(vkBack)) return vkBack;
  return 0;
}

}  // namespace tavlin
