// The millisecond clock: engine run times and the message-loop throttle are
// measured with it and nothing else, so tests can script time.
//
// The default counts from the first reading with a monotonic timer; readings
// never go down while one clock is installed.
#pragma once

#include <cstdint>
#include <functional>

namespace tavlin {

using TClock = std::function<int64_t()>;
// Installs `clock` (empty: the monotonic default) and returns the one it
// replaces.
TClock SetClock(TClock clock);

int64_t TickCount();

}  // namespace tavlin
