// The options for offices and forms: output styles, byte-order marks, the input file named after
// the options, --output replacing its file whole, and the messages that name what is wrong.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/cli.h"
#include "platform/executable_path.h"
#include "tests/fakes/fake_analysis.h"
#include "tests/fakes/memory_names_source.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

// What a fake replacement saw, and where it fails.
struct ReplacementLog {
  std::string written;
  bool committed = false;
  bool abandoned = false;
  // The default can never be exceeded by the sum in Write, so the disk counts as endless unless a
  // test sets a limit.
  size_t fail_after = SIZE_MAX;  // bytes the disk takes before it is full
  // The errno value Commit returns; 0 lets the commit succeed.
  int commit_error = 0;
};

// Stands in for the real replacement file and keeps its results in a log the test owns. RunCli
// gets the fake through a unique_ptr, so the fake may be gone when the test looks; the log must
// outlive it.
class FakeReplacingFile : public ReplacingFile {
 public:
  explicit FakeReplacingFile(ReplacementLog& log) : log_(log) {}
  // Beginning succeeds whatever the name, so failures can come only from Write or Commit.
  int Begin(const std::string&) override { return 0; }
  int Write(std::string_view bytes) override {
    // A piece that does not fit is refused whole and leaves `written` as it was. With fail_after 0
    // the first write that has any bytes fails.
    if (log_.written.size() + bytes.size() > log_.fail_after)
      return ENOSPC;
    log_.written += bytes;
    return 0;
  }
  int Commit() override {
    // A failing commit leaves `committed` false, so the flag means the replacement took place, not
    // merely that Commit was called.
    log_.committed = log_.commit_error == 0;
    return log_.commit_error;
  }
  void Abandon() override { log_.abandoned = true; }

 private:
  ReplacementLog& log_;
};

// What one run of the command line leaves behind: its exit status and the full text of both output
// streams.
struct CliRun {
  int status;
  std::string out, err;
};

class OfficeOutputTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test processes running at the same time out of each
  // other's files. The executable path is pointed into this folder too, so code that asks for it
  // does not get the real test binary's place.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("tsuzurion-office-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    OverrideExecutablePath((folder_ / "tsuzurion-cli").string());
  }
  void TearDown() override {
    // The override goes before the folder does, so that a later test in the same process does not
    // inherit a path into a removed folder.
    OverrideExecutablePath(std::nullopt);
    std::filesystem::remove_all(folder_);
  }

  // Runs the program in this process, with strings for the standard streams and the echoing fake
  // in place of the analysis. The default environment has no terminal, no known input size and two
  // cores, so results do not depend on the machine. Tests that need a names source or a fake
  // output file pass their own environment.
  CliRun Cli(const std::vector<std::string>& args, const std::string& input,
             const CliEnvironment& env = {.err_is_terminal = false, .input_size = {}, .cores = 2}) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunCli(
        args, in, out, err, [] { return std::make_unique<EchoFactory>(); }, env);
    return {status, out.str(), err.str()};
  }

  std::string WriteFile(const std::string& name, const std::string& content) {
    const auto path = folder_ / name;
    // Binary mode keeps CRLF and CP932 bytes as given. The temporary stream closes at the end of
    // this statement, so the content is in the file before the path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Counts the direct entries of the folder; the empty braces make the end iterator. A temporary
  // file left by a run would raise the count.
  size_t FilesInFolder() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder_), {}));
  }

  std::filesystem::path folder_;
};

// The brackets and the 、 are what the output styles treat differently, and the second row is plain
// kana for contrast. CRLF line ends must come through unchanged.
constexpr char16_t kSheet[] = u"名前,メモ\r\n「さとう」、たろう,1\r\nしんいち,2\r\n";

// The form the input sheet has before the options act on it: the same text in each case, with
// other bytes.
enum class In { Utf8, Utf8WithMark, Cp932 };

// Used for input and expected output alike, so a table row holds UTF-16 text once and chooses the
// bytes by a flag.
std::string Encoded(std::u16string_view text, bool cp932) {
  return cp932 ? EncodeCp932(text) : Utf16ToUtf8(text);
}

