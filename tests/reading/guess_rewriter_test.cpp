// Guessed readings for kanji nothing reads, on a hand-made KANJIDIC sample: the choice of each
// kanji's reading and the sound changes between them, then the rewriter in the converter.
#include "reading/guess_rewriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "reading/converter.h"
#include "tests/fakes/fake_analysis.h"
#include "tests/fakes/memory_names_source.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

std::string Data(const char* name) {
  return std::string(TSUZURION_TEST_DATA_DIR) + "/" + name;
}

KanjiTable SampleTable() {
  KanjiTable table;
  EXPECT_EQ(AddKanjidicFile(Data("guess_kanjidic.euc"), table), KanjiFileStatus::Read);
  table.Finish();
  return table;
}

TEST(GuessWordReading, ReadingsAndSoundChanges) {
  const KanjiTable table = SampleTable();
  struct Case {
    std::u16string run;
    GuessContext context;
    std::u16string following;
    std::u16string reading;
  };
  const Case kCases[] = {
      // A compound takes its on readings, KANJIDIC's first.
      {u"描線", GuessContext::Compound, u"", u"びょうせん"},
      // く before k and つ before h become っ, the h a p.
      {u"学校", GuessContext::Compound, u"", u"がっこう"},
      {u"鉄砲", GuessContext::Compound, u"", u"てっぽう"},
      // Kanji with kun readings only: the second part is voiced...
      {u"栃畑", GuessContext::Compound, u"", u"とちばたけ"},
      // ...unless it holds a voiced sound already.
      {u"栃峠", GuessContext::Compound, u"", u"とちとうげ"},
      // 々 repeats the kanji before it, voiced like a kun second part.
      {u"畑々", GuessContext::Compound, u"", u"はたけばたけ"},
      // Alone, a kun reading that is a word by itself comes first...
      {u"鑢", GuessContext::Alone, u"で", u"やすり"},
      // ...but not a stem or an inflected form (えが, えがく): the on reading.
      {u"描", GuessContext::Alone, u"", u"びょう"},
      // The kana after it begin the stem's inflection: たす.ける.
      {u"援", GuessContext::Alone, u"けに", u"たす"},
      {u"援", GuessContext::Alone, u"に", u"えん"},
      // A kanji the table does not list: no guess for the run.
      {u"描彁", GuessContext::Compound, u"", u""},
      {u"彁", GuessContext::Alone, u"", u""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.run));
    const std::u16string reading = GuessWordReading(c.run, table, c.context, c.following);
    EXPECT_EQ(Utf16ToUtf8(reading), Utf16ToUtf8(c.reading));
  }
}

struct Converted {
  std::u16string reading, romaji, unread, guessed;
  std::vector<SegmentSource> sources;
};

Converted Convert(FakeAnalysisFactory& factory, NamesSource& names, const std::u16string& text,
                  bool guess, bool names_mode = false, bool passport = false) {
  const ConverterSources sources(factory, names);
  Converter converter(sources);
  ConvertRequest request;
  request.guess_unread = guess;
  request.names = names_mode;
  request.passport = passport;
  request.segments = true;
  const ConvertResult result = converter.Convert(text, request);
  Converted out{result.reading, result.romaji, result.unread, result.guessed, {}};
  for (const ConvertedSegment& s : result.segments)
    out.sources.push_back(s.source);
  return out;
}

Morpheme Unread(std::u16string surface) {
  Morpheme m;
  m.surface = m.reading = std::move(surface);
  m.partOfSpeech = kNoun;
  return m;
}

