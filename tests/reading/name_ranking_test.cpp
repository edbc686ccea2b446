// The ranking of a name's readings and the split of a full name, over a small index written here
// and an analyser whose paths the tests give.
#include "reading/name_ranking.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/fakes/fake_analysis.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

std::string U8(std::u16string_view text) {
  return Utf16ToUtf8(text);
}

// Each case's field split by SplitFullName as its `split` says ("family given"), or not split.
template <typename Cases>
void ExpectSplits(const Cases& cases, const NameEvidence& evidence) {
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.field));
    const std::optional<FullName> full = SplitFullName(c.field, evidence);
    ASSERT_EQ(full.has_value(), c.split.has_value());
    if (full) {
      EXPECT_EQ(U8(full->family[0].reading + u" " + full->given[0].reading), U8(*c.split));
    }
  }
}

class NameRankingTest : public testing::Test {
 protected:
  void SetUp() override {
    index_.AddEnamdict(
        u"大谷 [おおたに] /(s) Ootani/\n"
        u"大谷 [おおや] /(s) Ooya/\n"
        u"育江 [いくえ] /(f) Ikue/\n"
        u"勲 [いさお] /(m) Isao/\n"
        u"大谷育江 [おおたにいくえ] /(h) Ootani Ikue/\n"
        u"大谷勲 [おおたにいさお] /(h) Ootani Isao/\n"
        u"森 [もり] /(s) Mori/\n"
        // People the family name 森 もり is known by, for 森蓮 to be a full name.
        u"誠 [まこと] /(m) Makoto/\n"
        u"茂 [しげる] /(m) Shigeru/\n"
        u"森育江 [もりいくえ] /(h) Mori Ikue/\n"
        u"森勲 [もりいさお] /(h) Mori Isao/\n"
        u"森誠 [もりまこと] /(h) Mori Makoto/\n"
        u"森茂 [もりしげる] /(h) Mori Shigeru/\n"
        u"蓮 [れん] /(g) Ren/\n"
        u"子 [こ] /(s) Ko/\n"
        u"牛 [うし] /(g) Ushi/\n"
        u"湊 [みなと] /(s) Minato/\n"
        u"斗 [はかる] /(g) Hakaru/\n");
    index_.Finish();
    // The analyser's first person path reads 大谷 おおや, as IPADIC's does.
    analyzer_.paths[u"大谷"] = {{Word(u"大谷", u"おおや", kSurname)},
                                {Word(u"大谷", u"おおたに", kSurname)}};
    analyzer_.paths[u"子牛"] = {{Word(u"子", u"こ", u"接頭詞,名詞接続"), Word(u"牛", u"うし")}};
    analyzer_.paths[u"森蓮"] = {{Word(u"森", u"もり", kSurname), Word(u"蓮", u"れん", kGivenName)}};
    analyzer_.paths[u"湊斗"] = {{Word(u"湊", u"みなと", kSurname), Word(u"斗", u"と")}};
  }
  NameIndex index_;
  KanjiTable kanji_;
  FakeAnalyzer analyzer_;
};

// The people the sources know by each reading outweigh the analyser's first path.
TEST_F(NameRankingTest, ThePeopleOfAReadingWeighAgainstTheAnalysersFirstPath) {
  const NameEvidence evidence{index_, kanji_, &analyzer_, {}};
  const std::vector<RankedReading> ranked = RankReadings(u"大谷", NameRole::Family, evidence);
  ASSERT_EQ(ranked.size(), 2u);
  EXPECT_EQ(U8(ranked[0].reading), "おおたに");
  NameEvidence without = evidence;
  without.use.people = false;
  EXPECT_EQ(U8(RankReadings(u"大谷", NameRole::Family, without)[0].reading), "おおや");
}

// A family name is ranked by the people who bear the reading as their family name; a given name
// by all who bear it. 勝 かつ is one person's family name, 勝 まさる three people's given name.
TEST_F(NameRankingTest, AFamilyNameIsRankedByThePeopleWhoBearItAsTheirs) {
  index_ = NameIndex();
  index_.AddEnamdict(
      u"勝 [かつ] /(s) Katsu/\n"
      u"勝 [まさる] /(s,m) Masaru/\n"
      u"勲 [いさお] /(m) Isao/\n"
      u"岡 [おか] /(s) Oka/\n"
      u"辻 [つじ] /(s) Tsuji/\n"
      u"堀 [ほり] /(s) Hori/\n"
      u"勝勲 [かついさお] /(h) Katsu Isao/\n"
      u"岡勝 [おかまさる] /(h) Oka Masaru/\n"
      u"辻勝 [つじまさる] /(h) Tsuji Masaru/\n"
      u"堀勝 [ほりまさる] /(h) Hori Masaru/\n");
  index_.Finish();
  const NameEvidence evidence{index_, kanji_, nullptr, {}};
  struct Case {
    NameRole role;
    std::string first;
  };
  const Case kCases[] = {{NameRole::Family, "かつ"}, {NameRole::Given, "まさる"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.first);
    const std::vector<RankedReading> ranked = RankReadings(u"勝", c.role, evidence);
    ASSERT_FALSE(ranked.empty());
    EXPECT_EQ(U8(ranked[0].reading), c.first);
  }
}