// Checks exact bytes for each set of options, once with one job and once with three, so neither
// the mark nor the order of the rows may depend on the number of workers.
TEST_F(OfficeOutputTest, CsvStylesAndByteOrderMarks) {
  // With no style option the romaji is upper case and keeps half-width ｢｣､, while the reading
  // column keeps the brackets as they came.
  const std::u16string plain =
      u"名前,メモ,よみ,ローマ字\r\n「さとう」、たろう,1,「さとう」、たろう,｢SATOU｣､TAROU\r\n"
      u"しんいち,2,しんいち,SHINICHI\r\n";
  const std::u16string title =
      u"名前,メモ,よみ,ローマ字\r\n「さとう」、たろう,1,「さとう」、たろう,｢Satou｣､Tarou\r\n"
      u"しんいち,2,しんいち,Shinichi\r\n";
  // The quotes ASCII makes are doubled inside the quoted field.
  const std::u16string ascii =
      u"名前,メモ,よみ,ローマ字\r\n「さとう」、たろう,1,「さとう」、たろう,\"\"\"SATOU\"\","
      u"TAROU\"\r\n"
      u"しんいち,2,しんいち,SHINICHI\r\n";
  // Both styles at once: the field is "Satou",Tarou before writing. The comma made from 、 and the
  // quotes each call for quoting, so it is written as """Satou"",Tarou".
  const std::u16string both =
      u"名前,メモ,よみ,ローマ字\r\n「さとう」、たろう,1,「さとう」、たろう,\"\"\"Satou\"\","
      u"Tarou\"\r\n"
      u"しんいち,2,しんいち,Shinichi\r\n";
  struct Case {
    std::vector<std::string> args;
    In in;
    bool mark;   // the output starts with a UTF-8 byte-order mark
    bool cp932;  // the output is CP932
    // A reference to one of the strings above, which therefore have to be declared before the
    // table and live as long as it does.
    const std::u16string& body;
  };
  const Case kCases[] = {
      {{}, In::Utf8, false, false, plain},
      {{}, In::Utf8WithMark, true, false, plain},
      {{"--no-bom"}, In::Utf8WithMark, false, false, plain},
      {{"--bom"}, In::Utf8, true, false, plain},
      {{}, In::Cp932, false, true, plain},
      // Excel takes UTF-8 without a mark as its code page.
      {{"--output-encoding", "utf-8"}, In::Cp932, true, false, plain},
      {{"--output-encoding", "utf-8", "--no-bom"}, In::Cp932, false, false, plain},
      {{"--encoding", "cp932", "--output-encoding", "utf-8"}, In::Cp932, true, false, plain},
      {{"--output-encoding", "cp932"}, In::Utf8WithMark, false, true, plain},
      {{"--output-encoding", "utf-8"}, In::Utf8, false, false, plain},  // no mark came in
      {{"--case", "title"}, In::Utf8, false, false, title},
      {{"--case", "upper"}, In::Cp932, false, true, plain},
      {{"--ascii"}, In::Cp932, false, true, ascii},
      {{"--case=title", "--ascii", "--output-encoding", "utf-8"}, In::Cp932, true, false, both},
  };
  for (const Case& c : kCases) {
    const bool cp932_in = c.in == In::Cp932;
    // The mark is put before the encoded bytes here, as Encoded never adds one itself.
    const std::string input =
        (c.in == In::Utf8WithMark ? "\xEF\xBB\xBF" : "") + Encoded(kSheet, cp932_in);
    std::vector<std::string> args = {"convert", "--csv"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    for (const char* jobs : {"1", "3"}) {
      SCOPED_TRACE(testing::Message() << ::testing::PrintToString(args) << " in "
                                      << static_cast<int>(c.in) << " jobs " << jobs);
      args.push_back("--jobs");
      args.push_back(jobs);
      const CliRun r = Cli(args, input);
      EXPECT_EQ(r.status, kExitOk) << r.err;
      EXPECT_EQ(r.out, (c.mark ? "\xEF\xBB\xBF" : "") + Encoded(c.body, c.cp932));
      // Takes off the two --jobs arguments again, so the second pass starts from the same options
      // and not from a list with --jobs given twice.
      args.resize(args.size() - 2);
    }
  }
  // A mark cannot go into CP932.
  const CliRun r = Cli({"convert", "--csv", "--bom"}, EncodeCp932(kSheet));
  // The conflict is found before anything is written: standard output stays empty, without even a
  // header row.
  EXPECT_EQ(r.status, kExitUsage);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("--bom needs UTF-8 output"), std::string::npos) << r.err;
}

