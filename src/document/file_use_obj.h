// One loaded file: a document file (.equ) or the rule file (.rul) beside
// it, read into the record that every document using the file shares.
//
// The record keeps the file's uses list, its use closure, its rules and
// sets (TFileRules), its engines, its defaults and the display collection
// the file carries. What always holds:
// - `UsesNames` and `Uses` are parallel: entry i of one names the record
//   at entry i of the other; `Closure` starts with this record and holds
//   every record reached through `Uses`, each once, depth first;
// - `Defaults` and `Rules` always exist; `Engines` exists once the record
//   is installed or has merged its inherited engines;
// - a file that cannot be read leaves the record as it was: the body of
//   the file (defaults, carried display, engines, sets, rules) is read
//   whole before the record takes it over. Used files are loaded after
//   that, once the reading file is closed, so one file at a time is open;
//   the nesting of used files is bounded by the manager. A used file that
//   cannot be read counts as missing (the manager shows why): its entry
//   stays in the uses list, so a save keeps it, and it is read again when
//   a file uses it after that;
// - no set list of any record ever refers to an expression that is gone:
//   rules take their expressions out of every set list that holds them
//   before they leave (math/file_rules.h), and the engines, whose stored
//   facts the set list may hold, go before the set list does.
// Windows learn of changed uses lists through the manager's notifier; the
// record never shows anything but the missing-files warning and the
// popup-menu question, both through the message-box seam.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/char_disp_obj.h"
#include "persist/collection.h"
#include "persist/file_name.h"

namespace tavlin {

class TDefaults;
class TDisplayCollection;
class TDocCollection;
class TDocKeyList;
class TFileManagerObj;
class TFileRules;
class TFileSetList;
class TMathEngDef;
class TMathEngList;
class TObjectStream;
class TStyleObj;
struct TFileBody;

inline constexpr int32_t hcCantOpenAsDocument = 6420;
inline constexpr int32_t hcUsedFilesMissing = 6400;
inline constexpr int32_t hcIncludeMenu = 1520;

// A plain list of file names or file records. A list that only refers to
// its items empties itself before it goes.
class TFileList : public TCollection {
public:
  enum class TOwnership { Owns, RefersOnly };

  explicit TFileList(TOwnership ownership) : Owns(ownership == TOwnership::Owns) {}
  ~TFileList() override {
    if (!Owns) DeleteAll();
  }

private:
  bool Owns;
};

class TFileUseObj : public TCharDispObj {
public:
  // Takes name; the record starts with a copy of the manager's defaults
  // and is drawn in style.
  TFileUseObj(TFileManagerObj& manager, std::unique_ptr<TFileNameObj> name, TStyleObj* style);
  ~TFileUseObj() override;

  // Reads the file; false (and Missing set) when there is none. document
  // gets the loaded document, or none for a rule file. asUsed: the rule
  // file beside the document is read when there is one. Raises ObjStrError
  // or VersionError for a file that cannot be read as what it claims to
  // be; the record is then unchanged.
  bool Open(std::unique_ptr<TDocCollection>& document, bool asUsed);
  // A new empty document in the file's defaults, as a window starts one
  // for a new file or after a failed read; the record carries an empty
  // display collection from now on.
  std::unique_ptr<TDocCollection> NewDocument();
  // Finishes a document that was loaded or made new for this record: its
  // rules, the closure, the sets and the inherited engines.
  void Install(TDocCollection& document);
  // Writes the document file and then the rule file, each through a
  // temporary file that replaces the old one only when it is complete. A
  // failed document write leaves both files as they were; a failed rule
  // write removes the old rule file, so the rules of an older document are
  // never read in place of the new document's.
  void SaveFiles(const TDocCollection& document);
  // The files save the names of used files relative to their own folder,
  // so that a tree of documents reads the same wherever it stands (the
  // program's library and examples); otherwise as full paths.
  bool RelativeUses = false;