// A memo answers as a fresh ranking would, the second time from what it kept; under other
// evidence (the evaluation turns one kind off over the same names) it must not answer with that.
TEST_F(NameRankingTest, AMemoAnswersAsAFreshRankingUnderItsOwnEvidence) {
  NameRankingMemo memo;
  NameEvidence kept{index_, kanji_, &analyzer_, {}, &memo};
  const NameEvidence fresh{index_, kanji_, &analyzer_, {}};
  const auto readings = [](const std::vector<RankedReading>& ranked) {
    std::vector<std::pair<std::string, double>> out;
    for (const RankedReading& r : ranked)
      out.emplace_back(U8(r.reading), r.score);
    return out;
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "ranked afresh" : "from the memo");
    for (const NameRole role : {NameRole::Family, NameRole::Given, NameRole::Any}) {
      EXPECT_EQ(readings(RankReadings(u"大谷", role, kept)),
                readings(RankReadings(u"大谷", role, fresh)));
    }
    const std::optional<FullName> split = SplitFullName(u"森蓮", kept);
    ASSERT_TRUE(split);
    EXPECT_EQ(split->split, 1u);
  }
  kept.use.people = false;
  EXPECT_EQ(U8(RankReadings(u"大谷", NameRole::Family, kept)[0].reading), "おおや");
  kept.use.people = true;
  EXPECT_EQ(U8(RankReadings(u"大谷", NameRole::Family, kept)[0].reading), "おおたに");
}

TEST_F(NameRankingTest, AWordOfTheAnalysersDictionaryIsNoFullName) {
  const NameEvidence evidence{index_, kanji_, &analyzer_, {}};
  struct Case {
    std::u16string field;
    std::optional<std::u16string> split;  // family, blank, given
  };
  const Case kCases[] = {
      // Both parts listed, but the analyser reads 子牛 as ordinary words.
      {u"子牛", std::nullopt},
      {u"森蓮", u"もり れん"},
      // Both parts listed, but to the analyser 斗 is no given name: one given name of two kanji.
      {u"湊斗", std::nullopt},
      {u"大谷育江", u"おおたに いくえ"},
  };
  ExpectSplits(kCases, evidence);
  EXPECT_EQ(U8(OrdinaryWordsReading(u"子牛", &analyzer_).value_or(u"")), "こうし");
  EXPECT_FALSE(OrdinaryWordsReading(u"森蓮", &analyzer_));
}

// A field the analyser cuts into words of one kanji each is a name when the kanji's readings in
// names read it far better so than as the words: 架蓮 かれん, not か+はちす, whose はちす no name
// gives 蓮. A word whose reading names' kanji give as well (子牛 こうし) stays a word, and so does
// one read by a reading no source gives its kanji (行目 くだりめ), and so does one word.
TEST_F(NameRankingTest, WordsNoNameReadsSoAreAName) {
  index_ = NameIndex();
  index_.AddEnamdict(
      u"蓮 [れん] /(m) Ren/\n"
      u"花蓮 [かれん] /(f) Karen/\n"
      u"華蓮 [かれん] /(f) Karen/\n"
      u"蓮斗 [れんと] /(m) Rento/\n"
      u"架奈 [かな] /(f) Kana/\n"
      u"花子 [はなこ] /(f) Hanako/\n"
      u"子牛 [こうし] /(g) Koushi/\n"
      u"目 [さかん] /(g) Sakan/\n");
  index_.Finish();
  kanji_.AddKanjidic(
      u"架 324D U67b6 B75 S9 カ か.ける {erect}\n"
      u"蓮 4F21 U84ee B140 S13 レン はす はちす {lotus}\n"
      u"花 3256 U82b1 B140 S7 カ ケ はな {flower}\n"
      u"華 3258 U83ef B140 S10 カ ケ はな {splendor}\n"
      u"斗 4654 U6597 B68 S4 ト トウ {Big Dipper}\n"
      u"奈 4660 U5948 B37 S8 ナ ダイ {Nara}\n"
      u"子 3B52 U5b50 B39 S3 シ ス こ {child}\n"
      u"牛 356D U725b B93 S4 ギュウ うし {cow}\n"
      u"行 3954 U884c B144 S6 コウ ギョウ い.く {going}\n"
      u"目 4C5C U76ee B109 S5 モク め {eye}\n");
  kanji_.Count(U'蓮', u"れん", NamePlace::Given, 100);  // as a large list's many names
  kanji_.Finish();
  LearnKanjiStatistics(index_, kanji_);
  index_ = NameIndex();  // the fields themselves listed nowhere
  index_.Finish();
  analyzer_.paths[u"架蓮"] = {{Word(u"架", u"か"), Word(u"蓮", u"はちす")}};
  analyzer_.paths[u"行目"] = {{Word(u"行", u"くだり"), Word(u"目", u"め")}};
  analyzer_.paths[u"華蓮"] = {{Word(u"華蓮", u"かはちす")}};
  struct Case {
    std::u16string field;
    std::optional<std::u16string> words;  // the field read as ordinary words
  };
  const Case kCases[] = {
      {u"架蓮", std::nullopt},
      {u"子牛", u"こうし"},
      {u"行目", u"くだりめ"},
      // One word of the dictionary, however its kanji read in names.
      {u"華蓮", u"かはちす"},
  };
  NameEvidence evidence{index_, kanji_, &analyzer_, {}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(U8(c.field));
    ASSERT_TRUE(OrdinaryWordsReading(c.field, &analyzer_));
    const std::optional<std::u16string> words =
        OrdinaryWordsReading(c.field, evidence, NamePlace::Given);
    EXPECT_EQ(words.has_value(), c.words.has_value());
    if (words && c.words) {
      EXPECT_EQ(U8(*words), U8(*c.words));
    }
  }
  // The analyser's view alone, without the kanji's readings in names.
  evidence.use.kanji = false;
  EXPECT_TRUE(OrdinaryWordsReading(u"架蓮", evidence, NamePlace::Given));
}

