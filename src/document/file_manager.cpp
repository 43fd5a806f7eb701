#include "document/file_manager.h"

#include <vector>

#include "document/defaults.h"
#include "document/doc_collection.h"
#include "styles/style_list.h"
#include "support/message_box.h"
#include "support/message_loop.h"

namespace tavlin {

TFileManagerObj::TFileManagerObj() : NewDefaults(std::make_unique<TDefaults>()) {
  OpenDialog.Kind = TFileDialogKind::Open;
  SaveDialog.Kind = TFileDialogKind::Save;
  SaveDialog.DefaultExt = "equ";
}

TFileManagerObj::~TFileManagerObj() {
  // Done here because the member NewDefaults is destroyed before the base class's destructor runs.
  FreeAll();
}

std::unique_ptr<TFileNameObj> TFileManagerObj::AskFileName(const TFileNameObj& initial, const std::string& title,
                                                           int32_t helpContext) {
  SaveDialog.Title = title;
  SaveDialog.HelpContext = helpContext;
  SaveDialog.FileName = initial.Path();
  const std::optional<std::string> chosen = RunFileDialog(SaveDialog);
  if (!chosen) return nullptr;
  return std::make_unique<TFileNameObj>("", *chosen);
}

TFileUseObj& TFileManagerObj::CreateRecord(std::unique_ptr<TFileNameObj> name) {
  auto record = std::make_unique<TFileUseObj>(*this, std::move(name), &NewDefaults->Styles->TextStyle());
  TFileUseObj& added = *record;
  Add(std::move(record));
  return added;
}

TFileUseObj* TFileManagerObj::Find(const TFileNameObj& name) const {
  for (TObject* item : *this)
    if (auto* record = static_cast<TFileUseObj*>(item); record->FileName->SameAs(name.Path())) return record;
  return nullptr;
}

// Only registers the file and does not read it.
TFileUseObj& TFileManagerObj::MakeCurrent(std::unique_ptr<TFileNameObj> name) {
  TFileUseObj* found = Find(*name);
  Current = found ? found : &CreateRecord(std::move(name));
  return *Current;
}

TFileUseObj& TFileManagerObj::LoadUsed(std::unique_ptr<TFileNameObj> name) {
  TFileUseObj* record = Find(*name);
  // A record is read once. One that was missing or could not be read is
  // tried again, unless a window shows it: its window's document is its
  // content then.
  if (record && !(record->Missing && !record->Active)) return *record;
  if (!record) record = &CreateRecord(std::move(name));
  ReadUsed(*record);
  return *record;
}

void TFileManagerObj::ReadUsed(TFileUseObj& record) {
  // Unmarked while it is read, so that a cycle of uses that reaches it
  // again takes it as it is.
  record.Missing = 0;
  try {
    if (LoadDepth >= MaxUsesDepth)
      throw ObjStrError("File error: Used files are nested more than " + std::to_string(MaxUsesDepth) + " deep");
    TDepthScope<int> guard(LoadDepth);
    std::unique_ptr<TDocCollection> document;
    const bool found = record.Open(document, true);
    record.Unreadable = 0;
    if (!found) return;
    if (document) {
      // A used file without a rule file: its document gives its rules, and
      // is needed for nothing else.
      record.Install(*document);
      document->Validate();
    } else {
      record.RebuildUses();
      record.Active = 0;
    }
  } catch (const Exception& e) {
    // The using file still loads, and keeps its entry for this file; what
    // failed is told here, once, since the missing-files warning cannot say
    // it.
    record.Missing = 1;
    if (record.Unreadable) return;
    record.Unreadable = 1;
    const std::string source = record.SourcePath(true);
    MessageDlg((source.empty() ? record.FileName->Path() : source) + ": " + e.what(), TMsgKind::Error, mbOK,
               e.HelpContext);
  }
}

// A closure includes its own record, so a record in use counts itself. If A and C are active and
// both use B, the count is 2 for B. The result is only as fresh as the closures.
int16_t TFileManagerObj::UseCount(const TFileUseObj& file) const {
  int16_t count = 0;
  for (TObject* item : *this) {
    auto* record = static_cast<TFileUseObj*>(item);
    if ((record->Active || record == ClipSource) && record->Closure.IndexOf(&file) >= 0) ++count;
  }
  return count;
}

// The closures of the records in use are taken afresh first, so that a
// record goes only when no record in use reaches it through the uses lists
// as they are now; the records that stay then only reach records that stay
// too, and forget the others in their closures.
void TFileManagerObj::DropUnused() {
  for (TObject* item : *this) {
    auto* record = static_cast<TFileUseObj*>(item);
    if (record->Active || record == ClipSource) {
      record->Closure.DeleteAll();
      record->CollectClosure(record->Closure);
    }
  }
  std::vector<TFileUseObj*> unused;
  for (TObject* item : *this)
    if (UseCount(*static_cast<TFileUseObj*>(item)) == 0) unused.push_back(static_cast<TFileUseObj*>(item));
  // Every reference is cleared before the first record is freed, so no closure is searched or left
  // with a pointer to a destroyed record.
  for (TFileUseObj* gone : unused) {
    for (TObject* item : *this) {
      TFileList& closure = static_cast<TFileUseObj*>(item)->Closure;
      if (const int at = closure.IndexOf(gone); at >= 0) closure.Delete(at);
    }
    if (Current == gone) Current = nullptr;
  }
  // The index is looked up each time because every removal shifts the records behind it.
  for (TFileUseObj* gone : unused) AtFree(IndexOf(gone));
}

void TFileManagerObj::Notify(TFileMessage message, int16_t first, int16_t second) const {
  if (OnMessage) OnMessage(message, first, second);
}

void TFileManagerObj::ResolveLocation(TFileNameObj& name) const {
  if (OnResolveLocation) OnResolveLocation(name);
}

void TFileManagerObj::Loading(const std::string& path) const {
  if (OnLoading)
    OnLoading(path);
  else
    ProcessMessages(TYieldMode::Now);
}

}  // namespace tavlin
