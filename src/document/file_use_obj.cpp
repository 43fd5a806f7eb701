#include "document/file_use_obj.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "display/math_name_list.h"
#include "document/defaults.h"
#include "document/display_collection.h"
#include "document/doc_collection.h"
#include "document/doc_key_list.h"
#include "document/file_header.h"
#include "document/file_manager.h"
#include "engines/math_eng_list.h"
#include "engines/rule_script.h"
#include "math/file_rules.h"
#include "math/math_obj.h"
#include "math/math_obj_list.h"
#include "math/notation_text.h"
#include "persist/byte_stream.h"
#include "persist/cursor_list.h"
#include "persist/object_stream.h"
#include "styles/style.h"
#include "styles/style_list.h"
#include "support/color_list.h"
#include "support/dc.h"
#include "support/message_box.h"
#include "support/number_utils.h"
#include "text/page_setup.h"

namespace tavlin {

namespace fs = std::filesystem;

namespace {

constexpr const char* RuleFileExt = ".rul";
// Documents up to this version name things by the numbers of a stored name
// list; their containers begin with that list.
constexpr int16_t LastLegacyNamesVersion = 1050;
// Documents before this version get new templates.
constexpr int16_t FirstStoredTemplatesVersion = 1046;

// The folder of the file at path, against which its stored paths resolve.
std::string FolderOf(const std::string& path) {
  return fs::path(path).parent_path().string();
}

// Removes the file at path; a missing file is no error. unlink, unlike
// remove, leaves a folder of that name alone: it is no file of ours.
void RemoveFile(const std::string& path) {
  if (unlink(path.c_str()) != 0 && errno != ENOENT && errno != EISDIR)
    throw Exception("Cannot delete " + path + ": " + std::strerror(errno));
}

}  // namespace

// What one read of a file yields, before the record takes it over. The
// fields are declared so that each outlives those after it that may refer
// to it: the style sheets outlive what is drawn in them, the sets the
// engines that list them.
struct TFileBody {
  // The style sheet of an old document, which its defaults take over.
  std::unique_ptr<TStyleList> Sheet;
  std::unique_ptr<TDefaults> Defaults;
  std::unique_ptr<TDisplayCollection> CarriedDisplay;
  // The rules of a rule file or a rule script, with the set list of its
  // engines; a document's set list comes in Sets.
  std::unique_ptr<TFileRules> Rules;
  std::unique_ptr<TFileSetList> Sets;
  std::unique_ptr<TMathEngList> Engines;
  std::unique_ptr<TDocCollection> Document;
  bool IsDocument = false;
};

namespace {

// The engine list and, when there is one, the set names that follow it.
std::unique_ptr<TFileSetList> ReadEngines(TObjectStream& stream, TFileBody& body) {
  body.Engines = stream.Get<TMathEngList>();
  return body.Engines ? body.Engines->ReadSetNames(stream) : nullptr;
}

void ReadLegacyNames(TObjectStream& stream) {
  std::unique_ptr<TMathNameList> names = stream.GetRequired<TMathNameList>();
  NameList->SetTranslation(*names);
}

// An old document keeps its style sheet apart from its defaults, and its
// default page setup after the document: the defaults take both over (the
// document's objects were read against that sheet), and files before
// FirstStoredTemplatesVersion get new templates over it.
void AdoptLegacySheet(TFileBody& body, bool newTemplates) {
  TDefaults& defaults = *body.Defaults;
  const std::unique_ptr<TStyleList> brought = std::exchange(defaults.Styles, std::move(body.Sheet));
  TStyleList& sheet = *defaults.Styles;
  std::unique_ptr<TDefaults> fresh;
  if (newTemplates) {
    fresh = std::make_unique<TDefaults>();
    defaults.DefBox = std::move(fresh->DefBox);
    defaults.Space = std::move(fresh->Space);
  }
  defaults.DefBox->RebindStyle(sheet);
  defaults.Space->RebindStyle(sheet);
  // The page setup is rebound while the sheet it was drawn in still exists.
  std::unique_ptr<TDefaults> own = std::move(body.Document->OwnDefaults);
  if (own) defaults.PageSetup = std::move(own->PageSetup);
  RebindPageSetup(*defaults.PageSetup, sheet);
}

}  // namespace

// ---------------------------------------------------------------------------
// Life

TFileUseObj::TFileUseObj(TFileManagerObj& manager, std::unique_ptr<TFileNameObj> name, TStyleObj* style)
    : TCharDispObj(style),
      Manager(manager),
      Defaults(manager.NewDefaults->Copy()),
      Rules(std::make_unique<TFileRules>()),
      KeyList(std::make_unique<TDocKeyList>(*this)),
      FileName(std::move(name)),
      PathNumber(NameList->GetID(FileName->Path())) {}

TFileUseObj::~TFileUseObj() = default;

TFileSetList& TFileUseObj::SetList() const {
  return Rules->SetList();
}

std::unique_ptr<TFileNameObj> TFileUseObj::RuleFileName() const {
  std::unique_ptr<TFileNameObj> ruleName = FileName->Copy();
  ruleName->ChangeExt(RuleFileExt);
  return ruleName;
}

// ---------------------------------------------------------------------------
// Reading

std::string TFileUseObj::SourcePath(bool asUsed) const {
  if (asUsed) {
    const std::unique_ptr<TFileNameObj> ruleName = RuleFileName();
    if (ruleName->Exists()) return ruleName->Path();
  }
  return FileName->Exists() ? FileName->Path() : std::string();
}

bool TFileUseObj::Open(std::unique_ptr<TDocCollection>& document, bool asUsed) {
  document.reset();
  const std::string path = SourcePath(asUsed);
  if (path.empty()) {
    Missing = 1;
    return false;
  }

  Manager.Loading(path);
  TFileBody body;
  std::vector<std::unique_ptr<TFileNameObj>> usesNames;
  if (asUsed && Manager.ReadsRuleScripts && !FileHasHeader(path)) {
    ReadScriptBody(path, body);
  } else {
    TObjectStream stream(std::make_unique<TFileStream>(path, TFileStream::TMode::Read), TObjectStream::ReadMode);
    stream.BaseFolder = FolderOf(path);
    ReadBody(stream, asUsed, body);
    usesNames = ReadUsesNames(stream);
  }
  Commit(body, document);
  LoadUses(std::move(usesNames));
  return true;
}

void TFileUseObj::ReadBody(TObjectStream& stream, bool asUsed, TFileBody& body) {
  const TFileHeader header = ReadFileHeader(stream);
  if (header.IsRuleFile()) {
    if (!asUsed) throw ObjStrError("Can't open " + FileName->FilePart() + " as a document", hcCantOpenAsDocument);
    ReadRuleBody(stream, body);
  } else if (header.Version < FirstDefaultsSheetVersion) {
    ReadLegacyDocumentBody(stream, body);
  } else {
    ReadDocumentBody(stream, body);
  }
}

void TFileUseObj::ReadDocumentBody(TObjectStream& stream, TFileBody& body) {
  if (stream.Version <= LastLegacyNamesVersion) ReadLegacyNames(stream);
  body.IsDocument = true;
  body.Defaults = stream.Get<TDefaults>();
  if (!body.Defaults) {
    body.Defaults = Manager.NewDefaults->Copy();
    stream.Context.StyleSheet = body.Defaults->Styles.get();
  }
  body.CarriedDisplay = stream.Get<TDisplayCollection>();
  if (body.CarriedDisplay) body.CarriedDisplay->Defaults = body.Defaults.get();
  body.Sets = ReadEngines(stream, body);
  body.Document = stream.GetRequired<TDocCollection>();
  body.Document->Defaults = body.Defaults.get();
}

void TFileUseObj::ReadLegacyDocumentBody(TObjectStream& stream, TFileBody& body) {
  ReadLegacyNames(stream);
  body.IsDocument = true;
  body.Sheet = std::make_unique<TStyleList>();
  body.Sheet->Load(stream);
  stream.Context.StyleSheet = body.Sheet.get();
  body.CarriedDisplay = stream.Get<TDisplayCollection>();
  body.Sets = ReadEngines(stream, body);
  body.Document = stream.GetRequired<TDocCollection>();
  body.Defaults = stream.Get<TDefaults>();
  if (!body.Defaults) body.Defaults = Manager.NewDefaults->Copy();
  AdoptLegacySheet(body, stream.Version < FirstStoredTemplatesVersion);
  body.Document->Defaults = body.Defaults.get();
  body.Document->AdoptPageSetups();
  if (body.CarriedDisplay) body.CarriedDisplay->Defaults = body.Defaults.get();
}

void TFileUseObj::ReadRuleBody(TObjectStream& stream, TFileBody& body) {
  body.Rules = std::make_unique<TFileRules>();
  // Stored expressions name their notations by the versions of the list
  // the file was written with.
  const std::unique_ptr<TMathObjList> objects = stream.Get<TMathObjList>();
  TLoadContextScope context(stream);
  stream.Context.FileObjList = objects.get();
  body.Rules->ReplaceSetList(ReadEngines(stream, body));
  body.Rules->ReadRules(stream);
  // The file's notations come with it, also those that none of its rules
  // uses, so that a document that uses a library draws with them all.
  if (objects)
    for (TObject* item : *objects)
      if (const auto* notation = static_cast<const TMathVerObj*>(item); !notation->IsPlain())
        MathObjList->GetVersion(*notation);
}

void TFileUseObj::ReadScriptBody(const std::string& path, TFileBody& body) {
  body.Rules = std::make_unique<TFileRules>();
  body.Engines = std::make_unique<TMathEngList>();
  // A notation text brings notations, into the running list, and nothing
  // else.
  if (ReadNotationFile(path)) return;
  TRuleScript script = ReadRuleScript(path);
  BuildRuleScript(script, *body.Rules, *body.Engines);
}

std::vector<std::unique_ptr<TFileNameObj>> TFileUseObj::ReadUsesNames(TObjectStream& stream) {
  const int16_t count = stream.ReadInt16();
  if (count < 0 || count > MaxCollectionSize)
    throw ObjStrError("TFileUseObj.ReadUses - Bad uses count " + std::to_string(count));
  std::vector<std::unique_ptr<TFileNameObj>> names;
  names.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) names.push_back(stream.GetRequired<TFileNameObj>());
  return names;
}

