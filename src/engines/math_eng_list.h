// The engines of one document, in the order they were defined, and the
// state of the run that is going on: the abort flag and how the run ended,
// the depths of nested calls and preparations, the step budget, and the
// messages that the run keeps for its caller (see run_result.h).
//
// A run started by the user (RunEngine) counts as running until it
// returns, however many engine runs it nests. Engines nest on the stack
// only through engine calls (at most MaxCallDepth deep, counted in
// CallDepth) and through the preparations that "Fetch" starts (at most
// MaxPrepareDepth deep, not counted as calls); right sides and rebuilds
// walk their trees on stacks of their own. So no set of rules can exhaust
// the stack, and exceeding a depth ends the run with its message.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "display/set_list_obj.h"
#include "engines/math_eng_def.h"
#include "engines/run_result.h"
#include "persist/collection.h"

namespace tavlin {

class TEngineMenu;
class TExportStream;
class TMathObj;

class TMathEngList : public TCollection {
public:
  static constexpr int MaxCallDepth = 500;
  // Preparations nested by "Fetch" questions, each of another engine.
  static constexpr int MaxPrepareDepth = 500;
  // The nesting of one complete rebuild (see math_rebuild.h).
  static constexpr int MaxRebuildDepth = 500;

  TMathEngList() = default;
  ~TMathEngList() override;

  // The collection record of the definitions. Store writes the set names
  // right after it (StoreSetNames), so that Put of the list is the whole
  // section of a file; Load reads the definitions alone and the reader
  // follows it with ReadSetNames, which needs the new set list.
  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;
  // Reads every definition's rule and fact set names, registering each
  // name and collecting the sets into a new set list (the names of derived
  // sets are skipped); sets every definition's EngList.
  std::unique_ptr<TFileSetList> ReadSetNames(TObjectStream& stream);
  // The set names of every definition, as ReadSetNames reads them.
  void StoreSetNames(TObjectStream& stream) const;

  TMathEngDef* Def(int index) const { return At<TMathEngDef>(index); }
  TMathEngDef* FindEngine(int16_t nameID) const;
  // The name number of the engine bound to key; 0 (or -1 with the second
  // form) when key is 0 or unbound.
  int16_t EngineForKey(uint16_t key) const;
  int16_t EngineForKeyOrNone(uint16_t key) const;

  // ---- Runs started by the user
  // A fresh run of the engine on a copy of expr: how it ended, its results
  // and its messages. An error (an Exception) ends the run with its
  // message instead of passing on.
  TRunResult RunEngine(const TMathOnlyObj& expr, int16_t engineID);
  // The automatic-rules step after an edit of object: when the option is
  // on, a run of "Auto" whose last result replaces the object's content.
  TRunResult ApplyAuto(TMathObj& object);
  // A run of the "Construction" engine on expr; none without that engine.
  std::optional<TRunResult> Construction(const TMathOnlyObj& expr);

  // ---- Engine runs inside a run
  // Runs an engine on a copy of expr; a new result set ("Result") that the
  // caller releases.
  TSetObj* CallEngine(const TMathOnlyObj& expr, int16_t engineID, TMathEngDef* extraDef);
  // The same on an expression of the caller's that it drops after the
  // call, or keeps only when the call gives nothing: a rebuild then works
  // on it in place, leaving it as it was when nothing changed, and when
  // takeApart the rules of a call may take its parts instead of copying
  // them. Details, which record the expression, turn both off.
  TSetObj* CallEngineOn(TMathOnlyObj& expr, int16_t engineID, TMathEngDef* extraDef, bool takeApart);
  // Replaces expr by the engine's last result; false when it gave none.
  bool ApplyEngine(TMathOnlyObj& expr, int16_t engineID);
  bool IsFact(const TMathOnlyObj& expr, int16_t engineID);
  // The question "Cancel calculation?"; Yes stops the run as cancelled.
  void AskCancel();
  // Sets Abort; the first reason given is how the run ended. The message,
  // when given, is kept for the caller.
  void StopRun(TRunEnd reason);
  void StopRun(TRunEnd reason, TMessage message);
  // Keeps a message for the caller; the run goes on.
  void Report(TMessage message);
  // Counts one queue step; false, stopping the run, when MaxSteps steps
  // were taken already.
  bool TakeStep();
  // What a run stored into a shared set of the file: the list keeps it and
  // the engines using the set must derive their knowledge again.
  void KeepStored(TSetObj& set, TMathOnlyObj* stored);
  // Before a user-started run: no abort, no depth, no steps, no messages.
  void ResetRun();
  bool Running() const { return RunDepth > 0; }

