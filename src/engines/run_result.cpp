/*
 * Builds a run's error messages and shows a result's messages in order; the exception form and the
 * infinite-loop message both go through the first RunError, so each error made here has OK and
 * Help buttons.
 */
#include "engines/run_result.h"

#include <utility>

#include "persist/errors.h"

namespace tavlin {

TMessage RunError(std::string text, int32_t helpContext) {
  TMessage message;
  message.Kind = TMsgKind::Error;
  message.Text = std::move(text);
  message.Buttons = TMsgButtons(TMsgButton::OK) | TMsgButton::Help;
  message.HelpContext = helpContext;
  return message;
}

TMessage RunError(const Exception& error) {
  return RunError(error.what(), error.HelpContext);
}

TMessage InfiniteLoopMessage() {
  return RunError("Processing error - Infinite loop detected", InfiniteLoopHelp);
}

void ShowRunMessages(const TRunResult& result) {
  for (const TMessage& message : result.Messages) MessageDlg(message);
}

}  // namespace tavlin