// Compares whole outputs, line ends included: romaji given input without a line break writes none,
// while the convert rows keep theirs.
TEST_F(OfficeOutputTest, StylesOfEveryRomanizingCommand) {
  struct Case {
    std::vector<std::string> args;
    std::string input, output;
  };
  const Case kCases[] = {
      {{"romaji", "--case", "title", "--n-apostrophe"}, "しんいち さとう", "Shin'ichi Satou"},
      // The pipeline has already dropped the ー after ・.
      {{"romaji", "--ascii"}, "「あ」、い。・ー", "\"A\",I. "},
      {{"romaji", "--passport", "--case", "title"}, "さとう おおの", "Sato Ono"},
      {{"convert", "--ascii", "--case", "title"}, "「さとう」\n", "\"Satou\"\n"},
      {{"convert", "--lines", "--case", "title"}, "さとう\n", "さとう\tさとう\tSatou\n"},
      {{"convert", "--lines", "--ascii"}, "あ、い\n", "あ、い\tあ、い\tA,I\n"},
      // The reading is not romaji: no style touches it.
      {{"reading"}, "「あ」", "「あ」"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CliRun r = Cli(c.args, c.input);
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.out, c.output);
  }
}

TEST_F(OfficeOutputTest, UsageErrorsOfTheNewOptions) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The file really exists, so the cases that name it twice can fail only because there are two
  // inputs, not because one cannot be opened.
  const std::string sheet = WriteFile("a.csv", "n\nあ\n");
  const Case kCases[] = {
      {{"convert", "--case", "lower"}, "use upper or title"},
      {{"reading", "--case", "title"}, "unknown option"},
      {{"reading", "--ascii"}, "unknown option"},
      {{"convert", "--order", "given-family"}, "--order needs --names"},
      {{"convert", "--names", "--order", "given"}, "use family-given or given-family"},
      {{"convert", "--bom"}, "needs --csv"},
      {{"convert", "--lines", "--no-bom"}, "needs --csv"},
      {{"convert", sheet, sheet}, "one input file only"},
      {{"convert", "--input", sheet, sheet}, "one input file only"},
      {{"convert", "--output="}, "--output needs a file name"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CliRun r = Cli(c.args, "あ");
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The first line break must be the last byte, which means one message line. Empty text would
    // pass this check as well, since npos equals size() - 1 when the size is 0; the search for the
    // message above rules that out.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line";
  }
}

