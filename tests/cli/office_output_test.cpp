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
#include "text/codec.h"

namespace tsuzurion {
namespace {

// Reads hiragana and marks as themselves; a piece holding "×" has no reading.
class EchoService : public IFELanguage {
 public:
  FeStatus Open() override { return FeStatus::Ok; }
  FeStatus Close() override { return FeStatus::Ok; }
  FeStatus GetPhonetic(const std::u16string& piece, int, int, std::u16string& reading) override {
    reading = piece.find(u'×') == std::u16string::npos ? piece : u"";
    return FeStatus::Ok;
  }
};

class EchoFactory : public IFELanguageFactory {
 public:
  std::unique_ptr<IFELanguage> Create(std::u16string&) override {
    return std::make_unique<EchoService>();
  }
};

// What a fake replacement saw, and where it fails.
struct ReplacementLog {
  std::string written;
  bool committed = false;
  bool abandoned = false;
  size_t fail_after = SIZE_MAX;  // bytes the disk takes before it is full
  int commit_error = 0;
};

class FakeReplacingFile : public ReplacingFile {
 public:
  explicit FakeReplacingFile(ReplacementLog& log) : log_(log) {}
  int Begin(const std::string&) override { return 0; }
  int Write(std::string_view bytes) override {
    if (log_.written.size() + bytes.size() > log_.fail_after)
      return ENOSPC;
    log_.written += bytes;
    return 0;
  }
  int Commit() override {
    log_.committed = log_.commit_error == 0;
    return log_.commit_error;
  }
  void Abandon() override { log_.abandoned = true; }

 private:
  ReplacementLog& log_;
};

struct CliRun {
  int status;
  std::string out, err;
};

class OfficeOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("tsuzurion-office-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    OverrideExecutablePath((folder_ / "tsuzurion-cli").string());
  }
  void TearDown() override {
    OverrideExecutablePath(std::nullopt);
    std::filesystem::remove_all(folder_);
  }

  CliRun Cli(const std::vector<std::string>& args, const std::string& input,
             CliEnvironment env = {.err_is_terminal = false, .input_size = {}, .cores = 2}) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunCli(
        args, in, out, err, [] { return std::make_unique<EchoFactory>(); }, env);
    return {status, out.str(), err.str()};
  }

  std::string WriteFile(const std::string& name, const std::string& content) {
    const auto path = folder_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  size_t FilesInFolder() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder_), {}));
  }

  std::filesystem::path folder_;
};

constexpr char16_t kSheet[] = u"名前,メモ\r\n「さとう」、たろう,1\r\nしんいち,2\r\n";

enum class In { Utf8, Utf8WithMark, Cp932 };

std::string Encoded(std::u16string_view text, bool cp932) {
  return cp932 ? EncodeCp932(text) : Utf16ToUtf8(text);
}

TEST_F(OfficeOutputTest, CsvStylesAndByteOrderMarks) {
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
  const std::u16string both =
      u"名前,メモ,よみ,ローマ字\r\n「さとう」、たろう,1,「さとう」、たろう,\"\"\"Satou\"\","
      u"Tarou\"\r\n"
      u"しんいち,2,しんいち,Shinichi\r\n";
  struct Case {
    std::vector<std::string> args;
    In in;
    bool mark;   // the output starts with a UTF-8 byte-order mark
    bool cp932;  // the output is CP932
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
      args.resize(args.size() - 2);
    }
  }
  // A mark cannot go into CP932.
  const CliRun r = Cli({"convert", "--csv", "--bom"}, EncodeCp932(kSheet));
  EXPECT_EQ(r.status, kExitUsage);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("--bom needs UTF-8 output"), std::string::npos) << r.err;
}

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
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line";
  }
}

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
    const CliRun r = Cli(c.args, "ignored");
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, c.out);
    if (c.message.empty())
      EXPECT_EQ(r.err, "");
    else
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(OfficeOutputTest, UnknownColumnListsTheHeader) {
  const std::string sheet = EncodeCp932(u"氏名,フリガナ,部署\r\nやまだ,ヤマダ,営業\r\n");
  struct Case {
    std::string column;
    std::string message;
  };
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
    args.push_back("--output");
    args.push_back(target);
    const CliRun r = Cli(args, c.input);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, "") << "nothing on standard output";
    EXPECT_EQ(ReadFile(target), c.file);
    EXPECT_EQ(FilesInFolder(), 1u) << "no temporary file left beside it";
  }
  // A file that was not there is not made by a failed run.
  const auto fresh = folder_ / "new.csv";
  EXPECT_EQ(Cli({"convert", "--csv", "--output", fresh.string()}, "n\n\"あ\n").status, kExitUsage);
  EXPECT_FALSE(std::filesystem::exists(fresh));
  // Where it cannot be made, the reason is the system's, and nothing is read.
  const CliRun missing = Cli({"convert", "--output", (folder_ / "no" / "x.csv").string()}, "あ");
  EXPECT_EQ(missing.status, kExitUsage);
  EXPECT_NE(missing.err.find("(cannot create output file: No such file or directory)"),
            std::string::npos)
      << missing.err;
  const CliRun folder = Cli({"convert", "--output", folder_.string()}, "あ");
  EXPECT_NE(folder.err.find("Is a directory"), std::string::npos) << folder.err;
}

TEST_F(OfficeOutputTest, FailingWritesNeverReplaceTheFile) {
  std::string input = "n\n";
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
      ReplacementLog log;
      log.fail_after = c.fail_after;
      log.commit_error = c.commit_error;
      CliEnvironment env{.err_is_terminal = false, .input_size = {}, .cores = 2};
      env.make_replacing_file = [&] { return std::make_unique<FakeReplacingFile>(log); };
      const CliRun r = Cli({"convert", command, "--output", "out.csv"}, input, env);
      EXPECT_EQ(r.status, kExitUsage);
      EXPECT_FALSE(log.committed);
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("out.csv"), std::string::npos) << "names the file: " << r.err;
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
  }
}

}  // namespace
}  // namespace tsuzurion
