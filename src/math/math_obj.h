// An expression node as a document holds it: a named object that draws its
// name (a plain object such as a variable x) or a notation made of parts.
//
// The parts, in drawing order, are notation strings and lines, parameter
// slots (math objects holding the subexpressions, numbered 1, 2, ... in
// part order), at most one number display, a matrix display and, for rules,
// a rule label (part_kinds.h says how those are recognised). Every object
// owns a private copy of its notation, so it lays out, paints, stores and
// exports on its own. What always holds:
// - an object is plain exactly when it has no parts but a rule label, and
//   `Parts` never exists empty;
// - `Scale` is the scale its holder asks for times `BaseScale`, and every
//   part has the object's `Scale`; `BaseScale` is always positive;
// - `BaselinePart`, parents and scale-link targets are parts of the same
//   object or none, and loading cuts any cycle of parents or of links;
// - a selection is one object: a selected object's parts are not selected;
// - the walks over a tree recurse: trees come from files, which hold at
//   most MaxNesting / 2 levels, from node trees, which ToMathObj converts
//   only MaxExprDepth deep, and from the editor, which refuses to go
//   deeper (expr_depth.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

#include "display/math_disp_obj.h"
#include "math/expr_depth.h"
#include "math/part_kinds.h"
#include "persist/collection.h"
#include "persist/key_list.h"
#include "persist/object_stream.h"
#include "text/control_obj.h"

namespace tavlin {

class TMathObj : public TMathDispObj, public TRuleDisplayHolder {
public:
  static constexpr std::size_t MaxName = 30;
  // Chained parts sit this far apart (unscaled units).
  static constexpr int16_t ChainGap = 6;
  // NearestAnchor: where the search starts and what counts as near.
  static constexpr double AnchorSearchStart = 1000;
  static constexpr double AnchorReach = 20;
  // Editor handles: half-sides of the squares, and the baseline overhang.
  static constexpr int32_t HandleHalf = 6;
  static constexpr int32_t SelectedHandleHalf = 7;
  static constexpr int32_t BaselineOverhang = 30;
  // Pictures are this much larger than the object (logical units).
  static constexpr int32_t PictureMargin = 10;

  // The blank object that loading fills.
  TMathObj() = default;
  // Create: a plain italic object.
  TMathObj(std::string_view name, TStyleObj* style);
  // CopyFrom: depth -1 copies everything, 1 the notation with parameter
  // slots that have no parts, 0 no parts at all.
  TMathObj(const TMathObj& source, int depth);
  ~TMathObj() override;
  TMathObj& operator=(const TMathObj&) = delete;

  static std::unique_ptr<TMathObj> CopyFrom(const TMathObj& source, int depth) {
    return std::make_unique<TMathObj>(source, depth);
  }
  // A plain object named c, selected.
  static std::unique_ptr<TMathObj> CreateChar(char c, TStyleObj* style);
  // An object named name whose only part is part.
  static std::unique_ptr<TMathObj> CreateHolding(std::string_view name, TStyleObj* style,
                                                 std::unique_ptr<TMathDispObj> part);
  // A "Matrix" object whose only part is the matrix display.
  static std::unique_ptr<TMathObj> CreateMatrix(TStyleObj* style, std::unique_ptr<TMathDispObj> matrix);

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  // ---- Parts (the object editor)
  void AddPart(std::unique_ptr<TMathDispObj> part);
  void RemovePart(TMathDispObj* part);
  void SetBaselinePart(TMathDispObj* part) { BaselinePart = part; }
  int PartCount() const { return Parts ? Parts->GetCount() : 0; }
  TMathDispObj* Part(int index) const {
    CatchUp();
    return Parts->At<TMathDispObj>(index);
  }
  int IndexOfPart(const TDisplayObj* part) const;
  bool IsPlain() const;
  // Debug builds: aborts when a rule above is broken (persist/invariant.h).
  // Loading, removing parts, scaling, selecting and layout end with it;
  // adding does not, since a part may refer to parts added after it.
  void CheckInvariants() const;
  // The first string or line part whose box holds the point.
  TMathDispObj* PartAt(int32_t x, int32_t y) const;
  bool NearestAnchor(int32_t x, int32_t y, TMathDispObj*& part, TAnchor& anchor) const;
  void ShowConnections(TDC& dc) const;
  void ShowHandles(TDC& dc) const;
  void ShowBaseline(TDC& dc) const;

