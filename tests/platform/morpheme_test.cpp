#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/mecab_reading.h"
#include "platform/morpheme.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

class MorphemeTest : public testing::Test {
 protected:
  void SetUp() override {
    static std::unique_ptr<IFELanguageFactory> factory = MakeMeCabFactory();
    std::u16string error;
    service_ = factory->Create(error);
    ASSERT_NE(service_, nullptr) << Utf16ToUtf8(error);
    analyzer_ = service_->Morphemes();
    ASSERT_NE(analyzer_, nullptr);
  }

  std::vector<Morpheme> Analyze(const std::u16string& text) {
    std::vector<Morpheme> morphemes;
    EXPECT_TRUE(analyzer_->Analyze(text, morphemes));
    return morphemes;
  }

  std::u16string Reading(const std::u16string& text) {
    std::u16string reading;
    EXPECT_EQ(service_->GetPhonetic(text, 1, -1, reading), FeStatus::Ok);
    return reading;
  }

  std::unique_ptr<IFELanguage> service_;
  MorphemeAnalyzer* analyzer_ = nullptr;
};

std::string Describe(const std::vector<Morpheme>& morphemes) {
  std::string out;
  for (const Morpheme& m : morphemes) {
    out += Utf16ToUtf8(m.surface) + "/" + Utf16ToUtf8(m.reading) + "/" +
           Utf16ToUtf8(m.pronunciation) + (m.known ? "" : "?") + " ";
  }
  return out;
}

TEST_F(MorphemeTest, GivesReadingPronunciationAndKindOfEachWord) {
  struct Case {
    std::u16string text;
    std::u16string reading;
    std::u16string pronunciation;  // the dictionary's: a long vowel as ー, vowels that meet spelled
    NameKind name;
  };
  const Case kCases[] = {
      {u"佐藤", u"さとう", u"サトー", NameKind::Surname},
      {u"大野", u"おおの", u"オーノ", NameKind::Surname},
      {u"井上", u"いのうえ", u"イノウエ", NameKind::Surname},
      {u"松浦", u"まつうら", u"マツウラ", NameKind::Surname},
      {u"東京", u"とうきょう", u"トーキョー", NameKind::Place},
      {u"学校", u"がっこう", u"ガッコー", NameKind::None},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    const std::vector<Morpheme> morphemes = Analyze(c.text);
    ASSERT_EQ(morphemes.size(), 1u) << Describe(morphemes);
    const Morpheme& m = morphemes[0];
    EXPECT_EQ(Utf16ToUtf8(m.surface), Utf16ToUtf8(c.text));
    EXPECT_EQ(Utf16ToUtf8(m.reading), Utf16ToUtf8(c.reading));
    EXPECT_EQ(Utf16ToUtf8(m.pronunciation), Utf16ToUtf8(c.pronunciation));
    EXPECT_EQ(m.Name(), c.name) << Utf16ToUtf8(m.partOfSpeech);
    EXPECT_TRUE(m.known);
    EXPECT_FALSE(m.between);
  }
}

