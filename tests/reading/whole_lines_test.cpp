// Every way the program reads a text (the window's two commands, the CLI's reading, convert and
// convert --lines) gives each line the reading of that line read whole by the service: no piece
// ends inside a word.
//
// The fixture is prose with words across 50-unit marks; TSUZURION_WHOLE_LINES_CORPUS names another
// file to check the same way (the benchmark corpus, for instance).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cli/cli.h"
#include "platform/mecab_reading.h"
#include "reading/commands.h"
#include "tests/fakes/pane_host.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

std::string CorpusPath() {
  if (const char* path = std::getenv("TSUZURION_WHOLE_LINES_CORPUS"); path && *path)
    return path;
  return std::string(TSUZURION_TEST_DATA_DIR) + "/prose_lines.txt";
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  return {std::istreambuf_iterator<char>(file), {}};
}

std::vector<std::u16string> Lines(const std::u16string& text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos)
      end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

class WholeLinesTest : public ::testing::Test {
 protected:
  static std::unique_ptr<IFELanguageFactory> Factory() { return MakeMeCabFactory(); }

  // Each line converted alone, with one converter.
  static std::vector<std::u16string> WholeReadings(const std::vector<std::u16string>& lines) {
    std::unique_ptr<IFELanguageFactory> factory = Factory();
    Converter converter(*factory);
    ConvertRequest request;
    request.romanize = false;
    std::vector<std::u16string> readings;
    for (const std::u16string& line : lines) {
      const ConvertResult result = converter.Convert(line, request);
      EXPECT_EQ(result.outcome, ConvertOutcome::Done);
      readings.push_back(result.reading);
    }
    return readings;
  }

  static std::u16string Romaji(const std::u16string& reading) {
    return NarrowConvert(RomajiConvert(reading, {}));
  }

  // The number of lines of `got` that differ from `want`; the first few are reported.
  static int Differing(const char* how, const std::vector<std::u16string>& want,
                       const std::vector<std::u16string>& got) {
    EXPECT_EQ(want.size(), got.size()) << how;
    int differing = 0;
    for (size_t i = 0; i < want.size() && i < got.size(); ++i) {
      if (want[i] == got[i])
        continue;
      if (++differing <= 3) {
        ADD_FAILURE() << how << ", line " << i + 1 << ":\n  whole: " << Utf16ToUtf8(want[i])
                      << "\n  got:   " << Utf16ToUtf8(got[i]);
      }
    }
    return differing;
  }

  static std::string RunTool(const std::vector<std::string>& args, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunCli(args, in, out, err, [] { return Factory(); });
    // Status 1 also tells of kanji left unread (they stay in the reading as typed).
    EXPECT_TRUE(status == kExitOk || status == 1) << err.str();
    EXPECT_EQ(err.str().find(Utf16ToUtf8(kNoReadingMessage)), std::string::npos) << err.str();
    return out.str();
  }

  void SetUp() override {
    text_ = ReadFile(CorpusPath());
    lines_ = Lines(Utf8ToUtf16(text_));
    whole_ = WholeReadings(lines_);
  }

  std::string text_;
  std::vector<std::u16string> lines_;
  std::vector<std::u16string> whole_;
};

TEST_F(WholeLinesTest, WindowCommandsReadEachLineAsAWhole) {
  PaneHost host;
  host.panes[0] = Utf8ToUtf16(text_);
  ASSERT_EQ(ReadingOnly(host, *Factory()), CommandOutcome::Done);
  EXPECT_EQ(Differing("reading only", whole_, Lines(host.panes[1])), 0);

  ASSERT_EQ(BatchConvert(host, *Factory()), CommandOutcome::Done);
  EXPECT_EQ(Differing("batch conversion, reading", whole_, Lines(host.panes[1])), 0);
  std::vector<std::u16string> romaji;
  for (const std::u16string& reading : whole_)
    romaji.push_back(Romaji(reading));
  EXPECT_EQ(Differing("batch conversion, romaji", romaji, Lines(host.panes[2])), 0);
  EXPECT_EQ(host.messages, std::vector<std::u16string>{});
}

