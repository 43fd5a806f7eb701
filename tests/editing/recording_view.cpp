/*
 * Each request from the editing code is logged as one line of text, in call order, so a test can
 * compare the whole sequence with the strings it expects. Dialogs and choice lists are logged
 * first and then handed to the callback that the test installed, whose answer goes back to the
 * caller. Caret calls change only the hiding depth, except that an unmatched show is logged too.
 */
#include "editing/recording_view.h"

#include "display/set_obj.h"
#include "persist/file_name.h"
#include "math/math_obj.h"

namespace tavlin::test {

namespace {

std::string Text(const TLRect& r) {
  return std::to_string(r.Left) + " " + std::to_string(r.Top) + " " + std::to_string(r.Right) + " " +
         std::to_string(r.Bottom);
}

}  // namespace

void TRecordingView::ScrollIntoView(const TLRect& rect) {
  Log.push_back("ScrollIntoView " + Text(rect));
}

void TRecordingView::InvalidateRect(const TLRect& rect) {
  Log.push_back("InvalidateRect " + Text(rect));
}

// Hiding nests: after two HideCaret calls the first ShowCaret leaves the depth at 1 and the caret
// still hidden. The depth stops at 0, so a surplus ShowCaret does not cancel a later HideCaret.
void TRecordingView::ShowCaret() {
  // The platform ignores it; the log shows the caller's fault.
  if (HiddenDepth == 0)
    Log.emplace_back("ShowCaret without HideCaret");
  else
    --HiddenDepth;
}

void TRecordingView::HideCaret() {
  ++HiddenDepth;
}

void TRecordingView::OpenChoiceList(const TSetObj& results, const TLRect& node) {
  Log.push_back("OpenChoiceList " + std::to_string(results.Count()) + " under " + Text(node));
  if (Chooser) Chooser(results);
}

bool TRecordingView::EditObjectDefinition(TMathObj& copy, TDefaults&) {
  Log.push_back("EditObjectDefinition " + copy.Name);
  // Calling an empty std::function throws, so its presence is tested first.
  return ObjectEditor && ObjectEditor(copy);
}

bool TRecordingView::EditMatrix(TMathObj& node, const TMathObj& box) {
  Log.push_back("EditMatrix " + node.Name);
  return MatrixEditor && MatrixEditor(node, box);
}

void TRecordingView::CaptureMouse() {
  Captured = true;
  Log.emplace_back("CaptureMouse");
}

void TRecordingView::ReleaseMouse() {
  Captured = false;
  Log.emplace_back("ReleaseMouse");
}

bool TRecordingView::EditParagraphFormat(TParaFormatValues& values) {
  Log.emplace_back("EditParagraphFormat");
  return FormatUser && FormatUser(values);
}

int TRecordingView::EditSetMembership(TMathObj& equation, TStyleObj*, TFileUseObj*) {
  Log.emplace_back("EditSetMembership");
  return MembershipUser ? MembershipUser(equation) : smStop;
}

void TRecordingView::OpenJump(const TFileNameObj& target) {
  Log.push_back("OpenJump " + target.Path());
}

void TRecordingView::RefreshDetails() {
  Log.emplace_back("RefreshDetails");
}

}  // namespace tavlin::test
