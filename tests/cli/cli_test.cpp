/*
 * Drives the command-line tool in-process: tests hand RunCli an argument list and string streams,
 * then compare exit status, standard output and standard error. The fixture gives a test its own
 * temporary folder and makes the tool believe its executable lies there, so the user.txt it finds
 * is under the test's control. The reading service is replaced by an echo factory, which leaves
 * kana as typed and kanji unread, so expected readings can be written by hand. Tests that need a
 * names source or a broken stream call RunCli themselves instead of going through the fixture's
 * helper. Most tests are tables of cases looped over with a trace that tells which case failed.
 */
#include "cli/cli.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "platform/executable_path.h"
#include "reading/passport.h"
#include "romaji/output_style.h"
#include "romaji/romaji.h"
#include "tests/fakes/fake_analysis.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

// Holds copies of the status and both texts, so a result can be kept and compared with a later run
// after the streams it came from are gone.
struct CliRun {
  int status;
  std::string out, err;
};

// The folder and the overridden executable path live for one test. factory_made_ is rewritten by
// each call of Cli, so it speaks of the latest run only.
class CliTest : public ::testing::Test {
 protected:
  // The process id in the folder's name keeps test processes that run at the same time apart.
  // Tests within one process reuse the same name one after another and rely on TearDown to leave
  // nothing behind.
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("tsuzurion-cli-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    // No user.txt beside this fake executable unless a test writes one.
    OverrideExecutablePath((folder_ / "tsuzurion-cli").string());
  }
  void TearDown() override {
    // The override outlives the fixture object unless it is taken back, and later tests in this
    // process would then look beside an executable in a deleted folder.
    OverrideExecutablePath(std::nullopt);
    std::filesystem::remove_all(folder_);
  }

  // Runs the tool once over input held in memory. By default standard error is no terminal and the
  // input size is unknown, so no progress display mixes with the messages under test. Passing
  // available as false gives a service that cannot start.
  CliRun Cli(const std::vector<std::string>& args, const std::string& input, bool available = true,
             const CliEnvironment& env = {.err_is_terminal = false, .input_size = {}, .cores = 3}) {
    std::istringstream in(input);
    std::ostringstream out, err;
    // Set inside the factory callback, so it becomes true only if RunCli asks for the service.
    // That lets a test prove that a command runs without one.
    bool made = false;
    const int status = RunCli(
        args, in, out, err,
        [&] {
          made = true;
          return std::make_unique<EchoFactory>(available);
        },
        env);
    factory_made_ = made;
    return {status, out.str(), err.str()};
  }

