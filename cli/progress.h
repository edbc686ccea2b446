// The one-line progress bar of a long batch on a terminal: share of the input read, records,
// throughput and time left, redrawn at most ten times a second and erased at the end. The clock
// is an interface so tests can drive it.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>

namespace tsuzurion {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::steady_clock::time_point Now() = 0;
};

// The process's monotonic clock.
Clock& SteadyClock();

class ProgressBar {
 public:
  static constexpr std::chrono::milliseconds kInterval{100};

  // `total_bytes`: the size of the input.
  ProgressBar(std::ostream& err, Clock& clock, std::uint64_t total_bytes);
  // `bytes` of the input and `records` are done; redraws when the last drawing is old enough.
  void Update(std::uint64_t records, std::uint64_t bytes);
  // Removes the bar from the terminal (before a message, and at the end).
  void Erase();

 private:
  std::ostream& err_;
  Clock& clock_;
  std::uint64_t total_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_;
  bool drawn_ = false;
};

}  // namespace tsuzurion