// The name may stand before, between or after the options, or behind "--", and gives the same
// output each time.
TEST_F(OfficeOutputTest, InputFileNamedAfterTheOptions) {
  const std::string sheet = WriteFile("hr.csv", "n\nあ\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, message;
  };
  const Case kCases[] = {
      {{"convert", "--csv", sheet}, kExitOk, "n,よみ,ローマ字\nあ,あ,A\n", ""},
      {{"convert", sheet, "--csv", "--quiet"}, kExitOk, "n,よみ,ローマ字\nあ,あ,A\n", ""},
      {{"convert", "--csv", "--", sheet}, kExitOk, "n,よみ,ローマ字\nあ,あ,A\n", ""},
      {{"reading", sheet}, kExitOk, "n\nあ\n", ""},
      // Each names the file and the system's reason.
      {{"convert", "--csv", (folder_ / "none.csv").string()},
       kExitUsage,
       "",
       "none.csv (cannot open input file: No such file or directory)"},
      {{"convert", "--csv", folder_.string()},
       kExitUsage,
       "",
       "(cannot open input file: Is a directory)"},
      {{"convert", "--input", folder_.string()},
       kExitUsage,
       "",
       "(cannot open input file: Is a directory)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // Standard input holds a word that is in no expected output, so a run that read it in place of
    // the named file would show it.
    const CliRun r = Cli(c.args, "ignored");
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, c.out);
    // An empty message asks for an empty error stream. It needs its own branch, because searching
    // for an empty string succeeds in any text.
    if (c.message.empty())
      EXPECT_EQ(r.err, "");
    else
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// The sheet is CP932 while the expected messages are UTF-8, so the header names have to be decoded
// before they are listed. Each is shown with its number, counted from 1, which is the number
// --column takes.
TEST_F(OfficeOutputTest, UnknownColumnListsTheHeader) {
  const std::string sheet = EncodeCp932(u"氏名,フリガナ,部署\r\nやまだ,ヤマダ,営業\r\n");
  struct Case {
    std::string column;
    std::string message;
  };
  // A name that is not in the header, a number past the last column and the number 0 all lead to
  // the list of columns; the number 4 is also told that there are 3.
  const Case kCases[] = {
      {"名前", "見出しにその列がありません: 名前。見出しの列: 1 氏名, 2 フリガナ, 3 部署"},
      {"4", "列 4 はありません。列は 3 つです: 1 氏名, 2 フリガナ, 3 部署 (no column 4"},
      {"0", "見出しの列: 1 氏名"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.column);
    const CliRun r = Cli({"convert", "--csv", "--column", c.column}, sheet);
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// The cases run in order on one target file, and each starts from what the last one left. A
// failing row therefore expects the content of the latest complete run, here the one with あ×, so
// rows cannot be moved or removed without changing those after them.
TEST_F(OfficeOutputTest, OutputFileIsReplacedOnlyByACompleteRun) {
  const std::string target = WriteFile("out.csv", "old\n");
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string file;
  };
  const Case kCases[] = {
      {{"convert", "--csv"}, "n\nあ\n", kExitOk, "n,よみ,ローマ字\nあ,あ,A\n"},
      {{"convert", "--lines"}, "い\n", kExitOk, "い\tい\tI\n"},
      // A run that finishes with a reading missing is complete.
      {{"convert", "--lines"}, "あ×\nう\n", kExitNoReading, "あ×\t\t\nう\tう\tU\n"},
      // A bad record stops the run: the old file stays.
      {{"convert", "--csv"}, "n\nあ\n\"い\n", kExitUsage, "あ×\t\t\nう\tう\tU\n"},
      {{"convert", "--lines"}, "\xE3\x81\n", kExitUsage, "あ×\t\t\nう\tう\tU\n"},
      {{"romaji"}, "さとう", kExitOk, "SATOU"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args) + c.input);
    std::vector<std::string> args = c.args;
    // The option goes last, after each command's own arguments, and always names the same file.
    args.push_back("--output");
    args.push_back(target);
    const CliRun r = Cli(args, c.input);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, "") << "nothing on standard output";
    EXPECT_EQ(ReadFile(target), c.file);
    // Only the target itself may be in the folder, after failed runs as after complete ones.
    EXPECT_EQ(FilesInFolder(), 1u) << "no temporary file left beside it";
  }
  // A file that was not there is not made by a failed run.
  const auto fresh = folder_ / "new.csv";
  // The quote before あ is never closed, so the run fails only once it has reached the second
  // record, with the header already read.
  EXPECT_EQ(Cli({"convert", "--csv", "--output", fresh.string()}, "n\n\"あ\n").status, kExitUsage);
  EXPECT_FALSE(std::filesystem::exists(fresh));
  // Where it cannot be made, the reason is the system's, and nothing is read.
  const CliRun missing = Cli({"convert", "--output", (folder_ / "no" / "x.csv").string()}, "あ");
  EXPECT_EQ(missing.status, kExitUsage);
  EXPECT_NE(missing.err.find("(cannot create output file: No such file or directory)"),
            std::string::npos)
      << missing.err;
  // An existing folder is no place for the output either, and the message again carries the
  // system's reason.
  const CliRun folder = Cli({"convert", "--output", folder_.string()}, "あ");
  EXPECT_NE(folder.err.find("Is a directory"), std::string::npos) << folder.err;
}

// Drives the output through the fake file to reach failures that are hard to cause on a real disk.
// In each case the run must report a usage status, leave the replacement uncommitted and explain
// itself in one line that holds both the reason and the file name.
TEST_F(OfficeOutputTest, FailingWritesNeverReplaceTheFile) {
  std::string input = "n\n";
  // Each row is 23 bytes in UTF-8, so the input is about 115,000 bytes and the output is larger
  // still. That puts the 40,000-byte limit of the midway case well inside the run, after some
  // writes have succeeded.
  for (int i = 0; i < 5000; ++i)
    input += "かな,あいうえお\n";
  struct Case {
    const char* what;
    size_t fail_after;
    int commit_error;
    std::string message;
  };
  const Case kCases[] = {
      {"disk full at once", 0, 0, "No space left on device"},
      {"disk full midway", 40'000, 0, "No space left on device"},
      {"flush to the disk fails", SIZE_MAX, EIO, "(cannot write output file: Input/output error)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    for (const char* command : {"--csv", "--lines"}) {
      // A new log for each command, so bytes counted for --csv do not use up the room for --lines.
      ReplacementLog log;
      log.fail_after = c.fail_after;
      log.commit_error = c.commit_error;
      CliEnvironment env{.err_is_terminal = false, .input_size = {}, .cores = 2};
      // The factory hands out a fake tied to this log by reference; both live in the same loop
      // pass, and Cli returns before it ends.
      env.make_replacing_file = [&] { return std::make_unique<FakeReplacingFile>(log); };
      // No such file is made: the fake ignores the name, which serves only to be found in the
      // message.
      const CliRun r = Cli({"convert", command, "--output", "out.csv"}, input, env);
      EXPECT_EQ(r.status, kExitUsage);
      EXPECT_FALSE(log.committed);
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("out.csv"), std::string::npos) << "names the file: " << r.err;
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
  }
}

// The fake service reads a field as itself, so the guess of 名前 is its own kana. The rows: the
// same kana in another form, a data-entry slip, half-width kana, a blank kana field (the guess
// stays), and a kanji typed into the kana column.
constexpr char16_t kStaff[] =
    u"名前,フリガナ,部署\r\n"
    u"さとう たろう,サトウ　タロウ,1\r\n"
    u"おおや しょうへい,オオタニ ショウヘイ,2\r\n"
    u"やまだ,ﾔﾏﾀﾞ ﾊﾅｺ,3\r\n"
    u"たかはし,,4\r\n"
    u"すずき,鈴木,5\r\n";

// With --kana-column alone the typed kana replaces the guess, so the second row reads おおたに and
// OOTANI. With --check-kana the guess おおや stays and the status says kana-differs. Blank kana falls
// back to the guess in both, without a mark.
TEST_F(OfficeOutputTest, KanaColumnAndAppendedColumns) {
  // The columns of the input come first and unchanged in each expected output; whatever the
  // options add follows them.
  const std::u16string head = u"名前,フリガナ,部署";
  struct Case {
    std::vector<std::string> args;
    std::u16string output;
  };
  const Case kCases[] = {
      {{"--kana-column", "フリガナ", "--status-column"},
       head + u",よみ,ローマ字,状態\r\n"
              u"さとう たろう,サトウ　タロウ,1,さとう　たろう,SATOU TAROU,\r\n"
              u"おおや しょうへい,オオタニ ショウヘイ,2,おおたに しょうへい,OOTANI SHOUHEI,\r\n"
              u"やまだ,ﾔﾏﾀﾞ ﾊﾅｺ,3,やまだ はなこ,YAMADA HANAKO,\r\n"
              u"たかはし,,4,たかはし,TAKAHASHI,\r\n"
              u"すずき,鈴木,5,鈴木,鈴木,unread-kanji\r\n"},
      // The guess stays; only the slip is marked (blanks and kana forms do not count).
      {{"--kana-column", "2", "--check-kana"},
       head + u",よみ,ローマ字,状態\r\n"
              u"さとう たろう,サトウ　タロウ,1,さとう たろう,SATOU TAROU,\r\n"
              u"おおや しょうへい,オオタニ ショウヘイ,2,おおや しょうへい,OOYA "
              u"SHOUHEI,kana-differs\r\n"
              u"やまだ,ﾔﾏﾀﾞ ﾊﾅｺ,3,やまだ,YAMADA,kana-differs\r\n"
              u"たかはし,,4,たかはし,TAKAHASHI,\r\n"
              u"すずき,鈴木,5,すずき,SUZUKI,kana-differs\r\n"},
      {{"--kana-column", "フリガナ", "--passport", "--reading-output", "katakana", "--columns",
        "romaji,reading"},
       head + u",ローマ字,よみ\r\n"
              u"さとう たろう,サトウ　タロウ,1,SATO TARO,サトウ　タロウ\r\n"
              u"おおや しょうへい,オオタニ ショウヘイ,2,OTANI SHOHEI,オオタニ ショウヘイ\r\n"
              u"やまだ,ﾔﾏﾀﾞ ﾊﾅｺ,3,YAMADA HANAKO,ヤマダ ハナコ\r\n"
              u"たかはし,,4,TAKAHASHI,タカハシ\r\n"
              u"すずき,鈴木,5,鈴木,鈴木\r\n"},
      // A name without a blank fills the first column.
      {{"--names", "--kana-column", "フリガナ", "--name-columns", "--case", "title", "--columns",
        "romaji"},
       head + u",姓ローマ字,名ローマ字\r\n"
              u"さとう たろう,サトウ　タロウ,1,Satou,Tarou\r\n"
              u"おおや しょうへい,オオタニ ショウヘイ,2,Ootani,Shouhei\r\n"
              u"やまだ,ﾔﾏﾀﾞ ﾊﾅｺ,3,Yamada,Hanako\r\n"
              u"たかはし,,4,Takahashi,\r\n"
              u"すずき,鈴木,5,鈴木,\r\n"},
      {{"--names", "--name-columns=Family,Given", "--order", "given-family", "--columns",
        "status,romaji"},
       head + u",状態,Family,Given\r\n"
              u"さとう たろう,サトウ　タロウ,1,,SATOU,TAROU\r\n"
              u"おおや しょうへい,オオタニ ショウヘイ,2,,OOYA,SHOUHEI\r\n"
              u"やまだ,ﾔﾏﾀﾞ ﾊﾅｺ,3,,YAMADA,\r\n"
              u"たかはし,,4,,TAKAHASHI,\r\n"
              u"すずき,鈴木,5,,SUZUKI,\r\n"},
      {{"--names", "--order", "given-family", "--columns", "romaji"},
       head + u",ローマ字\r\n"
              u"さとう たろう,サトウ　タロウ,1,TAROU SATOU\r\n"
              u"おおや しょうへい,オオタニ ショウヘイ,2,SHOUHEI OOYA\r\n"
              u"やまだ,ﾔﾏﾀﾞ ﾊﾅｺ,3,YAMADA\r\n"
              u"たかはし,,4,TAKAHASHI\r\n"
              u"すずき,鈴木,5,SUZUKI\r\n"},
      {{"--columns", "reading"},
       head + u",よみ\r\nさとう たろう,サトウ　タロウ,1,さとう たろう\r\n"
              u"おおや しょうへい,オオタニ ショウヘイ,2,おおや しょうへい\r\n"
              u"やまだ,ﾔﾏﾀﾞ ﾊﾅｺ,3,やまだ\r\nたかはし,,4,たかはし\r\nすずき,鈴木,5,すずき\r\n"},
  };
  // The environment holds only a pointer to this source, so it is declared outside the loops and
  // outlives each run.
  MemoryNamesSource names(u"", u"");
  for (const Case& c : kCases) {
    // The same rows go through both encodings, and the output must come back in the encoding of
    // the input, half-width kana and full-width blanks included.
    for (const bool cp932 : {false, true}) {
      SCOPED_TRACE(::testing::PrintToString(c.args) + (cp932 ? " CP932" : " UTF-8"));
      // Two jobs are asked for in each case, so the rows also have to return in their input order
      // when the work is shared.
      std::vector<std::string> args = {"convert", "--csv", "--jobs", "2"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      CliEnvironment env{.err_is_terminal = false, .input_size = {}, .cores = 2};
      env.names = &names;
      const CliRun r = Cli(args, Encoded(kStaff, cp932), env);
      EXPECT_EQ(r.out, Encoded(c.output, cp932));
      // A row whose kanji stays unread may raise the status to kExitNoReading, so anything up to
      // that value is accepted; the table compares the text, not the exact status.
      EXPECT_LE(r.status, kExitNoReading) << r.err;
    }
  }
}

// Covers options that contradict each other, columns that cannot be found and a record too short
// to hold the kana column. Each case looks for the part of the message that tells the user what to
// change.
TEST_F(OfficeOutputTest, KanaColumnProblems) {
  struct Case {
    std::vector<std::string> args;
    std::string input, message;
    int status;
  };
  const Case kCases[] = {
      {{"--kana-column", "よみがな"},
       "名前,フリガナ\nあ,ア\n",
       "見出しの列: 1 名前, 2 フリガナ",
       kExitUsage},
      {{"--no-header", "--kana-column", "フリガナ"},
       "あ,ア\n",
       "--kana-column needs a number",
       kExitUsage},
      // A record without the kana column is a bad record, as one without the converted column.
      {{"--kana-column", "2"},
       "名前,フリガナ\nあ\n",
       "no column 2, the record has 1 fields",
       kExitUsage},
      {{"--check-kana"}, "名前\nあ\n", "--check-kana needs --kana-column", kExitUsage},
      {{"--kana-column", "2", "--check-kana", "--columns", "romaji"},
       "n,k\nあ,ア\n",
       "--check-kana needs the status column",
       kExitUsage},
      {{"--status-column", "--columns", "romaji"}, "n\nあ\n", "--columns lacks status", kExitUsage},
      {{"--columns", "romaji,kana"}, "n\nあ\n", "a comma-separated list", kExitUsage},
      {{"--columns", "romaji,romaji"}, "n\nあ\n", "a column twice", kExitUsage},
      {{"--columns", ""}, "n\nあ\n", "a comma-separated list", kExitUsage},
      {{"--columns", "alternatives"}, "n\nあ\n", "needs --names", kExitUsage},
      {{"--name-columns"}, "n\nあ\n", "--name-columns needs --names", kExitUsage},
      {{"--names", "--name-columns=姓"}, "n\nあ\n", "give two headers", kExitUsage},
      {{"--reading-output", "romaji"}, "n\nあ\n", "use hiragana or katakana", kExitUsage},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // The cases give only what differs; --csv is put in front so that none of them fails merely
    // for lacking it.
    std::vector<std::string> args = {"convert", "--csv"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun r = Cli(args, c.input);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // --kana-column is a CSV option; --reading-output is --lines' too.
  EXPECT_EQ(Cli({"convert", "--kana-column", "2"}, "あ").status, kExitUsage);
  // Of the three parts on the line only the middle one, the reading, turns to katakana; the text
  // and the romaji stay as they are.
  const CliRun lines = Cli({"convert", "--lines", "--reading-output", "katakana"}, "あい\n");
  EXPECT_EQ(lines.out, "あい\tアイ\tAI\n");
  // Plain convert, with neither --csv nor --lines, has no reading in its output and refuses the
  // option.
  EXPECT_EQ(Cli({"convert", "--reading-output", "katakana"}, "あ").status, kExitUsage);
}

}  // namespace
}  // namespace tsuzurion
