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
  void CaptureMouse() override;
  void ReleaseMouse() override;
  void RefreshDetails() override;

  // Runs for each choice list opened, as the user who then picks or
  // dismisses.
  void WhenChoiceList(std::function<void(const TSetObj&)> chooser) { Chooser = std::move(chooser); }

  // The calls other than the caret's, one line each ("ScrollIntoView 0 0
  // 10 10", "OpenChoiceList 2 under 0 0 10 10", "CaptureMouse", "RefreshDetails"), and a
  // line for a ShowCaret that no HideCaret matched.
  const std::vector<std::string>& Calls() const { return Log; }
  int CaretHidings() const { return HiddenDepth; }
  bool CaretVisible() const { return HiddenDepth == 0; }
  bool MouseCaptured() const { return Captured; }

private:
  std::vector<std::string> Log;
  std::function<void(const TSetObj&)> Chooser;
  int HiddenDepth = 0;
  bool Captured = false;
};

}  // namespace tavlin::test
