// Names mode as a reading service over a fake service and fake sources: dictionary present,
// missing, and the alternatives of the name under the reading pane's cursor.
#include "reading/names_mode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "reading/commands.h"
#include "tests/reading/names_fakes.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

// Comparing in UTF-8 lets a failed check print readable Japanese instead of a list of UTF-16 code
// units.
std::string U8(std::u16string_view text) {
  return Utf16ToUtf8(std::u16string(text));
}

// Reads a text as itself in brackets, so the tests see what reached it; offers the fake analyser.
class BracketService : public IFELanguage {
 public:
  // Both references point into the factory that created the service, so the factory has to outlive
  // it.
  BracketService(FakeAnalyzer& analyzer, std::vector<std::u16string>& asked)
      : analyzer_(analyzer), asked_(asked) {}
  FeStatus Open() override { return FeStatus::Ok; }
  FeStatus Close() override { return FeStatus::Ok; }
  FeStatus GetPhonetic(const std::u16string& piece, int, int, std::u16string& reading) override {
    asked_.push_back(piece);
    // A '?' gives an empty reading together with Ok, which lets a test tell "no reading" apart
    // from a failed call.
    reading = piece.find(u'?') != std::u16string::npos ? u"" : u"[" + piece + u"]";
    return FeStatus::Ok;
  }
  MorphemeAnalyzer* Morphemes() override { return &analyzer_; }

 private:
  FakeAnalyzer& analyzer_;
  std::vector<std::u16string>& asked_;
};

// The analyser and the log live here rather than in the service, so a test can set paths before a
// service exists and read `asked` after it is gone.
class BracketFactory : public IFELanguageFactory {
 public:
  std::unique_ptr<IFELanguage> Create(std::u16string&) override {
    return std::make_unique<BracketService>(analyzer, asked);
  }
  FakeAnalyzer analyzer;
  std::vector<std::u16string> asked;
};

// 陽菜 comes first on two lines, so both readings have rank 0 and the earlier line wins: ひな is the
// reading and はるな the alternative. 佐藤 has a single reading and so yields no alternatives.
constexpr char16_t kPersons[] =
    u"ひな /陽菜;名/\n"
    u"はるな /陽菜/\n"
    u"さとう /佐藤/\n";

class NamesModeTest : public testing::Test {
 protected:
  NamesModeTest() : source_(kPersons, u"") {}
  // Each call makes a service and drops it on return, so nothing held in a service carries over
  // between calls.
  std::u16string Read(IFELanguageFactory& factory, const std::u16string& text) {
    std::u16string error;
    const std::unique_ptr<IFELanguage> service = factory.Create(error);
    std::u16string reading;
    EXPECT_EQ(service->GetPhonetic(text, 1, -1, reading), FeStatus::Ok);
    return reading;
  }
  BracketFactory inner_;
  MemoryNamesSource source_;
};

