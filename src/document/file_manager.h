// The registry of loaded files: one record per file, shared by every
// document that uses it, loaded on demand and dropped when nothing needs
// it any more; which file is current; and the defaults of new files.
//
// What always holds:
// - no two records are made for one path by Find, MakeCurrent and
//   LoadUsed; a record is in the registry before it is read, so a file
//   reached again while it is being read (a cycle of uses) resolves to it;
// - used files nest at most MaxUsesDepth deep;
// - a used file that cannot be read is Missing and read again when a file
//   uses it next, unless a window shows it;
// - no record refers to a record that is gone: a record is dropped only
//   when no record that is in use reaches it, and every other record
//   forgets it; Current is cleared with it.
// The windows install the notifier (uses-list messages), the location
// resolver (names that carry a file location) and the loading hook (the
// loading form's label); without them nothing is told, names keep their
// paths and loading lets pending messages run once per file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "document/file_use_obj.h"
#include "persist/collection.h"
#include "support/file_dialog.h"

namespace tavlin {

class TDefaults;

// The window messages about files: a file was added to or removed from a
// uses list (first parameter the used file's PathNumber, second the using
// file's), a document was loaded (first parameter its PathNumber).
enum class TFileMessage : uint16_t { UseAdded = 1724, UseRemoved = 1734, Loaded = 1844 };

class TFileManagerObj : public TCollection {
public:
  static constexpr int MaxUsesDepth = 64;

  using TNotifier = std::function<void(TFileMessage message, int16_t first, int16_t second)>;
  using TLocationResolver = std::function<void(TFileNameObj& name)>;
  using TLoadingHook = std::function<void(const std::string& path)>;

  TFileManagerObj();
  // The records go before the defaults their styles come from.
  ~TFileManagerObj() override;

  // The save dialog with title, help context and initial name (the caller
  // set its filter); the chosen file, or none on Cancel.
  std::unique_ptr<TFileNameObj> AskFileName(const TFileNameObj& initial, const std::string& title, int32_t helpContext);

  TFileUseObj& CreateRecord(std::unique_ptr<TFileNameObj> name);
  TFileUseObj* Find(const TFileNameObj& name) const;
  // The record of name (found or made), which becomes Current.
  TFileUseObj& MakeCurrent(std::unique_ptr<TFileNameObj> name);
  // The record of a used file, read when it is new or was missing: its
  // rule file when there is one, else its document, which is installed and
  // let go. A file that cannot be read (damaged, unreadable, nested too
  // deep) is marked Missing, like a file that is not there, and shown in an
  // error box naming it, once until a read of it succeeds; nothing is
  // raised, so the using file loads with all its uses.
  TFileUseObj& LoadUsed(std::unique_ptr<TFileNameObj> name);

  // The records in use (Active or ClipSource) whose closure holds file.
  int16_t UseCount(const TFileUseObj& file) const;
  // Destroys every record that no record in use reaches.
  void DropUnused();

  TFileUseObj* Record(int index) const { return At<TFileUseObj>(index); }
  // Debug builds: aborts when a rule above on records and paths is broken
  // (persist/invariant.h). Making and dropping records end with it.
  void CheckInvariants() const;

  void Notify(TFileMessage message, int16_t first, int16_t second) const;
  void ResolveLocation(TFileNameObj& name) const;
  void Loading(const std::string& path) const;

  TFileUseObj* ClipSource = nullptr;
  TFileUseObj* Current = nullptr;
  TFileDialogRequest OpenDialog;
  TFileDialogRequest SaveDialog;
  std::unique_ptr<TDefaults> NewDefaults;
  // Used files whose content is not a document or rule file are read as
  // rule scripts (engines/rule_script.h): for the command-line tool.
  bool ReadsRuleScripts = false;

  TNotifier OnMessage;
  TLocationResolver OnResolveLocation;
  TLoadingHook OnLoading;

private:
  void ReadUsed(TFileUseObj& record);

  int LoadDepth = 0;
};

}  // namespace tavlin
