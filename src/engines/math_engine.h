// A math engine: a named choice of rule sets and fact sets with a kind, and
// the machinery that runs expressions through them: the queue of pending
// expressions, trying every rule on each, storing results where their
// destinations say.
//
// The set lists refer to sets owned elsewhere (a file's set list), except
// the sets that the engine made for itself (`OwnSets`): the "_Internal" or
// "_Current" sets of derived rules and facts, the "External" sets of a
// "Using" object, and the sets made for "ToSet" destinations it lacked.
// Those belong to the engine and end with their members when it ends. A
// set is the engine's own by being one of OwnSets, never by its name: a
// file's set may bear any name. The queue is empty between runs. While a run or a preparation of an engine is in
// progress (`Busy`), the engine is not prepared again, so the sets that
// the run is walking keep their members.
#pragma once

#include <cstdint>
#include <memory>

#include "display/member.h"
#include "display/set_list_obj.h"
#include "engines/dest_obj.h"
#include "math/math_only_obj.h"

namespace tavlin {

class TMathEngList;
class TQueueList;

// What an engine does with its results: keeps only the last one, keeps them
// all, or rebuilds the expression completely. Stored as this byte.
enum class TEngineKind : uint8_t { SingleResult = 0, MultipleResults = 1, CompleteRebuild = 2 };

class TMathEngine : public TMember {
public:
  TMathEngine();
  explicit TMathEngine(int16_t nameID);
  ~TMathEngine() override;
  TMathEngine(const TMathEngine&) = delete;
  TMathEngine& operator=(const TMathEngine&) = delete;

  // The member record (the name), then Kind. Loading leaves an empty queue,
  // no result set and the engine unprepared.
  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  // Runs expr through every rule of the rule sets (factMode false), or, for
  // a new rule expr, every fact of the fact sets through it (factMode
  // true), queueing the results. Rules that cannot fire on expr by the
  // names of its head and first parameter (TCompareRule::MayFire) are
  // passed over unless details are recorded, which list every rule tried.
  // spent is expr when it is dropped after this step: the last rule that
  // may fire then takes what it binds instead of copying it.
  void ApplySets(const TMathOnlyObj& expr, bool factMode, TMathEngList& engList, TMathOnlyObj* spent = nullptr);
  // Works the queue off until it is empty or the run is aborted; true when
  // it is empty.
  bool ProcessQueue(TMathEngList& engList);
  // Runs expr as the first item of the queue with the destination "Nil"
  // alone would run, then the queue. Such an item is never stored, so the
  // argument of a call is run as it is, without a queued copy; it must not
  // change while the call runs, except through spent (see ApplySets).
  void ProcessArgument(const TMathOnlyObj& expr, TMathEngList& engList, TMathOnlyObj* spent = nullptr);
  // Stores the expression being processed at its destinations. What goes
  // into a set of the file is kept by engList, whose engines using that
  // set are unprepared.
  void StoreCurrent(TMathEngList& engList);
  // expr is a member of one of the rule sets (toRule) or fact sets.
  bool IsKnown(const TMathOnlyObj& expr, bool toRule) const;
  // expr matches a fact of one of the fact sets.
  bool HasFact(const TMathOnlyObj& expr) const;
  // The set belongs to this engine (or, for a call, to the definitions it
  // runs) and ends with it.
  virtual bool OwnsSet(const TSetObj& set) const;
  // Appends set to list, one of the two lists, as a set of the engine's own.
  void AdoptSet(TSetListObj& list, TSetPtr set);
  // The engine's own set of that name in list; made when it has none.
  TSetObj* OwnSet(TSetListObj& list, int16_t nameID);
  // Takes the engine's own sets out of both lists and releases them with
  // their members.
  void ReleaseOwnSets();

  uint8_t Prepared = 0;
  std::unique_ptr<TQueueList> Queue;
  int16_t CurrentSet = 0;
  TSetListObj FactSets;
  TSetListObj RuleSets;
  TSetObj* ResultSet = nullptr;
  TEngineKind Kind = TEngineKind::SingleResult;
  // The engine's own sets, each also in FactSets or RuleSets.
  TSetListObj OwnSets;
  // Runs and preparations of this engine in progress.
  int16_t Busy = 0;

private:
  // One queue step on expr: false when it is known already or the run has
  // no steps left (it is dropped); otherwise, when throughSets, it is run
  // through the sets first.
  bool RunItem(const TMathOnlyObj& expr, bool toRule, bool throughSets, TMathEngList& engList,
               TMathOnlyObj* spent = nullptr);
};

}  // namespace tavlin
