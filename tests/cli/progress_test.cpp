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

}  // namespace
}  // namespace tsuzurion