void TFileUseObj::Commit(TFileBody& body, std::unique_ptr<TDocCollection>& document) {
  // The old engines go before the set list they refer to.
  Engines = std::move(body.Engines);
  if (body.Rules)
    Rules = std::move(body.Rules);
  else
    Rules->ReplaceSetList(std::move(body.Sets));
  if (!body.IsDocument) return;
  CarriedDisplay = std::move(body.CarriedDisplay);
  Defaults = std::move(body.Defaults);
  document = std::move(body.Document);
  Modified = 0;
  CheckInvariants();
}

void TFileUseObj::LoadUses(std::vector<std::unique_ptr<TFileNameObj>> names) {
  Closure.DeleteAll();
  Uses.DeleteAll();
  UsesNames.FreeAll();
  for (std::unique_ptr<TFileNameObj>& name : names) {
    Manager.ResolveLocation(*name);
    AppendUse(std::move(name));
  }
  CheckInvariants();
}

void TFileUseObj::AppendUse(std::unique_ptr<TFileNameObj> name) {
  TFileUseObj& used = Manager.LoadUsed(name->Copy());
  UsesNames.Add(std::move(name));
  Uses.AddShared(&used);
}

std::unique_ptr<TDocCollection> TFileUseObj::NewDocument() {
  CarriedDisplay = std::make_unique<TDisplayCollection>(Defaults.get());
  return std::make_unique<TDocCollection>(Defaults.get());
}

