/*
 * Draws a progress bar on one terminal line and wipes it again. Update turns the bytes and records
 * done so far into a share, a rate and a time left, ProgressLine fits them to the terminal's
 * width, and the result overwrites the previous drawing. The time of the last drawing and whether
 * a bar is showing are kept between calls.
 */
#include "cli/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>

namespace tsuzurion {
namespace {

class Steady : public Clock {
 public:
  std::chrono::steady_clock::time_point Now() override { return std::chrono::steady_clock::now(); }
};

constexpr int kBarWidth = 20;
constexpr int kNarrowestBar = 3;

// Columns a text of ASCII and CJK characters takes on a terminal: two for each character outside
// ASCII (the figures hold only 件 and 残り).
unsigned Cells(const std::string& text) {
  unsigned cells = 0;
  for (unsigned char c : text) {
    // UTF-8 continuation bytes (10xxxxxx) add nothing, so 件, three bytes long, counts as two
    // cells.
    if (c < 0x80)
      ++cells;
    else if ((c & 0xC0) != 0x80)
      cells += 2;
  }
  return cells;
}

}  // namespace

std::string ProgressLine(const ProgressFigures& figures, double share, unsigned columns) {
  char text[64];
  std::string percent, records, rate, left;
  std::snprintf(text, sizeof text, " %3d%%", figures.percent);
  percent = text;
  std::snprintf(text, sizeof text, "  %llu 件", static_cast<unsigned long long>(figures.records));
  records = text;
  if (figures.megabytes_per_second > 0) {
    std::snprintf(text, sizeof text, "  %.1f MB/s", figures.megabytes_per_second);
    rate = text;
  }
  // Minutes are not split into hours: 3725 seconds gives 62:05.
  if (figures.seconds_left >= 0) {
    std::snprintf(text, sizeof text, "  残り %lld:%02lld", figures.seconds_left / 60,
                  figures.seconds_left % 60);
    left = text;
  }
  // The last column stays free: writing into it makes some terminals wrap.
  const unsigned room = columns > 0 ? columns - 1 : 0;
  const auto figures_cells = [&] {
    return Cells(percent) + Cells(records) + Cells(rate) + Cells(left);
  };
  // Drops figures until a full bar fits. With 40 columns (room 39) and figures of 5, 9, 11 and 11
  // cells, speed and time left go, since 22 + 14 = 36 fits.
  for (std::string* figure : {&rate, &left, &records, &percent}) {
    if (2 + kBarWidth + figures_cells() <= room)
      break;
    figure->clear();
  }
  // Signed arithmetic, because a room below 2 would wrap around as unsigned instead of failing the
  // test below.
  const int width =
      std::min<int>(kBarWidth, static_cast<int>(room) - 2 - static_cast<int>(figures_cells()));
  if (width < kNarrowestBar)
    return "";
  std::string bar(static_cast<size_t>(width), '.');
  // The share must lie in 0 to 1, or the fill would leave the string; 0.42 of 20 gives 8 marks.
  std::fill_n(bar.begin(), static_cast<int>(share * width), '#');
  return "[" + bar + "]" + percent + records + rate + left;
}

Clock& SteadyClock() {
  static Steady clock;
  return clock;
}

ProgressBar::ProgressBar(std::ostream& err, Clock& clock, std::uint64_t total_bytes,
                         TerminalWidth width)
    : err_(err),
      clock_(clock),
      total_(total_bytes),
      width_(std::move(width)),
      start_(clock.Now()),
      last_(start_) {}

void ProgressBar::Update(std::uint64_t records, std::uint64_t bytes) {
  const auto now = clock_.Now();
  // last_ starts at the construction time, so a run shorter than the interval draws nothing.
  if (now - last_ < kInterval)
    return;
  last_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const double share = total_ ? std::min(1.0, static_cast<double>(bytes) / total_) : 1.0;
  const double rate = seconds > 0 ? bytes / seconds : 0;  // bytes per second
  ProgressFigures figures;
  figures.percent = static_cast<int>(share * 100);
  figures.records = records;
  // The unsigned subtraction below needs bytes < total_; otherwise speed and time left stay
  // unknown and are not shown.
  if (rate > 0 && bytes < total_) {
    figures.megabytes_per_second = rate / 1e6;
    figures.seconds_left = std::llround((total_ - bytes) / rate);
  }
  const unsigned asked = width_ ? width_() : 0;
  const std::string line = ProgressLine(figures, share, asked ? asked : kDefaultColumns);
  // Clearing to the end of the line removes what a longer previous line left behind.
  err_ << '\r' << line << "\x1b[K" << std::flush;
  drawn_ = true;
}

void ProgressBar::Erase() {
  if (!drawn_)
    return;
  err_ << "\r\x1b[K" << std::flush;
  drawn_ = false;
}

}  // namespace tsuzurion