TEST(GuessRewriter, UnreadKanjiTakeAGuessedReading) {
  FakeAnalysisFactory factory;
  auto& paths = factory.analyzer.paths;
  paths[u"描線をひく"] = {{Unread(u"描線"), Word(u"を", u"を"), Word(u"ひく", u"ひく")}};
  // 加 is read, 圧 is not: the kanji before it makes 圧 part of a compound.
  paths[u"加圧"] = {{Word(u"加", u"か"), Unread(u"圧")}};
  paths[u"圧を"] = {{Unread(u"圧"), Word(u"を", u"を")}};
  paths[u"鑢で"] = {{Unread(u"鑢"), Word(u"で", u"で")}};
  paths[u"援けに"] = {{Unread(u"援"), Word(u"け", u"け"), Word(u"に", u"に")}};
  paths[u"彁と描"] = {{Unread(u"彁"), Word(u"と", u"と"), Unread(u"描")}};
  paths[u"学校"] = {{Unread(u"学校")}};
  // A 々 the analysis leaves alone repeats the kanji of the word before.
  paths[u"畑々"] = {{Word(u"畑", u"はたけ"), Unread(u"々")}};
  paths[u"描々"] = {{Unread(u"描"), Unread(u"々")}};
  paths[u"描々々"] = {{Unread(u"描々"), Unread(u"々")}};
  paths[u"畑々々"] = {{Word(u"畑", u"はたけ"), Unread(u"々"), Unread(u"々")}};
  paths[u"々々"] = {{Unread(u"々々")}};
  MemoryNamesSource names(SampleTable());
  struct Case {
    std::u16string text;
    std::u16string reading;
    std::u16string guessed;
    std::u16string unread;
  };
  const Case kCases[] = {
      {u"描線をひく", u"びょうせんをひく", u"描線", u""},
      {u"加圧", u"かあつ", u"圧", u""},
      // Alone, 圧 has no kun reading that is a word (お.す): its on reading.
      {u"圧を", u"あつを", u"圧", u""},
      {u"鑢で", u"やすりで", u"鑢", u""},
      {u"援けに", u"たすけに", u"援", u""},
      // A kanji the table lacks stays as typed beside one it reads.
      {u"彁と描", u"彁とびょう", u"描", u"彁"},
      // As the analyser read the kanji, a kun reading voiced; as the table reads it.
      {u"畑々", u"はたけばたけ", u"々", u""},
      {u"描々", u"びょうびょう", u"描々", u""},
      {u"描々々", u"びょうびょうびょう", u"描々", u""},
      // Past a word of 々 alone.
      {u"畑々々", u"はたけばたけばたけ", u"々", u""},
      // Nothing before to repeat.
      {u"々々", u"々々", u"", u"々"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    const Converted guessed = Convert(factory, names, c.text, true);
    EXPECT_EQ(Utf16ToUtf8(guessed.reading), Utf16ToUtf8(c.reading));
    EXPECT_EQ(Utf16ToUtf8(guessed.guessed), Utf16ToUtf8(c.guessed));
    EXPECT_EQ(Utf16ToUtf8(guessed.unread), Utf16ToUtf8(c.unread));
    // Without the option every kanji the analysis left stays, and nothing is guessed.
    const Converted plain = Convert(factory, names, c.text, false);
    EXPECT_EQ(plain.guessed, u"");
    EXPECT_NE(plain.unread, u"");
    EXPECT_EQ(std::count(plain.sources.begin(), plain.sources.end(), SegmentSource::Guess), 0);
  }
  const Converted line = Convert(factory, names, u"描線をひく", true);
  ASSERT_EQ(line.sources.size(), 3u);
  EXPECT_EQ(line.sources[0], SegmentSource::Guess);
  EXPECT_EQ(line.sources[1], SegmentSource::Dictionary);
  // Names mode guesses without the option; a line that is plainly not a name reads as text.
  EXPECT_EQ(Convert(factory, names, u"描線をひく", false, true).reading, u"びょうせんをひく");
  // The passport decisions follow the guessed reading.
  EXPECT_EQ(Convert(factory, names, u"学校", true, false, true).romaji, u"GAKKO");
}

TEST(GuessRewriter, NoKanjiReadingsLeaveTheKanji) {
  FakeAnalysisFactory factory;
  factory.analyzer.paths[u"描線"] = {{Unread(u"描線")}};
  // A names source without KANJIDIC: nothing to guess from, the kanji stay unread.
  MemoryNamesSource empty{KanjiTable()};
  const Converted result = Convert(factory, empty, u"描線", true);
  EXPECT_EQ(result.reading, u"描線");
  EXPECT_EQ(result.unread, u"描線");
  EXPECT_EQ(result.guessed, u"");
}

}  // namespace
}  // namespace tsuzurion
