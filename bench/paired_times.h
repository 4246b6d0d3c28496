#pragma once

// Times of what a benchmark measures and of the floors it is held against,
// one sample of each series per iteration. The machines are shared and their
// load drifts, so the benchmarks report quantiles of the ratios taken
// iteration by iteration, not ratios of overall times.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Times `step` in milliseconds.
template <typename Step>
double Milliseconds(Step&& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The value `fraction` of the way up the sorted samples (0.5: the median).
inline double Quantile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0.0;
    const auto at = samples.begin() + static_cast<std::ptrdiff_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), at, samples.end());
    return *at;
}

class PairedTimes {
public:
    void Add(const std::string& series, double milliseconds) { samples_[series].push_back(milliseconds); }

    // `<series>_ms`: the median of each series.
    void ReportMedians(benchmark::State& state) const {
        for (const auto& [series, times] : samples_) state.counters[series + "_ms"] = Quantile(times, 0.5);
    }

    // `counter` and `counter_p90`: the median and 90th percentile of
    // `measured` ÷ `baseline`, iteration by iteration. Nothing when either
    // series has no samples.
    void ReportRatio(benchmark::State& state, const std::string& measured, const std::string& baseline,
                     const std::string& counter) const {
        const auto measuredTimes = samples_.find(measured);
        const auto baselineTimes = samples_.find(baseline);
        if (measuredTimes == samples_.end() || baselineTimes == samples_.end()) return;
        std::vector<double> ratios;
        const std::size_t count = std::min(measuredTimes->second.size(), baselineTimes->second.size());
        for (std::size_t i = 0; i < count; ++i) ratios.push_back(measuredTimes->second[i] / baselineTimes->second[i]);
        state.counters[counter] = Quantile(ratios, 0.5);
        state.counters[counter + "_p90"] = Quantile(std::move(ratios), 0.9);
    }

private:
    std::map<std::string, std::vector<double>> samples_;
};

// Times `first` and `second` once each into their series, `first` first
// when `firstGoesFirst`: a pair taken in turns, so neither always runs on
// what the other left warm or cold.
template <typename First, typename Second>
void TimeInTurns(PairedTimes& times, bool firstGoesFirst, const std::string& firstSeries, First&& first,
                 const std::string& secondSeries, Second&& second) {
    if (firstGoesFirst) {
        times.Add(firstSeries, Milliseconds(first));
        times.Add(secondSeries, Milliseconds(second));
    } else {
        times.Add(secondSeries, Milliseconds(second));
        times.Add(firstSeries, Milliseconds(first));
    }
}
