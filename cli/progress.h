// The one-line progress bar of a long batch on a terminal: share of the input read, records,
// throughput and time left, redrawn at most ten times a second and erased at the end. The clock
// is an interface so tests can drive it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace tsuzurion {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::steady_clock::time_point Now() = 0;
};

// The process's monotonic clock.
Clock& SteadyClock();

// The terminal's width in columns, asked at each drawing (so a resized window is followed); 0 when
// unknown.
using TerminalWidth = std::function<unsigned()>;

// The bar's line for a terminal `columns` wide, without the carriage return and the erase: the
// bar of `bar_width` and the figures, the figures dropped (speed, time left, records, share) and
// then the bar narrowed until the line fits in all but the last column, so the terminal never
// wraps it; empty when not even a narrow bar fits.
struct ProgressFigures {
  int percent = 0;
  std::uint64_t records = 0;
  double megabytes_per_second = 0;  // 0: unknown
  long long seconds_left = -1;      // negative: unknown
};
std::string ProgressLine(const ProgressFigures& figures, double share, unsigned columns);

class ProgressBar {
 public:
  static constexpr std::chrono::milliseconds kInterval{100};
  static constexpr unsigned kDefaultColumns = 80;

  // `total_bytes`: the size of the input; `width` unset or 0: kDefaultColumns.
  ProgressBar(std::ostream& err, Clock& clock, std::uint64_t total_bytes, TerminalWidth width = {});
  // `bytes` of the input and `records` are done; redraws when the last drawing is old enough.
  void Update(std::uint64_t records, std::uint64_t bytes);
  // Removes the bar from the terminal (before a message, and at the end).
  void Erase();

 private:
  std::ostream& err_;
  Clock& clock_;
  std::uint64_t total_;
  TerminalWidth width_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_;
  bool drawn_ = false;
};

}  // namespace tsuzurion
