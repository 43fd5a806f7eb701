// A document's style sheet: its named styles in name order, the fixed
// styles "_Base" and "_Control", and the five special styles found or made
// by name.
//
// The sheet owns every style in it and both fixed styles. Names compare
// without regard to case (ASCII and Windows-1252 letters) everywhere: in
// the order of the list, in lookups and in the uniqueness check; no two
// styles of the list share a name in that sense, and a style that would
// (a damaged file) is renamed on the way in. Numbers are unique within a
// sheet, never negative; 30000 and 30001 belong to the fixed styles; a
// stored sheet that breaks this is a file error. Based-on and next
// links stay inside the sheet: loading resolves them by number and cuts a
// based-on chain that would loop, and deleting a style re-points the styles
// that referred to it. The sheet of the document being loaded is made the
// current style sheet, so that style numbers in object records resolve
// against it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "persist/object_stream.h"
#include "styles/style.h"

namespace tavlin {

// <0, 0, >0 as a sorts before, with or after b, letters compared without
// regard to case.
int CompareStyleNames(std::string_view a, std::string_view b);

// The drop-down list of style names that Add and DeleteStyle keep in step
// with the sheet; the dialogs adapt their combo boxes to it.
class TStyleComboBox {
public:
  virtual ~TStyleComboBox() = default;
  virtual void Clear() = 0;
  virtual void AddItem(const std::string& text) = 0;
  // -1 selects nothing.
  virtual void SelectIndex(int index) = 0;
  // Empty when nothing is selected.
  virtual std::string SelectedText() const = 0;
};

class TStyleList : public TObject {
public:
  TStyleList();
  ~TStyleList() override;
  TStyleList(const TStyleList&) = delete;
  TStyleList& operator=(const TStyleList&) = delete;

  int GetCount() const { return static_cast<int>(Styles.size()); }
  // EListError outside 0..GetCount()-1.
  TStyleObj* At(int index) const;
  // -1 when absent.
  int IndexOf(const TStyleObj* style) const;
  int IndexOfName(std::string_view name) const;

  TStyleObj& BaseStyle() const { return *Base; }
  TStyleObj& ControlStyle() const { return *Control; }

  // A style of the list; else "_Base" and "_Control" (exactly) give the
  // fixed styles; else none.
  TStyleObj* FindByName(std::string_view name) const;
  // 30001 "_Control", 30000 "_Base", else the first style with the number.
  TStyleObj* FindByNumber(int32_t number) const;
  TStyleObj& StyleOrBase(int32_t number) const;
  // The smallest number >= 0 that FindByNumber does not find.
  int16_t FreeNumber() const;
  // The first style with that shortcut; none for key 0.
  TStyleObj* FindByShortCut(uint16_t key) const;
  // False, after the error "Style names must be unique", when another style
  // (one with a different number) has that name.
  bool NamesUnique(int16_t number, std::string_view name) const;

  // Numbers the style, names an unnamed one by its default name, takes it
  // into the list and marks the sheet modified; the combo box, when given,
  // is refilled and shows the new style.
  TStyleObj* Add(std::unique_ptr<TStyleObj> style, TStyleComboBox* comboBox = nullptr);
  // A copy of style named name, added; its next style and based-on style
  // are this sheet's styles of the same names, copied in when missing.
  TStyleObj* AddCopy(std::string_view name, const TStyleObj& style);
  // Deletes the style selected in the combo box after asking; a style in
  // use is refused. Returns the removed style, none when nothing was
  // deleted.
  std::unique_ptr<TStyleObj> DeleteStyle(TStyleComboBox& comboBox);
  // A deep copy of source's styles, links and special numbers, and of its
  // base style; marks the sheet modified.
  void Assign(const TStyleList& source);

  // The names in list order, with entry `selected` chosen.
  void FillComboBox(TStyleComboBox& comboBox, int selected) const;
  // Restores name order after styles were renamed in place.
  void Resort();

  TStyleObj& ParamStyle();
  TStyleObj& SymbolsStyle();
  TStyleObj& LinesStyle();
  TStyleObj& TextStyle();
  TStyleObj& MathStyle();

  // The style sheet record, read in the layout of stream.Version.
  void Load(TObjectStream& stream);
  void Store(TObjectStream& stream) const;

  int16_t ParamNumber = -1;
  int16_t SymbolsNumber = -1;
  int16_t TextNumber = -1;
  int16_t LinesNumber = -1;
  int16_t MathNumber = -1;
  uint8_t Modified = 0;

private:
  TStyleObj& Special(int16_t& number, const char* name, void (*shape)(TStyleObj&));
  // Takes the style in name order under a name no other style has.
  TStyleObj* Insert(std::unique_ptr<TStyleObj> style);
  std::string UniqueName(const std::string& name) const;
  // The style's number as a stored link: -1 for none or a style outside
  // this sheet.
  int16_t LinkNumber(const TStyleObj* style) const;
  void ResolveLinks(TStyleObj& style, int16_t basedOn, int16_t next);

  std::unique_ptr<TStyleObj> Base;
  std::unique_ptr<TStyleObj> Control;
  std::vector<std::unique_ptr<TStyleObj>> Styles;
  // Depth of AddCopy calls in progress: links to copy are followed only so
  // deep.
  int CopyDepth = 0;
};

}  // namespace tavlin
