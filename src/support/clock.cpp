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

TClock SetClock(TClock clock) {
  return std::exchange(InstalledClock(), std::move(clock));
}

int64_t TickCount() {
  // Engines read the clock at every queue step: the default needs no copy.
  if (!InstalledClock()) return MonotonicMilliseconds();
  const TClock clock = InstalledClock();
  return clock();
}

}  // namespace tavlin
