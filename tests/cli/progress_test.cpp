// The terminal progress bar against a clock the test moves.
#include "cli/progress.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace tsuzurion {
namespace {

class FakeClock : public Clock {
 public:
  std::chrono::steady_clock::time_point Now() override { return now; }
  std::chrono::steady_clock::time_point now{};
};

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

TEST(ProgressBarTest, AtMostTenDrawingsASecondAndErasedAtTheEnd) {
  FakeClock clock;
  std::ostringstream err;
  ProgressBar bar(err, clock, 1'000'000);
  bar.Erase();
  EXPECT_EQ(err.str(), "") << "nothing to erase before the first drawing";
  // Two seconds of updates every millisecond.
  for (int ms = 1; ms <= 2000; ++ms) {
    clock.now += std::chrono::milliseconds(1);
    bar.Update(static_cast<std::uint64_t>(ms), static_cast<std::uint64_t>(ms) * 250);
  }
  const std::string drawn = err.str();
  EXPECT_EQ(Count(drawn, "\r["), 20u);
  EXPECT_EQ(drawn.find('\n'), std::string::npos) << "one line, redrawn in place";
  // Halfway after two seconds at 250 kB/s: two seconds left.
  const std::string last = drawn.substr(drawn.rfind("\r["));
  EXPECT_NE(last.find(" 50%"), std::string::npos) << last;
  EXPECT_NE(last.find("2000 件"), std::string::npos) << last;
  EXPECT_NE(last.find("0.2 MB/s"), std::string::npos) << last;
  EXPECT_NE(last.find("残り 0:02"), std::string::npos) << last;
  EXPECT_NE(last.find("[##########..........]"), std::string::npos) << last;
  bar.Erase();
  EXPECT_EQ(err.str().substr(drawn.size()), "\r\x1b[K");
}

// Terminal columns a line takes: two for each character outside ASCII (件, 残り).
size_t Cells(const std::string& line) {
  size_t cells = 0;
  for (unsigned char c : line)
    cells += c < 0x80 ? 1 : (c & 0xC0) != 0x80 ? 2 : 0;
  return cells;
}

TEST(ProgressBarTest, LineFitsTheTerminalCuttingFiguresFirst) {
  const ProgressFigures figures{
      .percent = 50, .records = 123456, .megabytes_per_second = 1.5, .seconds_left = 75};
  struct Case {
    unsigned columns;
    std::string line;
  };
  const Case kCases[] = {
      {80, "[##########..........]  50%  123456 件  1.5 MB/s  残り 1:15"},
      {60, "[##########..........]  50%  123456 件  1.5 MB/s  残り 1:15"},  // one column spare
      {59, "[##########..........]  50%  123456 件  残り 1:15"},            // speed goes first
      {50, "[##########..........]  50%  123456 件  残り 1:15"},
      {49, "[##########..........]  50%  123456 件"},
      {38, "[##########..........]  50%"},
      {28, "[##########..........]  50%"},
      {27, "[##########..........]"},  // then the share; then the bar narrows
      {22, "[#########..........]"},
      {12, "[####.....]"},
      {6, "[#..]"},
      {5, ""},  // no room for a bar worth drawing
      {0, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.columns);
    EXPECT_EQ(ProgressLine(figures, 0.5, c.columns), c.line);
  }
  // Never as wide as the terminal, whatever the figures.
  const ProgressFigures wide{.percent = 100,
                             .records = 18'446'744'073'709'551'615ull,
                             .megabytes_per_second = 99999.9,
                             .seconds_left = 3'600'000};
  for (unsigned columns = 0; columns <= 200; ++columns) {
    SCOPED_TRACE(columns);
    for (const ProgressFigures& f : {figures, wide})
      EXPECT_LT(Cells(ProgressLine(f, 1.0, columns)), std::max(columns, 1u));
  }
}

TEST(ProgressBarTest, AsksTheTerminalWidthAtEachDrawing) {
  FakeClock clock;
  std::ostringstream err;
  unsigned columns = 80;
  ProgressBar bar(err, clock, 1000, [&] { return columns; });
  clock.now += std::chrono::seconds(1);
  bar.Update(1, 500);
  EXPECT_NE(err.str().find("MB/s"), std::string::npos) << err.str();
  columns = 30;  // the window was made narrower
  err.str("");
  clock.now += std::chrono::seconds(1);
  bar.Update(2, 600);
  EXPECT_EQ(err.str(), "\r[############........]  60%\x1b[K");
}

}  // namespace
}  // namespace tsuzurion
