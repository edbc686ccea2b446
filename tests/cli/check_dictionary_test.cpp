// The dictionary check, a --dictionary file that cannot be used, and a dictionary that passes the
// growth bound, through the tool's entry point.
#include "cli/check_dictionary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/cli.h"
#include "platform/executable_path.h"
#include "tests/fakes/fake_analysis.h"

namespace tsuzurion {
namespace {

namespace fs = std::filesystem;

// Drives RunCli in-process with string streams, so each run gives an exit status and the exact
// text of both outputs. The fixture points the executable path into a folder of its own, which
// makes a user.txt written there the dictionary beside the tool. Tests write dictionary files into
// that folder, run a command through Cli and compare the CliRun it returns. TearDown clears the
// override and deletes the folder, so each test starts without the files of the one before.
struct CliRun {
  int status;
  std::string out, err;
};

class DictionaryCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    folder_ = fs::temp_directory_path() / ("tsuzurion-check-test-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    OverrideExecutablePath((folder_ / "tsuzurion-cli").string());
  }
  void TearDown() override {
    OverrideExecutablePath(std::nullopt);
    fs::remove_all(folder_);
  }
  CliRun Cli(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunCli(args, in, out, err,
                              [] { return std::make_unique<EchoFactory>(/*available=*/false); });
    return {status, out.str(), err.str()};
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  std::string WriteFile(const std::string& name, const std::string& content) {
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the path is returned. Binary mode keeps the CRLF and code page bytes as given.
    std::ofstream(Path(name), std::ios::binary) << content;
    return Path(name);
  }

  fs::path folder_;
};

TEST_F(DictionaryCliTest, NamedDictionaryThatCannotBeUsedStopsWithStatusTwo) {
  struct Case {
    const char* name;
    std::string path;
    const char* says;
  };
  fs::create_directory(Path("folder"));
  // Opening a fifo for reading normally blocks until a writer comes, and none does here, so a tool
  // that simply opened it would hang the test.
  mkfifo(Path("fifo").c_str(), 0600);
  // The link names itself as its target, so resolving it can never reach a file.
  fs::create_symlink(Path("loop"), Path("loop"));
  const Case kCases[] = {
      {"missing", Path("none.txt"), "見つかりません"},
      {"folder", Path("folder"), "通常のファイルではありません"},
      {"fifo", Path("fifo"), "通常のファイルではありません"},
      {"device", "/dev/null", "通常のファイルではありません"},
      {"symlink loop", Path("loop"), "開けません"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const CliRun run = Cli({"romaji", "--dictionary", c.path}, "さとう");
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.path), std::string::npos) << run.err;
    // On empty output both sides would be npos and compare equal; the two searches above are what
    // rule that out.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);  // one line
  }
  // The dictionary beside the executable keeps its quiet rules: a folder there is no dictionary.
  fs::create_directory(Path("user.txt"));
  EXPECT_EQ(Cli({"romaji"}, "さとう").out, "SATOU");
}

TEST_F(DictionaryCliTest, DictionaryPastTheGrowthBoundStopsWithStatusOne) {
  std::string doubling;
  // Each entry doubles the single A that あ gives: twelve make 4096 letters and the thirteenth
  // would make 8192, hence the 13 in the expected message.
  for (int i = 0; i < 64; ++i)
    doubling += "\"A\"=\"AA\"\n";
  const std::string path = WriteFile("doubling.txt", doubling);
  const CliRun run = Cli({"romaji", "--dictionary", path}, "あ");
  EXPECT_EQ(run.status, kExitDictionaryStopped);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "tsuzurion-cli: ユーザー辞書の13番目の項目 \"A\"=\"AA\" "
            "で変換結果が長くなりすぎるため、辞書による置き換えを中止しました。\n");
}

TEST_F(DictionaryCliTest, CheckDictionaryListsWhatTheLoaderMakesOfEachLine) {
  std::string text =
      "comment\r\n\"OU\"=\"O\"\r\n\"SHI\"=\"SI\" \r\n\"TSU\"=\"TU\r\n\"O\"=\"OH\"\r\n";
  const CliRun good = Cli({"check-dictionary", WriteFile("good.txt", "\"OU\"=\"O\"\n")});
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_NE(good.out.find("1: 項目 1 / entry 1: \"OU\"=\"O\""), std::string::npos) << good.out;
  EXPECT_NE(good.out.find("encoding: UTF-8"), std::string::npos);

  const CliRun run = Cli({"check-dictionary", WriteFile("mixed.txt", text)});
  EXPECT_EQ(run.status, 1);
  const char* const kLines[] = {
      "2: 項目 1 / entry 1: \"OU\"=\"O\"",
      "3: 項目 2 / entry 2: \"SHI\"=\"SI\"",
      "4: 項目ではありません / not an entry: 変換後を閉じる \" がありません",
      "5: 項目 3 / entry 3: \"O\"=\"OH\"",
      "applied once per occurrence",
  };
  for (const char* line : kLines)
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  EXPECT_EQ(run.out.find("\n1: "), std::string::npos);  // the comment is not listed

  std::string many = "\x82\xA0\r\n";  // a code page 932 comment line
  for (int i = 1; i <= 101; ++i)
    many += "\"K" + std::to_string(i) + "\"=\"V\"\r\n";
  const CliRun past = Cli({"check-dictionary", WriteFile("many.txt", many)});
  EXPECT_EQ(past.status, 1);
  EXPECT_NE(past.out.find("102: 100 個を超えた項目は使われません"), std::string::npos) << past.out;
  EXPECT_NE(past.out.find("encoding: Shift_JIS"), std::string::npos);

  std::string doubling;
  for (int i = 0; i < 20; ++i)
    doubling += "\"A\"=\"AA\"\n";
  const CliRun bound = Cli({"check-dictionary", WriteFile("doubling.txt", doubling)});
  // Growth past the bound is reported but leaves the check's status at 0, unlike a conversion,
  // which stops with an error.
  EXPECT_EQ(bound.status, 0);
  EXPECT_NE(bound.out.find("で変換結果が長くなりすぎる"), std::string::npos) << bound.out;

  // Without FILE: the user.txt beside the executable.
  WriteFile("user.txt", "\"SATOU\"=\"SATO\"\n");
  EXPECT_NE(Cli({"check-dictionary"}).out.find("\"SATOU\"=\"SATO\""), std::string::npos);
  const CliRun missing = Cli({"check-dictionary", Path("none.txt")});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("見つかりません"), std::string::npos);
}

}  // namespace
}  // namespace tsuzurion
