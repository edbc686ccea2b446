/*
 * Checks how window settings turn into text and back, how a window is placed on the screen, and
 * how the restore and save steps use the settings file. The conversion and placement tests are
 * plain tables. The file tests share a fixture that pretends the executable lies in a temporary
 * folder, so the settings file is found there. A fake window logs every setter call for the
 * restore tests, and has its fields set directly before a save. Later tests cover keys saved only
 * once used, failed saves, huge files and a full round trip.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/executable_path.h"
#include "platform/private_profile.h"
#include "temp_folder.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// Narrows each UTF-16 unit to one char, without any conversion, so the result is right for ASCII
// only. The texts compared through it are ASCII; other text passes through it only in failure
// messages.
std::string Utf8(const std::u16string& text) {
  return std::string(text.begin(), text.end());
}

// Seven significant digits, never an exponent, and no sign on zero. For 12345678 the eighth digit
// rounds the seventh up, and a 0 fills its place: 12345680. The largest float keeps 3402823 and is
// filled up with zeros in the same way.
TEST(NumberText, WritesPositions) {
  struct Case {
    float value;
    const char* expected;
  };
  const Case kCases[] = {
      {0.0f, "0"},
      {-0.0f, "0"},
      {1200.0f, "1200"},
      {-345.0f, "-345"},
      {1.5f, "1.5"},
      {-2.5f, "-2.5"},
      {1200.25f, "1200.25"},
      {0.1f, "0.1"},  // 0.100000001... shown with seven digits
      {1.0f / 3, "0.3333333"},
      {0.00001f, "0.00001"},
      {1234567.0f, "1234567"},
      {1234567.5f, "1234568"},    // seven digits: the half goes to the even neighbour
      {12345678.0f, "12345680"},  // no exponent, no separators
      {40000.0f, "40000"},
      {-40000.0f, "-40000"},
      {1e20f, "100000000000000000000"},
      {std::numeric_limits<float>::max(), "340282300000000000000000000000000000000"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Utf8(NumberText(c.value)), c.expected) << c.value;
  }
}

// Reads as far as the text makes a number and ignores the rest; where no number starts, the value
// is 0. Leading spaces are skipped, but a tab is not, and a sign must stand right before the
// number. An exponent counts only if it has digits: "12e3x" is 12000, while "1e+" is 1.
TEST(NumericValue, ReadsTheLeadingNumber) {
  struct Case {
    const char16_t* text;
    double expected;
  };
  const Case kCases[] = {
      {u"  1200  ", 1200},
      {u"1200abc", 1200},
      {u"abc", 0},
      {u"-345", -345},
      {u"1.5", 1.5},
      {u"2.5", 2.5},
      {u"1e3", 1000},
      {u"", 0},
      {u"40000", 40000},
      {u"-40000", -40000},
      {u"99999999999", 99999999999},
      {u"1e39", 1e39},
      {u"+7", 7},
      {u".5", 0.5},
      {u"5.", 5},
      {u"-.25", -0.25},
      {u"1E+2", 100},
      {u"25e-2", 0.25},
      {u"12e3x", 12000},
      {u"1e", 1},
      {u"1e+", 1},
      {u"1.2.3", 1.2},
      {u"1,234", 1},
      {u"1 2", 1},
      {u"-", 0},
      {u".", 0},
      {u"- 5", 0},
      {u"\t5", 0},
      {u"0x10", 0},
      {u"inf", 0},
      {u"nan", 0},
      {u"\uFF11\uFF12", 0},  // full-width digits are not digits
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(NumericValue(c.text), c.expected) << Utf8(c.text);
  }
  // Too large even for a double, the number becomes infinity here. The position and option tests
  // below expect 0 for the same text, so those conversions have to handle infinity themselves.
  EXPECT_EQ(NumericValue(u"1e999"), std::numeric_limits<double>::infinity());
}

// A float reaches to about 3.4e38, so 3e38 stays and 1e39 becomes 0 instead of infinity. Positions
// far off the screen, such as 99999, are kept; moving the window back is a separate step.
TEST(PositionValue, KeepsWhatSinglePrecisionHolds) {
  struct Case {
    const char16_t* text;
    float expected;
  };
  const Case kCases[] = {
      {u"-1500", -1500}, {u"99999", 99999}, {u"0.1", 0.1f}, {u"3e38", 3e38f},
      {u"abc", 0},       {u"1e39", 0},      {u"-1e39", 0},  {u"1e999", 0},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(PositionValue(c.text), c.expected) << Utf8(c.text);
  }
}

// Rounds first, halves to the even neighbour (0.5 to 0, 1.5 and 2.5 to 2), and then lets only 0, 1
// and 2 through. The range has to be checked before narrowing: cut to 16 bits 65537 would be 1,
// and cut to 32 bits so would 4294967297.
TEST(OptionValue, RoundsAndKeepsOnlyCheckBoxStates) {
  struct Case {
    const char16_t* text;
    int expected;
  };
  const Case kCases[] = {
      {u"0", 0},     {u"1", 1},      {u"2", 2},          {u"  1  ", 1}, {u"1abc", 1},
      {u"0.5", 0},   {u"0.51", 1},   {u"1.5", 2},        {u"2.5", 2},   {u"-0.5", 0},
      {u"1e0", 1},   {u"3", 0},      {u"-1", 0},         {u"1e3", 0},   {u"abc", 0},
      {u"32767", 0}, {u"40000", 0},  {u"-40000", 0},     {u"65537", 0}, {u"65538", 0},
      {u"1e999", 0}, {u"-1e999", 0}, {u"4294967297", 0},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(OptionValue(c.text), c.expected) << Utf8(c.text);
  }
}

// Values outside 0 to 2 are written as 0, the same value that reading gives for them.
TEST(OptionText, WritesCheckBoxStates) {
  struct Case {
    int value;
    const char* expected;
  };
  const Case kCases[] = {{0, "0"}, {1, "1"}, {2, "2"}, {3, "0"}, {-1, "0"}};
  for (const Case& c : kCases) {
    EXPECT_EQ(Utf8(OptionText(c.value)), c.expected) << c.value;
  }
}

// The height is the sum of the two pixel heights times the twips per pixel: (1000 + 23) * 15 =
// 15345. Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. In the last row the sum
// alone, 4000000000, is beyond 32 bits, so it must be formed in a wider type, and the result stops
// at the largest int32_t.
TEST(GetUsableScreenHeight, RoundsHalfToEven) {
  struct Case {
    ScreenMetrics metrics;
    int32_t expected;
  };
  const Case kCases[] = {
      {{1000, 23, 15, 0}, 15345},
      {{1017, 23, 12, 0}, 12480},
      {{0, 0, 15, 0}, 0},
      {{4, 1, 0.5, 0}, 2},    // 2.5
      {{6, 1, 0.5, 0}, 4},    // 3.5
      {{-5, 0, 0.5, 0}, -2},  // -2.5
      {{2000000000, 2000000000, 15, 0}, std::numeric_limits<int32_t>::max()},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(mod_RGN_Proc::GetUsableScreenHeight(c.metrics), c.expected)
        << c.metrics.cyFullScreenPixels << " " << c.metrics.cyCaptionPixels;
  }
}

TEST(OnVisibleScreen, MovesAWindowOnlyWhenPartOfItWouldBeUnseen) {
  // Twips at 15 a pixel: a 1280 x 1024 primary with a 40-pixel panel below, a 1920 x 1080 monitor
  // to its right, and the window 508 x 447 pixels.
  const TwipsArea kPrimary{0, 0, 19200, 14760};
  const TwipsArea kRight{19200, 0, 28800, 16200};
  // 508 * 15 and 447 * 15. On the primary the window therefore fits up to left 19200 - 7620 =
  // 11580 and top 14760 - 6705 = 8055.
  const double kWidth = 7620, kHeight = 6705;
  struct Case {
    const char* name;
    std::vector<TwipsArea> areas;
    double left, top;
    double want_left, want_top;
  };
  // Each direction is corrected on its own, and only as far as needed. At left 18000 the window
  // has 1200 twips on the primary and 6420 on the right monitor, so it goes to 19200; at 15000 it
  // has 4200 and 3420, so it goes back to 11580. At left 40000 it ends at 47620, within the right
  // monitor's 48000, so only its top moves, to 9495. With no areas known the position stays as it
  // is.
  const Case kCases[] = {
      {"on the primary", {kPrimary}, 1500, 750, 1500, 750},
      {"touching the corners",
       {kPrimary},
       19200 - kWidth,
       14760 - kHeight,
       19200 - kWidth,
       14760 - kHeight},
      {"partly off the right and the bottom",
       {kPrimary},
       15000,
       12000,
       19200 - kWidth,
       14760 - kHeight},
      {"partly off the left and the top", {kPrimary}, -3000, -15, 0, 0},
      {"under the panel", {kPrimary}, 300, 9000, 300, 14760 - kHeight},
      // Saved at half the scale: twice as far as the screen now reaches.
      {"saved at another scale", {{0, 0, 9600, 7380}}, 10500, 9000, 9600 - kWidth, 7380 - kHeight},
      {"on the second monitor", {kPrimary, kRight}, 30000, 6000, 30000, 6000},
      {"the second monitor gone", {kPrimary}, 30000, 6000, 19200 - kWidth, 6000},
      // Across the seam the window goes to the monitor that holds most of it.
      {"across the seam, mostly right", {kPrimary, kRight}, 18000, 600, 19200, 600},
      {"across the seam, mostly left", {kPrimary, kRight}, 15000, 600, 19200 - kWidth, 600},
      {"below both: the nearer", {kPrimary, kRight}, 40000, 30000, 40000, 16200 - kHeight},
      {"far off: the nearer", {kPrimary, kRight}, -90000, 3000, 0, 3000},
      // Larger than the monitor: its top-left corner stays on it.
      {"larger than the monitor", {{0, 0, 6000, 6000}}, 500, 500, 0, 0},
      {"nothing known", {}, -90000, 99999, -90000, 99999},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const TwipsArea moved = OnVisibleScreen({c.left, c.top, kWidth, kHeight}, c.areas);
    EXPECT_EQ(moved.left, c.want_left);
    EXPECT_EQ(moved.top, c.want_top);
    // Size never changes, not even for a window larger than the monitor.
    EXPECT_EQ(moved.width, kWidth);
    EXPECT_EQ(moved.height, kHeight);
  }
}

// Tests whose settings file lies in a fresh folder, beside a pretended executable. A folder that
// takes no settings file sends them to XDG_CONFIG_HOME, here a folder of the test's own.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The executable need not exist; its path alone decides where the settings file is looked for.
    OverrideExecutablePath(folder_ / "tsuzurion");
    setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
  }
  void TearDown() override {
    OverrideExecutablePath(std::nullopt);
    // Cleared here for the tests that set a hook and do not clear it themselves, or that stop at a
    // failed assertion.
    SetPrivateProfileWriteHook({});
    unsetenv("XDG_CONFIG_HOME");
  }
  // The settings file is named after the executable, with .ini as the extension; the test with
  // renamed.bin shows that an existing extension is replaced.
  std::string Path() const { return folder_ / "tsuzurion.ini"; }

  TempFolder folder_;
};

// The last row needs care with its numbers. The value is one byte and 200 characters of three
// bytes, cut to 510 bytes. After the first byte 509 remain, which is 169 characters and two bytes
// of the next one. These two are dropped, and the rest must still be read as UTF-8, not as code
// page 932.
TEST_F(SettingsFile, GetIniStringReadsOneValue) {
  const std::string kJapanese = "\xE3\x81\x82";  // あ
  struct Case {
    const char* name;
    std::optional<std::string> file;
    std::u16string expected;
  };
  const Case kCases[] = {
      {"no file", std::nullopt, u""},
      {"plain value", "[Data]\r\nX=1200\r\n", u"1200"},
      {"blanks around", "[Data]\nX=\t  1200  \t\n", u"1200"},
      {"only blanks", "[Data]\nX=   \n", u""},
      {"section and key in other case", "[data]\nx=5\n", u"5"},
      {"key missing", "[Data]\nY=5\n", u""},
      {"hand-written UTF-8", "[Data]\nX=" + kJapanese + "1\n", u"\u30421"},
      {"hand-written code page 932", "[Data]\nX=\x82\xA0\x31\n", u"\u30421"},
      {"cut to 510 bytes", "[Data]\nX=" + std::string(600, '7') + "\n", std::u16string(510, u'7')},
      {"cut inside a character",
       [&] {
         std::string v = "a";
         for (int i = 0; i < 200; ++i)
           v += kJapanese;
         return "[Data]\nX=" + v + "\n";
       }(),
       u"a" + std::u16string(169, u'\u3042')},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Every case uses the same path, so the file of the case before has to go; otherwise a case
    // without a file would read the old one.
    std::filesystem::remove(Path());
    if (c.file)
      WriteFile(Path(), *c.file);
    EXPECT_EQ(mod_RGN_UserFunction::GetIniString(u"Data", u"X"), c.expected);
  }
}

// The path must not be remembered between calls. Once the executable is said to be elsewhere, the
// value 1 is no longer found, and the next write goes to the new place and leaves the first file
// alone.
TEST_F(SettingsFile, PathIsBuiltForEveryCall) {
  mod_RGN_UserFunction::PutIniString(u"Data", u"X", u"1");
  EXPECT_EQ(ReadFile(Path()), "[Data]\nX=1\n");
  TempFolder other;
  OverrideExecutablePath(other / "renamed.bin");
  EXPECT_EQ(mod_RGN_UserFunction::GetIniString(u"Data", u"X"), u"");
  mod_RGN_UserFunction::PutIniString(u"Data", u"X", u"2");
  EXPECT_EQ(ReadFile(other / "renamed.ini"), "[Data]\nX=2\n");
  EXPECT_EQ(ReadFile(Path()), "[Data]\nX=1\n");
}

// A put that fails tells the caller nothing and must not throw; the unchanged file is the one sign
// of it.
TEST_F(SettingsFile, FailedPutIsSilent) {
  WriteFile(Path(), "[Data]\nX=1\n");
  SetPrivateProfileWriteHook([] { return false; });
  mod_RGN_UserFunction::PutIniString(u"Data", u"X", u"2");
  EXPECT_EQ(ReadFile(Path()), "[Data]\nX=1\n");
  OverrideExecutablePath(folder_ / "tsuzurion.ini/sub/tsuzurion");  // folder under a plain file
  WriteFile(folder_ / "config", "");  // and XDG_CONFIG_HOME a plain file
  mod_RGN_UserFunction::PutIniString(u"Data", u"X", u"3");
  EXPECT_EQ(ReadFile(Path()), "[Data]\nX=1\n");
}

// When the executable's folder takes no files, writing moves to a tsuzurion folder under
// XDG_CONFIG_HOME. The test does not create that folder or its parent, so the put has to make
// both.
TEST_F(SettingsFile, ReadOnlyFolderSavesInTheConfigFolder) {
  const std::string bin = folder_ / "bin";
  std::filesystem::create_directory(bin);
  OverrideExecutablePath(bin + "/tsuzurion");
  std::filesystem::permissions(
      bin, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Permission bits do not stop root, for whom the fallback would never be used, so the test asks
  // for the real access instead of trusting the mode.
  if (access(bin.c_str(), W_OK) == 0)
    GTEST_SKIP() << "this user writes into read-only folders (root)";
  mod_RGN_UserFunction::PutIniString(u"Data", u"X", u"1");
  EXPECT_EQ(ReadFile(folder_ / "config/tsuzurion/tsuzurion.ini"), "[Data]\nX=1\n");
  // Reading has to choose the same place as writing did, or a saved value would not be found
  // again.
  EXPECT_EQ(mod_RGN_UserFunction::GetIniString(u"Data", u"X"), u"1");
  const auto made = std::filesystem::status(folder_ / "config/tsuzurion").permissions();
  // The new folder is open to its owner alone, mode 0700; the mask limits the comparison to the
  // permission bits.
  EXPECT_EQ(made & std::filesystem::perms::all, std::filesystem::perms::owner_all);
  std::filesystem::permissions(bin, std::filesystem::perms::owner_all);
}

// Records what the steps do to the window.
class FakeWindow : public PlacedWindow {
 public:
  // The getters return plain fields, which tests may set directly. Only the setters write to the
  // log, so the log holds exactly the calls made by the code under test, in their order.
  float Left() const override { return left; }
  float Top() const override { return top; }
  float OuterWidth() const override { return width; }
  float OuterHeight() const override { return height; }
  void SetLeft(float twips) override {
    log.push_back("left " + Text(twips));
    left = twips;
  }
  void SetTop(float twips) override {
    log.push_back("top " + Text(twips));
    top = twips;
  }
  int Check1Value() const override { return check1; }
  int Check2Value() const override { return check2; }
  void SetCheck1Value(int value) override {
    log.push_back("check1 " + std::to_string(value));
    check1 = value;
  }
  void SetCheck2Value(int value) override {
    log.push_back("check2 " + std::to_string(value));
    check2 = value;
  }
  int NamesValue() const override { return names; }
  void SetNamesValue(int value) override {
    log.push_back("names " + std::to_string(value));
    names = value;
  }

  // Uses the same number format as the settings file, so fractions such as 6607.5 show in the log.
  static std::string Text(float twips) { return Utf8(NumberText(twips)); }

  // The default size decides the centred position expected in several tests, so changing it means
  // working out those numbers again.
  float left = 0, top = 0, width = 6000, height = 4500;
  int check1 = 0, check2 = 0, names = 0;
  std::vector<std::string> log;
};

// 1280 x 1024 pixels at 96 dpi, 40 pixels of panel: usable height 15 * (961 + 23) = 14760 twips.
const ScreenMetrics kScreen{961, 23, 15, 19200};

// X decides everything: if it is missing or blank, the window is centred and the other keys are
// ignored, even options that are on. If X has any text, the position comes from the file, with 0
// for a missing Y or for text that is no number. An option with no value is not set at all, while
// one with a value out of range is set to 0.
TEST_F(SettingsFile, RestoreStep) {
  using Log = std::vector<std::string>;
  // (19200 - 6000) / 2 = 6600 and (14760 - 4500) / 2 = 5130, from the size of the fake window and
  // the usable screen.
  const Log kCentred = {"left 6600", "top 5130"};
  struct Case {
    const char* name;
    std::optional<std::string> file;
    Log expected;
  };
  const Case kCases[] = {
      {"first start", std::nullopt, kCentred},
      {"X missing, options on", "[Data]\nY=5\nCYOON=1\nN=1\n", kCentred},
      {"X blank", "[Data]\nX=   \nY=5\nCYOON=1\nN=1\n", kCentred},
      {"X in another section", "[Other]\nX=5\n[Data]\nCYOON=1\n", kCentred},
      {"X only", "[Data]\nX=100\n", {"left 100", "top 0"}},
      {"X letters", "[Data]\nX=abc\nY=7\n", {"left 0", "top 7"}},
      {"spaces and text behind", "[Data]\nX=  1200  \nY=300abc\n", {"left 1200", "top 300"}},
      {"off the screen",
       "[Data]\nX=-1500\nY=99999\nCYOON=1\nN=0\n",
       {"left -1500", "top 99999", "check1 1", "check2 0"}},
      {"fraction", "[Data]\nX=0.5\nY=-7.25\n", {"left 0.5", "top -7.25"}},
      {"empty options untouched", "[Data]\nX=1\nY=2\nCYOON=\nN=  \n", {"left 1", "top 2"}},
      {"third state and nonsense",
       "[Data]\nX=1\nY=2\nCYOON=2\nN=7\n",
       {"left 1", "top 2", "check1 2", "check2 0"}},
      {"beyond 16 bits",
       "[Data]\nX=1\nY=2\nCYOON=65537\nN=-40000\n",
       {"left 1", "top 2", "check1 0", "check2 0"}},
      {"halves",
       "[Data]\nX=1\nY=2\nCYOON=1.5\nN=0.5\n",
       {"left 1", "top 2", "check1 2", "check2 0"}},
      {"beyond single precision",
       "[data]\nx=1e39\ny=-1e999\nn=1\n",
       {"left 0", "top 0", "check2 1"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Path());
    if (c.file)
      WriteFile(Path(), *c.file);
    FakeWindow window;
    RestoreWindowSettings(window, kScreen);
    EXPECT_EQ(window.log, c.expected);
    // Where the case has no file, both sides are empty optionals, so this also checks that the
    // restore step did not create one.
    EXPECT_EQ(ReadFile(Path()), c.file) << "the restore step wrote to the file";
  }
}

// The saved position is set first as it stands and then corrected, which is why a coordinate can
// appear twice in the log. The corrections are 19200 - 6000 = 13200 for the left and 14760 - 4500
// = 10260 for the top. A coordinate that already fits is not set again.
TEST_F(SettingsFile, RestoreMovesOnlyASavedPositionOntoTheScreen) {
  const std::vector<TwipsArea> kAreas = {{0, 0, 19200, 14760}};
  struct Case {
    const char* name;
    std::optional<std::string> file;
    std::vector<std::string> expected;
  };
  const Case kCases[] = {
      {"on the screen", "[Data]\nX=1500\nY=750\n", {"left 1500", "top 750"}},
      {"off it", "[Data]\nX=-1500\nY=99999\n", {"left -1500", "top 99999", "left 0", "top 10260"}},
      {"off one side", "[Data]\nX=18000\nY=750\n", {"left 18000", "top 750", "left 13200"}},
      // Centring is on the primary screen already, and the usable height is not the area's.
      {"centred", std::nullopt, {"left 6600", "top 5130"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Path());
    if (c.file)
      WriteFile(Path(), *c.file);
    FakeWindow window;
    RestoreWindowSettings(window, kScreen, kAreas);
    EXPECT_EQ(window.log, c.expected);
  }
}

// The first window gives whole numbers: (19215 - 6001) / 2 = 6607 and (985 * 15 - 4501) / 2 =
// 5137. The second gives halves: (19215 - 6000) / 2 = 6607.5 and (14760 - 4501) / 2 = 5129.5,
// which whole-number division would lose.
TEST_F(SettingsFile, CentresInFloatingPoint) {
  FakeWindow window;
  window.width = 6001;
  window.height = 4501;
  RestoreWindowSettings(window, ScreenMetrics{962, 23, 15, 19215});
  EXPECT_EQ(window.log, (std::vector<std::string>{"left 6607", "top 5137"}));
  window.log.clear();
  window.width = 6000;
  RestoreWindowSettings(window, ScreenMetrics{961, 23, 15, 19215});
  EXPECT_EQ(window.log, (std::vector<std::string>{"left 6607.5", "top 5129.5"}));
}

// Starting without a file, the keys appear in the order in which the save step passes them.
// Positions are saved as they are, off the screen or with a fraction.
TEST_F(SettingsFile, SaveStepWritesFourKeysInOrder) {
  struct Case {
    float left, top;
    int check1, check2;
    const char* expected;
  };
  const Case kCases[] = {
      {6600, 5130, 0, 0, "[Data]\nX=6600\nY=5130\nCYOON=0\nN=0\n"},
      {-1500, 99999, 1, 0, "[Data]\nX=-1500\nY=99999\nCYOON=1\nN=0\n"},
      {0.5f, -7.25f, 0, 1, "[Data]\nX=0.5\nY=-7.25\nCYOON=0\nN=1\n"},
      {1, 2, 2, 1, "[Data]\nX=1\nY=2\nCYOON=2\nN=1\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.expected);
    std::filesystem::remove(Path());
    FakeWindow window;
    window.left = c.left, window.top = c.top, window.check1 = c.check1, window.check2 = c.check2;
    SaveWindowSettings(window);
    EXPECT_EQ(ReadFile(Path()), c.expected);
    // Saving only reads the window; a setter called here would have left an entry.
    EXPECT_TRUE(window.log.empty());
  }
}

// NAMES is written if the mode is on or if the file already has the key; otherwise a file of four
// keys stays one. Turning the mode off therefore writes NAMES=0 over the old line instead of
// removing it.
TEST_F(SettingsFile, NamesModeKeyIsKeptOnlyOnceItWasOn) {
  struct Case {
    const char* name;
    std::optional<std::string> before;
    int names;
    const char* after;
    // Compared only for cases with a starting file, so the list is left empty where there is none.
    std::vector<std::string> restored;  // what the restore step of `before` sets
  };
  // In the hand-edited row NAMES keeps its place as the third line, while CYOON and N, missing
  // before, are added behind it.
  const Case kCases[] = {
      {"never on: the file keeps its four keys",
       "[Data]\nX=1\nY=2\nCYOON=0\nN=0\n",
       0,
       "[Data]\nX=1\nY=2\nCYOON=0\nN=0\n",
       {"left 1", "top 2", "check1 0", "check2 0"}},
      {"turned on", std::nullopt, 1, "[Data]\nX=1\nY=2\nCYOON=0\nN=0\nNAMES=1\n", {}},
      {"turned off again",
       "[Data]\nX=1\nY=2\nCYOON=0\nN=0\nNAMES=1\n",
       0,
       "[Data]\nX=1\nY=2\nCYOON=0\nN=0\nNAMES=0\n",
       {"left 1", "top 2", "check1 0", "check2 0", "names 1"}},
      // Only 1 is on; the third state of the other two has no meaning here.
      {"hand-edited",
       "[Data]\nX=1\nY=2\nNAMES=2\n",
       0,
       "[Data]\nX=1\nY=2\nNAMES=0\nCYOON=0\nN=0\n",
       {"left 1", "top 2", "names 0"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Path());
    if (c.before) {
      WriteFile(Path(), *c.before);
      FakeWindow restored;
      RestoreWindowSettings(restored, kScreen);
      EXPECT_EQ(restored.log, c.restored);
    }
    FakeWindow window;
    window.left = 1, window.top = 2, window.names = c.names;
    SaveWindowSettings(window);
    EXPECT_EQ(ReadFile(Path()), c.after);
  }
}

// A window with the ASCII box and the option of guessed readings, as the main window has.
class OptionsWindow : public FakeWindow {
 public:
  int AsciiValue() const override { return ascii; }
  void SetAsciiValue(int value) override {
    log.push_back("ascii " + std::to_string(value));
    ascii = value;
  }
  int GuessValue() const override { return guess; }
  void SetGuessValue(int value) override {
    log.push_back("guess " + std::to_string(value));
    guess = value;
  }
  int ascii = 0, guess = 0;
};

// `text` with each {K} replaced by `key`, each {k} by `lower`.
std::string WithKey(std::string text, const std::string& key, const std::string& lower) {
  // Turns "{K}=1" into "ASCII=1" for the key ASCII. Both marks are three characters long, which is
  // the 3 in the replacement. The search goes on from the place just replaced, so a name must not
  // contain its own mark, or the loop would not end.
  for (const auto& [mark, name] : {std::pair{"{K}", key}, std::pair{"{k}", lower}}) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
      text.replace(at, 3, name);
  }
  return text;
}

// Both options follow the same rule as NAMES, so one table with placeholders runs once for each of
// them. The option not under test stays 0 and has no key in the file, so its key must not appear
// in the result.
TEST_F(SettingsFile, OptionKeysAreKeptOnlyOnceTheyWereOn) {
  struct Option {
    std::string key, lower;  // the key as saved, and as the restore step names the box
    // A pointer to the member that belongs to the key, so that the loop can set either option
    // through the same line of code.
    int OptionsWindow::*value;
  };
  const Option kOptions[] = {{"ASCII", "ascii", &OptionsWindow::ascii},
                             {"GUESS", "guess", &OptionsWindow::guess}};
  struct Case {
    const char* name;
    std::optional<std::string> before;
    int value;  // set before saving
    const char* after;
    std::vector<std::string> restored;  // what the restore step of `before` sets after the position
  };
  const Case kCases[] = {
      {"never on: the file keeps its four keys",
       "[Data]\nX=1\nY=2\n",
       0,
       "[Data]\nX=1\nY=2\nCYOON=0\nN=0\n",
       {}},
      {"turned on", std::nullopt, 1, "[Data]\nX=1\nY=2\nCYOON=0\nN=0\n{K}=1\n", {}},
      {"on in the file",
       "[Data]\nX=1\nY=2\n{K}=1\n",
       1,
       "[Data]\nX=1\nY=2\n{K}=1\nCYOON=0\nN=0\n",
       {"{k} 1"}},
      // The key's name in any case, kept as the file has it.
      {"turned off again",
       "[Data]\nX=1\nY=2\n{k}=1\n",
       0,
       "[Data]\nX=1\nY=2\n{k}=0\nCYOON=0\nN=0\n",
       {"{k} 1"}},
      // Only 1 is on.
      {"hand-edited",
       "[Data]\nX=1\nY=2\n{K}=2\n",
       0,
       "[Data]\nX=1\nY=2\n{K}=0\nCYOON=0\nN=0\n",
       {"{k} 0"}},
  };
  for (const Option& o : kOptions) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(o.key + ": " + c.name);
      std::filesystem::remove(Path());
      if (c.before) {
        WriteFile(Path(), WithKey(*c.before, o.key, o.lower));
        OptionsWindow restored;
        RestoreWindowSettings(restored, kScreen);
        // Every starting file of the table has X=1 and Y=2, so these two steps come first, and the
        // case lists only what follows.
        std::vector<std::string> expected = {"left 1", "top 2"};
        for (const std::string& step : c.restored)
          expected.push_back(WithKey(step, o.key, o.lower));
        EXPECT_EQ(restored.log, expected);
      }
      OptionsWindow window;
      window.left = 1, window.top = 2, window.*o.value = c.value;
      SaveWindowSettings(window);
      EXPECT_EQ(ReadFile(Path()), WithKey(c.after, o.key, o.lower));
    }
  }
}

// A window with passport mode, as the main window has.
class PassportWindow : public FakeWindow {
 public:
  int PassportValue() const override { return passport; }
  PassportStyle PassportStyleValue() const override { return style; }
  void SetPassportValue(int value) override {
    log.push_back("passport " + std::to_string(value));
    passport = value;
  }
  void SetPassportStyleValue(PassportStyle value) override {
    // Logs the style by its name, the same kind of text that the settings file holds.
    log.push_back("style " + Utf8(PassportStyleName(value)));
    style = value;
  }
  int passport = 0;
  // The style that remains when the file has none or an unknown one.
  PassportStyle style = PassportStyle::Omit;
};

// PASSPORT and PASSPORTSTYLE are saved together, once the mode is on or the file already has them.
// With the mode off and no keys, even a changed style is not saved. Style names are read in any
// case and written in lower case: KEEP comes back as keep. An unknown name such as ohh sets
// nothing, and the next save replaces it with the window's style. Unlike NAMES, the value 2 is
// kept here.
TEST_F(SettingsFile, PassportKeysRestoredAndSavedOnlyOnceUsed) {
  struct Case {
    const char* name;
    std::optional<std::string> file;
    std::vector<std::string> restored;  // after left and top
    int passport;                       // then set before saving
    PassportStyle style;
    const char* saved;
  };
  const Case kCases[] = {
      {"no keys, stays off: the file keeps its four keys",
       "[Data]\nX=1\nY=2\n",
       {},
       0,
       PassportStyle::Oh,
       "[Data]\nX=1\nY=2\nCYOON=0\nN=0\n"},
      {"no keys, turned on",
       std::nullopt,
       {},
       1,
       PassportStyle::Oh,
       "[Data]\nX=1\nY=2\nCYOON=0\nN=0\nPASSPORT=1\nPASSPORTSTYLE=oh\n"},
      {"on in the file, turned off",
       "[Data]\nX=1\nY=2\nPASSPORT=1\nPASSPORTSTYLE=KEEP\n",
       {"passport 1", "style keep"},
       0,
       PassportStyle::Keep,
       "[Data]\nX=1\nY=2\nPASSPORT=0\nPASSPORTSTYLE=keep\nCYOON=0\nN=0\n"},
      {"unknown style ignored",
       "[Data]\nX=1\nY=2\nPASSPORT=2\nPASSPORTSTYLE=ohh\n",
       {"passport 2"},
       2,
       PassportStyle::Omit,
       "[Data]\nX=1\nY=2\nPASSPORT=2\nPASSPORTSTYLE=omit\nCYOON=0\nN=0\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Path());
    if (c.file)
      WriteFile(Path(), *c.file);
    PassportWindow window;
    RestoreWindowSettings(window, kScreen);
    // Without a file the restore step centres the window, which other tests check, so the log is
    // compared only where there is a file.
    if (c.file) {
      std::vector<std::string> expected = {"left 1", "top 2"};
      expected.insert(expected.end(), c.restored.begin(), c.restored.end());
      EXPECT_EQ(window.log, expected);
    }
    // Puts the window into the state to be saved by assigning fields, whatever the restore step
    // did to it.
    window.left = 1, window.top = 2;
    window.passport = c.passport, window.style = c.style;
    SaveWindowSettings(window);
    EXPECT_EQ(ReadFile(Path()), c.saved);
  }
}

// The four values must reach the file in a single write. With one write for each key the hook
// would run more than once, and a failure between them could leave a new X beside an old Y.
TEST_F(SettingsFile, SaveStepIsOneReplacement) {
  const std::string kOld = "[Data]\nX=1\nY=2\nCYOON=0\nN=0\n";
  WriteFile(Path(), kOld);
  int hooks = 0;
  SetPrivateProfileWriteHook([&] {
    ++hooks;
    return false;  // the write fails half way
  });
  FakeWindow window;
  window.left = 500, window.top = 600, window.check1 = 1, window.check2 = 1;
  SaveWindowSettings(window);
  EXPECT_EQ(hooks, 1);
  EXPECT_EQ(ReadFile(Path()), kOld);  // no key new and another old
  SetPrivateProfileWriteHook({});
  // The same window is saved again without the hook, which shows that the failed attempt left
  // nothing in the way of a later one.
  SaveWindowSettings(window);
  EXPECT_EQ(ReadFile(Path()), "[Data]\nX=500\nY=600\nCYOON=1\nN=1\n");
}

// A save that cannot write says where and why; the old file, if any, stays as it was.
TEST_F(SettingsFile, FailedSaveSaysWhichFileAndWhy) {
  const std::string kOld = "[Data]\nX=1\nY=2\nCYOON=0\nN=0\n";
  const std::string kLongFolder = folder_ / std::string(PATH_MAX, 'l');
  struct Case {
    const char* name;
    // Each case sets up both places, since the executable's folder is tried first and
    // XDG_CONFIG_HOME after it.
    std::string exe;          // the pretended executable
    std::string config_home;  // XDG_CONFIG_HOME
    bool read_only_file;
    bool failing_write;  // the write fails half way, as on a full disk
    std::string path;    // the file the message names
    int error;
  };
  // An error of 0 marks the case that must succeed. A write stopped by the hook is reported as
  // EIO, while the other errors come from the place itself.
  const Case kCases[] = {
      {"saved", folder_ / "tsuzurion", folder_ / "config", false, false, Path(), 0},
      {"read-only file", folder_ / "tsuzurion", folder_ / "config", true, false, Path(), EACCES},
      {"write fails half way", folder_ / "tsuzurion", folder_ / "config", false, true, Path(), EIO},
      // No portable folder, and XDG_CONFIG_HOME is a plain file.
      {"config home a file", folder_ / "plain/sub/tsuzurion", folder_ / "plain", false, false,
       folder_ / "plain/tsuzurion/tsuzurion.ini", ENOTDIR},
      {"path over PATH_MAX", kLongFolder + "/tsuzurion", kLongFolder, false, false,
       kLongFolder + "/tsuzurion/tsuzurion.ini", ENAMETOOLONG},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    WriteFile(Path(), kOld);
    chmod(Path().c_str(), c.read_only_file ? 0444 : 0644);
    WriteFile(folder_ / "plain", "");
    OverrideExecutablePath(c.exe);
    setenv("XDG_CONFIG_HOME", c.config_home.c_str(), 1);
    // The hook refers to the current case, so it is replaced in every round and cleared right
    // after the save.
    SetPrivateProfileWriteHook([&] { return !c.failing_write; });
    FakeWindow window;
    window.left = 500, window.top = 600;
    const std::optional<SettingsSaveProblem> problem = SaveWindowSettings(window);
    SetPrivateProfileWriteHook({});
    if (c.error == 0) {
      EXPECT_FALSE(problem);
      EXPECT_EQ(ReadFile(Path()), "[Data]\nX=500\nY=600\nCYOON=0\nN=0\n");
      continue;
    }
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->path, c.path);
    EXPECT_EQ(problem->error, c.error);
    EXPECT_EQ(ReadFile(Path()), kOld);
    // The message is for the user, so its wording is left open; it has to contain the full path
    // and the system's own text for the error.
    const std::string message = Utf16ToUtf8(SaveProblemMessage(*problem));
    EXPECT_NE(message.find(c.path), std::string::npos) << message;
    EXPECT_NE(message.find(std::strerror(c.error)), std::string::npos) << message;
  }
  chmod(Path().c_str(), 0644);
}

// A sparse gigabyte: the restore reads the file once, up to its cap, and finds what lies there.
TEST_F(SettingsFile, RestoreReadsAHugeFileOnceUpToTheCap) {
  WriteFile(Path(), "[Data]\r\nX=100\r\nY=200\r\nCYOON=1\rN=1\r");
  // Growing a file with truncate adds a hole that reads as zero bytes, without writing a gigabyte.
  // The CR behind N=1 ends that line, so the zeros do not become part of the value.
  ASSERT_EQ(truncate(Path().c_str(), off_t{1} << 30), 0);
  FakeWindow window;
  RestoreWindowSettings(window, kScreen);
  EXPECT_EQ(window.log, (std::vector<std::string>{"left 100", "top 200", "check1 1", "check2 1"}));
  // Never rewritten, since the rest of it could not be kept.
  SaveWindowSettings(window);
  struct stat st;
  ASSERT_EQ(stat(Path().c_str(), &st), 0);
  // Writing back only the part that was read would have cut the file down to about the cap, so the
  // unchanged size shows that the save was refused.
  EXPECT_EQ(st.st_size, off_t{1} << 30);
}

TEST_F(SettingsFile, RoundTripKeepsTheRestOfTheFile) {
  const std::string kData = TSUZURION_TEST_DATA_DIR;
  // Works on a copy in the temporary folder, so the sample in the test data is never changed.
  WriteFile(Path(), *ReadFile(kData + "/hand_written.ini"));
  FakeWindow saved;
  saved.left = -1500, saved.top = 2250, saved.check1 = 1, saved.check2 = 0;
  SaveWindowSettings(saved);
  const auto expected = ReadFile(kData + "/hand_written_saved.ini");
  ASSERT_TRUE(expected);
  // Compares every byte with a prepared result, so a change to any other line of the hand-written
  // file would show.
  EXPECT_EQ(ReadFile(Path()), *expected);

  FakeWindow restored;
  RestoreWindowSettings(restored, kScreen);
  EXPECT_EQ(restored.log,
            (std::vector<std::string>{"left -1500", "top 2250", "check1 1", "check2 0"}));
  // Saving what was just restored must change nothing: the numbers survive the way through text,
  // and repeated saves do not add lines or blanks.
  SaveWindowSettings(restored);
  EXPECT_EQ(ReadFile(Path()), *expected);
}

}  // namespace
}  // namespace tsuzurion