  // ---- Popup menu
  void SetMenu(TEngineMenu* menu) { Menu = menu; }
  void RefreshMenu();
  void IncludeMenu(const TMathEngList& other);
  // Deleting a definition closes the gap in the menu entries after it.
  TObject* Delete(int index) override;

  // ---- Inheritance from used files
  // Recomputes the origins against the own engines of the used lists
  // (the document's own list excluded) after the set list was built.
  void MergeInherited(const std::vector<const TMathEngList*>& used, TSetListObj& setList);
  // An engine of a used file was added, removed or edited.
  void AddInherited(const TMathEngDef* source, TSetListObj& setList);
  void RemoveInherited(int16_t nameID);
  void ChangeInherited(const TMathEngDef& source, TSetListObj& setList);
  // Back to the definition of the first used file that has it.
  void ResetEngine(TMathEngDef& engine, const std::vector<const TMathEngList*>& used, TSetListObj& setList);
  void UnprepareAll();
  // Unprepares every definition with a rule or fact set of that name.
  void UnprepareUsing(int16_t setID);

  // The header line and one line per definition, ordered by name.
  void ExportInfo(TExportStream& stream) const;

  TEngineMenu* Menu = nullptr;
  uint8_t Abort = 0;
  int16_t CallDepth = 0;
  int16_t PrepareDepth = 0;
  const TMathOnlyObj* PrevHighlight = nullptr;
  // User-started runs and ApplyEngine calls in progress.
  int RunDepth = 0;
  // The queue steps a user-started run may take; 0 for no limit.
  uint64_t MaxSteps = 0;
  uint64_t Steps = 0;
  // How the run ends once Abort is set.
  TRunEnd StopReason = TRunEnd::Cancelled;
  // The messages of the run so far, and the shared sets it stored into.
  std::vector<TMessage> Messages;
  std::vector<const TSetObj*> ChangedSets;
  // The expressions that runs stored into the file's shared sets (which
  // refer to what they hold): they live as long as the list, so the file's
  // set list must not be searched after its engine list is gone.
  std::vector<TNodePtr> StoredFacts;
  // Work done by the runs of this list, for measuring engines: rules
  // tried, rules that gave results, queue items taken.
  struct TWorkCounts {
    uint64_t Tries = 0;
    uint64_t Fired = 0;
    uint64_t QueueItems = 0;
  };
  TWorkCounts Counts;

protected:
  void CheckLoaded(const TObject* item) const override { RequireItem<TMathEngDef>(item, false); }

private:
  // A user-started run of run, whose results it gives.
  TRunResult UserRun(const std::function<TSetPtr()>& run);
  // The two ways CallEngine runs a definition, each with a frame of its
  // own: the frames of nested calls add up on the stack.
  void RunRebuild(TMathEngDef& definition, const TMathOnlyObj& expr, TMathEngDef* extraDef, TSetObj& results,
                  TMathOnlyObj* inPlace);
  void RunCall(TMathEngDef& definition, const TMathOnlyObj& expr, TMathEngDef* extraDef, TSetObj& results,
               TMathOnlyObj* spent);
  TSetObj* Call(const TMathOnlyObj& expr, int16_t engineID, TMathEngDef* extraDef, TMathOnlyObj* owned, bool takeApart);
  TMathEngDef* FindByKey(uint16_t key) const;
  // The definition whose menu entry is item index, or none.
  TMathEngDef* MenuEntry(int index) const;
  // Takes the definition out (closing its menu gap) and destroys it.
  void FreeDefinition(const TMathEngDef* definition);
};

// Options of the application that engines read, for one run of the
// program.
struct TEngineOptions {
  // The option "&Use automatic rules".
  bool UseAutoRules = false;
};

inline TRunGlobal<TEngineOptions> EngineOptions("EngineOptions");

}  // namespace tavlin
