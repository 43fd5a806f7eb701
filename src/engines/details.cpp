/*
 * Builds the tree of detail records while engines run. Open hangs a record under the innermost
 * open one and Close pops it, so the two must pair up in reverse order. When the outermost record
 * closes, its rule references become copies and the tree moves to the sink.
 */
#include "engines/details.h"

#include "display/set_obj.h"

namespace tavlin {

namespace {

TNodePtr CopyOf(const TMathOnlyObj* node) {
  return node ? TMathOnlyObj::CopyFrom(*node) : nullptr;
}

// Gives every record of the tree that refers to a rule its own copy.
void KeepRuleCopies(TDetails& top) {
  std::vector<TDetails*> pending{&top};
  while (!pending.empty()) {
    TDetails* record = pending.back();
    pending.pop_back();
    if (auto* rule = dynamic_cast<TRuleCompDetails*>(record)) rule->KeepCopy();
    for (int i = 0; i < record->ChildCount(); ++i) pending.push_back(record->Child(i));
  }
}

}  // namespace

TDetails::TDetails(TDetailKind kind, int16_t nameID, const TMathOnlyObj* expr)
    : NameID(nameID), Expr(CopyOf(expr)), Kind(kind) {}

TSetCompDetails::TSetCompDetails(const TSetObj& set, bool factMode)
    : TDetails(TDetailKind::SetComparison, set.NameID), FactMode(factMode ? 1 : 0) {}

TRuleCompDetails::TRuleCompDetails(const TMathOnlyObj& rule)
    : TDetails(TDetailKind::RuleComparison, 0), RuleExpr(&rule) {}

// RuleExpr is declared before OwnRule and so initialized first, reading the pointer while copy
// still holds it; with the declarations swapped it would be null.
TRuleCompDetails::TRuleCompDetails(TNodePtr copy)
    : TDetails(TDetailKind::RuleComparison, 0), RuleExpr(copy.get()), OwnRule(std::move(copy)) {}

void TRuleCompDetails::KeepCopy() {
  if (OwnRule || !RuleExpr) return;
  OwnRule = TMathOnlyObj::CopyFrom(*RuleExpr);
  RuleExpr = OwnRule.get();
}

TRuleCopyDetails::TRuleCopyDetails(const TMathOnlyObj& rule) : TRuleCompDetails(TMathOnlyObj::CopyFrom(rule)) {}

TDetailSink TDetailRecorder::SetSink(TDetailSink sink) {
  std::swap(Sink, sink);
  return sink;
}

void TDetailRecorder::Open(std::unique_ptr<TDetails> record) {
  if (!On || !record) return;
  TDetails* raw = record.get();
  if (OpenRecords.empty()) {
    OpenRecords.push_back({raw, std::move(record)});
    return;
  }
  // A full parent cannot take the record, but it is still pushed, so that its own Close pops it
  // and not the parent.
  TDetails& parent = *OpenRecords.back().Record;
  if (parent.GetCount() < MaxCollectionSize) {
    parent.Add(std::move(record));
    OpenRecords.push_back({raw, nullptr});
  } else {
    OpenRecords.push_back({raw, std::move(record)});
  }
}

void TDetailRecorder::Close(const TMathOnlyObj* result) {
  if (OpenRecords.empty()) return;
  TOpen done = std::move(OpenRecords.back());
  OpenRecords.pop_back();
  if (result) done.Record->Result = TMathOnlyObj::CopyFrom(*result);
  // Nested records stop here: the parent owns them, except one it had no room for, which is freed
  // with done, children included.
  if (!OpenRecords.empty() || !done.Owned) return;
  if (done.Owned->ChildCount() == 0 || !On || !Sink) return;
  // Must precede the sink call, as the rules are only sure to exist during the run.
  KeepRuleCopies(*done.Owned);
  Sink(std::move(done.Owned));
}

bool DetailsOn() {
  return DetailRecorder.Exists() && DetailRecorder->Enabled();
}

void OpenDetail(std::unique_ptr<TDetails> record) {
  if (DetailRecorder.Exists()) DetailRecorder->Open(std::move(record));
}

void CloseDetail(const TMathOnlyObj* result) {
  if (DetailRecorder.Exists()) DetailRecorder->Close(result);
}

}  // namespace tavlin
