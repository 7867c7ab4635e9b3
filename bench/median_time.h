// The timing every benchmark here reports: the median of repeated runs after one warm-up,
// so that a stray scheduler pause does not move the figure.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace vexobench {

inline constexpr int kRepeats = 41;

// `prepare`, when given, runs before every run, outside the measured time.
inline double medianMs(const std::function<void()>& work, const std::function<void()>& prepare = {},
                       int repeats = kRepeats) {
  const auto run = [&] {
    if (prepare) prepare();
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  run();  // warm-up: caches, first-use allocations
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) times.push_back(run());
  std::nth_element(times.begin(), times.begin() + repeats / 2, times.end());
  return times[repeats / 2];
}

}  // namespace vexobench
