// KANJIDIC's readings, the statistics learned from names, the alignment of a name's reading with
// its kanji and the readings guessed kanji by kanji, on hand-made samples.
#include "sources/kanji_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sources/kanji_alignment.h"
#include "text/utf16.h"

namespace tsuzurion {
namespace {

std::string Data(const char* name) {
  return std::string(TSUZURION_TEST_DATA_DIR) + "/" + name;
}

std::vector<std::u16string> ReadingTexts(const KanjiTable& table, char32_t kanji) {
  std::vector<std::u16string> readings;
  for (const KanjiReading& r : table.ReadingsOf(kanji))
    readings.emplace_back(r.reading);
  return readings;
}

KanjiTable SampleTable() {
  KanjiTable table;
  EXPECT_EQ(AddKanjidicFile(Data("kanjidic_sample.euc"), table), KanjiFileStatus::Read);
  table.Finish();
  return table;
}

TEST(Kanjidic, OnKunAndNameReadings) {
  const KanjiTable table = SampleTable();
  struct Case {
    char32_t kanji;
    std::vector<std::u16string> readings;
  };
  const Case kCases[] = {
      // On readings in hiragana, a kun reading as its stem and whole, then the name readings.
      {U'翔', {u"しょう", u"かける", u"かけ", u"とぶ", u"と", u"か"}},
      // The radical's name after T2 is no reading.
      {U'斗', {u"と", u"とう", u"ます"}},
      // A prefix's hyphen goes.
      {U'大', {u"だい", u"たい", u"おお", u"おおきい", u"お"}},
      {U'川', {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("row " + std::to_string(&c - kCases));
    EXPECT_EQ(ReadingTexts(table, c.kanji), c.readings);
  }
  EXPECT_EQ(table.ReadingsOf(U'翔')[0].kinds, kOnReading);
  EXPECT_EQ(table.ReadingsOf(U'翔')[5].kinds, kNameReading);
}

// SKK's list of rarer kanji reads the kanji KANJIDIC lacks, each reading in the order of the
// kanji's places on its lines; a kanji KANJIDIC reads keeps its readings alone.
TEST(RareKanji, ReadingsOfTheKanjiKanjidicLacks) {
  KanjiTable table;
  ASSERT_EQ(AddKanjidicFile(Data("kanjidic_sample.euc"), table), KanjiFileStatus::Read);
  ASSERT_EQ(AddRareKanjiFile(Data("rare_kanji_sample.euc"), table), KanjiFileStatus::Read);
  table.Finish();
  struct Case {
    char32_t kanji;
    std::vector<std::u16string> readings;
  };
  const Case kCases[] = {
      // The line with okurigana (なぎr) is no reading; 𡵢 is two code units.
      {U'彅', {u"なぎ"}},
      {U'𡵢', {u"なぎ"}},
      // Alone on the line of ほっけ, fourth on the line of はえ, its note aside.
      {U'𩸽', {u"ほっけ", u"はえ"}},
      // はばたく is not added to KANJIDIC's readings.
      {U'翔', {u"しょう", u"かける", u"かけ", u"とぶ", u"と", u"か"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("row " + std::to_string(&c - kCases));
    EXPECT_EQ(ReadingTexts(table, c.kanji), c.readings);
  }
  EXPECT_EQ(table.ReadingsOf(U'彅')[0].kinds, kKunReading | kRareKanjiReading);
  EXPECT_TRUE(table.InKanjidic(U'翔'));
  EXPECT_FALSE(table.InKanjidic(U'彅'));
  EXPECT_FALSE(table.InKanjidic(U'川'));
  KanjiTable none;
  EXPECT_EQ(AddRareKanjiFile(Data("no_such_file.euc"), none), KanjiFileStatus::Missing);
}

// The counts added at once make the table that reopening, counting and finishing makes.
TEST(KanjiStatistics, CountsAddedAtOnceAsOneByOne) {
  struct Count {
    char32_t kanji;
    std::u16string reading;
    NamePlace place;
    uint32_t times;
  };
  const Count kCounts[] = {
      {U'翔', u"と", NamePlace::Given, 3},                                           // listed
      {U'葵', u"まり", NamePlace::Given, 2},  {U'葵', u"き", NamePlace::Family, 1},  // listed
      {U'葵', u"あ", NamePlace::Place, 1},     // a second new one keeps its place after the first
      {U'川', u"かわ", NamePlace::Family, 4},  // a kanji the table does not list, between two
      {U'一', u"かず", NamePlace::Given, 1},   // before every listed kanji
      {U'龍', u"たつ", NamePlace::Given, 1},   // after every listed kanji
  };
  KanjiTable one_by_one = SampleTable();
  one_by_one.Reopen();
  KanjiTable at_once = SampleTable();
  std::vector<KanjiTable::Counts> listed(at_once.Size());
  std::vector<KanjiTable::NewReading> learned;
  for (const Count& c : kCounts) {
    one_by_one.Count(c.kanji, c.reading, c.place, c.times);
    bool found = false;
    for (const KanjiTable::Record& r : at_once.RecordsOf(c.kanji)) {
      if (at_once.ReadingOf(r) == c.reading) {
        listed[static_cast<size_t>(&r - at_once.Records().data())][static_cast<size_t>(c.place)] +=
            c.times;
        found = true;
      }
    }
    if (!found) {
      learned.push_back({c.kanji, c.reading, {}});
      learned.back().counts[static_cast<size_t>(c.place)] = c.times;
    }
  }
  one_by_one.Finish();
  at_once.AddCounts(listed, learned);
  EXPECT_EQ(at_once.Pool(), one_by_one.Pool());
  ASSERT_EQ(at_once.Size(), one_by_one.Size());
  for (size_t i = 0; i < at_once.Size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    const KanjiTable::Record &a = at_once.Records()[i], &b = one_by_one.Records()[i];
    EXPECT_EQ(a.kanji, b.kanji);
    EXPECT_EQ(at_once.ReadingOf(a), one_by_one.ReadingOf(b));
    EXPECT_EQ(a.kinds, b.kinds);
    EXPECT_TRUE(std::equal(std::begin(a.counts), std::end(a.counts), std::begin(b.counts)));
  }
  EXPECT_EQ(ReadingTexts(at_once, U'川'), std::vector<std::u16string>{u"かわ"});
}

TEST(KanjiAlignment, EachKanjiItsPartOfTheReading) {
  const KanjiTable table = SampleTable();
  struct Case {
    std::u16string surface;
    std::u16string reading;
    std::vector<std::u16string> parts;  // empty: no alignment
  };
  const Case kCases[] = {
      {u"山田", u"やまだ", {u"やま", u"だ"}},  // voiced second part
      {u"大谷", u"おおたに", {u"おお", u"たに"}},
      {u"大谷", u"おおや", {u"おお", u"や"}},
      {u"翔平", u"しょうへい", {u"しょう", u"へい"}},
      {u"陽翔", u"はると", {u"はる", u"と"}},
      // ヶ between kanji, and 々 repeating the kanji before it, voiced.
      {u"山ヶ谷", u"やまがや", {u"やま", u"が", u"や"}},
      // A full-size ケ links two kanji as ヶ does; elsewhere it is the katakana け.
      {u"山ケ谷", u"やまがや", {u"やま", u"が", u"や"}},
      {u"山ケン", u"やまけん", {u"やま", u"け", u"ん"}},
      {u"山ケン", u"やまがん", {}},
      {u"山々", u"やまやま", {u"やま", u"やま"}},
      {u"谷々", u"たにだに", {u"たに", u"だに"}},
      // The first kanji never voices.
      {u"田山", u"だやま", {}},
      {u"山田", u"かわだ", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("row " + std::to_string(&c - kCases));
    const std::optional<Alignment> alignment =
        AlignReading(c.surface, c.reading, table, NamePlace::Family);
    std::vector<std::u16string> parts;
    if (alignment) {
      for (const AlignedPiece& p : alignment->pieces)
        parts.push_back(c.reading.substr(p.reading_begin, p.reading_end - p.reading_begin));
    }
    EXPECT_EQ(parts, c.parts);
  }
  // One kanji may take a reading no source gives it, when asked.
  const auto open = AlignReading(u"陽葵", u"ひまり", table, NamePlace::Given, true);
  ASSERT_TRUE(open);
  EXPECT_TRUE(open->pieces[1].unknown);
  EXPECT_EQ(open->pieces[1].base, u"まり");
}

TEST(KanjiStatistics, LearnedFromTheNamesAndUsedForGuesses) {
  KanjiTable table = SampleTable();
  NameIndex names;
  // 翔 reads と in most of these given names, しょう in one; 平 ends a given name.
  names.AddDictionary(
      u"はると /陽翔;名/\nやまと /山翔;名/\nかいと /谷翔;名/\n"
      u"しょうへい /翔平;名/\nひまり /陽葵;名/\n",
      kPersonNames);
  names.Finish();
  LearnKanjiStatistics(names, table);
  const auto count = [&](char32_t kanji, std::u16string_view reading) {
    for (const KanjiReading& r : table.ReadingsOf(kanji)) {
      if (r.reading == reading)
        return r.Count(NamePlace::Given);
    }
    return uint32_t{0};
  };
  EXPECT_EQ(count(U'翔', u"と"), 3u);
  EXPECT_EQ(count(U'翔', u"しょう"), 1u);
  EXPECT_EQ(count(U'翔', u"か"), 0u);
  // A reading only the names show is learned, for the kanji the rest does not cover.
  EXPECT_EQ(count(U'葵', u"まり"), 1u);
  EXPECT_EQ(table.ReadingsOf(U'葵').back().kinds, kLearnedReading);
  // A full name taught nothing; family names count apart.
  EXPECT_EQ(table.ReadingsOf(U'翔')[0].Count(NamePlace::Family), 0u);

  const std::vector<GuessedReading> guesses = GuessReadings(u"大翔", table, NamePlace::Given, 3);
  ASSERT_FALSE(guesses.empty());
  EXPECT_EQ(guesses[0].reading.substr(guesses[0].pieces[1].reading_begin), u"と");
  const std::vector<GuessedReading> kana = GuessReadings(u"ケン", table, NamePlace::Given, 3);
  ASSERT_FALSE(kana.empty());
  EXPECT_EQ(kana[0].reading, u"けん");
  EXPECT_TRUE(GuessReadings(u"山x", table, NamePlace::Given).empty());
  EXPECT_TRUE(GuessReadings(u"川", table, NamePlace::Given).empty());
}

// A kanji read one way first in names and another way last is guessed so at each end, though
// one reading leads in all its names.
TEST(KanjiStatistics, CountedAtTheEndsOfNames) {
  KanjiTable table = SampleTable();
  NameIndex names;
  names.AddDictionary(
      u"しょうへい /翔平;名/\nしょうよう /翔陽;名/\n"
      u"はると /陽翔;名/\nやまと /山翔;名/\nひらと /平翔;名/\nおおと /大翔;名/\n"
      u"か /翔;名/\n",  // alone: counted in the total only
      kPersonNames);
  names.Finish();
  LearnKanjiStatistics(names, table);
  const auto reading = [&](std::u16string_view text) {
    for (const KanjiReading& r : table.ReadingsOf(U'翔')) {
      if (r.reading == text)
        return r;
    }
    return KanjiReading{};
  };
  EXPECT_EQ(reading(u"しょう").Count(NamePlace::Given, NameEnd::First), 2u);
  EXPECT_EQ(reading(u"と").Count(NamePlace::Given, NameEnd::Last), 4u);
  EXPECT_EQ(reading(u"と").Count(NamePlace::Given, NameEnd::First), 0u);
  EXPECT_EQ(reading(u"か").Count(NamePlace::Given), 1u);
  EXPECT_EQ(reading(u"か").Count(NamePlace::Given, NameEnd::First) +
                reading(u"か").Count(NamePlace::Given, NameEnd::Last),
            0u);
  EXPECT_EQ(reading(u"と").Count(NamePlace::Family, NameEnd::Last), 0u);

  struct Case {
    std::u16string surface;
    size_t piece;  // of 翔
    std::u16string read;
  };
  const Case kCases[] = {
      {u"翔葵", 0, u"しょう"},  // と leads in all names, but never first
      {u"葵翔", 1, u"と"},
      {u"葵翔葵", 1, u"と"},  // inside a name the counts anywhere decide
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("row " + std::to_string(&c - kCases));
    const std::vector<GuessedReading> guesses =
        GuessReadings(c.surface, table, NamePlace::Given, 3);
    ASSERT_FALSE(guesses.empty());
    const AlignedPiece& piece = guesses[0].pieces[c.piece];
    EXPECT_EQ(
        guesses[0].reading.substr(piece.reading_begin, piece.reading_end - piece.reading_begin),
        c.read);
  }
}

// What a kept aligner tells must not depend on the names it read before, and CanGuess must say
// exactly when Guess finds a reading: the ranking leaves out the splits it rules out.
TEST(KanjiAlignment, KeptAlignerAnswersAsAFreshOne) {
  const KanjiTable table = SampleTable();
  struct Case {
    std::u16string surface;
    bool guessed;
  };
  const Case kCases[] = {
      {u"大翔", true},   {u"山ヶ谷", true},
      {u"山々", true},   {u"々山", false},  // a 々 with no kanji before it has nothing to repeat
      {u"はると", true},                    // kana read as written
      {u"ハルト", true}, {u"山x", false},   // no reading for a letter
      {u"山、", false},  {u"川", false},    // a kanji the table has no reading for
      {u"", false},
  };
  NameAligner kept(table, NamePlace::Given);
  // Past its bound the kept aligner forgets what it made: kanji nothing reads fill it.
  for (char32_t c = U'\u4E00'; c < U'\u4E00' + 10000; ++c) {
    std::u16string name = u"大";
    AppendCodePoint(name, c);
    kept.Guess(name);
  }
  for (const Case& c : kCases) {
    SCOPED_TRACE("row " + std::to_string(&c - kCases));
    const std::vector<GuessedReading> fresh = GuessReadings(c.surface, table, NamePlace::Given);
    EXPECT_EQ(!fresh.empty(), c.guessed);
    EXPECT_EQ(kept.CanGuess(c.surface), c.guessed);
    const std::vector<GuessedReading> again = kept.Guess(c.surface);
    ASSERT_EQ(again.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
      EXPECT_EQ(again[i].reading, fresh[i].reading);
      EXPECT_EQ(again[i].score, fresh[i].score);
      ASSERT_EQ(again[i].pieces.size(), fresh[i].pieces.size());
      for (size_t p = 0; p < fresh[i].pieces.size(); ++p) {
        EXPECT_EQ(again[i].pieces[p].reading_begin, fresh[i].pieces[p].reading_begin);
        EXPECT_EQ(again[i].pieces[p].reading_end, fresh[i].pieces[p].reading_end);
        EXPECT_EQ(again[i].pieces[p].base, fresh[i].pieces[p].base);
      }
    }
  }
  // Each piece of a guess is its kanji's part of the reading.
  const std::vector<GuessedReading> guesses = kept.Guess(u"山ヶ谷", 1);
  ASSERT_EQ(guesses.size(), 1u);
  std::u16string joined;
  for (const AlignedPiece& p : guesses[0].pieces) {
    EXPECT_EQ(p.reading_begin, joined.size());
    joined += guesses[0].reading.substr(p.reading_begin, p.reading_end - p.reading_begin);
  }
  EXPECT_EQ(joined, guesses[0].reading);
  EXPECT_EQ(guesses[0].pieces[1].base, u"が");
}

}  // namespace
}  // namespace tsuzurion
