// The engines of one document, in the order they were defined, and the
// state of the run that is going on: the abort flag, the depth of nested
// engine calls and the budget of nested rebuilds.
//
// A run started by the user counts as running until the outermost
// ApplyEngine returns, however many engine runs it nests. Every nested
// call and every nested rebuild frame of one run draws on bounded depths,
// so that no set of rules can exhaust the stack; exceeding them ends the
// run with the message of the limit that was hit.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "display/set_list_obj.h"
#include "engines/math_eng_def.h"
#include "persist/collection.h"

namespace tavlin {

class TEngineMenu;
class TExportStream;
class TMathObj;

class TMathEngList : public TCollection {
public:
  static constexpr int MaxCallDepth = 500;
  static constexpr int MaxRebuildDepth = 500;
  // Nested right-side builds of the whole run; with the two depths above
  // this bounds the stack a run can use.
  static constexpr int MaxBuildDepth = 2000;
  // Rounds of a complete rebuild at one node before it counts as a loop.
  static constexpr int MaxRebuildRounds = 1000;

  // Whether the application option "&Use automatic rules" is checked.
  static inline bool UseAutoRules = false;

  TMathEngList() = default;
  ~TMathEngList() override;

  // The collection record of the definitions. Store writes the set names
  // right after it (StoreSetNames), so that Put of the list is the whole
  // section of a file; Load reads the definitions alone and the reader
  // follows it with ReadSetNames, which needs the new set list.
  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;
  // Reads every definition's rule and fact set names, registering each
  // name and collecting the sets into a new set list (the names of own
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

  // ---- Running
  // Runs an engine on a copy of expr; a new result set ("Result") that the
  // caller releases.
  TSetObj* CallEngine(const TMathOnlyObj& expr, int16_t engineID, TMathEngDef* extraDef);
  // Replaces expr by the engine's last result; false when it gave none.
  bool ApplyEngine(TMathOnlyObj& expr, int16_t engineID);
  // The automatic-rules step after an edit of object.
  void ApplyAuto(TMathObj& object);
  // The results of the "Construction" engine for expr; none without one.
  TSetObj* Construction(const TMathOnlyObj& expr);
  bool IsFact(const TMathOnlyObj& expr, int16_t engineID);
  // The question "Cancel calculation?"; Yes sets Abort.
  void AskCancel();
  // Before a user-started run: no abort, no depth.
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
  // Nested rebuild frames of the whole run, over all rebuilds.
  int16_t RebuildDepth = 0;
  const TMathOnlyObj* PrevHighlight = nullptr;
  // Nested ApplyEngine calls in progress.
  int RunDepth = 0;
  // Nested builds of right sides in progress, over all engines of the run.
  int16_t BuildDepth = 0;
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
  TMathEngDef* FindByKey(uint16_t key) const;
  // The definition whose menu entry is item index, or none.
  TMathEngDef* MenuEntry(int index) const;
  // Takes the definition out (closing its menu gap) and destroys it.
  void FreeDefinition(const TMathEngDef* definition);
};

}  // namespace tavlin