// Where no path reads the whole name as listed, a reading that reads a word of the analyser's
// first path as the analyser does comes first.
TEST_F(NameRankingTest, TheAnalysersWordsWeighForTheReadingThatSharesThem) {
  index_ = NameIndex();
  index_.AddEnamdict(u"有奈 [ありな] /(f) Arina/\n有奈 [ゆうな] /(f) Yuuna/\n");
  index_.Finish();
  kanji_.AddKanjidic(
      u"有 4D2D U6709 B74 G3 S6 ユウ ウ あ.る T1 あり {possess}\n"
      u"奈 4660 U5948 B37 G7 S8 ナ ダイ {Nara}\n");
  kanji_.Finish();
  Morpheme unknown = Word(u"奈", u"奈");
  unknown.known = false;
  analyzer_.paths[u"有奈"] = {{Word(u"有", u"ゆう", u"接頭詞,名詞接続"), unknown}};
  NameEvidence evidence{index_, kanji_, &analyzer_, {}};
  EXPECT_EQ(U8(RankReadings(u"有奈", NameRole::Given, evidence)[0].reading), "ゆうな");
  evidence.use.analyser = false;
  EXPECT_EQ(U8(RankReadings(u"有奈", NameRole::Given, evidence)[0].reading), "ありな");
}

// A reading the sources list for many written names of its kind is the common one; the same
// kanji's rare reading, listed for them alone, comes after it. A name alone on its line counts
// the written names of the kinds its readings are listed as, and no others.
TEST_F(NameRankingTest, AReadingWrittenInManyWaysComesFirst) {
  index_ = NameIndex();
  index_.AddEnamdict(
      u"里帆 [さとほ] /(f) Satoho/\n"
      u"里帆 [りほ] /(f) Riho/\n"
      u"莉帆 [りほ] /(f) Riho/\n"
      u"理穂 [りほ] /(f) Riho/\n"
      // Family names read りほ count for family names only.
      u"利穂 [りほ] /(s) Riho/\n"
      u"利穂 [としほ] /(s) Toshiho/\n");
  index_.Finish();
  NameEvidence evidence{index_, kanji_, nullptr, {}};
  EXPECT_EQ(U8(RankReadings(u"里帆", NameRole::Given, evidence)[0].reading), "りほ");
  EXPECT_EQ(U8(RankReadings(u"里帆", NameRole::Any, evidence)[0].reading), "りほ");
  evidence.use.spellings = false;
  EXPECT_EQ(U8(RankReadings(u"里帆", NameRole::Given, evidence)[0].reading), "さとほ");
  EXPECT_EQ(U8(RankReadings(u"里帆", NameRole::Any, evidence)[0].reading), "さとほ");
  // 利穂 is listed only as a family name: the given names read りほ say nothing for it alone,
  // and each of its readings is one family name's.
  const std::vector<RankedReading> without = RankReadings(u"利穂", NameRole::Any, evidence);
  evidence.use.spellings = true;
  const std::vector<RankedReading> alone = RankReadings(u"利穂", NameRole::Any, evidence);
  ASSERT_EQ(alone.size(), 2u);
  ASSERT_EQ(without.size(), 2u);
  for (size_t i = 0; i < alone.size(); ++i) {
    EXPECT_EQ(U8(alone[i].reading), U8(without[i].reading));
    EXPECT_DOUBLE_EQ(alone[i].score - without[i].score, alone[0].score - without[0].score);
  }
}