  // Appends this record and everything it uses to list, each record once.
  void CollectClosure(TFileList& list);
  // Some direct use was not found.
  bool HasMissing() const;
  // The index of the first record in list whose path is name's; -1.
  static int16_t IndexIn(const TFileList& list, const TFileNameObj& name);

  // The uses dialog adds used (already loaded) under name (copied): the
  // windows are told, the inherited engines merged, and the user asked
  // whether the used file's popup menu joins this one.
  void AddUse(TFileUseObj& used, const TFileNameObj& name);
  // Appends an entry to the uses list and loads its file through the
  // manager, as reading the file does; nothing is asked or told.
  void AppendUse(std::unique_ptr<TFileNameObj> name);
  // Removes used from the uses list; the manager then drops what nothing
  // uses any more, which may be used itself.
  void DeleteUse(TFileUseObj& used);
  // Save under another name; PathNumber stays.
  void ChangeName(std::unique_ptr<TFileNameObj> name);
  // The document window is gone.
  void Deactivate();

  // The closure collected afresh, the sets built from its rules and the
  // engines merged with its engines: after a change of the uses list here
  // or in a file of the closure.
  void RebuildUses();
  // Builds the sets from the closure's rules and merges the engines the
  // closure's files define.
  void MergeInherited();
  // Back to the definition of the first file of the closure that has it.
  void ResetEngine(TMathEngDef& engine);

  // The file's set list (that of Rules).
  TFileSetList& SetList() const;
  // The rule file beside the document file.
  std::unique_ptr<TFileNameObj> RuleFileName() const;
  // The file that Open reads: the document file, or for a used file its
  // rule file when there is one; empty when there is neither.
  std::string SourcePath(bool asUsed) const;

  // The record's text is its full path, measured in its style; painting
  // only lays it out.
  int32_t Layout(TDC& dc) override;
  void Paint(TDC& dc, TPaintInfo& info) override;

  TFileUseObj* UseAt(int index) const { return Uses.At<TFileUseObj>(index); }
  TFileNameObj* UsesNameAt(int index) const { return UsesNames.At<TFileNameObj>(index); }
  TFileUseObj* ClosureAt(int index) const { return Closure.At<TFileUseObj>(index); }

  TFileManagerObj& Manager;
  // Declared in the order that keeps each field alive while the ones
  // after it may refer to it (they are destroyed in reverse).
  std::unique_ptr<TDefaults> Defaults;
  std::unique_ptr<TDisplayCollection> CarriedDisplay;
  std::unique_ptr<TFileRules> Rules;
  std::unique_ptr<TMathEngList> Engines;
  std::unique_ptr<TDocKeyList> KeyList;
  TFileList UsesNames{TFileList::TOwnership::Owns};
  TFileList Uses{TFileList::TOwnership::RefersOnly};
  TFileList Closure{TFileList::TOwnership::RefersOnly};
  std::unique_ptr<TFileNameObj> FileName;
  int16_t PathNumber = 0;
  uint8_t Active = 0;
  uint8_t Modified = 0;
  uint8_t Missing = 0;
  // The file is there but its last read as a used file failed, and the
  // user was told why; set and cleared by the manager.
  uint8_t Unreadable = 0;

private:
  void ReadBody(TObjectStream& stream, bool asUsed, TFileBody& body);
  void ReadDocumentBody(TObjectStream& stream, TFileBody& body);
  void ReadLegacyDocumentBody(TObjectStream& stream, TFileBody& body);
  void ReadRuleBody(TObjectStream& stream, TFileBody& body);
  void ReadScriptBody(const std::string& path, TFileBody& body);
  std::vector<std::unique_ptr<TFileNameObj>> ReadUsesNames(TObjectStream& stream);
  // Takes over what was read.
  void Commit(TFileBody& body, std::unique_ptr<TDocCollection>& document);
  void LoadUses(std::vector<std::unique_ptr<TFileNameObj>> names);

  void WriteDocumentFile(const TDocCollection& document);
  void WriteRuleFile();
  void WriteUses(TObjectStream& stream) const;
  std::vector<const TMathEngList*> ClosureEngines() const;
};

}  // namespace tavlin
