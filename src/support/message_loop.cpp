#include "support/message_loop.h"

#include <optional>
#include <utility>

#include "persist/object.h"
#include "support/clock.h"

namespace tavlin {

namespace {

struct TYieldState {
  TYieldFunction Yield;
  std::optional<int64_t> LastRun;  // none: not run since installation
  bool CancelPending = false;
  bool Running = false;  // inside the yield function
};

TYieldState& State() {
  static TYieldState state;
  return state;
}

bool Due(const TYieldState& state, int64_t now) {
  // A clock that went back (a test's clock was replaced) counts as due.
  return !state.LastRun || now - *state.LastRun >= YieldIntervalMs || now < *state.LastRun;
}

}  // namespace

TYieldFunction SetYieldFunction(TYieldFunction yield) {
  TYieldState& state = State();
  state.LastRun.reset();
  return std::exchange(state.Yield, std::move(yield));
}

bool ProcessMessages(TYieldMode mode) {
  TYieldState& state = State();
  const int64_t now = TickCount();
  // A handler that the yield function runs may do long work of its own;
  // its calls only collect cancels, or the loop would recurse without end.
  if (!state.Running && (mode == TYieldMode::Now || Due(state, now))) {
    state.LastRun = now;
    // A copy, so that the function may install another while it runs.
    const TYieldFunction yield = state.Yield;
    if (yield) {
      const TFlagScope running(state.Running);
      if (yield()) state.CancelPending = true;
    }
  }
  return std::exchange(state.CancelPending, false);
}

void RequestCancel() {
  State().CancelPending = true;
}

}  // namespace tavlin
