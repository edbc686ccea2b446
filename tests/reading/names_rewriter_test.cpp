// Names mode over a fake analysis and fake sources: dictionary present, missing, and the
// alternatives of the name under the reading pane's cursor.
#include "reading/names_rewriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "reading/commands.h"
#include "reading/converter.h"
#include "reading/names_mode.h"
#include "tests/fakes/fake_analysis.h"
#include "tests/fakes/memory_names_source.h"
#include "tests/fakes/pane_host.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

// Comparing as UTF-8 lets a failed expectation print the kana and kanji legibly.
std::string U8(std::u16string_view text) {
  return Utf16ToUtf8(std::u16string(text));
}

// 陽菜 stands under two readings and 佐藤 under one, so a line of 陽菜 has an alternative to offer and a
// line of 佐藤 has none.
constexpr char16_t kPersons[] =
    u"ひな /陽菜;名/\n"
    u"はるな /陽菜/\n"
    u"さとう /佐藤/\n";

// Romanizing is off, so the tests that use this request check readings alone.
ConvertRequest NamesReading() {
  ConvertRequest request;
  request.romanize = false;
  request.names = true;
  return request;
}

class NamesModeTest : public testing::Test {
 protected:
  NamesModeTest() : source_(kPersons, u"") {}
  // Each call builds its own Converter, so no case inherits segments from the one before; the two
  // sources are shared for the length of a test.
  ConvertResult Read(const std::u16string& text) {
    Converter converter(ConverterSources(inner_, source_));
    return converter.Convert(text, NamesReading());
  }
  FakeAnalysisFactory inner_;
  MemoryNamesSource source_;
};

TEST_F(NamesModeTest, NameLinesReadAsRegisteredAndTheRestAsAnalysed) {
  struct Case {
    std::u16string text;
    std::u16string reading;
    ConvertOutcome outcome;
  };
  const Case kCases[] = {
      {u"陽菜", u"ひな", ConvertOutcome::Done},
      {u"陽菜\r\n佐藤\n", u"ひな\r\nさとう\n", ConvertOutcome::Done},
      // The fake analysis reads what is no name as itself.
      {u"陽菜\n東京に行く\nabc\n佐藤", u"ひな\n東京に行く\nabc\nさとう", ConvertOutcome::Done},
      {u"\n\n", u"\n\n", ConvertOutcome::Done},
      // A line without a reading stops the conversion; the lines before it stay.
      {u"陽菜\n×", u"ひな\n", ConvertOutcome::NoReading},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(U8(c.text));
    const ConvertResult result = Read(c.text);
    EXPECT_EQ(U8(result.reading), U8(c.reading));
    EXPECT_EQ(result.outcome, c.outcome);
  }
  // Alternatives are gathered over the whole text in line order, and duplicates stay: 陽菜 on the
  // first and third lines gives はるな twice, and 佐藤 between them adds nothing.
  Converter converter(ConverterSources(inner_, source_));
  const ConvertResult names = converter.Convert(u"陽菜\n佐藤\n陽菜", NamesReading());
  EXPECT_EQ(names.alternatives, (std::vector<std::u16string>{u"はるな", u"はるな"}));
  EXPECT_EQ(names.status, RowStatus::Alternatives);
  // The same converter has just returned two alternatives, so an empty list here also shows that
  // they do not carry over into the next result.
  EXPECT_TRUE(converter.Convert(u"佐藤", NamesReading()).alternatives.empty());
}

TEST_F(NamesModeTest, TheSegmentsOfANameLineAreItsParts) {
  Converter converter(ConverterSources(inner_, source_));
  ConvertRequest request = NamesReading();
  request.segments = true;
  const ConvertResult result = converter.Convert(u"佐藤 陽菜\n", request);
  // 佐藤, the blank, 陽菜 and the line break make four: the separators are segments of their own, so
  // no character of the text is lost.
  ASSERT_EQ(result.segments.size(), 4u);
  EXPECT_EQ(result.segments[0].source, SegmentSource::NamesSource);
  EXPECT_EQ(U8(result.segments[0].reading), U8(u"さとう"));
  EXPECT_EQ(result.segments[1].source, SegmentSource::AsTyped);  // the blank
  EXPECT_EQ(U8(result.segments[2].reading), U8(u"ひな"));
  EXPECT_EQ(result.segments[2].alternatives, std::vector<std::u16string>{u"はるな"});
  EXPECT_EQ(result.segments[3].surface, u"\n");
}

