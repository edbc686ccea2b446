// Names mode's choice of reading, over a small dictionary of its own and a fake analyser.
#include "reading/names_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/fakes/fake_analysis.h"
#include "tests/fakes/memory_names_source.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

std::string U8(std::u16string_view text) {
  return Utf16ToUtf8(std::u16string(text));
}

constexpr char16_t kPersons[] =
    u"ひな /陽菜;名/日菜/\n"
    u"はるな /春菜/陽菜/\n"
    u"れん /蓮;名/\n"
    u"はちす /蓮;姓/\n"
    u"さとう /佐藤/\n"
    u"さと /佐藤/\n"
    u"ひろと /大翔/\n"
    u"はると /陽翔/大翔/\n"
    u"やまのうち /山ノ内/\n"
    u"とうきょう /東京/\n";
constexpr char16_t kPlaces[] =
    u"はなみちょう /花見町/\n"
    u"はす /蓮/\n";

class NamesReaderTest : public testing::Test {
 protected:
  NamesReaderTest() : source_(kPersons, kPlaces) {
    analyzer_.paths = {
        // Not the names' readings first, as a general dictionary reads these.
        {u"陽菜",
         {{Word(u"陽", u"ひ"), Word(u"菜", u"さい")},
          {Word(u"陽菜", u"ひな")},
          {Word(u"陽菜", u"はるな")}}},
        // The lotus and a place come before the given name.
        {u"蓮",
         {{Word(u"蓮", u"はちす")},
          {Word(u"蓮", u"はす", kPlace)},
          {Word(u"蓮", u"れん", kGivenName)}}},
        {u"大翔", {{Word(u"大", u"だい"), Word(u"翔", u"しょう")}}},
        {u"花見町", {{Word(u"花見", u"はなみ"), Word(u"町", u"まち")}}},
        {u"佐藤", {{Word(u"佐藤", u"さとう", kSurname)}}},
    };
  }
  MemoryNamesSource source_;
  FakeAnalyzer analyzer_;
};

