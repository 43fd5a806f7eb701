// Jumps: links from a paragraph's characters to other documents.
//
// A target is only ever a file name handed on to be opened as a document;
// nothing here opens, runs or even reads the file it names.
#include <algorithm>
#include <utility>

#include "support/file_dialog.h"
#include "support/message_box.h"
#include "text/paragraph.h"

namespace tavlin {

namespace {

constexpr char JumpTitle[] = "Select destination of jump";
constexpr char DocumentFilter[] = "Documents (*.equ)|*.equ|All files (*.*)|*.*";
constexpr char DocumentPattern[] = "*.equ";
constexpr int32_t OpenFileHelp = 300;

bool ChooseWithFileDialog(TFileNameObj& name, const std::string& title) {
  std::string start = DocumentPattern;
  if (!name.Path().empty()) {
    // The pattern is put into a copy, so that a cancelled dialog leaves `name` as it was. With a
    // path to start from, the dialog gets the pattern in place of that path's file part.
    std::unique_ptr<TFileNameObj> pattern = name.Copy();
    pattern->SetFilePart(DocumentPattern);
    start = pattern->Path();
  }
  const std::optional<std::string> chosen =
      RunFileDialog({TFileDialogKind::Open, title, DocumentFilter, start, "equ", OpenFileHelp});
  if (!chosen) return false;
  name.Assign(TFileNameObj(name.Location, *chosen));
  return true;
}

TJumpDialogs& Installed() {
  // Created on first use and shared by all paragraphs.
  static TJumpDialogs dialogs;
  return dialogs;
}

bool ChooseFile(TFileNameObj& name, const std::string& title) {
  // An empty member is tested at each call, so installing an empty TJumpDialogs brings the
  // defaults back.
  const auto& choose = Installed().ChooseFile;
  return choose ? choose(name, title) : ChooseWithFileDialog(name, title);
}

TJumpAnswer ShowJumpDialog(TAttrJumpObj& jump, const std::string& text) {
  // Without a target there is nothing to show.
  if (!jump.Target) return TJumpAnswer::Cancel;
  const auto& edit = Installed().EditJump;
  // The dialog gets the jump's own target by reference, so what it changes there is already in the
  // jump when EditJump sees the answer.
  return edit ? edit(*jump.Target, text) : TJumpAnswer::Cancel;
}

// Only a real file name can be a target: a pattern is refused with a
// message.
bool IsTarget(const TFileNameObj& name) {
  if (name.IsValid()) return true;
  MessageDlg(name.Path() + " is not a valid file name", TMsgKind::Error, mbOK);
  return false;
}

bool Overlap(const TAttrObj& a, int32_t start, int32_t end) {
  // Ends are exclusive, so ranges that merely touch don't overlap: 2..5 and 5..8 stay apart.
  return a.Start < end && start < a.End();
}

}  // namespace

TJumpDialogs SetJumpDialogs(TJumpDialogs dialogs) {
  return std::exchange(Installed(), std::move(dialogs));
}

TAttrJumpObj* TParagraphObj::JumpAtCaret() const {
  const TAttrObj* selection = Selection();
  TAttrJumpObj* found = nullptr;
  for (TObject* item : *Attrs) {
    auto* attr = static_cast<TAttrObj*>(item);
    if (attr->Kind != akJump) continue;
    // A selection finds a jump it overlaps even in part; without one, the jump must contain the
    // caret. Of several hits the leftmost wins, whatever the order of the list.
    const bool hit = selection ? Overlap(*attr, selection->Start, selection->End()) : attr->Contains(Caret);
    if (hit && (!found || attr->Start < found->Start)) found = static_cast<TAttrJumpObj*>(attr);
  }
  return found;
}

void TParagraphObj::SetJumpRange(TAttrJumpObj& jump, const TAttrObj& selection) {
  jump.Start = selection.Start;
  jump.Length = selection.Length;
  // Backwards, because freeing an item moves the later ones down. After the jump takes 4..9,
  // another at 8..10 goes and one at 9..12 stays. Pointers to other jumps may be dead after this.
  for (int i = Attrs->GetCount() - 1; i >= 0; --i) {
    TAttrObj* attr = Attrs->Attr(i);
    if (attr != &jump && attr->Kind == akJump && Overlap(*attr, jump.Start, jump.End())) Attrs->AtFree(i);
  }
  Changed();
}

void TParagraphObj::AddJump(const TAttrObj& selection, const TFileNameObj& target) {
  auto owned = std::make_unique<TAttrJumpObj>(selection.Start, selection.Length, target.Copy());
  // The reference is taken before the list becomes the owner; SetJumpRange then uses it to tell
  // the new jump from those it clears away.
  TAttrJumpObj& jump = *owned;
  Attrs->Add(std::move(owned));
  SetJumpRange(jump, selection);
}

void TParagraphObj::RemoveJump(TAttrJumpObj* jump) {
  Attrs->FreeItem(jump);
  Changed();
}

TJumpEdit TParagraphObj::EditJump(TFileNameObj& name, int mode) {
  const TAttrObj* selection = Selection();
  TAttrJumpObj* jump = JumpAtCaret();
  if (mode == 2) {
    if (!selection || !IsTarget(name)) return TJumpEdit::Cancelled;
    if (jump) {
      // The jump found is reused: its range moves to the selection and its target is replaced by a
      // copy of `name`.
      SetJumpRange(*jump, *selection);
      jump->Target = name.Copy();
    } else {
      AddJump(*selection, name);
    }
    return TJumpEdit::Done;
  }
  if (selection && !jump) {
    // The user picks into a copy, so cancelling or choosing an invalid name leaves the caller's
    // name unchanged.
    std::unique_ptr<TFileNameObj> chosen = name.Copy();
    if (!ChooseFile(*chosen, JumpTitle)) return TJumpEdit::Cancelled;
    if (!IsTarget(*chosen)) return TJumpEdit::Cancelled;
    AddJump(*selection, *chosen);
    name.Assign(*chosen);
    return TJumpEdit::Done;
  }
  // A caret inside a jump is enough in mode 0; other modes need a selection.
  if (!jump || (!selection && mode != 0)) return TJumpEdit::Cancelled;
  const std::string text =
      selection ? SelectedText() : GetText().substr(jump->Start, std::min<std::size_t>(jump->Length, MaxSelectedText));
  const TJumpAnswer answer = ShowJumpDialog(*jump, text);
  if (answer == TJumpAnswer::Remove) {
    // The whole jump goes, even when the selection covers just part of it.
    RemoveJump(jump);
    return TJumpEdit::Removed;
  }
  if (answer != TJumpAnswer::OK) return TJumpEdit::Cancelled;
  // OK also fits the jump to the selection: a jump over 2..10 with 4..6 selected shrinks to 4..6.
  if (selection) SetJumpRange(*jump, *selection);
  // The target exists here, since ShowJumpDialog answers Cancel without one.
  name.Assign(*jump->Target);
  return TJumpEdit::Done;
}

}  // namespace tavlin