// ---------------------------------------------------------------------------
// Installing: rules, closure, sets, engines

void TFileUseObj::Install(TDocCollection& document) {
  if (!Engines) Engines = std::make_unique<TMathEngList>();
  std::vector<TMathObj*> objects;
  for (TObject* item : document)
    if (auto* object = dynamic_cast<TMathObj*>(item)) objects.push_back(object);
  Rules->CollectRules(objects);
  RebuildUses();
  Active = 1;
  if (HasMissing())
    MessageDlg("File(s) used by " + FileName->Path() + " are missing", TMsgKind::Warning, mbOK, hcUsedFilesMissing);
}

void TFileUseObj::RebuildUses() {
  RecollectClosure();
  MergeInherited();
  CheckInvariants();
}

std::vector<const TMathEngList*> TFileUseObj::ClosureEngines() const {
  std::vector<const TMathEngList*> engines;
  for (TObject* item : Closure) engines.push_back(static_cast<TFileUseObj*>(item)->Engines.get());
  return engines;
}

void TFileUseObj::MergeInherited() {
  if (!Engines) Engines = std::make_unique<TMathEngList>();
  std::vector<TFileRules*> rules;
  for (TObject* item : Closure) rules.push_back(static_cast<TFileUseObj*>(item)->Rules.get());
  Rules->BuildSets(rules);
  Engines->MergeInherited(ClosureEngines(), Rules->SetList());
}

void TFileUseObj::ResetEngine(TMathEngDef& engine) {
  Engines->ResetEngine(engine, ClosureEngines(), Rules->SetList());
}

void TFileUseObj::RecollectClosure() {
  Closure.DeleteAll();
  CollectClosure(Closure);
  CheckInvariants();
}

void TFileUseObj::Forget(const TFileUseObj& gone) {
  if (const int at = Closure.IndexOf(&gone); at >= 0) Closure.Delete(at);
  CheckInvariants();
}

// Depth first, each record once, without recursion: a chain of uses may be
// long.
void TFileUseObj::CollectClosure(TFileList& list) {
  if (IndexIn(list, *FileName) >= 0) return;
  list.AddShared(this);
  struct TFrame {
    const TFileUseObj* Record;
    int Next;
  };
  std::vector<TFrame> walk{{this, 0}};
  while (!walk.empty()) {
    TFrame& top = walk.back();
    if (top.Next >= top.Record->Uses.GetCount()) {
      walk.pop_back();
      continue;
    }
    TFileUseObj* used = top.Record->UseAt(top.Next++);
    if (!used || IndexIn(list, *used->FileName) >= 0) continue;
    list.AddShared(used);
    walk.push_back({used, 0});
  }
}

