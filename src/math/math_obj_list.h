// The registry of notations: for every name each distinct notation seen,
// numbered 0, 1, 2, ... per name, so that (name number, version) names a
// notation wherever an expression travels without its display.
//
// The list is sorted by name number, and the notations of one name lie
// together in the order they were registered. A notation (`TMathVerObj`) is
// a copy of a display object whose parameter slots hold copies of
// `ParamPlaceholder`, drawn in styles of the list's own `Styles` sheet. The
// running list of a run only grows: versions are never renumbered. Rule
// files store the running list; while such a file is read, its own list is
// the file list (the stream's `Context.FileObjList`) through which stored
// node versions are translated.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "math/math_obj.h"
#include "persist/collection.h"
#include "styles/style_list.h"

namespace tavlin {

class TMathVerObj : public TMathObj {
public:
  TMathVerObj() = default;
  TMathVerObj(const TMathObj& source, int depth, int16_t version) : TMathObj(source, depth), Version(version) {}

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  int16_t Version = 0;
};

class TMathObjList : public TSortedCollection {
public:
  // A blank list, as a file's list is read into.
  TMathObjList();
  // The running list, whose objects use a copy of defaultStyle in the
  // list's own sheet.
  explicit TMathObjList(const TStyleObj& defaultStyle);
  ~TMathObjList() override;

  int Compare(TKey key1, TKey key2) const override;
  using TSortedCollection::Add;

  // Reads the sheet first and resolves the notations' styles against it.
  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  TMathVerObj* FindDefinition(int16_t nameID, int16_t version) const;
  // The version of obj's notation, registered first when it is new.
  int16_t GetVersion(const TMathObj& obj);
  // Registers notation as that version of its name, when the name has no
  // such version yet; whether it did.
  bool DefineVersion(const TMathObj& notation, int16_t version);

  // ---- Notations that fit a node: those with as many parameter slots as
  // the node has parameters, so that no parameter is lost or added on the
  // way to a display and back.
  // The version that a node of the name with slotCount parameters takes
  // when it asks for none: 0 when the name has no version 0 yet or version
  // 0 fits, else the lowest-numbered version that fits; none when no
  // version fits.
  std::optional<int16_t> DefaultVersion(int16_t nameID, int slotCount) const;
  // DefaultVersion, the notation that make gives registered when the name
  // has none: as version 0 when the name lacks it, else as a new version.
  int16_t FittingVersion(int16_t nameID, int slotCount, const std::function<std::unique_ptr<TMathObj>()>& make);
  // FittingVersion with the plain notation of the name.
  int16_t FittingVersion(int16_t nameID, int slotCount);
  // The name alone, or with slotCount parameters: name(a, b, ...), in the
  // list's "Param" style with the brackets and commas in its "Symbols".
  std::unique_ptr<TMathObj> PlainNotation(const std::string& name, int slotCount) const;
  // A notation made from obj (not inserted): version 0, no parent, its
  // slots holding copies of the placeholder.
  std::unique_ptr<TMathVerObj> NewDefinition(const TMathObj& obj) const;
  bool SameDefinition(const TMathObj& obj, const TMathVerObj& def) const;

  std::unique_ptr<TMathObj> SearchKey;
  std::unique_ptr<TMathObj> ParamPlaceholder;
  std::unique_ptr<TStyleList> Styles;

protected:
  // Equal names are kept in the order of their arrival, the new one last.
  int Add(TObject* item) override;
  void CheckLoaded(const TObject* item) const override { RequireItem<TMathVerObj>(item, false); }

private:
  // Space after a comma of a plain notation, in logical units.
  static constexpr int16_t CommaGap = 8;

  // The index of the first notation of the name, or where it would go.
  bool FindFirst(int16_t nameID, int& index) const;
  // Inserts a notation made from obj as that version, at index.
  void Register(const TMathObj& obj, int16_t version, int index);
};

// The running list, created by the start-up routine.
inline TRunGlobal<TMathObjList> MathObjList("MathObjList");

}  // namespace tavlin
