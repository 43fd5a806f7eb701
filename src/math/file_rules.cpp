/*
 * Keeps a file's rule list and the sets whose members point into the rules of this and other
 * files. SetSources and SetUsers record those links in both directions: BuildSets and RuleAdded
 * create them, and Withdraw follows SetUsers to pull expressions out before a rule leaves its
 * list. Adding or removing a single rule ends in a notification, while reading, collecting and
 * releasing stay silent. A rule with a label goes back to it on leaving; one without is destroyed.
 */
#include "math/file_rules.h"

#include <algorithm>

#include "display/math_name_list.h"
#include "math/math_obj.h"
#include "math/rule_list.h"
#include "persist/object_stream.h"
#include "support/message_box.h"

namespace tavlin {

namespace {

constexpr TMsgButtons OKHelp = TMsgButtons(TMsgButton::OK) | TMsgButton::Help;

void Forget(std::vector<TFileRules*>& files, const TFileRules* file) {
  files.erase(std::remove(files.begin(), files.end(), file), files.end());
}

}  // namespace

TRuleNotifier SetRuleNotifier(TRuleNotifier notifier) {
  return std::exchange(*RuleNotifier, std::move(notifier));
}

void ShowDuplicateRule() {
  MessageDlg(DuplicateRuleText, TMsgKind::Information, OKHelp, DuplicateRuleHelp);
}

std::string InvalidSetNameText(std::string_view text) {
  return "'" + std::string(text) + "' is an invalid set name";
}

bool CheckSetName(std::string_view text) {
  if (IsValidName(text)) return true;
  MessageDlg(InvalidSetNameText(text), TMsgKind::Error, OKHelp, InvalidSetNameHelp);
  return false;
}

// ---- Life

TFileRules::TFileRules() : Sets(std::make_unique<TFileSetList>()) {}

TFileRules::~TFileRules() {
  // The release comes first because it finds the foreign sets through SetUsers. The loops then cut
  // the links from both ends, so no other file keeps a pointer to this one.
  ReleaseRules();
  for (TFileRules* source : SetSources)
    if (source != this) Forget(source->SetUsers, this);
  for (TFileRules* user : SetUsers)
    if (user != this) Forget(user->SetSources, this);
}

void TFileRules::ReplaceSetList(std::unique_ptr<TFileSetList> sets) {
  Sets = sets ? std::move(sets) : std::make_unique<TFileSetList>();
}

// ---- The rule list

void TFileRules::List(TRuleDispObj& label) {
  TRuleObj& rule = label.GetRule();
  Rules.AddShared(&rule);
  rule.ListedIn = this;
  label.RuleListed();
}

void TFileRules::ReleaseRules() {
  TExprSet exprs;
  for (TObject* item : Rules)
    if (auto* rule = static_cast<TRuleObj*>(item); rule && rule->Expr) exprs.insert(rule->Expr.get());
  Withdraw(exprs);
  // The pointers are copied because DeleteAll empties the list, and each rule still has to be
  // passed to its label or destroyed.
  const std::vector<TObject*> items(Rules.begin(), Rules.end());
  Rules.DeleteAll();
  for (TObject* item : items) {
    auto* rule = static_cast<TRuleObj*>(item);
    if (!rule) continue;
    rule->ListedIn = nullptr;
    if (rule->Label) {
      rule->Label->RuleUnlisted();
    } else {
      std::unique_ptr<TRuleObj> orphan(rule);  // neither a label nor a list refers to it any more
    }
  }
}

void TFileRules::ReadRules(TObjectStream& stream) {
  std::unique_ptr<TCollection> list;
  if (stream.Version >= FirstPlainRuleListVersion)
    list = stream.Get<TCollection>();
  else
    list = stream.Get<TRuleList>();
  if (list) list->RequireItemsOf<TRuleObj>(true);
  // The old rules go only after the new list was read and its items checked, so a stream that
  // throws leaves the file as it was.
  ReleaseRules();
  if (!list) return;
  std::vector<std::unique_ptr<TRuleObj>> rules;
  // Until DeleteAll below, both the list and the vector own the rules. Reserving keeps a failed
  // reallocation from ending them twice.
  rules.reserve(list->GetCount());
  for (TObject* item : *list) rules.emplace_back(static_cast<TRuleObj*>(item));
  list->DeleteAll();
  for (std::unique_ptr<TRuleObj>& rule : rules) AppendRule(std::move(rule));
}

void TFileRules::AppendRule(std::unique_ptr<TRuleObj> rule) {
  if (!rule) return;
  TRuleObj& appended = *rule;
  Rules.Add(std::move(rule));
  appended.ListedIn = this;
}

void TFileRules::WriteRules(TObjectStream& stream) const {
  stream.Put(&Rules);
}

void TFileRules::CollectRules(std::span<TMathObj* const> objects) {
  ReleaseRules();
  for (TMathObj* object : objects) {
    auto* label = object ? dynamic_cast<TRuleDispObj*>(object->FindRuleMarker()) : nullptr;
    // After the release, a rule listed here can only come from this same pass, so an object given
    // twice is listed once.
    if (!label || label->GetRule().ListedIn == this) continue;
    label->SetOwner(*object);
    List(*label);
  }
}

bool TFileRules::AddRule(TRuleDispObj& label) {
  TRuleObj& rule = label.GetRule();
  if (rule.ListedIn == this) {
    Diagnostic("TFileRules.AddRule - The rule is listed already");
    return false;
  }
  // A rule has one list at a time, so moving it notifies Removed for the old file before Added for
  // this one.
  if (rule.ListedIn) rule.ListedIn->RemoveRule(label);
  List(label);
  Notify(TRuleMessage::Added, label);
  return true;
}

bool TFileRules::RemoveRule(TRuleDispObj& label) {
  TRuleObj& rule = label.GetRule();
  if (rule.ListedIn != this) return false;
  // Withdraw needs the expression while the list still holds the rule; once the label has it back,
  // the expression may change or end.
  if (rule.Expr) Withdraw({rule.Expr.get()});
  Rules.Delete(Rules.IndexOf(&rule));
  rule.ListedIn = nullptr;
  label.RuleUnlisted();
  Notify(TRuleMessage::Removed, label);
  return true;
}

bool TFileRules::CheckEditedRule(TMathObj& object) {
  auto* label = dynamic_cast<TRuleDispObj*>(object.FindRuleMarker());
  if (!label) return false;
  label->SetOwner(object);
  const TSetObj* set = Sets->FindSet(label->GetSetID());
  if (set && set->Contains(*label->GetExpr())) {
    object.DetachRule();
    return true;
  }
  AddRule(*label);
  return false;
}

void TFileRules::Notify(TRuleMessage message, TRuleDispObj& label) {
  if (*RuleNotifier) (*RuleNotifier)(message, *this, label);
}

// ---- The set list

bool TFileRules::LinkSource(TFileRules& source) {
  if (std::find(SetSources.begin(), SetSources.end(), &source) != SetSources.end()) return false;
  SetSources.push_back(&source);
  source.SetUsers.push_back(this);
  return true;
}

void TFileRules::UnlinkSources() {
  for (TFileRules* source : SetSources) Forget(source->SetUsers, this);
  SetSources.clear();
}

void TFileRules::Withdraw(const TExprSet& exprs) {
  if (exprs.empty()) return;
  for (TFileRules* user : SetUsers) {
    for (TObject* item : *user->Sets) {
      auto* set = static_cast<TSetObj*>(item);
      // Members are matched by address, so an equal expression of another rule stays. Counting
      // down keeps the remaining indexes right: with A, B, C and both B and C leaving, taking C at
      // 2 does not move B at 1.
      for (int i = set->Count() - 1; i >= 0; --i)
        if (exprs.contains(set->At(i))) set->TakeAt(i);
    }
  }
}

void TFileRules::BuildSets(const std::vector<TFileRules*>& closure) {
  // Members are cleared before the links are cut, because a source can withdraw its expressions
  // only from files in its SetUsers.
  for (TObject* item : *Sets) static_cast<TSetObj*>(item)->Clear();
  UnlinkSources();
  for (TFileRules* file : closure) {
    if (!file || !LinkSource(*file)) continue;  // a file listed twice gives its members once
    for (TObject* item : file->Rules) {
      auto* rule = static_cast<TRuleObj*>(item);
      if (rule && rule->Expr) Sets->FindOrAddSet(rule->SetID)->Insert(rule->Expr.get());
    }
  }
}

void TFileRules::RuleAdded(TFileRules& file, const TRuleDispObj& label) {
  const TRuleObj& rule = label.GetRule();
  // Only a listed rule may be a member: its list takes it out again.
  if (rule.ListedIn != &file || !rule.Expr) return;
  // Linking comes before the insert so that a later Withdraw by file reaches this set list; a link
  // that exists already is fine.
  LinkSource(file);
  Sets->FindOrAddSet(rule.SetID)->Insert(rule.Expr.get());
}

void TFileRules::RuleRemoved(const TRuleDispObj& label) {
  if (!label.GetExpr()) return;
  if (TSetObj* set = Sets->FindSet(label.GetSetID())) set->Remove(label.GetExpr());
}

}  // namespace tavlin