// An SKK list ranks a reading's written names one after another: a name far down the list of a
// reading written in many ways is not rarely read so, but far down a short list it is.
TEST_F(NameRankingTest, AnSkkRankCountsAgainstTheNamesWrittenWithTheReading) {
  struct Case {
    const char16_t* others;  // given names the sources list with the reading みお
    const char* first;
  };
  const Case kCases[] = {
      {u"美緒 澪 美央 未央 実桜 海緒 美生 実緒 未緒 美雄 三緒", "みお"},
      {u"美緒", "みおう"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(U8(c.others));
    index_ = NameIndex();
    index_.AddDictionary(u"みお /美緒/澪/美央/未央/実桜/海緒/美桜/\nみおう /美桜/\n", kPersonNames);
    std::u16string enamdict = u"美桜 [みお] /(f) Mio/\n美桜 [みおう] /(f) Mioh/\n";
    for (std::u16string_view others = c.others; !others.empty();) {
      const size_t blank = std::min(others.find(u' '), others.size());
      enamdict.append(others.substr(0, blank)).append(u" [みお] /(f) Mio/\n");
      others.remove_prefix(std::min(blank + 1, others.size()));
    }
    index_.AddEnamdict(enamdict);
    index_.Finish();
    const NameEvidence evidence{index_, kanji_, nullptr, {}};
    const std::vector<RankedReading> ranked = RankReadings(u"美桜", NameRole::Given, evidence);
    ASSERT_EQ(ranked.size(), 2u);
    EXPECT_EQ(U8(ranked[0].reading), c.first);
  }
}

// A name no source lists is read kanji by kanji, and of the guesses the one whose reading the
// sources list for other written names comes first: 湊斗 みなと (as 港斗 and 湊人 read), though
// 湊 reads みな in only one name. The written names only order the guesses: the best scores no
// higher than the best would without them.
TEST_F(NameRankingTest, AGuessThatReadsAsOtherNamesComesFirst) {
  index_ = NameIndex();
  index_.AddEnamdict(
      u"港斗 [みなと] /(m) Minato/\n"
      u"湊人 [みなと] /(m) Minato/\n"
      u"湊 [みなと] /(s) Minato/\n"
      u"湊美 [みなみ] /(f) Minami/\n"
      // 湊 first reads そう more often than みな.
      u"湊太 [そうた] /(m) Souta/\n"
      u"湊平 [そうへい] /(m) Souhei/\n"
      u"湊介 [そうすけ] /(m) Sousuke/\n");
  index_.Finish();
  kanji_.AddKanjidic(
      u"湊 5F37 U6e4a B85 S12 ソウ みなと あつ.まる {port}\n"
      u"斗 4654 U6597 B68 S4 ト トウ {Big Dipper}\n"
      u"港 3941 U6e2f B85 S12 コウ みなと {harbor}\n"
      u"人 3F4D U4eba B9 S2 ジン ニン ひと と {person}\n"
      u"美 4E7E U7f8e B123 S9 ビ ミ うつく.しい {beauty}\n"
      u"太 4240 U592a B37 S4 タイ タ ふと.い {plump}\n"
      u"平 4A3F U5e73 B51 S5 ヘイ ビョウ たい.ら ひら {even}\n"
      u"介 3270 U4ecb B9 S4 カイ {jammed in}\n");
  kanji_.Finish();
  LearnKanjiStatistics(index_, kanji_);
  EXPECT_EQ(kanji_.SpellingsOf(u"みなと", NamePlace::Given), 2u);
  EXPECT_EQ(kanji_.SpellingsOf(u"みなと", NamePlace::Family), 1u);
  EXPECT_EQ(kanji_.SpellingsOf(u"みなとと", NamePlace::Given), 0u);
  NameEvidence evidence{index_, kanji_, nullptr, {}};
  const std::vector<RankedReading> ranked = RankReadings(u"湊斗", NameRole::Given, evidence);
  ASSERT_FALSE(ranked.empty());
  EXPECT_TRUE(ranked[0].guessed);
  EXPECT_EQ(U8(ranked[0].reading), "みなと");
  evidence.use.spellings = false;
  const std::vector<RankedReading> without = RankReadings(u"湊斗", NameRole::Given, evidence);
  ASSERT_FALSE(without.empty());
  EXPECT_NE(U8(without[0].reading), "みなと");  // そうと: the kanji alone favour it
  EXPECT_LE(ranked[0].score, without[0].score);
}

// Two kanji are one given name unless people bear both parts as names of one kanji: the family
// kanji as their family name (not more of them as their given name, by that reading or by all
// its readings, and more than one unless it is a kanji of family names), and the given kanji alone
// as more than a few people's given name, or the family kanji as more than a few people's family
// name and more a kanji of family names than of given names.
TEST_F(NameRankingTest, TwoKanjiAreOneGivenNameUnlessPeopleBearTheParts) {
  index_ = NameIndex();
  index_.AddEnamdict(
      u"楓 [かえで] /(s,f) Kaede/\n"
      u"咲 [さき] /(f) Saki/\n"
      u"岸 [きし] /(s) Kishi/\n"
      u"泉 [いずみ] /(s,f) Izumi/\n"
      u"昌 [あきら] /(m) Akira/\n"
      u"岡 [おか] /(s) Oka/\n"
      u"辻 [つじ] /(s) Tsuji/\n"
      u"堀 [ほり] /(s) Hori/\n"
      u"原 [はら] /(s) Hara/\n"
      u"浩 [ひろし] /(m) Hiroshi/\n"
      u"勲 [いさお] /(m) Isao/\n"
      u"茂 [しげる] /(m) Shigeru/\n"
      // あきら of 昌 is borne by four people, きし of 岸 and いずみ of 泉 by six each.
      u"岡昌 [おかあきら] /(h) Oka Akira/\n"
      u"辻昌 [つじあきら] /(h) Tsuji Akira/\n"
      u"堀昌 [ほりあきら] /(h) Hori Akira/\n"
      u"原昌 [はらあきら] /(h) Hara Akira/\n"
      u"岸浩 [きしひろし] /(h) Kishi Hiroshi/\n"
      u"岸勲 [きしいさお] /(h) Kishi Isao/\n"
      u"岸茂 [きししげる] /(h) Kishi Shigeru/\n"
      u"岸昌二 [きししょうじ] /(h) Kishi Shouji/\n"
      u"泉浩 [いずみひろし] /(h) Izumi Hiroshi/\n"
      u"泉勲 [いずみいさお] /(h) Izumi Isao/\n"
      u"泉茂 [いずみしげる] /(h) Izumi Shigeru/\n"
      u"泉昌二 [いずみしょうじ] /(h) Izumi Shouji/\n"
      u"昌二 [しょうじ] /(m) Shouji/\n"
      // 蒼 あおい is listed as a family name too, but borne as a given name by two people and as
      // a family name by one; 堤 つつみ and 萌 もえ only as a family name, by one each.
      u"蒼 [あおい] /(s,m) Aoi/\n"
      u"堤 [つつみ] /(s) Tsutsumi/\n"
      u"堤浩 [つつみひろし] /(h) Tsutsumi Hiroshi/\n"
      u"萌 [もえ] /(s,f) Moe/\n"
      u"萌浩 [もえひろし] /(h) Moe Hiroshi/\n"
      u"岸蒼 [きしあおい] /(h) Kishi Aoi/\n"
      u"泉蒼 [いずみあおい] /(h) Izumi Aoi/\n"
      u"蒼浩 [あおいひろし] /(h) Aoi Hiroshi/\n"
      // 英 はなぶさ is borne as a family name by two people, 英 ひで as a given name by three.
      u"英 [はなぶさ] /(s) Hanabusa/\n"
      u"英 [ひで] /(m) Hide/\n"
      u"英浩 [はなぶさひろし] /(h) Hanabusa Hiroshi/\n"
      u"英勲 [はなぶさいさお] /(h) Hanabusa Isao/\n"
      u"岸英 [きしひで] /(h) Kishi Hide/\n"
      u"泉英 [いずみひで] /(h) Izumi Hide/\n"
      u"堀英 [ほりひで] /(h) Hori Hide/\n");
  index_.Finish();
  // 泉 is counted in more given names than family names.
  kanji_.Count(U'泉', u"いずみ", NamePlace::Given, 10);
  kanji_.Count(U'泉', u"いずみ", NamePlace::Family, 4);
  kanji_.Count(U'岸', u"きし", NamePlace::Family, 10);
  kanji_.Count(U'堤', u"つつみ", NamePlace::Family, 10);
  kanji_.Count(U'萌', u"もえ", NamePlace::Given, 10);
  kanji_.Finish();
  for (const std::u16string family : {u"楓", u"岸", u"泉", u"蒼", u"堤", u"萌", u"英"}) {
    for (const auto& [given, reading] : {std::pair{u"咲", u"さき"}, std::pair{u"昌", u"あきら"}}) {
      analyzer_.paths[family + given] = {
          {Word(family, u"", kSurname), Word(given, reading, kGivenName)}};
    }
  }
  struct Case {
    std::u16string field;
    std::optional<std::u16string> split;  // family, blank, given
  };
  const Case kCases[] = {
      {u"楓咲", std::nullopt},
      {u"楓昌", std::nullopt},  // many are called あきら, but nobody かえで as a family name
      {u"堤昌", u"つつみ あきら"},  // one person つつみ, a kanji of family names
      {u"萌昌", std::nullopt},      // one person もえ, but 萌 is a kanji of given names
      {u"蒼昌", std::nullopt},      // one person あおい, but more bear it as a given name
      {u"英昌", std::nullopt},      // two people はなぶさ, but more bear 英 as a given name
      {u"岸咲", u"きし さき"},      // many きし, a kanji of family names
      {u"泉咲", std::nullopt},      // many いずみ, but 泉 is more often a given name's
      {u"泉昌", u"いずみ あきら"},
  };
  NameEvidence evidence{index_, kanji_, &analyzer_, {}};
  ExpectSplits(kCases, evidence);
}

// A full name listed whole decides its split when its parts are listed with the readings that
// make it up; when they are not, the ranking splits it.
TEST_F(NameRankingTest, AFullNameListedWholeSplitsWhereItsPartsReadIt) {
  index_ = NameIndex();
  index_.AddDictionary(u"むらかみはるき /村上春樹/\n", kPersonNames);
  index_.AddEnamdict(
      u"村上 [むらかみ] /(s) Murakami/\n"
      u"春樹 [はるき] /(m) Haruki/\n"
      u"山内 [やまうち] /(s) Yamauchi/\n"
      u"功 [いさお] /(m) Isao/\n"
      u"山内功 [やまうちおさむ] /(h) Yamauchi Osamu/\n"
      u"宮崎 [みやざき] /(s) Miyazaki/\n");
  index_.AddDictionary(u"みやざきあおい /宮崎あおい/\n", kPersonNames);
  index_.Finish();
  const NameEvidence evidence{index_, kanji_, &analyzer_, {}};
  struct Case {
    std::u16string field, split;  // family, blank, given
  };
  const Case kCases[] = {
      // The SKK list names the person whole and says no kind.
      {u"村上春樹", u"むらかみ はるき"},
      // Listed whole as おさむ, but no source reads 功 so: the ranking's split.
      {u"山内功", u"やまうち いさお"},
      // A given name in kana reads as written.
      {u"宮崎あおい", u"みやざき あおい"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(U8(c.field));
    const std::optional<FullName> full = SplitFullName(c.field, evidence);
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(U8(full->family[0].reading + u" " + full->given[0].reading), U8(c.split));
  }
}

// A full name listed whole reads a part no source lists alone as its kanji read it there, and of
// the readings listed for one full name, the known person's (ENAMDICT gives their dates) comes
// first; the same whether the blank is typed or not. Where two splits each read one part so, the
// ranking chooses between them, and the person is still read as listed.
TEST_F(NameRankingTest, AFullNameListedWholeReadsItsPartsAsThePersonIsCalled) {
  index_ = NameIndex();
  index_.AddEnamdict(
      u"羽生 [はにゅう] /(s) Hanyuu/\n"
      u"羽生結弦 [はにゅうゆづる] /(h) Yuzuru Hanyu (1994.12.7-), figure skater/\n"
      u"佐藤 [さとう] /(s) Satou/\n"
      u"健 [けん] /(g) Ken/\n"
      u"健 [たける] /(g) Takeru/\n"
      u"佐藤健 [さとうけん] /(h) Satou Ken/\n"
      u"佐藤健 [さとうたける] /(h) Sato Takeru (1989.3.21-)/\n"
      // 松 まつ and 松尾 まつお both lead to a part read by its kanji: the ranking chooses.
      u"松 [まつ] /(s) Matsu/\n"
      u"松尾 [まつお] /(s) Matsuo/\n"
      u"松尾芭蕉 [まつおばしょう] /(h) Matsuo Bashou (1644-1694)/\n");
  index_.Finish();
  kanji_.AddKanjidic(
      u"結 3772 U7d50 ケツ ケチ むす.ぶ ゆ.う T1 ゆい {tie}\n"
      u"弦 383B U5f26 ゲン つる {bowstring}\n"
      u"尾 4878 U5c3e ビ お {tail}\n"
      u"芭 47 U82ad ハ バ {banana}\n"
      u"蕉 4 U8549 ショウ {banana}\n");
  kanji_.Finish();
  const NameEvidence evidence{index_, kanji_, &analyzer_, {}};
  struct Case {
    std::u16string family, given, reading;  // the reading: family, blank, given
  };
  const Case kCases[] = {
      {u"羽生", u"結弦", u"はにゅう ゆづる"},
      {u"佐藤", u"健", u"さとう たける"},
      {u"松尾", u"芭蕉", u"まつお ばしょう"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(U8(c.family + c.given));
    const FullName typed = RankTypedFullName(c.family, c.given, evidence);
    ASSERT_FALSE(typed.family.empty() || typed.given.empty());
    EXPECT_EQ(U8(typed.family[0].reading + u" " + typed.given[0].reading), U8(c.reading));
    const std::optional<FullName> full = SplitFullName(c.family + c.given, evidence);
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->split, c.family.size());
    EXPECT_EQ(U8(full->family[0].reading + u" " + full->given[0].reading), U8(c.reading));
    EXPECT_FALSE(full->given[0].guessed);
  }
}

// Typed with its blank, a full name listed whole is read as listed where one part is listed with
// its share of the reading, of any kind, and the other part reads its kanji as no source gives
// them; both parts listed so tell more than one. Where two shares of the reading would do as
// well, or the blank is not typed, the ranking reads it. A reading that splits as its parts are
// listed comes before one only the blank splits.
TEST_F(NameRankingTest, ATypedBlankSplitsTheReadingOfAPersonListedWhole) {
  index_ = NameIndex();
  index_.AddEnamdict(
      u"伊藤 [いとう] /(s) Itou/\n"
      u"和明 [かずあき] /(m) Kazuaki/\n"
      u"伊藤和明 [いとうかずお] /(h) Itou Kazuo (1930.12-)/\n"
      // 叶 かの is a family name, 叶 かのう a given name: with 央介 おうすけ listed unclassified,
      // かのう is the share of the reading.
      u"叶 [かの] /(s) Kano/\n"
      u"叶 [かのう] /(g) Kanou/\n"
      u"央介 [ひろすけ] /(m) Hirosuke/\n"
      u"央介 [おうすけ] /(u) Ousuke/\n"
      u"叶央介 [かのうおうすけ] /(h) Kanou Ousuke (1956.9.27-)/\n"
      u"大 [おお] /(s) Oo/\n"
      u"大 [おおた] /(s) Oota/\n"
      u"木 [き] /(m) Ki/\n"
      u"木実 [このみ] /(f) Konomi/\n"
      u"大木実 [おおたきみ] /(h) Ootaki Mi/\n"
      // A second listed reading whose parts are both listed comes first.
      u"佐藤 [さとう] /(s) Satou/\n"
      u"健 [けん] /(m) Ken/\n"
      u"佐藤健 [さとうたけし] /(h) Satou Takeshi (1950-)/\n"
      u"佐藤健 [さとうけん] /(h) Satou Ken (1960-)/\n");
  index_.Finish();
  const NameEvidence evidence{index_, kanji_, &analyzer_, {}};
  struct Case {
    std::u16string family, given;
    std::string typed;  // family, blank, given
  };
  const Case kCases[] = {
      {u"伊藤", u"和明", "いとう かずお"},
      {u"叶", u"央介", "かのう おうすけ"},
      // おお + たきみ and おおた + きみ: each with one part listed, so the ranking's reading.
      {u"大", u"木実", "おお このみ"},
      {u"佐藤", u"健", "さとう けん"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(U8(c.family + c.given));
    const FullName typed = RankTypedFullName(c.family, c.given, evidence);
    ASSERT_FALSE(typed.family.empty() || typed.given.empty());
    EXPECT_EQ(U8(typed.family[0].reading + u" " + typed.given[0].reading), c.typed);
  }
  // Without the blank, 伊藤和明 splits as its parts read, not as the person is listed.
  const std::optional<FullName> full = SplitFullName(u"伊藤和明", evidence);
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ(U8(full->family[0].reading + u" " + full->given[0].reading), "いとう かずあき");
}

// A run of kanji listed only as a place is no part of a full name once it is longer than a name,
// and a name no source lists is guessed only while it is no longer than one.
TEST_F(NameRankingTest, LongPlacesAndLongRunsOfKanjiAreNoNames) {
  index_ = NameIndex();
  index_.AddEnamdict(
      u"北海道 [ほっかいどう] /(p,s) Hokkaidou/\n"
      u"札幌市中央区 [さっぽろしちゅうおうく] /(p) Sapporoshichuuouku/\n"
      u"藤原 [ふじわら] /(s) Fujiwara/\n"
      u"房前 [ふささき] /(p) Fusasaki/\n");
  index_.Finish();
  kanji_.AddKanjidic(
      u"一 306C U4e00 B1 G1 S1 イチ ひと {one}\n"
      u"二 4673 U4e8c B7 G1 S2 ニ ふた {two}\n");
  kanji_.Finish();
  const NameEvidence evidence{index_, kanji_, &analyzer_, {}};
  EXPECT_FALSE(SplitFullName(u"北海道札幌市中央区", evidence));
  const std::optional<FullName> full = SplitFullName(u"藤原房前", evidence);
  ASSERT_TRUE(full);
  EXPECT_EQ(U8(full->family[0].reading + u" " + full->given[0].reading), "ふじわら ふささき");
  EXPECT_FALSE(RankReadings(u"一二一二", NameRole::Given, evidence).empty());
  EXPECT_TRUE(RankReadings(u"一二一二一", NameRole::Given, evidence).empty());
}

// A part no source lists is guessed, kanji one by one and kana as written: a part of kanji, or
// of kana where the field changes script. Kana cut from a run of kana and a part of both kanji and
// kana are no name, whatever the other part's listing.
TEST_F(NameRankingTest, AGuessedPartIsKanjiOrKanaWhereTheScriptChanges) {
  index_ = NameIndex();
  index_.AddEnamdict(
      u"ダイ [だい] /(u) Dai/\n"
      u"レイ [れい] /(g) Rei/\n"
      u"サト [さと] /(f) Sato/\n"
      u"三角 [みすみ] /(s) Misumi/\n"
      u"宮崎 [みやざき] /(s) Miyazaki/\n"
      u"佐藤 [さとう] /(s) Satou/\n"
      u"日本 [にほん] /(s,p) Nihon/\n"
      u"都 [みやこ] /(f) Miyako/\n");
  index_.Finish();
  kanji_.AddKanjidic(
      u"形 3741 U5f62 ケイ ギョウ かた {shape}\n"
      u"日 467C U65e5 ニチ ジツ ひ {day}\n"
      u"本 4B5C U672c ホン もと {book}\n"
      u"首 3C73 U9996 シュ くび {neck}\n");
  kanji_.Finish();
  const NameEvidence evidence{index_, kanji_, &analyzer_, {}};
  struct Case {
    std::u16string field;
    std::optional<std::u16string> split;  // family, blank, given
  };
  const Case kCases[] = {
      {u"ダイアログ", std::nullopt},
      {u"レイヤー", std::nullopt},
      {u"サトウハナコ", std::nullopt},
      {u"三角形セレクター", std::nullopt},
      {u"宮崎ゆいか", u"みやざき ゆいか"},
      {u"佐藤ジェシカ", u"さとう じぇしか"},
      {u"佐藤形", u"さとう けい"},
      // Kanji joined by a hiragana の are prose as often as a name, and such names are listed.
      {u"日本の首都", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(U8(c.field));
    const std::optional<FullName> full = SplitFullName(c.field, evidence);
    ASSERT_EQ(full.has_value(), c.split.has_value());
    if (full) {
      EXPECT_TRUE(full->given[0].guessed);
      EXPECT_EQ(U8(full->family[0].reading + u" " + full->given[0].reading), U8(*c.split));
    }
  }
}

// A given name every listed reading of which is weak (ENAMDICT alone lists it, no person bears
// it) also gets the guesses that read it far better kanji by kanji and are written in more ways:
// 蒼人 あおと, as many names read 蒼 and 人 and as three others are written, passes the old
// そうじん. A person who bears the listed reading, a listed reading written in more ways than
// the guess, a family name and a name of one kanji keep it first.
TEST_F(NameRankingTest, AWeakListedGivenNameAlsoGetsItsCommonGuess) {
  // Names that read 蒼 あお first and 人 と last, each with another kanji read one kana.
  const std::u16string kOthers = u"一二三四五六七八九十百千万円年月火水木金";
  const std::u16string kKana = u"かきくけこさしすせそたちつてなにぬねのは";
  std::u16string common =
      u"青人 [あおと] /(m) Aoto/\n碧人 [あおと] /(m) Aoto/\n藍人 [あおと] /(m) Aoto/\n";
  std::u16string kanjidic =
      u"蒼 4172 U84bc B140 S13 ソウ あお {blue}\n"
      u"人 3F4D U4eba B9 S2 ジン ニン と {person}\n"
      u"青 4044 U9752 B174 S8 セイ あお {blue}\n"
      u"碧 4A4A U78a7 B112 S14 ヘキ あお {blue}\n"
      u"藍 4D75 U85cd B140 S18 ラン あお {indigo}\n"
      u"山 3B33 U5c71 B46 S3 サン やま {mountain}\n"
      u"田 4544 U7530 B102 S5 デン た {rice field}\n";
  for (size_t i = 0; i < kOthers.size(); ++i) {
    const std::u16string other(1, kOthers[i]), kana(1, kKana[i]);
    common += u"蒼" + other + u" [あお" + kana + u"] /(m) Ao/\n";
    common += other + u"人 [" + kana + u"と] /(m) To/\n";
    kanjidic += other + u" 0000 U0000 B1 S1 " + kana + u" {one}\n";
  }
  struct Case {
    const char16_t* name;
    const char16_t* listed;  // its ENAMDICT lines and its people's
    NameRole role;
    const char* first;
    bool guessed;
  };
  const Case kCases[] = {
      {u"蒼人", u"蒼人 [そうじん] /(m) Soujin/\n", NameRole::Given, "あおと", true},
      {u"蒼人", u"蒼人 [そうじん] /(m) Soujin/\n", NameRole::Any, "あおと", true},
      {u"蒼人",
       u"蒼人 [そうじん] /(m) Soujin/\n山田 [やまだ] /(s) Yamada/\n"
       u"山田蒼人 [やまだそうじん] /(h) Yamada Soujin/\n",
       NameRole::Given, "そうじん", false},
      {u"蒼人",
       u"蒼人 [そうじん] /(m) Soujin/\n二三 [そうじん] /(m) Soujin/\n"
       u"四五 [そうじん] /(m) Soujin/\n六七 [そうじん] /(m) Soujin/\n",
       NameRole::Given, "そうじん", false},
      {u"蒼人", u"蒼人 [そうじん] /(s) Soujin/\n", NameRole::Family, "そうじん", false},
      // A guess of one kanji is one of its bare readings: と, though written 戸 斗 土 都 too.
      {u"人",
       u"人 [じん] /(m) Jin/\n戸 [と] /(m) To/\n斗 [と] /(m) To/\n土 [と] /(m) To/\n"
       u"都 [と] /(m) To/\n",
       NameRole::Given, "じん", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(U8(c.name) + " " + U8(c.listed));
    index_ = NameIndex();
    index_.AddEnamdict(c.listed + common);
    index_.Finish();
    kanji_ = KanjiTable();
    kanji_.AddKanjidic(kanjidic);
    kanji_.Finish();
    LearnKanjiStatistics(index_, kanji_);
    const NameEvidence evidence{index_, kanji_, nullptr, {}};
    const std::vector<RankedReading> ranked = RankReadings(c.name, c.role, evidence);
    ASSERT_FALSE(ranked.empty());
    EXPECT_EQ(U8(ranked[0].reading), c.first);
    EXPECT_EQ(ranked[0].guessed, c.guessed);
  }
}

}  // namespace
}  // namespace tsuzurion
