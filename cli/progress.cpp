#include "cli/progress.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

namespace tsuzurion {
namespace {

class Steady : public Clock {
 public:
  std::chrono::steady_clock::time_point Now() override { return std::chrono::steady_clock::now(); }
};

constexpr int kBarWidth = 20;

}  // namespace

Clock& SteadyClock() {
  static Steady clock;
  return clock;
}

ProgressBar::ProgressBar(std::ostream& err, Clock& clock, std::uint64_t total_bytes)
    : err_(err), clock_(clock), total_(total_bytes), start_(clock.Now()), last_(start_) {}

void ProgressBar::Update(std::uint64_t records, std::uint64_t bytes) {
  const auto now = clock_.Now();
  if (now - last_ < kInterval)
    return;
  last_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const double share = total_ ? std::min(1.0, static_cast<double>(bytes) / total_) : 1.0;
  const double rate = seconds > 0 ? bytes / seconds : 0;  // bytes per second
  std::string bar(kBarWidth, '.');
  std::fill_n(bar.begin(), static_cast<int>(share * kBarWidth), '#');
  char line[160];
  if (rate > 0 && bytes < total_) {
    const auto left = static_cast<long long>((total_ - bytes) / rate + 0.5);
    std::snprintf(line, sizeof line, "\r[%s] %3d%%  %llu 件  %.1f MB/s  残り %lld:%02lld\x1b[K",
                  bar.c_str(), static_cast<int>(share * 100),
                  static_cast<unsigned long long>(records), rate / 1e6, left / 60, left % 60);
  } else {
    std::snprintf(line, sizeof line, "\r[%s] %3d%%  %llu 件\x1b[K", bar.c_str(),
                  static_cast<int>(share * 100), static_cast<unsigned long long>(records));
  }
  err_ << line << std::flush;
  drawn_ = true;
}

void ProgressBar::Erase() {
  if (!drawn_)
    return;
  err_ << "\r\x1b[K" << std::flush;
  drawn_ = false;
}

}  // namespace tsuzurion
