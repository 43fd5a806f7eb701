// The rules and sets of one file, as the file's record holds them: the rule
// list (the rules of the file's set labels in document order, or the rules
// read from its rule file) and the set list (one set per set name, whose
// members are the expressions of the rules of this file and of every file
// it uses).
//
// What always holds:
// - the rule list owns the rules it lists, and a rule it lists knows it
//   (TRuleObj::GetListedIn); a rule leaves the list only to go back to its
//   label, or to end when it has none;
// - the set list owns its sets, not their members: a member is the
//   expression of a rule listed by this file or by a file it uses. Every
//   file remembers which files' set lists took members from its rules
//   (BuildSets, RuleAdded), and takes a rule's expression out of all of
//   them before the rule leaves its list, so no set list, here or in any
//   other file, ever refers to an expression that is gone. The set objects
//   themselves stay when their members are rebuilt: engines refer to them.
// - a rule file's rules are written as a plain collection (stream ID 1100)
//   in list order; files before version 1067 hold a TRuleList instead,
//   whose rules come in ascending set order.
//
// The application window learns of added and removed rules through the
// notifier (the messages 1824 and 1834); it passes them on to every
// document whose use closure holds the file, and each such document calls
// RuleAdded or RuleRemoved on its own file's rules.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "display/set_list_obj.h"
#include "math/rule_disp_obj.h"
#include "persist/collection.h"

namespace tavlin {

class TFileRules;
class TMathObj;

// The window messages that report a rule added to or removed from a file.
enum class TRuleMessage : uint16_t { Added = 1824, Removed = 1834 };

// Receives every rule added to or removed from any file's rule list, with
// that file and the rule's label. Empty: nobody listens.
using TRuleNotifier = std::function<void(TRuleMessage message, TFileRules& file, TRuleDispObj& label)>;
// The notifier of the run, empty when the run starts (see math_run.h).
inline TRunGlobal<TRuleNotifier> RuleNotifier("RuleNotifier");
// Installs notifier and returns the one it replaces.
TRuleNotifier SetRuleNotifier(TRuleNotifier notifier);

inline constexpr const char* DuplicateRuleText =
    "You have attempted to add a rule that already exists, it won't be added again.";
inline constexpr int32_t DuplicateRuleHelp = 7110;
// The information box that tells of a refused duplicate (OK and Help).
void ShowDuplicateRule();

inline constexpr int32_t InvalidSetNameHelp = 6130;
// "'" + text + "' is an invalid set name".
std::string InvalidSetNameText(std::string_view text);
// Whether text may name a set (IsValidName); when not, the error box (OK
// and Help) says so.
bool CheckSetName(std::string_view text);

class TFileRules {
public:
  // From this version on the rule list is stored as a plain collection.
  static constexpr int16_t FirstPlainRuleListVersion = 1067;

  TFileRules();
  // Takes its rules' expressions out of every set list first; labels whose
  // rules it listed take them back.
  ~TFileRules();
  TFileRules(const TFileRules&) = delete;
  TFileRules& operator=(const TFileRules&) = delete;

  int RuleCount() const { return Rules.GetCount(); }
  // Debug builds: aborts when a listed rule does not know its list or its
  // label does not refer to it (persist/invariant.h). Reading and
  // collecting the rules end with it.
  void CheckInvariants() const;
  TRuleObj* RuleAt(int index) const { return Rules.At<TRuleObj>(index); }
  TFileSetList& SetList() const { return *Sets; }
  // The set list that the engine list read with the file (none: an empty
  // one); BuildSets fills it.
  void ReplaceSetList(std::unique_ptr<TFileSetList> sets);

  // Appends a rule that no label shows (one of a file that is only used);
  // none does nothing.
  void AppendRule(std::unique_ptr<TRuleObj> rule);
  // The rule list of a rule file: a plain collection, or a TRuleList in
  // files before FirstPlainRuleListVersion; none gives no rules. Items
  // that are not rules make the file unreadable (ObjStrError).
  void ReadRules(TObjectStream& stream);
  void WriteRules(TObjectStream& stream) const;

  // Empties the rule list and lists, in the given (document) order, the
  // rule of every object that has a label, its expression rebuilt from the
  // object. The set lists built from the old rules lose those members:
  // every file whose closure holds this one must run BuildSets again.
  void CollectRules(std::span<TMathObj* const> objects);
  // Rebuilds the members of the set list from the rules of every file of
  // closure (this file included), in order; a set that is missing is made.
  void BuildSets(const std::vector<TFileRules*>& closure);
  // Appends the label's rule and notifies Added; false (nothing done) when
  // this list holds it already.
  bool AddRule(TRuleDispObj& label);
  // Takes the label's rule off the list (its expression out of every set,
  // the rule back to its label) and notifies Removed; false when this list
  // does not hold it.
  bool RemoveRule(TRuleDispObj& label);
  // The duplicate check after a labelled object was inserted or changed:
  // the label's expression is rebuilt; when the set of its number already
  // holds an equal expression the label is removed from object and true
  // returned (the window shows ShowDuplicateRule later); otherwise the
  // rule is added. False too for an object without a label.
  bool CheckEditedRule(TMathObj& object);

  // The set-list side of the notifications: the rule of label, listed by
  // file, joins the set of its number (made when missing); or its very
  // expression leaves that set.
  void RuleAdded(TFileRules& file, const TRuleDispObj& label);
  void RuleRemoved(const TRuleDispObj& label);

private:
  using TExprSet = std::unordered_set<const TObject*>;

  void List(TRuleDispObj& label);
  // Takes every rule off the list, as RemoveRule does one, without
  // notifying.
  void ReleaseRules();
  // Takes the expressions out of every set list that took members from
  // this file.
  void Withdraw(const TExprSet& exprs);
  // This file's set list takes members from source's rules; false when it
  // did already.
  bool LinkSource(TFileRules& source);
  void UnlinkSources();
  void Notify(TRuleMessage message, TRuleDispObj& label);

  TCollection Rules;
  std::unique_ptr<TFileSetList> Sets;
  // The files whose set lists hold expressions of this file's rules, and
  // the files whose rules this file's set list holds; this file may be in
  // both.
  std::vector<TFileRules*> SetUsers;
  std::vector<TFileRules*> SetSources;
};

}  // namespace tavlin