TEST_F(NamesModeTest, NameLinesReadAsRegisteredAndTheRestGoesToTheService) {
  NamesReadingFactory names(inner_, source_);
  struct Case {
    std::u16string text;
    std::u16string reading;
    std::vector<std::u16string> asked;  // what reached the ordinary service
  };
  // In the third row the two middle lines reach the service as one piece with its final line
  // break, so the closing bracket lands after that break, directly before さとう.
  const Case kCases[] = {
      {u"陽菜", u"ひな", {}},
      {u"陽菜\r\n佐藤\n", u"ひな\r\nさとう\n", {}},
      // Runs of lines that are not names go together, line breaks and all.
      {u"陽菜\n東京に行く\nabc\n佐藤", u"ひな\n[東京に行く\nabc\n]さとう", {u"東京に行く\nabc\n"}},
      {u"\n\n", u"[\n\n]", {u"\n\n"}},
      // A run without a reading leaves the whole piece without one.
      {u"陽菜\n?", u"", {u"?"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(U8(c.text));
    // The log grows across services, so without this each row would also see the pieces of the
    // rows before it.
    inner_.asked.clear();
    EXPECT_EQ(U8(Read(names, c.text)), U8(c.reading));
    EXPECT_EQ(inner_.asked, c.asked);
  }
  std::u16string error, reading;
  const std::unique_ptr<IFELanguage> service = names.Create(error);
  auto& alternatives = dynamic_cast<NamesReadingService&>(*service);
  service->GetPhonetic(u"陽菜\n佐藤\n陽菜", 1, -1, reading);
  // 陽菜 occurs twice and each occurrence adds its はるな, so duplicates stay; 佐藤 adds nothing. Taking
  // the list also empties it, as the next check shows.
  EXPECT_EQ(alternatives.TakeAlternatives(), (std::vector<std::u16string>{u"はるな", u"はるな"}));
  EXPECT_TRUE(alternatives.TakeAlternatives().empty());
}

TEST_F(NamesModeTest, LoadsTheDictionaryOnlyForALineThatMayBeAName) {
  NamesReadingFactory names(inner_, source_);
  Read(names, u"東京に行く");
  EXPECT_EQ(source_.loads, 0);
  Read(names, u"陽菜");
  // `loads` counts calls of Index(), and one reading may ask for it more than once, hence a lower
  // bound.
  EXPECT_GE(source_.loads, 1);
}

TEST_F(NamesModeTest, BatchConversionRomanizesTheNamesReading) {
  class Host : public CommandHost {
   public:
    std::u16string panes[3];
    std::u16string PaneText(Pane pane) override { return panes[static_cast<int>(pane)]; }
    void SetPaneText(Pane pane, const std::u16string& text) override {
      panes[static_cast<int>(pane)] = text;
    }
    RomajiOptions Options() override { return {}; }
    void ShowMessage(const std::u16string&, const std::u16string&) override {}
  } host;
  // Pane 0 holds the input, pane 1 receives the reading and pane 2 the romaji.
  host.panes[0] = u"佐藤 陽菜";
  NamesReadingFactory names(inner_, source_);
  EXPECT_EQ(BatchConvert(host, names), CommandOutcome::Done);
  EXPECT_EQ(U8(host.panes[1]), U8(u"さとう ひな"));
  EXPECT_EQ(U8(host.panes[2]), "SATOU HINA");
}

TEST(NamesModeFiles, MissingFilesAreToldOnceAndTheAnalyserReadsAlone) {
  const std::string missing = "/nonexistent/SKK-JISYO.jinmei";
  FileNamesSource source({{missing, kPersonNames}});
  BracketFactory inner;
  // The path tagged as a given name is second, so ようこ can only come out if the part of speech
  // outweighs the analyser's order.
  inner.analyzer.paths = {
      {u"陽子", {{Word(u"陽子", u"ようし")}, {Word(u"陽子", u"ようこ", kGivenName)}}}};
  NamesReadingFactory names(inner, source);
  std::u16string error;
  std::u16string reading;
  // The temporary service lives until the end of this statement, long enough to fill `reading`.
  names.Create(error)->GetPhonetic(u"陽子\n東京に行く", 1, -1, reading);
  EXPECT_EQ(U8(reading), U8(u"ようこ\n[東京に行く]"));
  const std::optional<std::u16string> problem = source.TakeProblem();
  ASSERT_TRUE(problem);
  EXPECT_NE(U8(*problem).find(missing), std::string::npos);
  EXPECT_NE(U8(*problem).find("skkdic-extra"), std::string::npos);
  EXPECT_FALSE(source.TakeProblem());
}

TEST(NamesModeFiles, EveryFileReadMeansNothingToTell) {
  FileNamesSource source(
      {{std::string(TSUZURION_TEST_DATA_DIR) + "/names_persons.euc", kPersonNames}});
  // Index() comes first so that the file has been read by the time the problem is asked for.
  EXPECT_TRUE(source.Index().Contains(u"陽翔"));
  EXPECT_FALSE(source.TakeProblem());
}

TEST_F(NamesModeTest, ChoicesForTheNameUnderTheCursorOfTheReadingPane) {
  const std::u16string input = u"東京に行く\n佐藤 陽菜";
  struct Case {
    std::u16string readings;
    size_t position;
    std::optional<size_t> start;
    std::vector<std::u16string> options;
  };
  // In the first row とうきょうにいく takes units 0 to 7, the line break 8, さとう 9 to 11 and the blank 12,
  // so ひな starts at 13. Position 16 in the second row is the end of the text and still counts as
  // on the name. The options leave out the reading already shown.
  const Case kCases[] = {
      {u"とうきょうにいく\nさとう ひな", 14, 13, {u"はるな"}},
      {u"とうきょうにいく\nさとう はるな", 16, 13, {u"ひな"}},
      // 佐藤 has no other reading; the first line is no name.
      {u"とうきょうにいく\nさとう ひな", 10, std::nullopt, {}},
      {u"とうきょうにいく\nさとう ひな", 2, std::nullopt, {}},
      // More lines in the reading pane than in the input.
      {u"a\nb\nc", 4, std::nullopt, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(U8(c.readings) + " @" + std::to_string(c.position));
    const std::optional<NameSpan> span =
        NameChoicesAt(input, c.readings, c.position, inner_, source_);
    // This must stop the test on a mismatch, because `*c.start` is read below whenever a span came
    // back.
    ASSERT_EQ(span.has_value(), c.start.has_value());
    if (!span)
      continue;
    EXPECT_EQ(span->start, *c.start);
    EXPECT_EQ(span->options, c.options);
  }
}

}  // namespace
}  // namespace tsuzurion