  // ---- Content
  TMathObj* GetParamSlot(int i) const;
  int ParamSlotCount() const;
  // The last number display, the first matrix display, the first rule
  // label; none when absent.
  TMathDispObj* GetNumber() const;
  TMathDispObj* GetMatrix() const;
  TMathDispObj* FindRuleMarker() const;
  // The label that rule-label position controls move.
  TDisplayObj* RuleDisplay() override { return FindRuleMarker(); }
  // The style code of the font flags (math_only_obj.h); 0 for a notation
  // without a string part that follows the object's flags.
  int16_t GetStyleCode() const;
  void SetName(std::string_view text);
  bool HasName(std::string_view text) const { return Name == text; }
  // Keeps the scale the holder asks for.
  void SetBaseScale(double scale);
  // The scale the holder asks for.
  double RequestedScale() const { return Scale / BaseScale; }
  // Called on a slot: takes over everything of content but the slot's own
  // placement; content ends.
  void ReplaceContent(std::unique_ptr<TMathObj> content);
  // Every slot from number first on gets a copy of content in its style.
  void FillParams(const TMathObj& content, int first);
  void Redefine(const TMathObj& definition);
  // Called on the equation holding target (or target itself). An edit that
  // would make the equation deeper than MaxExprDepth, and deeper than it
  // was, beeps and changes nothing; whether content went in.
  bool ReplaceTarget(TMathObj* target, std::unique_ptr<TMathObj> content);
  // On the selected object; whether c was taken.
  bool TypeChar(char c);
  // Typing c into this equation at target, as the editor types: a "DefBox"
  // becomes a name of the letter c in sheet's "Param" style (italic) or a
  // number of the number character c in its "Symbols" style; any other
  // object takes c with TypeChar. target stays selected; whether c was
  // taken.
  bool TypeAt(TMathObj* target, char c, TStyleList& sheet);
  // Backspace on this object; whether anything changed.
  bool DeleteChar();
  // On the object holding target; whether the key was used.
  bool KeyCommand(uint8_t shift, uint16_t key, TMathObj* target);
  void AttachRule(std::unique_ptr<TMathDispObj> marker, bool markVariables);
  void DetachRule();
  void MarkRuleVariables();
  bool SelectLastLeaf();
  // This object is the empty placeholder "DefBox".
  bool IsPlaceholder() const;
  // The first "DefBox" of this tree, this object or one in the slots,
  // depth first; none when it holds none.
  TMathObj* FirstPlaceholder();
  // This object in the state (1 selected, 2 marked) or the first one found
  // in the slots; an object whose matrix holds an element in that state.
  TMathObj* FindInState(TDisplayState state);
  // The levels of this object's tree (MaxExprDepth tells how they count),
  // counted up to limit + 1 at most.
  int Depth(int limit = MaxExprDepth) const;
  // The level of object inside this tree (1 for this object), 0 when it is
  // not inside.
  int LevelOf(const TMathObj* object) const;
  // Sets IsVariable of every subexpression that equals variable.
  void MarkVariables(const TMathObj& variable, bool flag);
  void ClearVariables();
  // The "DefBox" notation, version 0, of the running object list as a new
  // object; none when the list lacks it.
  static std::unique_ptr<TMathObj> NewPlaceholder();

  // ---- Display operations
  void ScaleBy(double factor) override;
  void SetSelected(bool on) override;
  std::unique_ptr<TDisplayObj> CloneMe() const override;
  bool IntersectsRect(const TLRect& r) override;
  void SetPos(int32_t x, int32_t y, TAnchor anchor) override;
  void MoveBy(int32_t dx, int32_t dy) override;
  bool TrackSelection(TDC& dc, TLPoint p, TLPoint q, TSelKind mode) override;
  bool HasState(TDisplayState state) const override;
  bool HasSelectedPart() const override;
  void Deselect() override { SetSelected(false); }
  void SetMarked(bool on) override;
  std::unique_ptr<TDisplayObj> CopySelection(TDisplayState state) const override;
  void ReplaceSelection(std::unique_ptr<TDisplayObj> obj) override;
  void ApplyFormat(const TFormatCmdObj& command) override;
  bool IsValid() const override;
  bool IsLayoutValid() override;
  void Invalidate(TDC& dc, int32_t margin) override;
  void Rename(int16_t oldName, int16_t newName) override;
  int32_t Layout(TDC& dc) override;
  void Paint(TDC& dc, TPaintInfo& info) override;
  void WriteRTF(TExportStream& stream, TRTFContext& context) override;
  void WriteHTML(TExportStream& stream, TDC& dc, const THTMLEquData& data) override;
  // With parts: the strings that follow the object, and the object's own
  // flags, which its style code is read from (SetFontFlag likewise).
  void SetFontFlags(uint8_t flags) override;
  void RebindStyle(TStyleList& sheet) override;
  bool GetFontFlags(bool& bold, bool& italic, bool& strike, bool& underline) const override;
  void SetFontFlag(int kind, bool on) override;
  void StyleChanged(TStyleObj* style) override;
  bool ReplaceStyle(TStyleObj* oldStyle, TStyleObj* newStyle) override;
  bool UsesStyle(const TStyleObj* style) const override;
  bool IsPlaced() override;
  void SetScale(double scale) override;
  int32_t GetBaseline() const override;
  bool HitTest(int32_t x, int32_t y, TMathDispObj*& found) override;
  std::unique_ptr<THilightLoc> FindHighlight(TDisplayState state) override;
  TMathDispObj* SelectAt(const THilightLoc* loc) override;
  void CollectInState(std::vector<TMathDispObj*>& list, TDisplayState state) override;
  bool SameNotation(const TMathDispObj& other) const override;
  TMathDispObj* FindOwnerOf(const TMathDispObj* part) override;

