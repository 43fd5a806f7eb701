// How a user-started engine run ended, and what it has to tell the user.
//
// Engines show no message boxes of their own: each box that a run meets
// (a limit, an evaluator error, a faulty engine call object) is kept as a
// message in the order the run met it, and the run goes on or ends as its
// rules say. The caller decides what to show; ShowRunMessages is the one
// place that turns the messages into boxes, so the command line (whose
// message handler prints them) and the window show the same texts with the
// same help contexts. Only the cancel question is asked while the run
// goes on, since its answer decides whether it does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engines/dest_obj.h"
#include "support/message_box.h"

namespace tavlin {

class Exception;

enum class TRunEnd : uint8_t {
  // The run gave results.
  Results,
  // It ran to its end without a result.
  NoResult,
  // The user answered Yes to "Cancel calculation?".
  Cancelled,
  // It hit a limit (nested calls, rebuild depth, a rebuild that comes back
  // to a form it had); the limit's message is among the messages.
  Limit,
  // It used up the step budget that its caller gave it; no message, since
  // the caller that set the budget words it.
  StepLimit,
  // An error stopped it (the evaluator's or another); its message is among
  // the messages, after those of any earlier error of the same step.
  Error,
};

struct TRunResult {
  TRunEnd End = TRunEnd::NoResult;
  // The results in order; empty unless End is Results.
  TSetPtr Results;
  // Every box of the run, in the order the run met them.
  std::vector<TMessage> Messages;
  // The file's sets that the run stored new members into, in the order it
  // first did.
  std::vector<const TSetObj*> ChangedSets;
};

inline constexpr int32_t InfiniteLoopHelp = 7120;
inline constexpr int32_t EngineCallParamsHelp = 7210;

// The error box of a run: OK and Help.
TMessage RunError(std::string text, int32_t helpContext);
// The box of an exception that ended a run or a step of it.
TMessage RunError(const Exception& error);
// "Processing error - Infinite loop detected".
TMessage InfiniteLoopMessage();

// Shows every message of the run in order.
void ShowRunMessages(const TRunResult& result);

}  // namespace tavlin
