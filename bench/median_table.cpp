/*
 * Reduces the runs that Google Benchmark reports to one entry per key and answers lookups from
 * that map. ReportRuns fills the map while the benchmarks run; Outcome does the lookup, Find drops
 * failed entries from it, and the value getters go through Find, so a result of theirs can be 0
 * and needs a check before it divides.
 */
#include "median_table.h"

namespace tavlin {

double TMedianTable::TEntry::Counter(const std::string& name) const {
  auto found = Counters.find(name);
  return found == Counters.end() ? 0.0 : found->second;
}

void TMedianTable::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (run.run_type == Run::RT_Aggregate && !median) continue;
    // The function and its argument, without the run's other settings.
    auto [found, added] = EntriesByName.try_emplace(run.run_name.function_name + "/" + run.run_name.args);
    TEntry& entry = found->second;
    // A median stays even if single repetitions are reported after it; without a median, the last
    // successful run wins.
    if (!added && entry.Median && !median) continue;
    // A failed repetition does not hide one that succeeded.
    if (!added && run.error_occurred && !entry.Failed) continue;
    // Starts from an empty entry, or counters that only the replaced run had would remain.
    entry = TEntry{};
    entry.Median = median;
    entry.Failed = run.error_occurred;
    entry.Error = run.error_message;
    const double multiplier = benchmark::GetTimeUnitMultiplier(run.time_unit);
    // The adjusted time is in the run's own unit: 2.5 in microseconds is divided by 1e6 and gives
    // 2.5e-6 seconds.
    entry.RealSeconds = run.GetAdjustedRealTime() / multiplier;
    entry.CpuSeconds = run.GetAdjustedCPUTime() / multiplier;
    for (const auto& [name, counter] : run.counters) entry.Counters[name] = counter.value;
  }
}

const TMedianTable::TEntry* TMedianTable::Outcome(const std::string& function, int argument) const {
  // Must match the key built in ReportRuns: Import and 500 give Import/500.
  auto found = EntriesByName.find(function + "/" + std::to_string(argument));
  return found == EntriesByName.end() ? nullptr : &found->second;
}

const TMedianTable::TEntry* TMedianTable::Find(const std::string& function, int argument) const {
  const TEntry* entry = Outcome(function, argument);
  return entry && !entry->Failed ? entry : nullptr;
}

double TMedianTable::Milliseconds(const std::string& function, int argument) const {
  const TEntry* entry = Find(function, argument);
  return entry ? entry->Milliseconds() : 0;
}

double TMedianTable::Microseconds(const std::string& function, int argument) const {
  const TEntry* entry = Find(function, argument);
  return entry ? entry->Microseconds() : 0;
}

double TMedianTable::Counter(const std::string& function, int argument, const std::string& name) const {
  const TEntry* entry = Find(function, argument);
  return entry ? entry->Counter(name) : 0;
}

}  // namespace tavlin