int16_t TFileUseObj::IndexIn(const TFileList& list, const TFileNameObj& name) {
  for (int i = 0; i < list.GetCount(); ++i)
    if (list.At<TFileUseObj>(i)->FileName->SameAs(name.Path())) return static_cast<int16_t>(i);
  return -1;
}

bool TFileUseObj::HasMissing() const {
  for (TObject* item : Uses)
    if (static_cast<TFileUseObj*>(item)->Missing) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Changing the uses list

void TFileUseObj::AddUse(TFileUseObj& used, const TFileNameObj& name) {
  Uses.AddShared(&used);
  UsesNames.Add(name.Copy());
  Manager.Notify(TFileMessage::UseAdded, used.PathNumber, PathNumber);
  RebuildUses();
  const std::string question = "Include popup menu from " + used.FileName->FilePart() + " in " + FileName->FilePart();
  if (MessageDlg(question, TMsgKind::Confirmation, mbYesNo | TMsgButton::Help, hcIncludeMenu) == TMsgButton::Yes &&
      used.Engines)
    Engines->IncludeMenu(*used.Engines);
  Modified = 1;
}

void TFileUseObj::DeleteUse(TFileUseObj& used) {
  const int index = Uses.IndexOf(&used);
  if (index < 0) {
    Diagnostic("TFileUseObj.DeleteUses - Object not in list");
    return;
  }
  Uses.Delete(index);
  UsesNames.AtFree(index);
  Manager.Notify(TFileMessage::UseRemoved, used.PathNumber, PathNumber);
  RebuildUses();
  Engines->UnprepareAll();
  Modified = 1;
  Manager.DropUnused();
}

void TFileUseObj::ChangeName(std::unique_ptr<TFileNameObj> name) {
  FileName = std::move(name);
  RecollectClosure();
}

void TFileUseObj::Deactivate() {
  Active = 0;
  if (Engines) Engines->SetMenu(nullptr);
}

// ---------------------------------------------------------------------------
// Saving

void TFileUseObj::SaveFiles(const TDocCollection& document) {
  THourglass hourglass;
  WriteDocumentFile(document);
  WriteRuleFile();
}

void TFileUseObj::WriteUses(TObjectStream& stream) const {
  if (RelativeUses) stream.BaseFolder = FileName->DirPart();
  // A collection holds at most MaxCollectionSize items, well within 16 bits.
  stream.WriteInt16(static_cast<int16_t>(UsesNames.GetCount()));
  for (TObject* item : UsesNames) stream.Put(static_cast<TFileNameObj*>(item));
}

void TFileUseObj::WriteDocumentFile(const TDocCollection& document) {
  TObjectStream stream(std::make_unique<TFileStream>(FileName->Path(), TFileStream::TMode::Create),
                       TObjectStream::WriteMode);
  WriteFileHeader(stream, DocumentFileKind);
  stream.Put(Defaults.get());
  stream.Put(CarriedDisplay.get());
  stream.Put(Engines.get());
  stream.Put(&document);
  WriteUses(stream);
  stream.Close();
  Modified = 0;
}

void TFileUseObj::WriteRuleFile() {
  const std::unique_ptr<TFileNameObj> ruleName = RuleFileName();
  const std::string& path = ruleName->Path();
  if (Rules->RuleCount() == 0) {
    RemoveFile(path);
    return;
  }
  try {
    TObjectStream stream(std::make_unique<TFileStream>(path, TFileStream::TMode::Create), TObjectStream::WriteMode);
    WriteFileHeader(stream, RuleFileKind);
    stream.Put(&*MathObjList);
    stream.Put(Engines.get());
    Rules->WriteRules(stream);
    WriteUses(stream);
    stream.Close();
  } catch (...) {
    // The old rule file would be read in place of the new document.
    unlink(path.c_str());
    throw;
  }
}

// ---------------------------------------------------------------------------
// As a display object

int32_t TFileUseObj::Layout(TDC& dc) {
  const int16_t oldHeight = Height;
  const std::string& text = FileName->Path();
  TLSize size;
  dc.SetFont(MakeFont(1.0), Style ? Style->GetColor() : ColorList->TextColor);
  dc.GetTextExtentL(text.c_str(), static_cast<int32_t>(text.size()), size);
  dc.ClearFont();
  Width = ClampToExtent16(size.Width);
  Height = ClampToExtent16(size.Height);
  LayoutValid = 1;
  return Height - oldHeight;
}

void TFileUseObj::Paint(TDC& dc, TPaintInfo&) {
  if (!IsLayoutValid()) Layout(dc);
}

}  // namespace tavlin
