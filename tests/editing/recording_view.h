// A document window for the editing tests: it records what the editing code
// asks of it, keeps the caret's hiding depth and the mouse capture, and
// lets a test play the user at the choice list.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editing/edit_view.h"

namespace tavlin::test {

class TRecordingView : public TEditView {
public:
  void ScrollIntoView(const TLRect& rect) override;
  void InvalidateRect(const TLRect& rect) override;
  void ShowCaret() override;
  void HideCaret() override;
  void OpenChoiceList(const TSetObj& results, const TLRect& node) override;
  bool EditObjectDefinition(TMathObj& copy, TDefaults& defaults) override;
  bool EditMatrix(TMathObj& node, const TMathObj& box) override;
  void CaptureMouse() override;
  void ReleaseMouse() override;
  bool EditParagraphFormat(TParaFormatValues& values) override;
  int EditSetMembership(TMathObj& equation, TStyleObj* style, TFileUseObj* file) override;
  void OpenJump(const TFileNameObj& target) override;

  // The user at the paragraph format dialog: edits the values shown and
  // answers OK (true) or Cancel. Without one the dialog is cancelled.
  void WhenParagraphFormat(std::function<bool(TParaFormatValues&)> user) { FormatUser = std::move(user); }
  // The user at the set membership dialog: labels the equation (or not)
  // and gives the answer. Without one the answer is smStop.
  void WhenSetMembership(std::function<int(TMathObj&)> user) { MembershipUser = std::move(user); }
  void RefreshDetails() override;

  // Runs for each choice list opened, as the user who then picks or
  // dismisses.
  void WhenChoiceList(std::function<void(const TSetObj&)> chooser) { Chooser = std::move(chooser); }
  // Play the user at the object and matrix dialogs: edit what they show
  // and answer whether it was applied. Without one the dialogs cancel.
  void WhenEditObject(std::function<bool(TMathObj&)> editor) { ObjectEditor = std::move(editor); }
  void WhenEditMatrix(std::function<bool(TMathObj&, const TMathObj&)> editor) { MatrixEditor = std::move(editor); }

  // The calls other than the caret's, one line each ("ScrollIntoView 0 0
  // 10 10", "OpenChoiceList 2 under 0 0 10 10", "CaptureMouse",
  // "EditParagraphFormat", "EditSetMembership", "OpenJump /path",
  // "EditObjectDefinition x", "EditMatrix Matrix", "RefreshDetails"), and a
  // line for a ShowCaret that no HideCaret matched.
  const std::vector<std::string>& Calls() const { return Log; }
  int CaretHidings() const { return HiddenDepth; }
  bool CaretVisible() const { return HiddenDepth == 0; }
  bool MouseCaptured() const { return Captured; }

private:
  std::vector<std::string> Log;
  std::function<void(const TSetObj&)> Chooser;
  std::function<bool(TParaFormatValues&)> FormatUser;
  std::function<int(TMathObj&)> MembershipUser;
  std::function<bool(TMathObj&)> ObjectEditor;
  std::function<bool(TMathObj&, const TMathObj&)> MatrixEditor;
  int HiddenDepth = 0;
  bool Captured = false;
};

}  // namespace tavlin::test