TEST_F(WholeLinesTest, CommandLineReadsEachLineAsAWhole) {
  EXPECT_EQ(Differing("reading", whole_,
                      Lines(Utf8ToUtf16(RunTool({"reading", "--no-dictionary"}, text_)))),
            0);

  std::vector<std::u16string> romaji;
  for (const std::u16string& reading : whole_)
    romaji.push_back(Romaji(reading));
  EXPECT_EQ(Differing("convert", romaji,
                      Lines(Utf8ToUtf16(RunTool({"convert", "--no-dictionary"}, text_)))),
            0);

  std::vector<std::u16string> rows;
  for (size_t i = 0; i < lines_.size(); ++i) {
    rows.push_back(lines_[i].empty() ? u""
                                     : lines_[i] + u"\t" + whole_[i] + u"\t" + Romaji(whole_[i]));
  }
  EXPECT_EQ(
      Differing("convert --lines", rows,
                Lines(Utf8ToUtf16(RunTool({"convert", "--lines", "--no-dictionary"}, text_)))),
      0);
}

// A single line far longer than a window is read in bounded windows, each ending at a boundary
// the analyser found, and still reads as the line read whole.
TEST_F(WholeLinesTest, VeryLongLineReadsAsAWhole) {
  std::u16string line;
  for (size_t i = 0; line.size() < 20000; ++i)
    line += lines_[i % lines_.size()];
  // Some of it without any sentence mark or blank, so that windows end between plain words.
  std::u16string bare;
  for (const char16_t c : line.substr(0, 3 * kLongLineLength)) {
    if (c != u'。' && c != u'、' && c != u' ' && c != u'　' && c != u'．' && c != u'，')
      bare += c;
  }
  for (const std::u16string* text : {&line, &bare}) {
    const std::vector<std::u16string> whole = WholeReadings({*text});
    PaneHost host;
    host.panes[0] = *text;
    ASSERT_EQ(ReadingOnly(host, *Factory()), CommandOutcome::Done);
    EXPECT_EQ(Differing("long line", whole, {host.panes[1]}), 0);
    EXPECT_EQ(host.messages, std::vector<std::u16string>{});
  }
}

// A window cut at a sentence mark lends its analysis to the piece; the piece must read as it
// reads analysed alone, in every mode that reads the analysis differently. Now and then a sentence
// holds iteration marks, one of them after a kanji the dictionary has no word for (冬々), which
// has the analyser read its whole text again with the marks apart.
TEST_F(WholeLinesTest, PiecesOfALongLineReadAsTheyReadAlone) {
  std::u16string line;
  for (size_t i = 0; line.size() < 30000; ++i) {
    line += lines_[i % lines_.size()] + u"。";
    if (i % 17 == 5)
      line += u"冬々の朝、佐々木さんは時々歩いた。";
  }
  std::unique_ptr<IFELanguageFactory> factory = Factory();
  std::u16string error;
  const std::unique_ptr<IFELanguage> service = factory->Create(error);
  ASSERT_NE(service, nullptr) << Utf16ToUtf8(error);
  for (const bool passport : {false, true}) {
    SCOPED_TRACE(passport ? "passport" : "plain");
    ConvertRequest request;
    request.passport = passport;
    Converter converter(*factory);
    const ConvertResult whole = converter.Convert(line, request);
    std::u16string reading, romaji;
    for (size_t at = 0, end = 0; at < line.size(); at = end) {
      end = PieceEnd(line, at, *service);
      ASSERT_LE(end - at, kLongLineLength);
      const ConvertResult piece = converter.Convert(line.substr(at, end - at), request);
      reading += piece.reading;
      romaji += piece.romaji;
    }
    EXPECT_EQ(Differing("long line", {reading}, {whole.reading}), 0);
    EXPECT_EQ(Differing("long line, romaji", {romaji}, {whole.romaji}), 0);
  }
}

}  // namespace
}  // namespace tsuzurion