TEST_F(MorphemeTest, CoversTheWholeTextAndRebuildsItsReading) {
  struct Case {
    std::u16string text;
    std::u16string surfaces;  // the text as the analyser reads it
  };
  const Case kCases[] = {
      {u" 東京 新聞\t抹茶\n学校 ", u" 東京 新聞\t抹茶\n学校 "},
      {u"ﾃﾞﾝｼﾚﾝｼﾞとＡＢＣ、123円", u"デンシレンジとＡＢＣ、123円"},
      {u"ツヅリオンは便利です。\r\n", u"ツヅリオンは便利です。\r\n"},
      // A lone surrogate stands between the words around it.
      {u"学校\xD842新聞", u"学校\xD842新聞"},
      {u"辻\uFE00本", u"辻本"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    const std::vector<Morpheme> morphemes = Analyze(c.text);
    std::u16string surfaces;
    for (const Morpheme& m : morphemes) {
      EXPECT_FALSE(m.surface.empty());
      if (m.between) {
        EXPECT_EQ(m.reading, m.surface);
      }
      surfaces += m.surface;
    }
    EXPECT_EQ(surfaces, c.surfaces);
    EXPECT_EQ(Utf16ToUtf8(JoinReadings(morphemes)), Utf16ToUtf8(Reading(c.text)));
  }
}

// MeCab groups a run of Latin letters, digits or symbols only up to 24 characters and writes a
// longer one a character a word, in a time in the square of its length; the analyser reads such
// a run apart, in slices, and joins the words of a class again.
// ReadingWithWords tells the morphemes Analyze finds, with their pronunciations and parts of
// speech, whether it reads the lattice itself or falls back to the morphemes.
TEST_F(MorphemeTest, ReadingWithWordsHearsTheMorphemesOfAnalyze) {
  struct Words : WordListener {
    std::vector<Morpheme> words;
    void Heard(std::u16string_view reading, std::u16string_view pronunciation,
               std::u16string_view part_of_speech) override {
      Morpheme& m = words.emplace_back();
      m.reading = reading;
      m.pronunciation = pronunciation;
      m.partOfSpeech = part_of_speech;
    }
  };
  const std::u16string kTexts[] = {
      u"佐藤さんは東京へ行こうと思う。",
      u"大野、高遠。妹尾！ 井上？",  // punctuation, where Analyze sets boundaries, and a blank
      u"ｶﾞｯｺｳ\uFE0Fの描線を見る\n",  // half-width kana, a selector, an unread kanji, a break
      u"佐々木と代々木",             // 々: the morphemes' path
      u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz のこと",  // a long plain run
      u"",
  };
  for (const std::u16string& text : kTexts) {
    SCOPED_TRACE(Utf16ToUtf8(text));
    Words heard;
    std::u16string reading;
    ASSERT_TRUE(analyzer_->ReadingWithWords(text, reading, heard));
    std::vector<Morpheme> expected = Analyze(text);
    std::u16string joined;
    for (Morpheme& m : expected) {
      joined += m.reading;
      m.surface.clear();
      m.known = m.between = false;
    }
    EXPECT_EQ(reading, joined);
    EXPECT_EQ(Describe(heard.words), Describe(expected));
    EXPECT_EQ(heard.words, expected);
  }
}

TEST_F(MorphemeTest, LongPlainRunIsOneWordOfEachClass) {
  const std::u16string x30(30, u'x');
  const std::u16string x10k(10'000, u'x');
  std::u16string emoji;
  for (int i = 0; i < 40; ++i)
    emoji += u"😀";
  struct Case {
    std::u16string before, after;  // around the runs
    std::vector<std::u16string> runs;
  };
  const Case kCases[] = {
      {u"東京", u"大阪", {x30}},
      {u"", u"", {x10k}},
      {u"これは", u"です", {u"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", u"123"}},
      {u"", u"円", {std::u16string(50, u'7')}},
      {u"番号", u"", {std::u16string(100, u'!')}},
      {u"番号", u"の", {std::u16string(60, u'Ｚ')}},  // full-width letters
      {u"絵文字", u"", {emoji}},
  };
  for (const Case& c : kCases) {
    std::u16string runs;
    for (const std::u16string& run : c.runs)
      runs += run;
    const std::u16string text = c.before + runs + c.after;
    SCOPED_TRACE(Utf16ToUtf8(text.substr(0, 80)));
    const std::vector<Morpheme> morphemes = Analyze(text);
    // The words around the run are read as alone.
    const std::vector<Morpheme> before = Analyze(c.before), after = Analyze(c.after);
    ASSERT_EQ(morphemes.size(), before.size() + c.runs.size() + after.size())
        << Describe(morphemes).substr(0, 400);
    for (size_t i = 0; i < c.runs.size(); ++i) {
      const Morpheme& word = morphemes[before.size() + i];
      EXPECT_EQ(word.surface, c.runs[i]);
      EXPECT_EQ(word.reading, c.runs[i]);
      EXPECT_FALSE(word.known);
      EXPECT_FALSE(word.between);
    }
    EXPECT_EQ(Utf16ToUtf8(JoinReadings(morphemes)),
              Utf16ToUtf8(JoinReadings(before) + runs + JoinReadings(after)));
    EXPECT_EQ(Utf16ToUtf8(Reading(text)), Utf16ToUtf8(JoinReadings(morphemes)));
  }
  // Up to the group limit MeCab's own analysis stands: one word, as before.
  const std::vector<Morpheme> short_run = Analyze(u"東京" + std::u16string(24, u'x') + u"大阪");
  ASSERT_EQ(short_run.size(), 3u) << Describe(short_run);
  EXPECT_EQ(short_run[1].surface, std::u16string(24, u'x'));
}

TEST_F(MorphemeTest, MarksWordsTheDictionaryDoesNotKnow) {
  const std::vector<Morpheme> morphemes = Analyze(u"ツヅリオン");
  ASSERT_EQ(morphemes.size(), 1u) << Describe(morphemes);
  EXPECT_FALSE(morphemes[0].known);
  EXPECT_EQ(morphemes[0].reading, u"つづりおん");
  EXPECT_TRUE(morphemes[0].pronunciation.empty());
}

TEST_F(MorphemeTest, IterationMarkStaysInTheWordOfItsKanji) {
  struct Case {
    std::u16string text;
    std::u16string reading;
  };
  const Case kCases[] = {
      {u"月々の支払い", u"つきづきのしはらい"},
      {u"佐々木さん", u"ささきさん"},
      {u"代々木公園", u"よよぎこうえん"},
      {u"人々", u"ひとびと"},
      {u"時々", u"ときどき"},
      {u"日々", u"ひび"},
      {u"美々", u"みみ"},  // split as 美 / 々 without the constraint
      // No word for the pair: the mark repeats the reading of its kanji.
      {u"冬々", u"ふゆふゆ"},
      {u"々", u"々"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    const std::vector<Morpheme> morphemes = Analyze(c.text);
    for (const Morpheme& m : morphemes) {
      EXPECT_TRUE(m.reading != u"々" || c.text == u"々") << Describe(morphemes);
    }
    EXPECT_EQ(Utf16ToUtf8(JoinReadings(morphemes)), Utf16ToUtf8(c.reading)) << Describe(morphemes);
  }
}

TEST_F(MorphemeTest, NBestStartsWithTheBestPathAndOffersOthers) {
  std::vector<std::vector<Morpheme>> paths;
  ASSERT_TRUE(analyzer_->NBest(u"優子", 20, paths));
  ASSERT_GT(paths.size(), 1u);
  EXPECT_LE(paths.size(), 20u);
  EXPECT_EQ(paths[0], Analyze(u"優子"));
  for (const auto& path : paths) {
    std::u16string surfaces;
    for (const Morpheme& m : path)
      surfaces += m.surface;
    EXPECT_EQ(surfaces, u"優子");
  }
  // One best path only, and the same results as before afterwards.
  ASSERT_TRUE(analyzer_->NBest(u"優子", 1, paths));
  EXPECT_EQ(paths.size(), 1u);
  EXPECT_EQ(Reading(u"東京都"), u"とうきょうと");
}

}  // namespace
}  // namespace tsuzurion