// A converter reuses its segments from piece to piece: a line after an uncertain name is no name
// to check.
TEST_F(NamesModeTest, TheDoubtOfANameStaysWithItsLine) {
  Converter converter(ConverterSources(inner_, source_));
  // An assertion, because the next check means something only if this conversion really left a
  // doubt behind.
  ASSERT_EQ(converter.Convert(u"陽菜", NamesReading()).doubt, NameDoubt::Check);
  EXPECT_EQ(converter.Convert(u"東京に行く", NamesReading()).doubt, NameDoubt::None);
}

TEST_F(NamesModeTest, LoadsTheDictionaryOnlyForALineThatMayBeAName) {
  Read(u"東京に行く");
  // The に between kanji rules the line out as a name before the index is needed, so prose costs no
  // load.
  EXPECT_EQ(source_.loads, 0);
  Read(u"陽菜");
  // The count runs on from the first read, and only a lower bound is checked, so asking for the
  // index more than once is allowed.
  EXPECT_GE(source_.loads, 1);
}

TEST_F(NamesModeTest, BatchConversionRomanizesTheNamesReading) {
  PaneHost host(u"佐藤 陽菜");
  host.names = true;
  EXPECT_EQ(BatchConvert(host, ConverterSources(inner_, source_)), CommandOutcome::Done);
  EXPECT_EQ(U8(host.panes[1]), U8(u"さとう ひな"));
  // Names mode alone keeps the long vowel, giving SATOU; dropping it to SATO is left to passport
  // mode.
  EXPECT_EQ(U8(host.panes[2]), "SATOU HINA");
}

TEST(NamesModeFiles, MissingFilesAreToldOnceAndTheAnalyserReadsAlone) {
  const std::string missing = "/nonexistent/SKK-JISYO.jinmei";
  FileNamesSource source({{missing, kPersonNames}});
  FakeAnalysisFactory inner;
  // The path marked as a given name comes second, so ようこ can only come from choosing by that mark;
  // taking the first path would give ようし.
  inner.analyzer.paths = {
      {u"陽子", {{Word(u"陽子", u"ようし")}, {Word(u"陽子", u"ようこ", kGivenName)}}}};
  Converter converter(ConverterSources(inner, source));
  const ConvertResult result = converter.Convert(u"陽子\n東京に行く", NamesReading());
  EXPECT_EQ(U8(result.reading), U8(u"ようこ\n東京に行く"));
  // Taking the problem also clears it, which is why the second call below finds nothing.
  const std::optional<std::u16string> problem = source.TakeProblem();
  ASSERT_TRUE(problem);
  EXPECT_NE(U8(*problem).find(missing), std::string::npos);
  EXPECT_NE(U8(*problem).find("skkdic-extra"), std::string::npos);
  EXPECT_FALSE(source.TakeProblem());
}

TEST(NamesModeFiles, EveryFileReadMeansNothingToTell) {
  FileNamesSource source(
      {{std::string(TSUZURION_TEST_DATA_DIR) + "/names_persons.euc", kPersonNames}});
  // The index is asked for before the problem, so the file has been read by the time its absence
  // of errors is checked.
  EXPECT_TRUE(source.Index().Contains(u"陽翔"));
  EXPECT_FALSE(source.TakeProblem());
}

// Positions and starts count from the beginning of the whole pane, line breaks included. The first
// line is eight kana and a break, so the second starts at 9: さとう takes 9 to 11, the blank 12, and
// the given name starts at 13. Position 16 in the second case is just past はるな and still finds it.
// The options leave out the reading the pane now shows.
TEST_F(NamesModeTest, ChoicesForTheNameUnderTheCursorOfTheReadingPane) {
  const std::u16string input = u"東京に行く\n佐藤 陽菜";
  struct Case {
    std::u16string readings;
    size_t position;
    std::optional<size_t> start;
    std::vector<std::u16string> options;
  };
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
    ASSERT_EQ(span.has_value(), c.start.has_value());
    if (!span)
      continue;
    EXPECT_EQ(span->start, *c.start);
    EXPECT_EQ(span->options, c.options);
  }
}

}  // namespace
}  // namespace tsuzurion