TEST_F(NamesReaderTest, ReadsEachNameOfTheLineAsRegistered) {
  struct Case {
    std::u16string line;
    std::optional<std::u16string> reading;  // nullopt: read as ordinary text
    std::vector<std::u16string> alternatives;
  };
  const Case kCases[] = {
      // The first best path the dictionary registers.
      {u"陽菜", u"ひな", {u"はるな"}},
      // A path the analyser takes for a person's name and the personal names register wins.
      {u"蓮", u"れん", {u"はちす", u"はす"}},
      // No path is registered: the reading of lowest rank, then the others.
      {u"大翔", u"ひろと", {u"はると"}},
      {u"花見町", u"はなみちょう", {}},
      // Split into the names of the dictionary; a typed blank is kept and splits them.
      {u"佐藤陽菜", u"さとうひな", {u"さとひな", u"さとうはるな"}},
      {u"佐藤　陽菜", u"さとう　ひな", {u"さと　ひな", u"さとう　はるな"}},
      {u"佐藤 蓮", u"さとう れん", {u"さと れん", u"さとう はちす", u"さとう はす"}},
      {u"山ノ内", u"やまのうち", {}},
      // Not wholly covered by names of two characters or more.
      {u"佐藤陽", std::nullopt, {}},
      {u"大翔蓮", std::nullopt, {}},
      {u"佐藤 Hina", std::nullopt, {}},
      // Plainly not a name, though every kanji run is a name of the dictionary.
      {u"東京に佐藤", std::nullopt, {}},
      {u"佐藤佐藤佐藤佐藤佐藤佐藤佐藤佐藤佐藤", std::nullopt, {}},
      {u"", std::nullopt, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(U8(c.line));
    const auto parts = ReadName(c.line, source_.Index(), &analyzer_);
    ASSERT_EQ(parts.has_value(), c.reading.has_value());
    if (!parts)
      continue;
    EXPECT_EQ(U8(JoinNameReadings(*parts)), U8(*c.reading));
    std::vector<std::string> alternatives, expected;
    for (const std::u16string& a : LineAlternatives(*parts))
      alternatives.push_back(U8(a));
    for (const std::u16string& a : c.alternatives)
      expected.push_back(U8(a));
    EXPECT_EQ(alternatives, expected);
  }
}

TEST_F(NamesReaderTest, WithoutAnAnalyserTheRegisteredReadingOfLowestRank) {
  const auto parts = ReadName(u"陽菜", source_.Index(), nullptr);
  ASSERT_TRUE(parts);
  EXPECT_EQ(U8(JoinNameReadings(*parts)), U8(u"ひな"));
}

TEST(NamesReaderAlone, WithoutTheDictionaryTheAnalysersNamesDecide) {
  MemoryNamesSource missing(u"", u"");
  FakeAnalyzer analyzer;
  analyzer.paths = {
      {u"陽子", {{Word(u"陽子", u"ようし")}, {Word(u"陽子", u"ようこ", kGivenName)}}},
      // Two given names in a row are no full name.
      {u"大翔",
       {{Word(u"大", u"だい"), Word(u"翔", u"しょう")},
        {Word(u"大", u"まさる", kGivenName), Word(u"翔", u"しょう", kGivenName)}}},
      {u"佐藤", {{Word(u"佐藤", u"さとう", kSurname)}}},
      {u"佐藤陽子", {{Word(u"佐藤", u"さとう", kSurname), Word(u"陽子", u"ようこ", kGivenName)}}},
  };
  struct Case {
    std::u16string line;
    std::optional<std::u16string> reading;
  };
  const Case kCases[] = {
      {u"陽子", u"ようこ"},
      {u"大翔", std::nullopt},
      {u"佐藤陽子", u"さとうようこ"},
      // A field that is no name keeps the analyser's first path.
      {u"佐藤 大翔", u"さとう だいしょう"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(U8(c.line));
    const auto parts = ReadName(c.line, missing.Index(), &analyzer);
    ASSERT_EQ(parts.has_value(), c.reading.has_value());
    if (parts) {
      EXPECT_EQ(U8(JoinNameReadings(*parts)), U8(*c.reading));
    }
  }
}

TEST(NamesReaderLines, PlainlyNotAName) {
  struct Case {
    std::u16string line;
    bool not_a_name;
  };
  const Case kCases[] = {
      {u"東京に行きました", true},
      {u"山田さん家", true},
      {u"山ノ内", false},
      {u"霞ヶ関", false},
      {u"木の下", false},
      // Kana after the kanji, or before them, is no kana between kanji.
      {u"佐藤はなこ", false},
      {u"さくら子", false},
      {u"佐藤 はなこ", false},
      // A field in more than two scripts is prose: kana words, particles, loan words and kanji.
      {u"データーアーカイブの作成", true},
      {u"ドロップシャドウのぼかし量", true},
      {u"下位フォルダーへ", true},
      {u"ダイアログ上では", true},
      {u"ﾀﾞｲｱﾛｸﾞを閉じる", true},
      {u"マリア佐藤あおい", true},
      // Two are a family name and a given name; kana between kanji count as kanji, and each field
      // has its own scripts.
      {u"宮崎あおい", false},
      {u"田中マリア", false},
      {u"山田のぞみ", false},
      {u"木ノ下あおい", false},
      {u"サトウ花子", false},
      {u"佐藤マリア あおい", false},
      // Sixteen characters, blanks not counted, is as long as a name gets.
      {u"一二三四五六七八 九十一二三四五六", false},
      {u"一二三四五六七八九十一二三四五六七", true},
      // A kanji beyond the basic plane is one character.
      {u"\U00020BB7田一二三四五六七八九十一二三四", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(U8(c.line));
    EXPECT_EQ(PlainlyNotAName(c.line), c.not_a_name);
  }
}

// A field no source lists is read kanji by kanji when it holds kanji and the katakana a name holds
// between them; kanji joined by a hiragana の are as often prose, and such names are listed.
TEST(NamesReaderGuesses, KanjiJoinedByAHiraganaNoAreNoGuessedName) {
  NameIndex index;
  index.AddEnamdict(u"都 [みやこ] /(f) Miyako/\n");
  index.Finish();
  const KanjiTable kanji = KanjidicTable(
      u"首 3C73 U9996 シュ くび {neck}\n"
      u"都 4554 U90fd ト ツ みやこ {capital}\n"
      u"竹 435D U7af9 チク たけ {bamboo}\n"
      u"内 4662 U5185 ナイ ダイ うち {inside}\n");
  FakeAnalyzer analyzer;
  struct Case {
    std::u16string line;
    bool guessed;  // read as one guessed name, not as ordinary text
  };
  const Case kCases[] = {
      {u"首の都", false},
      {u"竹ノ内", true},
      {u"首都", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(U8(c.line));
    const auto parts = ReadName(c.line, index, &analyzer, NameAlternatives::Ranked, &kanji);
    ASSERT_EQ(parts.has_value(), c.guessed);
    if (parts) {
      ASSERT_EQ(parts->size(), 1u);
      EXPECT_TRUE(parts->front().guessed);
    }
  }
}

// A family name and a given name typed with a blank are read for their parts, and as the sources
// list the two whole, though a part holds 々 or 〆 (佐々木, 〆木).
TEST(NamesReaderTyped, APartMayHoldAKanjiMark) {
  NameIndex index;
  index.AddEnamdict(
      u"佐々木 [ささき] /(s) Sasaki/\n"
      u"〆木 [しめぎ] /(s) Shimegi/\n"
      u"佐木 [さき] /(s) Saki/\n"
      u"希 [まれ] /(f) Mare/\n"
      u"佐々木希 [ささきのぞみ] /(h) Sasaki Nozomi (1988.2.8-)/\n"
      u"〆木希 [しめぎのぞみ] /(h) Shimegi Nozomi (1950-)/\n"
      u"佐木希 [さきのぞみ] /(h) Saki Nozomi (1950-)/\n");
  index.Finish();
  const KanjiTable kanji = KanjidicTable(
      u"佐 3A34 U4f50 サ たす.ける {assistant}\n"
      u"木 4C5A U6728 ボク モク き {tree}\n"
      u"希 4A73 U5e0c キ ケ まれ T1 のぞみ {hope}\n");
  FakeAnalyzer analyzer;
  for (const std::u16string line : {u"佐々木 希", u"〆木 希", u"佐木 希"}) {
    SCOPED_TRACE(U8(line));
    const auto parts = ReadName(line, index, &analyzer, NameAlternatives::Ranked, &kanji);
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 3u);
    EXPECT_EQ(U8(parts->back().reading), "のぞみ");
  }
}

TEST_F(NamesReaderTest, TheNameUnderTheCursorAndItsOtherReadings) {
  const auto parts = ReadName(u"佐藤 蓮", source_.Index(), &analyzer_);
  ASSERT_TRUE(parts);
  struct Case {
    std::u16string reading_line;
    size_t column;
    std::optional<size_t> start;  // nullopt: no name there
    size_t length;
    std::vector<std::u16string> options;
  };
  const Case kCases[] = {
      {u"さとう れん", 5, 4, 2, {u"はちす", u"はす"}},
      {u"さとう れん", 4, 4, 2, {u"はちす", u"はす"}},
      // Just after a name is still that name.
      {u"さとう れん", 3, 0, 3, {u"さと"}},
      {u"さとう れん", 6, 4, 2, {u"はちす", u"はす"}},
      // Already replaced: the chosen reading comes back among the options.
      {u"さとう はす", 4, 4, 2, {u"れん", u"はちす"}},
      {u"さと はちす", 1, 0, 2, {u"さとう"}},
      // Edited beyond the names' readings.
      {u"さとう れんじ", 4, std::nullopt, 0, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(U8(c.reading_line) + " @" + std::to_string(c.column));
    const std::optional<NameSpan> span = NameSpanAt(*parts, c.reading_line, c.column);
    ASSERT_EQ(span.has_value(), c.start.has_value());
    if (!span)
      continue;
    EXPECT_EQ(span->start, *c.start);
    EXPECT_EQ(span->length, c.length);
    EXPECT_EQ(span->options, c.options);
  }
}

}  // namespace
}  // namespace tsuzurion
