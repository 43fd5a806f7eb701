#include "harness/seams.h"

#include <stdexcept>
#include <utility>

namespace tavlin::test {

TScriptedMessages::TScriptedMessages()
    : Previous(SetMessageHandler([this](const TMessage& message) { return Show(message); })) {}

TScriptedMessages::~TScriptedMessages() {
  SetMessageHandler(std::move(Previous));
}

const TMessage& TScriptedMessages::Only() const {
  if (Shown.size() != 1) throw std::logic_error("expected one message box, got " + std::to_string(Shown.size()));
  return Shown.front();
}

TMsgButton TScriptedMessages::Show(const TMessage& message) {
  // Recorded before the answer is looked up, so a box whose scripted answer is refused still
  // counts in Messages().
  Shown.push_back(message);
  if (Answers.empty()) return DefaultButton(message);
  const TMsgButton answer = Answers.front();
  Answers.pop_front();
  if (answer == TMsgButton::Help || answer == TMsgButton::None || !ShownButtons(message).testFlag(answer))
    throw std::logic_error(std::string("scripted answer ") + ButtonName(answer) + " is not a button of \"" +
                           message.Text + "\"");
  return answer;
}

TCountedBeeps::TCountedBeeps() : Previous(SetBeepHandler([this] { ++Beeps; })) {}

TCountedBeeps::~TCountedBeeps() {
  SetBeepHandler(std::move(Previous));
}

TScriptedClock::TScriptedClock(int64_t start)
    : Now(start), Previous(SetClock([this] {
        ++ReadCount;
        // The reading is the time before the step: with Now at 100 and Step at 5, the clock reads
        // 100, 105, 110.
        return std::exchange(Now, Now + Step);
      })) {}

TScriptedClock::~TScriptedClock() {
  SetClock(std::move(Previous));
}

TScriptedYield::TScriptedYield() : Previous(SetYieldFunction([this] { return Run(); })) {}

TScriptedYield::~TScriptedYield() {
  SetYieldFunction(std::move(Previous));
}

bool TScriptedYield::Run() {
  ++RunCount;
  // A copy: the action may install another (or none) while it runs.
  const std::function<void()> action = Action;
  if (action) action();
  // Read after the action, so an action that calls PressEscape() makes its own run report Escape;
  // clearing the flag makes one press count once.
  return std::exchange(EscapePressed, false);
}

TRecordingHelp::TRecordingHelp()
    : Previous(SetHelpViewer([this](const THelpRequest& request) { Shown.push_back(request); })) {}

TRecordingHelp::~TRecordingHelp() {
  SetHelpViewer(std::move(Previous));
}

TScriptedFileDialogs::TScriptedFileDialogs()
    : Previous(SetFileDialogHandler([this](const TFileDialogRequest& request) -> std::optional<std::string> {
        Shown.push_back(request);
        if (Answers.empty()) return std::nullopt;
        std::optional<std::string> answer = std::move(Answers.front());
        Answers.pop_front();
        return answer;
      })) {}

TScriptedFileDialogs::~TScriptedFileDialogs() {
  SetFileDialogHandler(std::move(Previous));
}

}  // namespace tavlin::test
