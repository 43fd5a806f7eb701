// How a document's engines follow the engines of the files it uses: each
// definition's Origin says whether it is the document's own, a copy of a
// used file's engine, or an own engine that overrides one.
#include "engines/math_eng_list.h"
#include "persist/errors.h"

namespace tavlin {

namespace {

// The own definition of that name in the first used list that has one.
const TMathEngDef* FirstOwnDefinition(const std::vector<const TMathEngList*>& used, const TMathEngList* self,
                                      int16_t nameID) {
  for (const TMathEngList* list : used) {
    if (!list || list == self) continue;
    const TMathEngDef* definition = list->FindEngine(nameID);
    if (definition && definition->Origin == TMathEngDef::oOwn) return definition;
  }
  return nullptr;
}

}  // namespace

void TMathEngList::MergeInherited(const std::vector<const TMathEngList*>& used, TSetListObj& setList) {
  for (TObject* item : *this) {
    auto* definition = static_cast<TMathEngDef*>(item);
    if (definition->Origin == TMathEngDef::oInherited) {
      definition->Origin = TMathEngDef::oMarkInherited;
    } else if (definition->Origin == TMathEngDef::oOverride) {
      definition->Origin = TMathEngDef::oMarkOverride;
    }
  }

  for (const TMathEngList* list : used) {
    if (!list || list == this) continue;
    for (TObject* item : *list) {
      auto* source = static_cast<const TMathEngDef*>(item);
      if (source->Origin != TMathEngDef::oOwn) continue;
      TMathEngDef* mine = FindEngine(source->NameID);
      if (!mine) {
        Add(TMathEngDef::CreateCopy(*source, this, setList));
        continue;
      }
      switch (mine->Origin) {
        case TMathEngDef::oOwn:
        case TMathEngDef::oMarkOverride: mine->Origin = TMathEngDef::oOverride; break;
        case TMathEngDef::oMarkInherited:
          mine->CopyDefinition(*source, setList);
          mine->Origin = TMathEngDef::oInherited;
          break;
        case TMathEngDef::oUnknown: mine->Origin = TMathEngDef::oInherited; break;
        default:  // inherited or overriding already in this merge
          break;
      }
    }
  }

  // What no used file provides any more: overrides and old engines become
  // own, unedited copies go.
  for (int i = GetCount() - 1; i >= 0; --i) {
    TMathEngDef* definition = Def(i);
    if (definition->Origin == TMathEngDef::oUnknown || definition->Origin == TMathEngDef::oMarkOverride) {
      definition->Origin = TMathEngDef::oOwn;
    } else if (definition->Origin == TMathEngDef::oMarkInherited) {
      AtFree(i);
    }
  }
}

void TMathEngList::AddInherited(const TMathEngDef* source, TSetListObj& setList) {
  if (!source) throw Exception("TDocumentWin.AddEngine - missing math engine");
  if (TMathEngDef* mine = FindEngine(source->NameID)) {
    mine->Origin = mine->SameDefinition(*source) ? TMathEngDef::oInherited : TMathEngDef::oOverride;
  } else {
    Add(TMathEngDef::CreateCopy(*source, this, setList));
  }
}

void TMathEngList::RemoveInherited(int16_t nameID) {
  TMathEngDef* mine = FindEngine(nameID);
  if (!mine) return;
  if (mine->Origin == TMathEngDef::oInherited) {
    FreeDefinition(mine);
  } else if (mine->Origin == TMathEngDef::oOverride) {
    mine->Origin = TMathEngDef::oOwn;
  }
}

void TMathEngList::ChangeInherited(const TMathEngDef& source, TSetListObj& setList) {
  // An override or an own engine is this document's word on the engine.
  TMathEngDef* mine = FindEngine(source.NameID);
  if (mine && mine->Origin == TMathEngDef::oInherited) mine->CopyDefinition(source, setList);
}

void TMathEngList::ResetEngine(TMathEngDef& engine, const std::vector<const TMathEngList*>& used,
                               TSetListObj& setList) {
  const TMathEngDef* source = FirstOwnDefinition(used, this, engine.NameID);
  if (!source) return;
  engine.CopyDefinition(*source, setList);
  engine.Origin = TMathEngDef::oInherited;
  engine.Unprepare();
}

}  // namespace tavlin
