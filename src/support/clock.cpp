/*
 * Readings go through one replaceable function kept in a static, or through a monotonic timer,
 * started at its first use, while that function is empty.
 */
#include "support/clock.h"

#include <utility>

#include <QElapsedTimer>

namespace tavlin {

namespace {

TClock& InstalledClock() {
  static TClock clock;
  return clock;
}

int64_t MonotonicMilliseconds() {
  static const QElapsedTimer timer = [] {
    QElapsedTimer started;
    started.start();
    return started;
  }();
  return timer.elapsed();
}

}  // namespace

TClock SetClock(TClock clock) { return std::exchange(InstalledClock(), std::move(clock)); }

int64_t TickCount() {
  // A copy stays alive even if the clock calls SetClock while it runs.
  const TClock clock = InstalledClock();
  return clock ? clock() : MonotonicMilliseconds();
}

}  // namespace tavlin
