#pragma once
// A console reporter that also keeps the real time per iteration of every run, so a
// benchmark can print its ratios against a baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace miruka::bench {

class RunTimes : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations <= 0) continue;
            const double perIteration = r.real_accumulated_time / static_cast<double>(r.iterations);
            seconds_[r.benchmark_name()] = perIteration;   // with its arguments: "BM_X/2"
            seconds_[r.run_name.function_name] = perIteration;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Seconds per iteration of a run by name, or 0 when it did not run.
    double Seconds(const std::string& name) const
    {
        const auto it = seconds_.find(name);
        return it == seconds_.end() ? 0 : it->second;
    }

    // what / baseline, or 0 when either did not run.
    double Ratio(const std::string& what, const std::string& baseline) const
    {
        const double b = Seconds(baseline);
        return b > 0 ? Seconds(what) / b : 0;
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace miruka::bench
