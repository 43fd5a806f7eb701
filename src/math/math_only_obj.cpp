/*
 * Implements the expression tree that rules and the evaluator work on, apart from its display.
 * FromMathObj builds it from a display and ToMathObj turns it back, with the pair of NameID and
 * Version pointing to a notation in MathObjList; Load translates versions from a file's list to
 * the running one. The first two parameters sit in Left and Right and the further ones in Params,
 * filled without gaps. Copying, comparing, hashing and freeing use explicit stacks instead of
 * recursion, so a deep tree does not use up the call stack. Freed nodes go to the MemoryCache pool
 * while it exists, emptied first.
 */
#include "math/math_only_obj.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "display/math_name_list.h"
#include "math/math_obj.h"
#include "math/math_obj_list.h"
#include "math/math_only_const_obj.h"
#include "math/matrix_only_obj.h"
#include "persist/memory_cache.h"
#include "persist/object_stream.h"
#include "persist/small_stack.h"

namespace tavlin {

namespace {

// Visits the nodes of a tree depth first (a node, then its parameters in
// order) until visit returns true; returns that node.
template <class Node, class F>
Node* FindNode(Node* root, F visit) {
  TSmallStack<Node*> stack;
  stack.push_back(root);
  while (!stack.empty()) {
    Node* node = stack.pop_back();
    if (visit(*node)) return node;
    // Pushed from last to first, so that the first parameter is popped next. Only parameters are
    // followed; the elements of a node's matrix are not visited.
    for (int i = node->ParamCount(); i >= 1; --i) stack.push_back(node->GetParam(i));
  }
  return nullptr;
}

template <class Node, class F>
void ForEachNode(Node* root, F visit) {
  FindNode(root, [&](Node& node) {
    visit(node);
    return false;
  });
}

// The shifted seed makes the result depend on the order of the values, so swapped parameters
// normally give another hash.
void HashCombine(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// Numbers that compare equal hash alike: 0 and -0 do, and NaN, equal to
// nothing, may hash as it likes.
template <class F>
std::size_t NumberHash(F value) {
  if (value == 0) return 0;
  if (!std::isfinite(value)) return value > 0 ? 1 : 2;
  return std::hash<F>{}(value);
}

// This node comes from the heap, yet its TNodePtr still ends through Release, which puts it in the
// pool if there is one by then.
TNodePtr NewNode() {
  return TNodePtr(new TMathOnlyObj());
}

TNodePtr PooledNode() {
  return TMathOnlyObj::Create(0);
}

}  // namespace

// The deleter of TNodePtr: letting go of a pointer gives back the whole tree below it, not just
// one node.
void TNodeRelease::operator()(TMathOnlyObj* node) const {
  node->Release();
}

// Codes and flags differ only in that 3 and 4 trade places. FontFlagsOfStyleCode swaps them back,
// and turns codes outside 0 to 7 into no flags.
int16_t StyleCodeOfFlags(uint8_t flags) {
  const int16_t f = flags & 7;
  return f == 3 ? 4 : f == 4 ? 3 : f;
}

uint8_t FontFlagsOfStyleCode(int16_t code) {
  if (code < 0 || code > 7) return 0;
  return static_cast<uint8_t>(code == 3 ? 4 : code == 4 ? 3 : code);
}

// A notation that is not plain supplies its own style code. A node with parameters but no notation
// gets 0, as does a plain number or matrix; a plain name gets the code for italic.
int16_t TypedStyleCode(const TMathOnlyObj& node) {
  const TMathVerObj* def = MathObjList->FindDefinition(node.NameID, node.Version);
  if (def ? !def->IsPlain() : node.ParamCount() > 0) return def ? def->GetStyleCode() : 0;
  return node.Value || node.Matrix ? 0 : StyleCodeOfFlags(ffItalic);
}

// Descendants are moved to a flat list and deleted one by one. Each is already empty when its own
// destructor runs, so that call returns at the first test and never nests deeper.
TMathOnlyObj::~TMathOnlyObj() {
  if (!Left && !Params) return;
  TPending pending;
  MoveContent(pending);
  EndTrees(pending, false);
}

// Resets the plain fields only. Value, Matrix and the parameters have to be cleared or moved out
// by the caller, as Empty and TakeOut do.
void TMathOnlyObj::Init(int16_t nameID, int16_t version) {
  NameID = nameID;
  Version = version;
  Selected = 0;
  IsVariable = 0;
  StyleCode = 0;
}

void TMathOnlyObj::Empty() {
  if (!Left && !Params) {
    Value.reset();
    Matrix.reset();
    Init();
    return;
  }
  TPending pending;
  MoveContent(pending);
  EndTrees(pending, true);
  Init();
}

void TMathOnlyObj::MoveContent(TPending& pending) {
  if (Left) pending.emplace_back(Left.release());
  if (Right) pending.emplace_back(Right.release());
  if (Params) {
    for (TObject* item : *Params) pending.emplace_back(static_cast<TMathOnlyObj*>(item));
    // The list now owns these nodes, so the collection must forget them before it is destroyed, or
    // they would be freed twice.
    Params->SetCount(0);
    Params.reset();
  }
  Value.reset();
  Matrix.reset();
}

// Each node hands its children to the list before it ends, so every node is bare when it reaches
// the pool or is deleted. For f(a, b) the order is f, b, a. Without a cache, nodes are deleted
// even if pool is true.
void TMathOnlyObj::EndTrees(TPending& pending, bool pool) {
  pool = pool && MemoryCache.Exists();
  while (!pending.empty()) {
    std::unique_ptr<TMathOnlyObj> node = std::move(pending.back());
    pending.pop_back();
    node->MoveContent(pending);
    if (pool) MemoryCache->PoolOf<TMathOnlyObj>().Release(node.release());
  }
}

// Takes over the object itself, so it must be a heap or pool node that nobody else owns, and it
// must not be touched after the call.
void TMathOnlyObj::Release() {
  // Most nodes given back are leaves: no walk is needed for them.
  if (!Left && !Params && MemoryCache.Exists()) {
    Value.reset();
    Matrix.reset();
    MemoryCache->PoolOf<TMathOnlyObj>().Release(this);
    return;
  }
  TPending pending;
  pending.emplace_back(this);
  EndTrees(pending, true);
}

TNodePtr TMathOnlyObj::Create(int16_t nameID, int16_t version) {
  if (!MemoryCache.Exists()) {
    TNodePtr node = NewNode();
    node->Init(nameID, version);
    return node;
  }
  return TNodePtr(MemoryCache->PoolOf<TMathOnlyObj>().Acquire(nameID, version));
}

// Parameters count from 1, so the third is item 0 of Params. The null past the end is what stops
// the loops over GetParam in this code.
TMathOnlyObj* TMathOnlyObj::ParamFromThird(int i) const {
  if (i < 3 || !Params || i - 3 >= Params->GetCount()) return nullptr;
  return Params->At<TMathOnlyObj>(i - 3);
}

// Counting stops at the first empty place, which is why parameters must never have gaps.
int TMathOnlyObj::ParamCount() const {
  if (!Left) return 0;
  if (!Right) return 1;
  return 2 + (Params ? Params->GetCount() : 0);
}

// A null parameter is skipped and leaves no hole: after adding a, null, b, the second parameter is
// b.
void TMathOnlyObj::AddParam(TNodePtr param) {
  if (!param) return;
  if (!Left) {
    Left = std::move(param);
  } else if (!Right) {
    Right = std::move(param);
  } else {
    if (!Params) Params = std::make_unique<TCollection>();
    Params->Add(std::move(param));
  }
}

// Every copy is attached to its parent while still blank and filled when its turn comes. The root
// thus owns all of them from the start, and an exception on the way frees the partial copy.
TNodePtr TMathOnlyObj::DeepCopy(const TMathOnlyObj& source, TNodePtr (*make)()) {
  TNodePtr root = make();
  TSmallStack<std::pair<const TMathOnlyObj*, TMathOnlyObj*>> work;
  work.push_back({&source, root.get()});
  while (!work.empty()) {
    auto [from, to] = work.pop_back();
    CopyNodeContent(*from, *to);
    for (int i = 1; const TMathOnlyObj* param = from->GetParam(i); ++i) {
      TNodePtr copy = make();
      TMathOnlyObj* raw = copy.get();
      to->AddParam(std::move(copy));
      work.push_back({param, raw});
    }
  }
  return root;
}

// Copies everything but the parameters. The target should be blank, since a value or matrix that
// from lacks is not cleared in it.
void TMathOnlyObj::CopyNodeContent(const TMathOnlyObj& from, TMathOnlyObj& to) {
  to.NameID = from.NameID;
  to.Selected = from.Selected;
  to.IsVariable = from.IsVariable;
  to.Version = from.Version;
  to.StyleCode = from.StyleCode;
  if (from.Value) to.Value = from.Value.Content().CopyValue();
  if (from.Matrix) to.Matrix = from.Matrix.Content().CopyMatrix();
}

// Copies one node and gives it as many blank parameters as the source has; their content is not
// copied.
TNodePtr TMathOnlyObj::DuplicateNode(const TMathOnlyObj& node) {
  TNodePtr copy = PooledNode();
  CopyNodeContent(node, *copy);
  for (int i = 1; node.GetParam(i); ++i) copy->AddParam(PooledNode());
  return copy;
}

// Moves the content into a new node without walking the tree. The old node keeps its place in its
// parent as a blank leaf, ready to be filled again.
TNodePtr TMathOnlyObj::TakeOut(TMathOnlyObj& node) {
  TNodePtr taken = PooledNode();
  taken->NameID = node.NameID;
  taken->Selected = node.Selected;
  taken->IsVariable = node.IsVariable;
  taken->Version = node.Version;
  taken->StyleCode = node.StyleCode;
  taken->Value = std::move(node.Value);
  taken->Matrix = std::move(node.Matrix);
  taken->Left = std::move(node.Left);
  taken->Right = std::move(node.Right);
  taken->Params = std::move(node.Params);
  node.Init();
  return taken;
}

TNodePtr TMathOnlyObj::CopyFrom(const TMathOnlyObj& node) {
  return DeepCopy(node, NewNode);
}

TNodePtr TMathOnlyObj::Duplicate(const TMathOnlyObj& node) {
  return DeepCopy(node, PooledNode);
}

TNodePtr TMathOnlyObj::FromMathObj(const TMathObj& obj) {
  TNodePtr root = Create(0);
  std::vector<std::pair<const TMathObj*, TMathOnlyObj*>> work{{&obj, root.get()}};
  while (!work.empty()) {
    auto [from, to] = work.back();
    work.pop_back();
    to->NameID = from->NameID;
    // This may add a notation to the running list, so converting a display can change global
    // state, and the order of the walk decides which version numbers new notations get.
    to->Version = MathObjList->GetVersion(*from);
    to->StyleCode = from->GetStyleCode();
    if (auto* number = dynamic_cast<const TNumberPart*>(from->GetNumber())) to->Value = number->MakeValue();
    to->IsVariable = from->IsVariable;
    to->Selected = from->State == TDisplayState::Selected ? 1 : 0;
    std::vector<std::pair<const TMathObj*, TMathOnlyObj*>> params;
    for (int i = 1; const TMathObj* slot = from->GetParamSlot(i); ++i) {
      TNodePtr param = Create(0);
      params.emplace_back(slot, param.get());
      to->AddParam(std::move(param));
    }
    // Depth first in parameter order, as the notations are registered.
    work.insert(work.end(), params.rbegin(), params.rend());
    if (auto* matrix = dynamic_cast<const TMatrixPart*>(from->GetMatrix())) to->Matrix = matrix->MakeMatrix();
  }
  return root;
}

// A single node has depth 1, and one with a matrix of plain elements has 3. The walk stops once
// the limit is passed, so a result above limit says only that the tree is too deep, not how deep.
int TMathOnlyObj::Depth(int limit) const {
  int depth = 0;
  std::vector<std::pair<const TMathOnlyObj*, int>> pending{{this, 1}};
  while (!pending.empty() && depth <= limit) {
    auto [node, level] = pending.back();
    pending.pop_back();
    depth = std::max(depth, level);
    for (int i = 1; const TMathOnlyObj* param = node->GetParam(i); ++i) pending.emplace_back(param, level + 1);
    // Elements lie two levels down: in a file the matrix stands between.
    if (node->Matrix)
      node->Matrix.Content().ForEachElement(
          [&, level = level](const TMathOnlyObj& element) { pending.emplace_back(&element, level + 2); });
  }
  return depth;
}

// Works from the top down: shell copies the notation of one node with its slots still holding
// placeholders, and the loop then replaces each slot with the shell of the matching parameter.
// Depth is checked before anything is built.
std::unique_ptr<TMathObj> TMathOnlyObj::ToMathObj(bool keepVariables) const {
  if (Depth() > MaxExprDepth) throw Exception("TMathOnlyObj.ToMathObj - The expression is " + TooDeepText());
  // The object for one node, without its parameters.
  auto shell = [keepVariables](const TMathOnlyObj& node) {
    TMathObjList& list = *MathObjList;
    const TMathVerObj* def = list.FindDefinition(node.NameID, node.Version);
    if (!def) {
      const std::string* name = node.GetName();
      throw Exception("TMathOnlyObj.ToMathObj - No notation " + std::to_string(node.Version) + " of " +
                      (name ? *name : std::to_string(node.NameID)));
    }
    const int params = node.ParamCount();
    // The stored version may have another number of slots than the node has parameters. If version
    // 0 has one slot, the node three, and no version has three, FittingVersion registers the plain
    // form name(x,x,x) and that is shown. The node keeps its own Version.
    if (def->ParamSlotCount() != params)
      def = list.FindDefinition(node.NameID, list.FittingVersion(node.NameID, params));
    auto obj = TMathObj::CopyFrom(*def, 1);
    obj->SetSelected(node.Selected == 1);
    obj->IsVariable = keepVariables ? node.IsVariable : 0;
    obj->SetFontFlags(FontFlagsOfStyleCode(node.StyleCode));
    // A notation that already has a number part takes the value into it, keeping its place in the
    // layout; otherwise a new display is added. The matrix below is handled the same way.
    if (node.Value) {
      if (auto* number = dynamic_cast<TNumberPart*>(obj->GetNumber()))
        number->SetFromValue(node.Value.Content());
      else
        obj->AddPart(node.Value.Content().CreateDisplay(obj->Style));
    }
    if (node.Matrix) {
      std::unique_ptr<TMathDispObj> display = node.Matrix.Content().ToMatrixDisplay(keepVariables, obj->Style);
      if (auto* matrix = dynamic_cast<TMatrixPart*>(obj->GetMatrix()))
        matrix->TakeFrom(std::move(display));
      else
        obj->AddPart(std::move(display));
    }
    return obj;
  };

  std::unique_ptr<TMathObj> root = shell(*this);
  std::vector<std::pair<const TMathOnlyObj*, TMathObj*>> work{{this, root.get()}};
  while (!work.empty()) {
    auto [node, display] = work.back();
    work.pop_back();
    for (int i = 1; const TMathOnlyObj* param = node->GetParam(i); ++i) {
      // The notation fits: it has a slot for every parameter.
      TMathObj* slot = display->GetParamSlot(i);
      std::unique_ptr<TMathObj> content = shell(*param);
      // The mark on the node already covers its parameters in the display, so a direct parameter
      // does not bring a mark of its own.
      if (node->Selected == 1) content->Deselect();
      slot->ReplaceContent(std::move(content));
      // The slot takes over the content and stays in the display, so the walk goes on from the
      // slot and not from the object handed to it.
      work.emplace_back(param, slot);
    }
  }
  return root;
}

void TMathOnlyObj::Load(TObjectStream& stream) {
  TMember::Load(stream);
  IsVariable = stream.ReadByte();
  const int16_t stored = stream.ReadInt16();
  StyleCode = stream.ReadInt16();

  TMathObjList* fileList = stream.Context.FileObjList;
  if (!fileList) throw ObjStrError("TMathOnlyObj.Load - No object list to read notation versions with");
  // The stored number counts within the file's list only. If the file calls a notation 0 and the
  // running list has the same one as 2, Version becomes 2; a notation new to the running list is
  // registered there.
  const TMathVerObj* def = fileList->FindDefinition(NameID, stored);
  if (!def) {
    const std::string* name = GetName();
    throw ObjStrError("TMathOnlyObj.Load - Notation " + std::to_string(stored) + " of " +
                      (name ? *name : std::string()) + " is missing from the file's object list");
  }
  Version = MathObjList->GetVersion(*def);

  Matrix.reset();
  // One record serves for both the value and the matrix, and its class decides which it is. A null
  // record means the node has neither.
  if (std::unique_ptr<TStreamObject> content = stream.Get()) {
    if (auto* value = dynamic_cast<TNodeValue*>(content.get())) {
      Value = TOwnedValue(std::move(content), *value);
    } else if (auto* matrix = dynamic_cast<TNodeMatrix*>(content.get())) {
      Matrix = TOwnedMatrix(std::move(content), *matrix);
    } else {
      throw ObjStrError("TMathOnlyObj.Load - Found " + StreamList().NameOf(typeid(*content)) +
                        " where TMathOnlyConstObj was expected");
    }
  }
  Left = TNodePtr(stream.Get<TMathOnlyObj>().release());
  Right = TNodePtr(stream.Get<TMathOnlyObj>().release());
  // The further parameters are checked before the node owns them: a node
  // given up half loaded takes whatever its Params hold for nodes.
  std::unique_ptr<TCollection> params = stream.Get<TCollection>();
  if (params) params->RequireItemsOf<TMathOnlyObj>(false);
  // An empty collection is dropped, since the tests for a leaf look at whether Params is set and
  // not at its count.
  if (params && params->GetCount() > 0) Params = std::move(params);
  if ((Right && !Left) || (Params && !Right))
    throw ObjStrError("TMathOnlyObj.Load - A parameter follows a missing one");
  Selected = 0;
}

// The order of the fields must match Load. Selected is not written, and Load sets it to 0.
void TMathOnlyObj::Store(TObjectStream& stream) const {
  TExprStoreScope scope("TMathOnlyObj.Store", [this] { return Depth(); });
  TMember::Store(stream);
  stream.WriteByte(IsVariable);
  stream.WriteInt16(Version);
  stream.WriteInt16(StyleCode);
  // A matrix node's elements travel where a number keeps its value: no node
  // needs both, and files without matrices keep their layout.
  stream.Put(Value ? Value.Record() : Matrix.Record());
  stream.Put(Left.get());
  stream.Put(Right.get());
  stream.Put(Params.get());
}

// Strict comparison, including the version and thus the notation. Selected and IsVariable do not
// count, so the same expression is equal whether or not part of it is marked.
bool TMathOnlyObj::IsEqual(const TMember& other) const {
  auto* that = dynamic_cast<const TMathOnlyObj*>(&other);
  if (!that) return false;
  TSmallStack<std::pair<const TMathOnlyObj*, const TMathOnlyObj*>> work;
  work.push_back({this, that});
  while (!work.empty()) {
    auto [a, b] = work.pop_back();
    if (a->NameID != b->NameID || a->StyleCode != b->StyleCode || a->Version != b->Version) return false;
    for (int i = 1;; ++i) {
      const TMathOnlyObj* pa = a->GetParam(i);
      const TMathOnlyObj* pb = b->GetParam(i);
      if (!pa) {
        if (pb) return false;
        break;
      }
      if (!pb) return false;
      work.push_back({pa, pb});
    }
    // Both nodes must have a value and the values be equal, or neither may have one. The next line
    // applies the same rule to matrices.
    if (a->Value ? !b->Value || !a->Value.Content().IsEqual(b->Value.Content()) : bool(b->Value)) return false;
    if (a->Matrix ? !b->Matrix || !a->Matrix.Content().IsEqual(b->Matrix.Content()) : bool(b->Matrix)) return false;
  }
  return true;
}

// Looser than IsEqual: the version is ignored, so one expression in two notations matches. Values
// are compared only on nodes named NumID, and through SameValue.
bool TMathOnlyObj::Matches(const TMember* other) const {
  auto* that = dynamic_cast<const TMathOnlyObj*>(other);
  if (!that) return false;
  TSmallStack<std::pair<const TMathOnlyObj*, const TMathOnlyObj*>> work;
  work.push_back({this, that});
  while (!work.empty()) {
    auto [a, b] = work.pop_back();
    if (a->NameID != b->NameID || a->StyleCode != b->StyleCode) return false;
    for (int i = 1;; ++i) {
      const TMathOnlyObj* pa = a->GetParam(i);
      const TMathOnlyObj* pb = b->GetParam(i);
      if (!pa && !pb) break;
      if (!pa || !pb) return false;
      work.push_back({pa, pb});
    }
    if (a->NameID == NameList->NumID && !a->SameValue(*b)) return false;
    if (a->Matrix && (!b->Matrix || !a->Matrix.Content().Matches(b->Matrix.Content()))) return false;
  }
  return true;
}

std::size_t TMathOnlyObj::StructuralHash() const {
  // The nodes in the order IsEqual meets them, each with its number of
  // parameters, describe the tree's shape without ambiguity. A value or
  // matrix of another class than the running program's is hashed by its
  // presence alone.
  std::size_t seed = 0;
  TSmallStack<const TMathOnlyObj*> pending;
  pending.push_back(this);
  while (!pending.empty()) {
    const TMathOnlyObj* node = pending.pop_back();
    // The cast keeps negative numbers from being sign-extended: -1 enters as 65535.
    HashCombine(seed, static_cast<uint16_t>(node->NameID));
    HashCombine(seed, static_cast<uint16_t>(node->StyleCode));
    HashCombine(seed, static_cast<uint16_t>(node->Version));
    const int count = node->ParamCount();
    HashCombine(seed, static_cast<std::size_t>(count));
    for (int i = count; i >= 1; --i) pending.push_back(node->GetParam(i));
    HashCombine(seed, (node->Value ? 1 : 0) | (node->Matrix ? 2 : 0));
    if (auto* number = dynamic_cast<const TMathOnlyConstObj*>(node->Value.Record())) {
      HashCombine(seed, NumberHash(number->Value));
      HashCombine(seed, NumberHash(number->Value2));
      HashCombine(seed, number->Decimals);
      HashCombine(seed, number->Format);
    }
    if (auto* matrix = dynamic_cast<const TMatrixOnlyObj*>(node->Matrix.Record())) {
      HashCombine(seed, static_cast<uint16_t>(matrix->Rows));
      HashCombine(seed, static_cast<uint16_t>(matrix->Columns));
      // Elements join the same stack as the parameters, so nested matrices are hashed without
      // recursion.
      for (TObject* element : *matrix->Elements) pending.push_back(static_cast<const TMathOnlyObj*>(element));
    }
  }
  return seed;
}

// False when either node lacks a value, even if both do.
bool TMathOnlyObj::SameValue(const TMathOnlyObj& other) const {
  return Value && other.Value && Value.Content().SameValue(other.Value.Content());
}

bool TMathOnlyObj::IsName(std::string_view text) const {
  return NameID == NameList->GetID(text);
}

// True when every branch ends in an assertion, looking through brackets and through both sides of
// an Else. Else(Assert, (ClearAssert)) passes; an Else with one side missing fails.
bool TMathOnlyObj::IsAssertion() const {
  const TMathNameList& names = *NameList;
  TSmallStack<const TMathOnlyObj*> pending;
  pending.push_back(this);
  while (!pending.empty()) {
    const TMathOnlyObj* node = pending.pop_back();
    if (node->NameID == names.AssertID || node->NameID == names.ClearAssertID) continue;
    if (node->NameID == names.ParenthID && node->Left) {
      pending.push_back(node->Left.get());
    } else if (node->NameID == names.ElseID && node->Left && node->Right) {
      pending.push_back(node->Left.get());
      pending.push_back(node->Right.get());
    } else {
      return false;
    }
  }
  return true;
}

void TMathOnlyObj::ClearSelection() {
  ForEachNode(this, [](TMathOnlyObj& node) {
    node.Selected = 0;
    // The walk follows parameters only, so the matrix has to clear the marks of its elements
    // itself.
    if (node.Matrix) node.Matrix.Content().ClearSelection();
  });
}

TMathOnlyObj* TMathOnlyObj::FindSelected() {
  return FindNode(this, [](const TMathOnlyObj& node) { return node.Selected != 0; });
}

void TMathOnlyObj::ClearVariables() {
  ForEachNode(this, [](TMathOnlyObj& node) { node.IsVariable = 0; });
}

// Turns the node into a number leaf in place, so pointers to it stay valid. An existing value
// object, its own or else that of Left or Right, is reused to save an allocation, and all its
// fields are overwritten.
void TMathOnlyObj::BecomeValue(int16_t nameID, int16_t version, int16_t styleCode, long double value, uint8_t format,
                               uint8_t decimals) {
  // Done before the parameters go: a selection below would vanish with them, so it moves up to
  // this node.
  if (!Selected && FindSelected()) Selected = 1;
  TOwnedValue number = std::move(Value);
  for (TMathOnlyObj* param : {Left.get(), Right.get()})
    if (!number && param && param->Value) number = std::move(param->Value);
  // Mostly leaves: each goes back to the pool without a walk.
  Left.reset();
  Right.reset();
  if (Params) {
    // Wrapping each item in a TNodePtr gives it back through Release; the count is then set to 0
    // so that the collection does not free it again.
    for (TObject* item : *Params) TNodePtr(static_cast<TMathOnlyObj*>(item)).reset();
    Params->SetCount(0);
    Params.reset();
  }
  Matrix.reset();
  if (!number) number = TOwnedValue(std::make_unique<TMathOnlyConstObj>());
  TMathOnlyConstObj& content = *number.get();
  content.Value = value;
  content.Value2 = 0;
  content.Format = format;
  content.Decimals = decimals;
  Value = std::move(number);
  NameID = nameID;
  Version = version;
  StyleCode = styleCode;
  IsVariable = 0;
}

// Puts the content of other into this node, which keeps its address and its place in the parent. A
// null other changes nothing.
void TMathOnlyObj::ReplaceWith(TNodePtr other) {
  if (!other) return;
  // A selection in other wins over one in the old tree below this node.
  // The old tree is searched first: it is mostly a blank leaf, while other
  // may be large, and without a selection below this node other's own
  // mark is the answer either way.
  if (Selected) {
    other->ClearSelection();
  } else if (other->Selected || !FindSelected()) {
    Selected = other->Selected;
  } else {
    // Here the old tree had a mark below this node and other's root has none. A mark deeper in
    // other is kept as it is; if there is none, this node takes the mark so that the selection is
    // not lost.
    Selected = other->FindSelected() ? 0 : 1;
  }
  NameID = other->NameID;
  Version = other->Version;
  StyleCode = other->StyleCode;
  IsVariable = other->IsVariable;

  // The old content must leave before the new moves in. Afterwards other is an empty leaf, and its
  // pointer returns it to the pool without a walk.
  TPending old;
  MoveContent(old);
  EndTrees(old, true);
  Value = std::move(other->Value);
  Left = std::move(other->Left);
  Right = std::move(other->Right);
  Params = std::move(other->Params);
  Matrix = std::move(other->Matrix);
}

}  // namespace tavlin