  // Returns the full path so that it can go straight into an argument list. The name may contain
  // subfolders, but they must exist already.
  std::string WriteFile(const std::string& name, const std::string& content) {
    const auto path = folder_ / name;
    // Binary mode keeps CR LF and raw bytes as given. The stream is a temporary, closed at the end
    // of this statement, so the content is on disk before the path is handed out.
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  std::filesystem::path folder_;
  bool factory_made_ = false;
};

TEST_F(CliTest, RomajiOptionsAndLineEnds) {
  struct Case {
    std::vector<std::string> args;
    std::string input, output;
  };
  // By default ー is dropped and ん before ぶ becomes M, so しんぶん gives SHIMBUN. Line ends come out as
  // they came in, CR LF included, and a missing final one is not added.
  const Case kCases[] = {
      {{"romaji"}, "しんぶん", "SHIMBUN"},
      {{"romaji"}, "しんぶん\n", "SHIMBUN\n"},
      {{"romaji"}, "", ""},
      {{"romaji"}, "らーめん\r\nきんえん", "RAMEN\r\nKINEN"},
      {{"romaji", "--long-vowel"}, "らーめん", "RAAMEN"},
      {{"romaji", "--n-apostrophe"}, "きんえん", "KIN'EN"},
      {{"romaji", "--n-apostrophe", "--long-vowel"}, "きんえんらーめん", "KIN'ENRAAMEN"},
      // Katakana is romanized (it once came out as half-width katakana).
      {{"romaji"}, "カタカナＡＢＣ", "KATAKANAABC"},
      // Passport mode on kana alone: the kana rule, ー dropped and no N' whatever the options.
      {{"romaji", "--passport"}, "さとう\nせのお\nおおの", "SATO\nSENOO\nONO"},
      {{"romaji", "--passport=oh"}, "さとう おおの ゆうこ", "SATOH OHNO YUKO"},
      {{"romaji", "--passport=OH"}, "さとう", "SATOH"},
      {{"romaji", "--passport=keep"}, "さとう", "SATOU"},
      {{"romaji", "--passport", "--long-vowel", "--n-apostrophe"},
       "らーめんきんえん",
       "RAMENKINEN"},
      // A ー that starts a line repeats nothing, as at the start of the text (it once copied the
      // line break).
      {{"romaji", "--long-vowel"}, "か\nーい\r\nーー", "KA\nI\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    const CliRun r = Cli(c.args, c.input);
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.out, c.output);
    EXPECT_EQ(r.err, "");
    // The flag belongs to the Cli call just above, because Cli resets it on each run.
    EXPECT_FALSE(factory_made_) << "romaji needs no reading service";
  }
}

// romaji reads its input line by line, in blocks of lines: random readings with every kind of
// character a rule looks at, lines of every length and inputs past a block, give line for line
// what the pipeline gives each line alone.
TEST_F(CliTest, RomajiStreamedGivesEachLinesOwnRomaji) {
  // The same three entries go into this file, for the tool, and into the UserDictionary below, for
  // the expected text. The two must match in content and order, or the comparison fails for
  // reasons that have nothing to do with streaming.
  WriteFile("user.txt", "\"SATOU\"=\"SATO\"\n\"KYA\"=\"Q\"\n\"A\"=\"AA\"\n");
  UserDictionary dictionary;
  const std::u16string kEntries[][2] = {{u"SATOU", u"SATO"}, {u"KYA", u"Q"}, {u"A", u"AA"}};
  for (size_t i = 0; i < std::size(kEntries); ++i) {
    dictionary.strUserBefore[i] = kEntries[i][0];
    dictionary.strUserAfter[i] = kEntries[i][1];
  }
  // args is what the tool gets, and the other members are the same choices in the form the
  // pipeline functions take. A case is valid only if both say the same thing.
  struct Case {
    std::vector<std::string> args;
    RomajiOptions options;
    std::optional<PassportStyle> passport;
    OutputStyle style;
  };
  // In the RomajiOptions braces the first number goes with --long-vowel and the second with
  // --n-apostrophe, so {1, 0} is long vowels alone. In the last case Title and true stand for
  // --case=title and --ascii.
  const Case kCases[] = {
      {{"romaji"}, {}, std::nullopt, {}},
      {{"romaji", "--long-vowel", "--n-apostrophe"}, {1, 1}, std::nullopt, {}},
      {{"romaji", "--passport"}, {}, PassportStyle::Omit, {}},
      {{"romaji", "--passport=oh"}, {}, PassportStyle::Oh, {}},
      {{"romaji", "--case=title", "--ascii", "--long-vowel"},
       {1, 0},
       std::nullopt,
       {LetterCase::Title, NameOrder::FamilyGiven, true}},
  };
  // Three of the 22 pieces end a line, the LF being listed twice, so a line is about seven pieces
  // long on average. A lone CR is among them and ends no line. The emoji is one piece, so its
  // surrogate pair is not split when the text is built.
  const std::u16string kPieces[] = {u"さ", u"と", u"う", u"お", u"き", u"ゃ",  u"ん", u"っ",
                                    u"ー", u"ア", u"ｶ",  u"ﾞ",  u"ぢ", u"ゔ",  u"A",  u" ",
                                    u"。", u"😀",  u"\r", u"\n", u"\n", u"\r\n"};
  // The seed is fixed and the sequence of mt19937 is laid down by the C++ standard, so a failure
  // comes back with the same text on the next run.
  std::mt19937 random(19);
  // Length 0 checks empty input and 1 a single piece. The 40,000 pieces are there to go past one
  // block of lines.
  for (const size_t length : {0, 1, 40, 400, 40'000}) {
    std::u16string text;
    for (size_t i = 0; i < length; ++i)
      text += kPieces[random() % std::size(kPieces)];
    const std::string input = Utf16ToUtf8(text);
    for (const Case& c : kCases) {
      SCOPED_TRACE(::testing::PrintToString(c.args) + " " + std::to_string(length));
      std::string expected;
      for (size_t at = 0; at < text.size();) {
        // Finds the end of the line, its line break included. With no further break find returns
        // npos, which min cuts to the last index, so end becomes the text's size instead of npos +
        // 1 wrapping to 0. For "かA\nい" the lines are 0 to 3 and 3 to 4. Empty text does not enter
        // the loop, so size() - 1 cannot wrap.
        const size_t end = std::min(text.find(u'\n', at), text.size() - 1) + 1;
        const std::u16string line = text.substr(at, end - at);
        // Each line is converted without sight of its neighbours. A tool that let a rule look
        // across a line break, or across the edge of a block, would therefore give different text.
        const RomajiResult romaji = c.passport
                                        ? PassportRomaji(line, nullptr, *c.passport, dictionary)
                                        : RomajiConvertChecked(line, c.options, dictionary);
        // The style is applied after narrowing, so letter case and ASCII handling work on the
        // narrowed text. Swapping the two calls would compare the tool with another pipeline.
        expected += Utf16ToUtf8(ApplyOutputStyle(NarrowConvert(romaji.text), c.style));
        at = end;
      }
      const CliRun r = Cli(c.args, input);
      EXPECT_EQ(r.status, kExitOk) << r.err;
      EXPECT_EQ(r.out, expected);
    }
  }
}

TEST_F(CliTest, UsageErrorsAreOneLineAndStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
  };
  // Covers no command, an unknown command, unknown options and options of another command, a bad
  // or missing value, two options that exclude each other, input that is not UTF-8, and a
  // dictionary that does not exist.
  const Case kCases[] = {
      {{}, ""},
      {{"romanize"}, ""},
      {{"romaji", "--bogus"}, ""},
      {{"reading", "--long-vowel"}, ""},
      {{"romaji", "--lines"}, ""},
      {{"romaji", "--passport=ohh"}, ""},
      {{"reading", "--passport"}, ""},
      {{"romaji", "--dictionary"}, ""},
      {{"romaji", "--dictionary", "x", "--no-dictionary"}, ""},
      {{"romaji"}, "\x82\xA0"},   // Shift_JIS, not UTF-8
      {{"convert"}, "\xE3\x81"},  // cut inside a character
      {{"romaji", "--dictionary", "/nonexistent/user.txt"}, "あ"},
  };
  for (const Case& c : kCases) {
    // back() on an empty vector is undefined, and the first case has no arguments at all.
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.back());
    const CliRun r = Cli(c.args, c.input);
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_EQ(r.out, "");
    // Needed before the next check: for an empty string both find and size() - 1 give npos, so a
    // run that printed nothing would pass as one line.
    ASSERT_FALSE(r.err.empty());
    // The first line break is also the last character, which means exactly one line that is
    // properly ended.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

TEST_F(CliTest, HelpIsBilingual) {
  // The first element spells out its type because the compiler cannot deduce one from braces
  // alone; the second then takes the same type.
  for (const auto& args : {std::vector<std::string>{"--help"}, {"convert", "--help"}}) {
    const CliRun r = Cli(args, "");
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_NE(r.out.find("Usage"), std::string::npos);
    EXPECT_NE(r.out.find("使い方"), std::string::npos);
  }
}

TEST_F(CliTest, VersionAndPaths) {
  const CliRun version = Cli({"--version"}, "");
  EXPECT_EQ(version.status, kExitOk);
  // The first line, then the credit the EDRDG's licence asks for.
  EXPECT_TRUE(version.out.starts_with("tsuzurion-cli " TSUZURION_VERSION "\n"));
  EXPECT_NE(version.out.find("Electronic Dictionary Research and Development Group"),
            std::string::npos);
  // Has to come before the next Cli call, which overwrites the flag.
  EXPECT_FALSE(factory_made_);
  // --version stands alone: a command after it is a usage error, not something to ignore.
  EXPECT_EQ(Cli({"--version", "convert"}, "").status, kExitUsage);

  struct Case {
    const char* name;
    bool beside, config;
    const char* in_use;  // the line marked as in use; nullptr: none found
  };
  // Covers neither file, the fallback alone and both at once, so the order of preference shows as
  // well as the lookup itself.
  const Case kCases[] = {
      {"none", false, false, nullptr},
      {"config folder only", false, true, "config/tsuzurion/user.txt"},
      {"both: the one beside the executable wins", true, true, "/user.txt"},
  };
  // Points the configuration lookup into the temporary folder, so a real user.txt of whoever runs
  // the tests has no influence. The variable belongs to the whole process and is unset at the end
  // of the test.
  setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
  std::filesystem::create_directories(folder_ / "config/tsuzurion");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case wrote, so each case starts with neither file. Removing a file
    // that is not there is no error.
    std::filesystem::remove(folder_ / "user.txt");
    std::filesystem::remove(folder_ / "config/tsuzurion/user.txt");
    if (c.beside)
      WriteFile("user.txt", "");
    if (c.config)
      WriteFile("config/tsuzurion/user.txt", "");
    const CliRun r = Cli({"--paths"}, "");
    EXPECT_EQ(r.status, kExitOk);
    const std::string beside = (folder_ / "user.txt").string();
    const std::string config = (folder_ / "config/tsuzurion/user.txt").string();
    // Both places are listed, in lookup order.
    ASSERT_NE(r.out.find(beside), std::string::npos) << r.out;
    EXPECT_LT(r.out.find(beside), r.out.find(config)) << r.out;
    const size_t mark = r.out.find("(使用中 / in use)");
    if (c.in_use == nullptr) {
      EXPECT_EQ(mark, std::string::npos) << r.out;
      EXPECT_NE(r.out.find("none found"), std::string::npos) << r.out;
    } else {
      ASSERT_NE(mark, std::string::npos) << r.out;
      // Steps back from the mark to the start of its line. If the mark is on the first line, rfind
      // gives npos and adding 1 wraps to 0, which is the start of the text.
      const size_t line_start = r.out.rfind('\n', mark) + 1;
      const std::string line = r.out.substr(line_start, mark - line_start);
      // The two spaces follow directly after the path in the listing, so this ties the mark to the
      // end of a path and not to a folder that merely begins the same way.
      EXPECT_NE(line.find(std::string(c.in_use) + "  "), std::string::npos) << line;
      // At most one place may be marked, even when both files exist.
      EXPECT_EQ(r.out.find("(使用中 / in use)", mark + 1), std::string::npos) << r.out;
    }
  }
  // The one found is the one convert reads.
  WriteFile("config/tsuzurion/user.txt", "\"SATOU\"=\"SATO\"\n");
  // The last case left a user.txt beside the executable, and that one would win over the file in
  // the configuration folder.
  std::filesystem::remove(folder_ / "user.txt");
  // The result shows that the entry was applied: without a dictionary さとう gives SATOU.
  EXPECT_EQ(Cli({"romaji"}, "さとう").out, "SATO");
  unsetenv("XDG_CONFIG_HOME");
}

// The three spellings tell which dictionary was used: SATO is the one beside the executable, SATOH
// the one named on the command line, and SATOU means none.
TEST_F(CliTest, DictionaryBesideExecutableOrGivenOrNone) {
  WriteFile("user.txt", "\"SATOU\"=\"SATO\"\n");
  // The entry ends in CR LF, so the exact result also shows that the CR does not end up in the
  // replacement.
  const std::string other = WriteFile("other.txt", "\"SATOU\"=\"SATOH\"\r\n");
  EXPECT_EQ(Cli({"romaji"}, "さとう").out, "SATO");
  EXPECT_EQ(Cli({"convert"}, "さとう").out, "SATO");
  EXPECT_EQ(Cli({"romaji", "--dictionary", other}, "さとう").out, "SATOH");
  EXPECT_EQ(Cli({"romaji", "--dictionary=" + other}, "さとう").out, "SATOH");
  EXPECT_EQ(Cli({"romaji", "--no-dictionary"}, "さとう").out, "SATOU");
}

TEST_F(CliTest, ConvertAndReading) {
  CliRun r = Cli({"convert", "--long-vowel"}, "らーめん\n");
  EXPECT_EQ(r.status, kExitOk);
  EXPECT_EQ(r.out, "RAAMEN\n");
  // Unlike romaji, convert asks for the reading service even when the text is kana alone.
  EXPECT_TRUE(factory_made_);
  r = Cli({"reading"}, "らーめん\n");
  EXPECT_EQ(r.out, "らーめん\n");
  // With --lines a row is input, reading and romaji, parted by tabs. An empty line stays empty
  // without tabs, and CR LF or a missing final line break both come out as LF.
  r = Cli({"convert", "--lines"}, "さとう\n\nきんえん\r\nらーめん");
  EXPECT_EQ(r.status, kExitOk);
  EXPECT_EQ(r.out,
            "さとう\tさとう\tSATOU\n\nきんえん\tきんえん\tKINEN\nらーめん\tらーめん\tRAMEN\n");
}

TEST_F(CliTest, SmallTsuBeforeALineBreakAddsNoLine) {
  struct Case {
    std::vector<std::string> args;
    std::string input, output;
  };
  // っ doubles the character after it, so without a special rule "あっ\nい" would copy the line break
  // and add an empty line. The line break is left alone whether it is LF or CR LF.
  const Case kCases[] = {
      {{"convert"}, "あっ\nい\n", "A\nI\n"},
      {{"convert"}, "あっ\r\nい\r\n", "A\r\nI\r\n"},
      {{"romaji"}, "あっ\nい\n", "A\nI\n"},
      {{"romaji"}, "あっ\r\nい", "A\r\nI"},
      // Before any other character the っ still copies it.
      {{"convert"}, "あっ。\n", "A｡｡\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.args[0] + " " + c.input);
    const CliRun r = Cli(c.args, c.input);
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.out, c.output);
  }
}

// A line longer than the window is read in parts, with the output and the messages of the line
// read whole.
TEST_F(CliTest, LongLineReadInPartsGivesTheWholeLinesOutput) {
  // Grows in UTF-8 bytes until it passes 300,000. Kanji, emoji and kana phrases alternate on
  // periods of 7 and 5, so cuts can fall beside many different neighbours. The echo service cannot
  // read 漢字, which makes the runs produce messages to compare as well.
  std::string line;
  for (int i = 0; line.size() < 300000; ++i)
    line += i % 7 == 0 ? "漢字" : i % 5 == 0 ? "😀がっこう。" : "しんぶんをよむ、";
  struct Case {
    std::vector<std::string> args;
    std::string input;
  };
  // The long line is placed first and last without a final line break, between short lines, and
  // under title case, where a letter's form depends on what came before it, possibly in an earlier
  // part.
  const Case kCases[] = {
      {{"convert"}, line + "\n" + line},
      {{"reading"}, "あ\n" + line + "\r\nい\n"},
      {{"convert", "--case", "title"}, line + "\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.args.back());
    // The run with the default environment is the yardstick. The runs below change the window and
    // use one core, and neither may show in the result.
    const CliRun whole = Cli(c.args, c.input);
    for (const size_t window : {size_t{4096}, size_t{65536}, size_t{100001}}) {
      SCOPED_TRACE(window);
      const CliRun parts =
          Cli(c.args, c.input, true,
              {.err_is_terminal = false, .input_size = {}, .cores = 1, .line_window = window});
      EXPECT_EQ(parts.status, whole.status);
      // Compared as a truth value so that a failure does not print two texts of hundreds of
      // kilobytes.
      EXPECT_TRUE(parts.out == whole.out) << "the output differs";
      EXPECT_EQ(parts.err, whole.err);
    }
  }
}

// romaji reads a line whole: one past the limit stops the run (input without a line break, as
// /dev/zero, grew its memory without end), the lines before it written.
TEST_F(CliTest, RomajiLineLongerThanTheLimitStopsTheRun) {
  const std::string mib(1 << 20, 'a');
  struct Case {
    std::vector<std::string> args;
    std::string input, output;
    int status;
    std::string message;
  };
  // The limit is met exactly: 1,048,576 bytes and a line break are refused, one byte fewer passes.
  // The second case has no line break at all, so the tool has to give up while reading and not at
  // the line's end. The last shows that reading refuses the option.
  const Case kCases[] = {
      {{"romaji", "--max-record", "1"},
       "さ\n" + mib + "\nと\n",
       "SA\n",
       kExitUsage,
       "2 行目が 1 MiB を超えています (line 2 is longer than 1 MiB"},
      {{"romaji", "--max-record", "1"}, mib + mib, "", kExitUsage, "line 1 is longer than 1 MiB"},
      {{"romaji", "--max-record", "1"}, mib.substr(1) + "\n", mib.substr(1) + "\n", kExitOk, ""},
      {{"reading", "--max-record", "1"}, "さ\n", "", kExitUsage, "--max-record"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    const CliRun r = Cli(c.args, c.input);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(r.out == c.output) << r.out.substr(0, 200);
    // An empty message is found at position 0, so for the accepted case the status and output are
    // what counts.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(CliTest, RecordLongerThanTheLimitStopsTheRun) {
  const std::string mib(1 << 20, 'a');
  struct Case {
    std::vector<std::string> args;
    std::string input, output;
    int status;
    std::string message;
  };
  // In the first case a quote opens and does not close before the limit, so the reader must stop
  // there and not search on for the closing quote. Rows before the long record stay written, but
  // when the header itself is too long nothing is written.
  const Case kCases[] = {
      {{"--csv", "--max-record", "1"},
       "n\nあ\n\"" + mib + "\nい\n",
       "n,よみ,ローマ字\nあ,あ,A\n",
       kExitUsage,
       "記録 3 (3 行目): レコードが 1 MiB を超えています (record 3, line 3: longer than 1 MiB"},
      // Whatever --on-error says.
      {{"--csv", "--max-record", "1", "--on-error", "keep"},
       "n\nあ\n" + mib + "x\nい\n",
       "n,よみ,ローマ字\nあ,あ,A\n",
       kExitUsage,
       "record 3, line 3: longer than 1 MiB"},
      {{"--csv", "--max-record", "1"}, mib + "x,y\nあ\n", "", kExitUsage, "record 1, line 1"},
      {{"--lines", "--max-record", "1"},
       "あ\n" + mib + "\nい\n",
       "あ\tあ\tA\n",
       kExitUsage,
       "2 行目が 1 MiB を超えています (line 2 is longer than 1 MiB"},
      // Up to the limit a record is converted as any other.
      {{"--lines", "--max-record", "1"},
       mib.substr(1) + "\n",
       mib.substr(1) + "\t" + mib.substr(1) + "\t" + std::string(mib.size() - 1, 'a') + "\n",
       kExitOk,
       ""},
      {{"--max-record", "1"}, "あ\n", "", kExitUsage, "--max-record needs --lines or --csv"},
      {{"--lines", "--max-record", "0"}, "あ\n", "", kExitUsage, "1-65536"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = {"convert"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    for (const char* jobs : {"1", "3"}) {
      std::vector<std::string> with_jobs = args;
      // Cases that end in a usage error with no output run without --jobs. One of them has neither
      // --lines nor --csv, where --jobs would be refused itself and could hide the message being
      // looked for.
      if (c.status != kExitUsage || c.output != "") {
        with_jobs.push_back("--jobs");
        with_jobs.push_back(jobs);
      }
      const CliRun r = Cli(with_jobs, c.input);
      EXPECT_EQ(r.status, c.status);
      EXPECT_TRUE(r.out == c.output) << r.out.substr(0, 200);
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
  }
}

// Names mode over the hand-written dictionaries of the reading tests; the echo service offers no
// analyser, so a name takes its registered reading of lowest rank.
TEST_F(CliTest, NamesModeReadsNamesAsRegistered) {
  const std::string data = std::string(TSUZURION_SOURCE_DIR) + "/tests/reading/data/";
  // One source serves all runs of this test. The environment takes only a pointer to it, so it has
  // to live longer than each run.
  FileNamesSource names(
      {{data + "names_persons.euc", kPersonNames}, {data + "names_places.euc", kPlaceNames}});
  // Does the work of Cli with the names source added. The callback always gives a service that can
  // start.
  const auto cli = [&](const std::vector<std::string>& args, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    CliEnvironment env;
    env.names = &names;
    const int status = RunCli(
        args, in, out, err, [] { return std::make_unique<EchoFactory>(true); }, env);
    return CliRun{status, out.str(), err.str()};
  };
  CliRun r =
      cli({"convert", "--lines", "--names", "--alternatives"}, "日向\nひなた\n\n陽翔 日向\n");
  EXPECT_EQ(r.status, kExitOk);
  // Columns are input, reading, romaji and the other readings. A name without alternatives still
  // gets the last tab, so the number of columns stays the same. In 陽翔 日向 the two parts are looked
  // up separately and joined with the space kept.
  EXPECT_EQ(r.out,
            "日向\tひなた\tHINATA\tひゅうが\n"
            "ひなた\tひなた\tHINATA\t\n"
            "\n"
            "陽翔 日向\tはると ひなた\tHARUTO HINATA\tはると ひゅうが\n");
  EXPECT_EQ(r.err, "");
  r = cli({"convert", "--lines", "--names"}, "日向\n");
  EXPECT_EQ(r.out, "日向\tひなた\tHINATA\n");
  // Repeated names spread over three workers must give the same rows, in input order, as they do
  // one at a time.
  r = cli({"convert", "--lines", "--names", "--alternatives", "--jobs", "3"},
          "日向\n陽翔\n日向\n陽翔\n");
  EXPECT_EQ(r.out,
            "日向\tひなた\tHINATA\tひゅうが\n陽翔\tはると\tHARUTO\t\n"
            "日向\tひなた\tHINATA\tひゅうが\n陽翔\tはると\tHARUTO\t\n");
  // A CSV column through names mode; a name whose best reading is not clearly ahead is marked
  // check in the status column, and --alternatives adds its other readings in a last column.
  r = cli({"convert", "--csv", "--names", "--status-column"}, "名前\n日向\n陽翔\n");
  EXPECT_EQ(r.out, "名前,よみ,ローマ字,状態\n日向,ひなた,HINATA,check\n陽翔,はると,HARUTO,\n");
  r = cli({"convert", "--csv", "--names", "--status-column", "--alternatives"},
          "名前\n日向\n陽翔\n");
  // 陽翔 is certain and has no other reading, so its last two fields are empty and the row ends in
  // two commas.
  EXPECT_EQ(r.out,
            "名前,よみ,ローマ字,状態,ほかの読み\n日向,ひなた,HINATA,check,ひゅうが\n"
            "陽翔,はると,HARUTO,,\n");
  r = cli({"reading", "--names"}, "陽翔\n日向");
  EXPECT_EQ(r.out, "はると\nひなた");
  r = cli({"convert", "--names"}, "陽翔");
  EXPECT_EQ(r.out, "HARUTO");
  // Off, the same line is read by the service alone.
  r = cli({"reading"}, "陽翔");
  EXPECT_EQ(r.out, "陽翔");
}

TEST_F(CliTest, NamesModeWithoutItsDictionarySaysSoOnce) {
  // The path does not exist, so each name looked up meets the missing dictionary. Two lines and
  // two workers give the message more than one chance to be repeated.
  FileNamesSource names({{"/nonexistent/SKK-JISYO.jinmei", kPersonNames}});
  std::istringstream in("あおい\nさくら\n");
  std::ostringstream out, err;
  CliEnvironment env;
  env.names = &names;
  const int status = RunCli(
      {"convert", "--lines", "--names", "--jobs", "2"}, in, out, err,
      [] { return std::make_unique<EchoFactory>(true); }, env);
  EXPECT_EQ(status, kExitOk);
  // Without the dictionary the run goes on with the reading service alone and still ends with
  // kExitOk.
  EXPECT_EQ(out.str(), "あおい\tあおい\tAOI\nさくら\tさくら\tSAKURA\n");
  const std::string message = err.str();
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  EXPECT_NE(message.find("/nonexistent/SKK-JISYO.jinmei"), std::string::npos);
}

// Kanji the service leaves unread take a reading guessed from a hand-made KANJIDIC sample: each
// such line is named on standard error as guessed, its status column says guessed, and the run
// ends well. A kanji the sample lacks is still unread.
TEST_F(CliTest, GuessUnreadNamesTheGuessedLines) {
  // Only the kanji readings are loaded, no names dictionary, so the readings here come from
  // guessing or from the echo service.
  FileNamesSource names(
      {{std::string(TSUZURION_SOURCE_DIR) + "/tests/reading/data/guess_kanjidic.euc",
        kKanjiReadingsFile}});
  const auto cli = [&](const std::vector<std::string>& args, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    CliEnvironment env;
    env.names = &names;
    const int status = RunCli(
        args, in, out, err, [] { return std::make_unique<EchoFactory>(true); }, env);
    return CliRun{status, out.str(), err.str()};
  };
  struct Case {
    std::vector<std::string> args;
    std::string input, output, err;
    int status;
  };
  // In 描線を only 描線 is guessed, as びょうせん; を stays and becomes O, giving BYOUSENO. In 鉄砲 the parts
  // change where they meet, giving てっぽう. When one line holds both an unread and a guessed kanji,
  // the unread one decides the message and the status.
  const Case kCases[] = {
      {{"convert", "--lines", "--guess-unread"},
       "あ\n描線を\n",
       "あ\tあ\tA\n描線を\tびょうせんを\tBYOUSENO\n",
       "2 行目の読みを推測しました: 描線 (guessed a reading for these characters at line 2)\n",
       kExitOk},
      {{"convert", "--csv", "--no-header", "--status-column", "--guess-unread"},
       "学校\nか\n",
       "学校,がっこう,GAKKOU,guessed\nか,か,KA,\n",
       "記録 1 (1 行目): 読みを推測しました: 学校",
       kExitOk},
      {{"reading", "--guess-unread"},
       "鉄砲\n",
       "てっぽう\n",
       "1 行目の読みを推測しました: 鉄砲",
       kExitOk},
      // The unread kanji is named as before; the guessed one beside it is not.
      {{"convert", "--lines", "--guess-unread"},
       "彁と描\n",
       "彁と描\t彁とびょう\t彁TOBYOU\n",
       "1 行目に読めない文字があります: 彁",
       kExitNoReading},
      // Without the option nothing is guessed.
      {{"convert", "--csv", "--no-header", "--status-column"},
       "学校\n",
       "学校,学校,学校,unread-kanji\n",
       "記録 1 (1 行目): 読めない文字があります: 学校",
       kExitNoReading},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    const CliRun r = cli(c.args, c.input);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.output);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    // Each case has one affected line or record, so exactly one message is due, even when two
    // characters in it are concerned.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_EQ(cli({"romaji", "--guess-unread"}, "あ").status, kExitUsage);
}

TEST_F(CliTest, NamesOptionsWhereTheyApply) {
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // --alternatives needs a place to put its column: names mode and a row format have to be on
  // together, so having just one of them is refused, and reading refuses it even with --names.
  const Case kCases[] = {
      {{"romaji", "--names"}, kExitUsage},
      {{"convert", "--alternatives"}, kExitUsage},
      {{"convert", "--names", "--alternatives"}, kExitUsage},
      {{"convert", "--lines", "--alternatives"}, kExitUsage},
      {{"reading", "--names", "--alternatives"}, kExitUsage},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.args.back());
    const CliRun r = Cli(c.args, "あ");
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  }
}

TEST_F(CliTest, PieceWithoutReadingStopsWithStatusOne) {
  // The second line holds "×": the first line's romaji is kept.
  CliRun r = Cli({"convert"}, "aaa\n×b");
  EXPECT_EQ(r.status, kExitNoReading);
  EXPECT_EQ(r.out, "aaa\n");
  EXPECT_NE(r.err.find("変換文字が長すぎます"), std::string::npos);

  // With --lines a failure costs only its own row, which keeps its tabs with empty fields. Later
  // lines are converted, yet the status still reports the failure.
  r = Cli({"convert", "--lines"}, "あ\n×\nい\n");
  EXPECT_EQ(r.status, kExitNoReading);
  EXPECT_EQ(r.out, "あ\tあ\tA\n×\t\t\nい\tい\tI\n");
}

// The echo service reads no kanji, so each one stays in the reading as typed.
TEST_F(CliTest, UnreadKanjiAreNamedWithTheirLineAndStatusOne) {
  struct Case {
    std::vector<std::string> args;
    std::string input, output, err;
  };
  const Case kCases[] = {
      {{"reading"}, "あ\nい漢字漢\n", "あ\nい漢字漢\n", "2 行目に読めない文字があります: 漢字\n"},
      {{"convert"}, "𩸽\r\nう", "𩸽\r\nU", "1 行目に読めない文字があります: 𩸽\n"},
      // --lines: the row is still written.
      {{"convert", "--lines"},
       "か\n\n鱻",
       "か\tか\tKA\n\n鱻\t鱻\t鱻\n",
       "3 行目に読めない文字があります: 鱻\n"},
      {{"convert", "--csv", "--status-column", "--no-header"},
       "x,\n鱻,y\n",
       "x,,x,x,\n鱻,y,鱻,鱻,unread-kanji\n",
       "記録 2 (2 行目): 読めない文字があります: 鱻\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    const CliRun r = Cli(c.args, c.input);
    EXPECT_EQ(r.status, kExitNoReading);
    EXPECT_EQ(r.out, c.output);
    // The expected line break is cut off, so the real message may go on after the characters. The
    // count below checks that it is still a single line.
    EXPECT_NE(r.err.find(c.err.substr(0, c.err.size() - 1)), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  }
}

TEST_F(CliTest, ServiceThatCannotStart) {
  for (const auto& args :
       {std::vector<std::string>{"convert"}, {"reading"}, {"convert", "--lines"}}) {
    // The factory is created but its service does not start. Nothing may be written before that is
    // known, even in the row mode that would otherwise go on after a failing line.
    const CliRun r = Cli(args, "あ", /*available=*/false);
    EXPECT_EQ(r.status, kExitServiceUnavailable);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("読みのサービスを開始できません。"), std::string::npos);
  }
}

TEST_F(CliTest, CsvAppendsTwoColumnsAndKeepsEveryOtherByte) {
  struct Case {
    std::vector<std::string> args;
    std::string input, output;
  };
  // Without --column the first column is converted, and without --no-header the first record is a
  // header that gets the new column names. Input fields are copied with their quoting untouched;
  // only added fields are quoted, and only where a comma, quote or line break needs it, as in
  // "Roma,ji".
  const Case kCases[] = {
      {{"--csv"},
       "名前,住所\r\nやまだ,\"東京,千代田\"\r\n",
       "名前,住所,よみ,ローマ字\r\nやまだ,\"東京,千代田\",やまだ,YAMADA\r\n"},
      // No final line end, LF, spaces and quoting of the other fields exactly as they came.
      {{"--csv", "--no-header"},
       "さとう, x ,\"\"\"q\"\"\"\nかな",
       "さとう, x ,\"\"\"q\"\"\",さとう,SATOU\nかな,かな,KANA"},
      {{"--csv", "--column", "よみがな"},
       "id,よみがな\n1,しんぶん\n",
       "id,よみがな,よみ,ローマ字\n1,しんぶん,しんぶん,SHIMBUN\n"},
      {{"--csv", "--column", "2", "--no-header"}, "1,しんぶん\n", "1,しんぶん,しんぶん,SHIMBUN\n"},
      {{"--csv", "--reading-column", "Kana", "--romaji-column=Roma,ji"},
       "n\nあ\n",
       "n,Kana,\"Roma,ji\"\nあ,あ,A\n"},
      // A line break and a quote in the converted field: quoted where the new fields need it.
      {{"--csv", "--no-header"},
       "\"さ\r\nと\",\"か\"\"な\"\r\n",
       "\"さ\r\nと\",\"か\"\"な\",\"さ\r\nと\",\"SA\r\nTO\"\r\n"},
      {{"--csv", "--no-header", "--column", "2"},
       "x,\"か\"\"な\"\n",
       "x,\"か\"\"な\",\"か\"\"な\",\"KA\"\"NA\"\n"},
      // The byte-order mark stays (a spreadsheet needs it to take the file as UTF-8).
      {{"--csv"}, "\xEF\xBB\xBFn\nあ\n", "\xEF\xBB\xBFn,よみ,ローマ字\nあ,あ,A\n"},
      {{"--csv"}, "n\r\n\r\nあ\r\n", "n,よみ,ローマ字\r\n\r\nあ,あ,A\r\n"},
      {{"--csv", "--status-column"}, "n\nあ\n", "n,よみ,ローマ字,状態\nあ,あ,A,\n"},
      {{"--csv", "--status-column=code", "--no-header"}, "あ×\n", "あ×,,,no-reading\n"},
      {{"--csv"}, "", ""},
      {{"--csv"}, "n\n", "n,よみ,ローマ字\n"},
      // Lines ending in a CR alone (old Mac spreadsheets) when the file has no LF; else a CR is
      // data.
      {{"--csv"}, "n,m\rあ,1\rい,2\r", "n,m,よみ,ローマ字\rあ,1,あ,A\rい,2,い,I\r"},
      {{"--csv", "--encoding", "utf-8"}, "n\rあ", "n,よみ,ローマ字\rあ,あ,A"},
      {{"--csv"}, "n\nあ\rい\n", "n,よみ,ローマ字\nあ\rい,\"あ\rい\",\"A\rI\"\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    std::vector<std::string> args = {"convert"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // One and two workers must give the same bytes, so a record's line end and quoting cannot
    // depend on which worker took it.
    for (const char* jobs : {"1", "2"}) {
      args.push_back("--jobs");
      args.push_back(jobs);
      const CliRun r = Cli(args, c.input);
      EXPECT_EQ(r.out, c.output);
      // × is the one character in these cases that the service fails on, so the expected status
      // follows from the input and needs no member in the table.
      EXPECT_EQ(r.status, c.input.find("×") == std::string::npos ? kExitOk : kExitNoReading)
          << r.err;
      // Takes the two --jobs arguments off again, or they would pile up on the next turn.
      args.resize(args.size() - 2);
    }
  }
}

TEST_F(CliTest, CsvEncodings) {
  // No --encoding is given for this input, so the tool has to find out from the bytes that it is
  // CP932. ① belongs to the vendor extensions of that code page, so strict Shift_JIS would not
  // carry it.
  const std::string sjis = EncodeCp932(u"名前,メモ\r\nやまだ,①\r\n");
  CliRun r = Cli({"convert", "--csv"}, sjis);
  EXPECT_EQ(r.status, kExitOk) << r.err;
  // Unless told otherwise, the output uses the encoding of the input, added columns included.
  EXPECT_EQ(r.out, EncodeCp932(u"名前,メモ,よみ,ローマ字\r\nやまだ,①,やまだ,YAMADA\r\n"));
  r = Cli({"convert", "--csv", "--output-encoding", "utf-8"}, sjis);
  // UTF-8 asked for from CP932 gets a byte-order mark, so that a spreadsheet takes it as UTF-8.
  EXPECT_EQ(r.out, "\xEF\xBB\xBF名前,メモ,よみ,ローマ字\r\nやまだ,①,やまだ,YAMADA\r\n");
  r = Cli({"convert", "--csv", "--encoding", "cp932"}, sjis);
  EXPECT_EQ(r.out, EncodeCp932(u"名前,メモ,よみ,ローマ字\r\nやまだ,①,やまだ,YAMADA\r\n"));
  // The input's byte-order mark has no counterpart in CP932, so it is dropped, not reported as a
  // character that cannot be written.
  r = Cli({"convert", "--csv", "--encoding", "utf-8", "--output-encoding", "cp932"},
          "\xEF\xBB\xBFn\nかな\n");
  EXPECT_EQ(r.out, EncodeCp932(u"n,よみ,ローマ字\nかな,かな,KANA\n")) << "no BOM in CP932";
}

TEST_F(CliTest, BadCsvRecordsSayWhichAndFollowOnError) {
  struct Case {
    std::vector<std::string> args;
    std::string input, output;
    int status;
    std::string message;  // in the one line on standard error
  };
  const std::string good = "n,m\nあ,1\n";
  const Case kCases[] = {
      {{},
       good + "\"い,2\n",
       "n,m,よみ,ローマ字\nあ,1,あ,A\n",
       kExitUsage,
       "record 3, line 3: unterminated quote"},
      {{"--column", "2"},
       good + "い\nう,3\n",
       "n,m,よみ,ローマ字\nあ,1,1,1\n",
       kExitUsage,
       "record 3, line 3: no column 2, the record has 1 fields"},
      {{"--on-error=skip", "--column", "m"},
       good + "い\nう,3\n",
       "n,m,よみ,ローマ字\nあ,1,1,1\nう,3,3,3\n",
       kExitNoReading,
       "record 3"},
      {{"--on-error=keep", "--status-column", "--encoding", "utf-8"},
       good + "\xE3\x81,2\r\nう,3\n",
       "n,m,よみ,ローマ字,状態\nあ,1,あ,A,\n\xE3\x81,2,,,error\r\nう,3,う,U,\n",
       kExitNoReading,
       "record 3, line 3: bytes that are not UTF-8"},
      {{"--on-error=keep"},
       good + "\"い\n",
       "n,m,よみ,ローマ字\nあ,1,あ,A\n\"い\n",
       kExitNoReading,
       "unterminated quote"},
      // A line break inside quotes: the error names the record and the line it starts on.
      {{"--encoding", "utf-8", "--output-encoding", "cp932"},
       "n\n\"あ\nい\"\n😀\n",
       EncodeCp932(u"n,よみ,ローマ字\n\"あ\nい\",\"あ\nい\",\"A\nI\"\n"),
       kExitUsage,
       "record 3, line 4: a character that cannot be written in CP932"},
      // A kept record is re-encoded like the others, and one that cannot be is left out.
      {{"--on-error=keep", "--column", "2", "--output-encoding", "cp932"},
       good + "い\n",
       EncodeCp932(u"n,m,よみ,ローマ字\nあ,1,1,1\nい,,\n"),
       kExitNoReading,
       "record 3, line 3: no column 2"},
      {{"--on-error=keep", "--encoding", "utf-8", "--output-encoding", "cp932"},
       good + "😀,3\n",
       EncodeCp932(u"n,m,よみ,ローマ字\nあ,1,あ,A\n"),
       kExitNoReading,
       "record 3, line 3: not kept: it cannot be written in CP932"},
      // Bytes outside the encoding in a column that is not converted make the record bad too.
      {{"--encoding", "utf-8"},
       good + "う,\xFF\n",
       "n,m,よみ,ローマ字\nあ,1,あ,A\n",
       kExitUsage,
       "record 3, line 3: bytes that are not UTF-8"},
      {{"--encoding", "cp932"},
       EncodeCp932(u"n,m\nう,") + "\x81\n",
       EncodeCp932(u"n,m,よみ,ローマ字\n"),
       kExitUsage,
       "record 2, line 2: bytes that are not CP932"},
      // The header line is copied whole: a byte outside the encoding counts though the field's
      // value, its quotes taken off, reads (0x84 then 'A' is a CP932 character, 0x84 then '"'
      // none).
      {{"--encoding", "cp932"},
       "\"A\x84\"A,m\n" + EncodeCp932(u"う,1\n"),
       "",
       kExitUsage,
       "record 1, line 1: bytes that are not CP932"},
      {{"--encoding", "cp932", "--output-encoding", "utf-8"},
       "\"A\x84\"A,m\n" + EncodeCp932(u"う,1\n"),
       "",
       kExitUsage,
       "record 1, line 1: bytes that are not CP932"},
      // A new column's name must be writable too.
      {{"--reading-column", "😀よみ", "--output-encoding", "cp932"},
       good,
       "",
       kExitUsage,
       "the column name 😀よみ cannot be written in CP932"},
      {{"--column", "nope"}, good, "", kExitUsage, "no such column"},
      {{"--no-header", "--column", "m"}, good, "", kExitUsage, "--column needs a number"},
      // Numbers past what a size holds once ended the tool with an uncaught exception.
      {{"--column", "99999999999999999999999"}, good, "", kExitUsage, "no such column"},
      {{"--no-header", "--column", "99999999999999999999999"},
       good,
       "",
       kExitUsage,
       "--column needs a number"},
      {{"--encoding", "latin1"}, good, "", kExitUsage, "encoding must be utf-8 or cp932"},
      {{"--on-error", "ignore"}, good, "", kExitUsage, "stop, skip or keep"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = {"convert", "--csv"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun r = Cli(args, c.input);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.output);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The single-line rule is checked where the run ends in a usage error, whether it came from
    // the options or from a record.
    if (c.status == kExitUsage) {
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
  }
}

TEST_F(CliTest, OptionsOfOneModeAreRefusedElsewhere) {
  // Besides options of another mode, this holds values that cannot be used: zero or non-numeric
  // jobs, a value given to the flag --lines, and --input with nothing after it.
  const std::vector<std::string> kArgs[] = {
      {"convert", "--column", "1"},
      {"convert", "--lines", "--no-header"},
      {"convert", "--lines", "--csv"},
      {"convert", "--jobs", "2"},
      {"convert", "--lines", "--jobs", "0"},
      {"convert", "--lines", "--jobs=x"},
      {"reading", "--csv"},
      {"romaji", "--lines=1"},
      {"convert", "--input"},
  };
  for (const auto& args : kArgs) {
    SCOPED_TRACE(args.back());
    const CliRun r = Cli(args, "");
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

TEST_F(CliTest, WorkersKeepTheInputOrder) {
  std::string lines, csv = "n,x\r\n";
  // × makes the service fail and the empty string leaves only the number, so failing and trivial
  // lines are mixed in among lines of different length.
  const char16_t* kana[] = {u"あ", u"かな", u"しんぶん", u"らーめん", u"×", u""};
  for (int i = 0; i < 5000; ++i) {
    // The index makes each line unique, so two swapped lines cannot pass unnoticed.
    const std::string k = Utf16ToUtf8(kana[i % 6]) + std::to_string(i);
    lines += k + "\n";
    // Every seventh record has a line break inside quotes: i = 7 gives "かな7, a line break and the
    // closing quote, then ,7. Work split at plain line breaks would tear such a record apart.
    csv += (i % 7 ? k : "\"" + k + "\r\n\"") + "," + std::to_string(i) + "\r\n";
  }
  for (const char* mode : {"--lines", "--csv"}) {
    SCOPED_TRACE(mode);
    const std::string& input = std::string(mode) == "--lines" ? lines : csv;
    const CliRun one = Cli({"convert", mode, "--jobs", "1"}, input);
    // One line in six holds ×, 833 of the 5000, so the runs produce many messages whose order can
    // be compared too.
    EXPECT_EQ(one.status, kExitNoReading);
    for (const char* jobs : {"2", "5", "8"}) {
      const CliRun many = Cli({"convert", mode, "--jobs", jobs}, input);
      // The run with one worker sets the expected result. Output, messages and status must all
      // match it, so workers may finish in any order but not report in any order.
      EXPECT_EQ(many.out, one.out) << jobs;
      EXPECT_EQ(many.err, one.err) << jobs;
      EXPECT_EQ(many.status, one.status);
    }
  }
}

// A stream buffer that fails: every write, or every read (as a file buffer fails on a folder).
class FailingBuffer : public std::streambuf {
 protected:
  // Returning eof tells the stream that the character was not taken, which makes it set its error
  // state.
  int_type overflow(int_type) override { return traits_type::eof(); }
  // Zero characters accepted counts as a failed write for an ostream, so strings fail in the same
  // way as single characters.
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
  // The input functions of istream catch this and set badbit, unless exceptions were switched on
  // for the stream. Code that reads from the buffer directly gets the exception itself, so the
  // tool has to cope with both.
  int_type underflow() override { throw std::ios_base::failure("read error"); }
};

TEST_F(CliTest, ReadAndWriteErrorsGiveOneLineAndAFailingStatus) {
  const std::vector<std::string> kArgs[] = {
      {"--help"},
      {"romaji"},
      {"reading"},
      {"convert"},
      {"convert", "--lines"},
      {"convert", "--csv"},
      {"convert", "--help"},
  };
  for (const auto& args : kArgs) {
    SCOPED_TRACE(args.back());
    FailingBuffer failing;
    {  // output
      std::istringstream in("あ\n");
      std::ostream out(&failing);
      std::ostringstream err;
      const int status =
          RunCli(args, in, out, err, [] { return std::make_unique<EchoFactory>(true); });
      EXPECT_EQ(status, kExitUsage);
      EXPECT_NE(err.str().find("cannot write output"), std::string::npos) << err.str();
      EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
    }
    // Help reads no input, so there is no read error to provoke.
    if (args.back() == "--help")
      continue;
    {  // input
      std::istream in(&failing);
      std::ostringstream out, err;
      const int status =
          RunCli(args, in, out, err, [] { return std::make_unique<EchoFactory>(true); });
      EXPECT_EQ(status, kExitUsage);
      // The whole text is compared, so a read error gives this one message and nothing else,
      // whichever command was reading.
      EXPECT_EQ(err.str(), "tsuzurion-cli: 入力を読み込めません (cannot read input)\n");
    }
  }
}

TEST_F(CliTest, InputFileAndProgressOnATerminal) {
  std::string input = "n\n";
  for (int i = 0; i < 2000; ++i)
    input += "かな\n";
  const std::string path = WriteFile("in.csv", input);
  // Each look at the clock is 30 ms later.
  struct StepClock : Clock {
    std::chrono::steady_clock::time_point now{};
    std::chrono::steady_clock::time_point Now() override {
      // Time moves only when the clock is asked, so anything that waits for a while to pass gets
      // there after a few looks, without sleeping and in the same way on any machine.
      return now += std::chrono::milliseconds(30);
    }
  } clock;
  struct Case {
    std::vector<std::string> args;
    bool terminal;
    bool bar;
  };
  // The bar needs a terminal and no --quiet; the last two cases each take one of these away. The
  // file is named both with a separate argument and with an equals sign.
  const Case kCases[] = {
      {{"convert", "--csv", "--input", path, "--jobs", "1"}, true, true},
      {{"convert", "--lines", "--input=" + path}, true, true},
      {{"convert", "--csv", "--input", path, "--quiet"}, true, false},
      {{"convert", "--csv", "--input", path}, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.args.back());
    // Standard input is empty here, so whatever is converted must come from the file.
    const CliRun r =
        Cli(c.args, "", true,
            {.err_is_terminal = c.terminal, .input_size = {}, .cores = 2, .clock = &clock});
    EXPECT_EQ(r.status, kExitOk);
    // Each row gains at least a reading and romaji, so output longer than the input shows that the
    // file was read and converted.
    EXPECT_EQ(r.out.size() > input.size(), true);
    if (c.bar) {
      EXPECT_NE(r.err.find('%'), std::string::npos);
      // These four characters are a carriage return and the terminal sequence that clears to the
      // end of the line. As the last thing written, they leave no remains of the bar before the
      // shell prompt.
      EXPECT_EQ(r.err.substr(r.err.size() - 4), "\r\x1b[K") << "erased at the end";
    } else {
      EXPECT_EQ(r.err, "");
    }
  }
  // Standard input that is a file of known size shows it too.
  const CliRun r =
      Cli({"convert", "--csv"}, input, true,
          {.err_is_terminal = true, .input_size = input.size(), .cores = 0, .clock = &clock});
  // A stream does not tell its length, so the percentage depends on the input_size handed in with
  // the environment.
  EXPECT_NE(r.err.find('%'), std::string::npos);
  const CliRun missing = Cli({"convert", "--input", folder_.string() + "/none"}, "");
  // A file that cannot be opened counts as a usage error, the same status as a missing dictionary.
  EXPECT_EQ(missing.status, kExitUsage);
  EXPECT_NE(missing.err.find("cannot open input file"), std::string::npos);
}

}  // namespace
}  // namespace tsuzurion
