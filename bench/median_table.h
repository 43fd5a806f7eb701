// The console reporter the benchmarks share: it prints the console output
// as usual and keeps, for each function and argument, the median of the
// repetitions (or the only run without repetitions): its time per
// iteration and its counters, for the table each benchmark prints at the
// end. What Iterations() or MinTime() add to a run's name does not name
// another entry, and a failed run is kept only where no run of its entry
// succeeded, so that a table can tell a failure from a missing run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace tavlin {

class TMedianTable : public benchmark::ConsoleReporter {
public:
  struct TEntry {
    double RealSeconds = 0;  // per iteration (the manual time where the run sets it)
    double CpuSeconds = 0;   // per iteration
    std::map<std::string, double> Counters;
    bool Median = false;
    bool Failed = false;
    std::string Error;

    double Milliseconds() const { return RealSeconds * 1e3; }
    double Microseconds() const { return RealSeconds * 1e6; }
    // 0 for a counter the run does not set.
    double Counter(const std::string& name) const;
  };

  explicit TMedianTable(OutputOptions options = OO_Defaults) : ConsoleReporter(options) {}

  void ReportRuns(const std::vector<Run>& runs) override;

  // The table and its ratios, after all runs.
  virtual void PrintTable() const = 0;

  // The entry of a function at an argument that succeeded; null for one
  // that failed or did not run.
  const TEntry* Find(const std::string& function, int argument) const;
  // The entry whether it succeeded or failed; null for one that did not run.
  const TEntry* Outcome(const std::string& function, int argument) const;
  // Real time and counters of a successful entry; 0 for any other.
  double Milliseconds(const std::string& function, int argument) const;
  double Microseconds(const std::string& function, int argument) const;
  double Counter(const std::string& function, int argument, const std::string& name) const;

  const std::map<std::string, TEntry>& Entries() const { return EntriesByName; }

private:
  std::map<std::string, TEntry> EntriesByName;
};

}  // namespace tavlin