  void InvalidatePosition() { PositionPending = 1; }
  // Same names and, slot by slot as far as this object has slots, equal
  // subexpressions; numbers by value, matrices element by element.
  bool IsEqualExpr(const TMathObj& other) const;
  TMathObj* FindEqual(const TMathObj& expr);
  bool SameValue(const TMathObj& other) const;

  // ---- Exports. The surface must be measuring (inside a drawing bracket).
  // The enhanced metafile of the object; written to fileName when given.
  std::vector<uint8_t> MakeMetafile(TDC& dc, const std::string* fileName = nullptr);
  // The object painted on white; w and h receive its size in pixels.
  QImage MakeBitmap(TDC& dc, int32_t& w, int32_t& h);
  // The RTF picture: the metafile as hexadecimal digits.
  void WritePicture(TExportStream& stream, TDC& dc);

  std::string Name;
  int16_t NameID = 0;
  uint8_t IsVariable = 0;
  std::unique_ptr<TCollection> Parts;
  double BaseScale = 1.0;
  uint8_t PositionPending = 1;
  TMathDispObj* BaselinePart = nullptr;

private:
  // The parts that are rule labels do not count as notation.
  static bool IsRuleMarker(const TDisplayObj* part);
  // Whether part has the scale an object of that scale gives its parts.
  static bool HasHoldersScale(const TMathDispObj& part, double scale);
  std::vector<TMathObj*> ParamSlots() const;
  // Re-links parents, link targets and the baseline part by stored index,
  // cutting indexes out of range and any that would close a cycle.
  void LinkLoadedParts(TObjectStream& stream);
  void ChainParts();
  // The string parts that take the object's font flags.
  std::vector<TMathDispObj*> FollowingStrings() const;
  // Moves every part by (dx, dy), each keeping its own anchor.
  void MoveParts(int32_t dx, int32_t dy);
  // A move of the whole object is kept here until something reaches into
  // the parts (Part, storing, copying, editing), which catches up first:
  // moving the parts by the sum of several moves is moving them by each in
  // turn when MovesAddUp holds, so shifting a document costs one update
  // per equation, not one per part.
  void CatchUp() const;
  // Every part, down the tree, stands at its own anchor point and moves by
  // adding to it, so that moves add up (matrices and rule labels are left
  // to move at once).
  bool MovesAddUp() const;
  mutable int32_t PendingDX = 0;
  mutable int32_t PendingDY = 0;
  // What MovesAddUp said when last asked, while nothing reached the parts
  // since (moving them changes no answer).
  enum class TMoves : uint8_t { Unknown, AddUp, OneByOne };
  mutable TMoves Moves = TMoves::Unknown;
  // Takes the rule label out of the parts, unlinked; none without one.
  std::unique_ptr<TMathDispObj> TakeRuleMarker();
  // Marks the variables of a rule pattern and collects them.
  void CollectPatternVariables(std::vector<const TMathObj*>& variables);
  // The objects of this tree whose IsVariable is set.
  void CollectVariables(std::vector<const TMathObj*>& variables) const;
  void MarkAllVariables(const std::vector<const TMathObj*>& variables);
  // Calls visit(object, level) for this object (level 1) and every object
  // below it, without recursion, until visit returns true; returns that
  // object, or none.
  const TMathObj* FindWithLevel(const std::function<bool(const TMathObj&, int)>& visit) const;
  // Whether content may replace the object at level whose tree is depth
  // deep: not when the equation would go beyond MaxExprDepth and deeper
  // than it was.
  static bool FitsInBudget(int level, int depth, const TMathObj& content);
  // Replaces this object's content by the placeholder; false without one.
  bool BecomePlaceholder();
  // Selects the slot step places beside target among its owner's slots,
  // wrapping around; false when target is not a slot.
  bool SelectSlotBeside(TMathObj* target, int step);
  // "{\pict ...}" around the metafile bytes.
  void WritePictureBytes(TExportStream& stream, const std::vector<uint8_t>& metafile) const;
};

}  // namespace tavlin
