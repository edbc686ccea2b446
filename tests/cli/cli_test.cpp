#include "cli/cli.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/executable_path.h"

namespace tsuzurion {
namespace {

// Reads hiragana as itself; a piece holding "×" has no reading.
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
  explicit EchoFactory(bool available) : available_(available) {}
  std::unique_ptr<IFELanguage> Create(std::u16string& error) override {
    if (available_)
      return std::make_unique<EchoService>();
    error = u"読みのサービスを開始できません。";
    return nullptr;
  }

 private:
  bool available_;
};

struct CliRun {
  int status;
  std::string out, err;
};

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("tsuzurion-cli-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    // No user.txt beside this fake executable unless a test writes one.
    OverrideExecutablePath((folder_ / "tsuzurion-cli").string());
  }
  void TearDown() override {
    OverrideExecutablePath(std::nullopt);
    std::filesystem::remove_all(folder_);
  }

  CliRun Cli(std::vector<std::string> args, const std::string& input, bool available = true) {
    std::istringstream in(input);
    std::ostringstream out, err;
    bool made = false;
    const int status = RunCli(args, in, out, err, [&] {
      made = true;
      return std::make_unique<EchoFactory>(available);
    });
    factory_made_ = made;
    return {status, out.str(), err.str()};
  }

  std::string WriteFile(const std::string& name, const std::string& content) {
    const auto path = folder_ / name;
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
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    const CliRun r = Cli(c.args, c.input);
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.out, c.output);
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(factory_made_) << "romaji needs no reading service";
  }
}

TEST_F(CliTest, UsageErrorsAreOneLineAndStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
  };
  const Case kCases[] = {
      {{}, ""},
      {{"romanize"}, ""},
      {{"romaji", "--bogus"}, ""},
      {{"reading", "--long-vowel"}, ""},
      {{"romaji", "--lines"}, ""},
      {{"romaji", "--dictionary"}, ""},
      {{"romaji", "--dictionary", "x", "--no-dictionary"}, ""},
      {{"romaji"}, "\x82\xA0"},   // Shift_JIS, not UTF-8
      {{"convert"}, "\xE3\x81"},  // cut inside a character
      {{"romaji", "--dictionary", "/nonexistent/user.txt"}, "あ"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.back());
    const CliRun r = Cli(c.args, c.input);
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_EQ(r.out, "");
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

TEST_F(CliTest, HelpIsBilingual) {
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
  EXPECT_EQ(version.out, "tsuzurion-cli " TSUZURION_VERSION "\n");
  EXPECT_FALSE(factory_made_);
  EXPECT_EQ(Cli({"--version", "convert"}, "").status, kExitUsage);

  struct Case {
    const char* name;
    bool beside, config;
    const char* in_use;  // the line marked as in use; nullptr: none found
  };
  const Case kCases[] = {
      {"none", false, false, nullptr},
      {"config folder only", false, true, "config/tsuzurion/user.txt"},
      {"both: the one beside the executable wins", true, true, "/user.txt"},
  };
  setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
  std::filesystem::create_directories(folder_ / "config/tsuzurion");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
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
      const size_t line_start = r.out.rfind('\n', mark) + 1;
      const std::string line = r.out.substr(line_start, mark - line_start);
      EXPECT_NE(line.find(std::string(c.in_use) + "  "), std::string::npos) << line;
      EXPECT_EQ(r.out.find("(使用中 / in use)", mark + 1), std::string::npos) << r.out;
    }
  }
  // The one found is the one convert reads.
  WriteFile("config/tsuzurion/user.txt", "\"SATOU\"=\"SATO\"\n");
  std::filesystem::remove(folder_ / "user.txt");
  EXPECT_EQ(Cli({"romaji"}, "さとう").out, "SATO");
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(CliTest, DictionaryBesideExecutableOrGivenOrNone) {
  WriteFile("user.txt", "\"SATOU\"=\"SATO\"\n");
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
  EXPECT_TRUE(factory_made_);
  r = Cli({"reading"}, "らーめん\n");
  EXPECT_EQ(r.out, "らーめん\n");
  r = Cli({"convert", "--lines"}, "さとう\n\nきんえん\r\nらーめん");
  EXPECT_EQ(r.status, kExitOk);
  EXPECT_EQ(r.out,
            "さとう\tさとう\tSATOU\n\nきんえん\tきんえん\tKINEN\nらーめん\tらーめん\tRAMEN\n");
}

TEST_F(CliTest, PieceWithoutReadingStopsWithStatusOne) {
  // The second piece of 50 units holds "×": the first piece's romaji is kept.
  const std::string input = std::string(50, 'a') + "×b";
  CliRun r = Cli({"convert"}, input);
  EXPECT_EQ(r.status, kExitNoReading);
  EXPECT_EQ(r.out, std::string(50, 'a'));
  EXPECT_NE(r.err.find("変換文字が長すぎます"), std::string::npos);

  r = Cli({"convert", "--lines"}, "あ\n×\nい\n");
  EXPECT_EQ(r.status, kExitNoReading);
  EXPECT_EQ(r.out, "あ\tあ\tA\n×\t\t\nい\tい\tI\n");
}

TEST_F(CliTest, ServiceThatCannotStart) {
  for (const auto& args :
       {std::vector<std::string>{"convert"}, {"reading"}, {"convert", "--lines"}}) {
    const CliRun r = Cli(args, "あ", /*available=*/false);
    EXPECT_EQ(r.status, kExitServiceUnavailable);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("読みのサービスを開始できません。"), std::string::npos);
  }
}

}  // namespace
}  // namespace tsuzurion
