#pragma once
// A console reporter that also keeps each benchmark's processor time, from the medians of
// the run when it has repetitions (or the single figures), so that a benchmark program can
// print ratios of its benchmarks at the end. Processor time is what the other work on a
// shared machine disturbs least.

#include <benchmark/benchmark.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

class MedianTimes : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            if (run.run_type == Run::RT_Iteration && seenAggregate_) continue;
            if (median) seenAggregate_ = true;
            times_[run.run_name.str()] = run.GetAdjustedCPUTime();
        }
    }

protected:
    // The time of the benchmark of this name (with its arguments), if it ran.
    std::optional<double> TimeOf(const std::string& name) const {
        const auto it = times_.find(name);
        if (it == times_.end()) return std::nullopt;
        return it->second;
    }

private:
    std::map<std::string, double> times_;
    bool seenAggregate_ = false;
};
