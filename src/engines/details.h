// Detail records of engine runs: what each engine call, complete rebuild,
// preparation and comparison did, as a tree that the calculation details
// window shows and the command line prints as an outline.
//
// Records are made only while details are switched on; otherwise every call
// here returns at once. The recorder keeps the open records, innermost on
// top: a record opened while another is open becomes its child. A
// TDetailScope opens one record and closes it on every way out of its
// scope, so the tree stays balanced when an error or a "ClearAssert" cuts
// a step short. A finished top-level record with children goes to the
// installed sink; one without children, or one finished while details
// were switched off or with no sink, is dropped. A record handed to the
// sink owns everything it shows: a rule that a record referred to while
// the run went on is copied into it then, since the rule may be deleted
// while the record is kept.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "math/math_only_obj.h"
#include "persist/collection.h"
#include "persist/object.h"

namespace tavlin {

class TSetObj;

// The step a detail record stands for.
enum class TDetailKind : uint8_t {
  RebuildCall = 0,
  EngineCall = 1,
  Preparation = 3,
  SetComparison = 4,
  RuleComparison = 5,
};

// Its items are the records of the nested steps, in order.
class TDetails : public TCollection {
public:
  // expr (none allowed) is copied.
  TDetails(TDetailKind kind, int16_t nameID, const TMathOnlyObj* expr = nullptr);

  int ChildCount() const { return GetCount(); }
  TDetails* Child(int index) const { return At<TDetails>(index); }

  // The engine's name, or the set's for a set comparison; 0 for a rule.
  int16_t NameID;
  TNodePtr Expr;
  // The step's first result.
  TNodePtr Result;
  TDetailKind Kind;
};

class TSetCompDetails : public TDetails {
public:
  TSetCompDetails(const TSetObj& set, bool factMode);

  // The set is a fact set that a new rule was compared against.
  uint8_t FactMode;
};

class TRuleCompDetails : public TDetails {
public:
  // Refers to rule, which must last while the run goes on.
  explicit TRuleCompDetails(const TMathOnlyObj& rule);

  // From now on the record holds a copy of the rule.
  void KeepCopy();

  // The rule or fact compared.
  const TMathOnlyObj* RuleExpr;

protected:
  explicit TRuleCompDetails(TNodePtr copy);

  TNodePtr OwnRule;
};

// For rules of sets that end before the record does.
class TRuleCopyDetails : public TRuleCompDetails {
public:
  explicit TRuleCopyDetails(TNodePtr copy) : TRuleCompDetails(std::move(copy)) {}
  // Makes the copy itself.
  explicit TRuleCopyDetails(const TMathOnlyObj& rule);
};

// Receives each finished top-level record.
using TDetailSink = std::function<void(std::unique_ptr<TDetails>)>;

class TDetailRecorder {
public:
  TDetailRecorder() = default;
  TDetailRecorder(const TDetailRecorder&) = delete;
  TDetailRecorder& operator=(const TDetailRecorder&) = delete;

  bool Enabled() const { return On; }
  // Switching off while records are open lets them finish, unrecorded.
  void SetEnabled(bool on) { On = on; }
  // Installs sink (empty: none) and returns the one it replaces.
  TDetailSink SetSink(TDetailSink sink);

  // Nothing while switched off.
  void Open(std::unique_ptr<TDetails> record);
  // Closes the innermost open record, which takes a copy of result (none
  // allowed); nothing when no record is open.
  void Close(const TMathOnlyObj* result);
  int OpenCount() const { return static_cast<int>(OpenRecords.size()); }

private:
  struct TOpen {
    TDetails* Record;
    // Set for a top-level record, and for one its parent had no room for.
    std::unique_ptr<TDetails> Owned;
  };

  bool On = false;
  std::vector<TOpen> OpenRecords;
  TDetailSink Sink;
};

// The recorder of the run. Without one, details are off.
inline TRunGlobal<TDetailRecorder> DetailRecorder("DetailRecorder");

bool DetailsOn();
void OpenDetail(std::unique_ptr<TDetails> record);
void CloseDetail(const TMathOnlyObj* result);

// One detail record for the life of a scope: make builds it, only while
// details are on; it is closed by Close or, without a result, when the
// scope ends.
class TDetailScope {
public:
  template <class F>
  explicit TDetailScope(F make) {
    if (DetailsOn()) {
      OpenDetail(make());
      Opened = true;
    }
  }
  ~TDetailScope() { Close(nullptr); }
  TDetailScope(const TDetailScope&) = delete;
  TDetailScope& operator=(const TDetailScope&) = delete;

  void Close(const TMathOnlyObj* result) {
    if (!Opened) return;
    Opened = false;
    CloseDetail(result);
  }

private:
  bool Opened = false;
};

}  // namespace tavlin
