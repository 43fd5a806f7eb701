// Letting the message loop run during long work (loading, engine runs,
// printing, layout), so that repaints are served and Escape can cancel.
//
// Long work calls `ProcessMessages` at its fixed points. A throttled call
// runs the installed yield function only when `YieldIntervalMs` have passed
// on the clock seam since it last ran, so tight loops stay cheap. A cancel
// is never lost to the throttle: the yield function's own report is
// answered at once, and a cancel requested with `RequestCancel` (by a key
// handler that saw Escape while some other loop ran) is answered by the
// very next call, throttled or not. Each cancel is answered once.
#pragma once

#include <cstdint>
#include <functional>

namespace tavlin {

inline constexpr int64_t YieldIntervalMs = 5;

// Runs the pending window messages; true when Escape or a cancel was asked
// meanwhile.
using TYieldFunction = std::function<bool()>;
// Installs `yield` (empty: nothing to run, no cancel ever) and returns the
// one it replaces. The next throttled call after an installation runs it.
TYieldFunction SetYieldFunction(TYieldFunction yield);

enum class TYieldMode { Throttled, Now };

// True when a cancel was asked since the last call that answered true.
bool ProcessMessages(TYieldMode mode = TYieldMode::Throttled);
void RequestCancel();

}  // namespace tavlin
