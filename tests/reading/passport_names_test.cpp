// Names and places through the real MeCab service in passport mode, in all three styles.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/mecab_reading.h"
#include "reading/converter.h"
#include "reading/passport.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

class PassportNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::u16string error;
    service_ = Factory().Create(error);
    ASSERT_NE(service_, nullptr) << Utf16ToUtf8(error);
  }
  static IFELanguageFactory& Factory() {
    static std::unique_ptr<IFELanguageFactory> factory = MakeMeCabFactory();
    return *factory;
  }
  // The decisions a conversion in passport mode leaves over `text`.
  static PassportDecisions Decided(const std::u16string& text) {
    Converter converter(Factory());
    ConvertRequest request;
    request.romanize = false;
    request.passport = true;
    const ConvertResult result = converter.Convert(text, request);
    EXPECT_EQ(result.outcome, ConvertOutcome::Done);
    EXPECT_EQ(result.decisions.reading, result.reading);
    return result.decisions;
  }
  std::unique_ptr<IFELanguage> service_;
};

std::string Describe(const std::vector<Morpheme>& path) {
  std::string out;
  for (const Morpheme& m : path)
    out += Utf16ToUtf8(m.surface) + "/" + Utf16ToUtf8(m.reading) + "/" +
           Utf16ToUtf8(m.pronunciation) + " ";
  return out;
}

TEST_F(PassportNamesTest, SpellsNamesAndPlacesInEveryStyle) {
  struct Case {
    std::u16string text;
    // The right reading. Where the analyser's best path reads otherwise, the first of its N best
    // paths with this reading stands in for the names source's choice.
    std::u16string reading;
    std::string omit, oh, keep;
  };
  const Case kCases[] = {
      {u"佐藤", u"さとう", "SATO", "SATOH", "SATOU"},
      {u"大野", u"おおの", "ONO", "OHNO", "OONO"},
      {u"優子", u"ゆうこ", "YUKO", "YUKO", "YUUKO"},
      {u"伊藤", u"いとう", "ITO", "ITOH", "ITOU"},
      {u"加藤", u"かとう", "KATO", "KATOH", "KATOU"},
      {u"洋子", u"ようこ", "YOKO", "YOHKO", "YOUKO"},
      {u"日向", u"ひゅうが", "HYUGA", "HYUGA", "HYUUGA"},
      // Vowels that only meet across a word or kanji boundary are written.
      {u"井上", u"いのうえ", "INOUE", "INOUE", "INOUE"},
      {u"松浦", u"まつうら", "MATSUURA", "MATSUURA", "MATSUURA"},
      {u"勝浦", u"かつうら", "KATSUURA", "KATSUURA", "KATSUURA"},
      {u"丸の内", u"まるのうち", "MARUNOUCHI", "MARUNOUCHI", "MARUNOUCHI"},
      {u"大内", u"おおうち", "OUCHI", "OHUCHI", "OOUCHI"},
      {u"小団扇", u"こうちわ", "KOUCHIWA", "KOUCHIWA", "KOUCHIWA"},
      // A name-final お read as お keeps OO; a final う is still dropped.
      {u"妹尾", u"せのお", "SENOO", "SENOO", "SENOO"},
      {u"横尾", u"よこお", "YOKOO", "YOKOO", "YOKOO"},
      {u"高遠", u"たかとお", "TAKATOO", "TAKATOO", "TAKATOO"},
      {u"加納", u"かのう", "KANO", "KANOH", "KANOU"},
      // い-sequences stay.
      {u"新潟", u"にいがた", "NIIGATA", "NIIGATA", "NIIGATA"},
      {u"椎名", u"しいな", "SHIINA", "SHIINA", "SHIINA"},
      // More of the passport tables' kinds: ん before B, M, P; っ before CH; long vowels in places.
      {u"新橋", u"しんばし", "SHIMBASHI", "SHIMBASHI", "SHIMBASHI"},
      {u"本間", u"ほんま", "HOMMA", "HOMMA", "HOMMA"},
      {u"難波", u"なんば", "NAMBA", "NAMBA", "NAMBA"},
      {u"八丁堀", u"はっちょうぼり", "HATCHOBORI", "HATCHOHBORI", "HATCHOUBORI"},
      {u"服部", u"はっとり", "HATTORI", "HATTORI", "HATTORI"},
      {u"東京", u"とうきょう", "TOKYO", "TOHKYOH", "TOUKYOU"},
      {u"大阪", u"おおさか", "OSAKA", "OHSAKA", "OOSAKA"},
      {u"京都", u"きょうと", "KYOTO", "KYOHTO", "KYOUTO"},
      {u"神戸", u"こうべ", "KOBE", "KOHBE", "KOUBE"},
      {u"河野", u"こうの", "KONO", "KOHNO", "KOUNO"},
      {u"工藤", u"くどう", "KUDO", "KUDOH", "KUDOU"},
      {u"近藤", u"こんどう", "KONDO", "KONDOH", "KONDOU"},
      {u"太田", u"おおた", "OTA", "OHTA", "OOTA"},
      {u"大久保", u"おおくぼ", "OKUBO", "OHKUBO", "OOKUBO"},
      {u"上野", u"うえの", "UENO", "UENO", "UENO"},
      {u"青山", u"あおやま", "AOYAMA", "AOYAMA", "AOYAMA"},
      {u"中央", u"ちゅうおう", "CHUO", "CHUOH", "CHUUOU"},
      {u"佐藤優子", u"さとうゆうこ", "SATOYUKO", "SATOHYUKO", "SATOUYUUKO"},
      {u"伊藤洋子", u"いとうようこ", "ITOYOKO", "ITOHYOHKO", "ITOUYOUKO"},
  };
  MorphemeAnalyzer* analyzer = service_->Morphemes();
  ASSERT_NE(analyzer, nullptr);
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    std::vector<std::vector<Morpheme>> paths;
    ASSERT_TRUE(analyzer->NBest(c.text, 10, paths));
    const std::vector<Morpheme>* path = nullptr;
    for (const auto& p : paths) {
      if (JoinReadings(p) == c.reading) {
        path = &p;
        break;
      }
    }
    ASSERT_NE(path, nullptr) << "no path reads " << Utf16ToUtf8(c.reading);
    SCOPED_TRACE(Describe(*path));
    const PassportDecisions d = DecideFromMorphemes(*path);
    EXPECT_EQ(Utf16ToUtf8(PassportRomaji(c.reading, &d, PassportStyle::Omit).text), c.omit);
    EXPECT_EQ(Utf16ToUtf8(PassportRomaji(c.reading, &d, PassportStyle::Oh).text), c.oh);
    EXPECT_EQ(Utf16ToUtf8(PassportRomaji(c.reading, &d, PassportStyle::Keep).text), c.keep);
  }
}

// What the README promises for an edited reading pane.
TEST_F(PassportNamesTest, EditedReadingAfterARealConversion) {
  const PassportDecisions d = Decided(u"井上");
  struct Case {
    std::u16string edited;
    std::string omit;
  };
  const Case kCases[] = {
      {u"いのうえ", "INOUE"},
      {u"いのうえさん", "INOUESAN"},
      {u"いのうえ\nいのうえ", "INOUE\nINOE"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.edited));
    EXPECT_EQ(Utf16ToUtf8(PassportRomaji(c.edited, &d, PassportStyle::Omit).text), c.omit);
  }
}

// The reading of a piece converted in passport mode is the reading GetPhonetic gives.
TEST_F(PassportNamesTest, ReadsPiecesAsGetPhoneticDoes) {
  const std::u16string kTexts[] = {
      u"東京都に行きました。", u"井上さんと佐藤さん", u"ｻﾄｳ ﾕｳｺ", u"ABC123",
      u"とうきょう",           u"月々の代々木",       u"",        u"\n \t",
  };
  for (const std::u16string& text : kTexts) {
    SCOPED_TRACE(Utf16ToUtf8(text));
    std::u16string reading;
    ASSERT_EQ(service_->GetPhonetic(text, 1, -1, reading), FeStatus::Ok);
    const PassportDecisions d = Decided(text);
    EXPECT_EQ(Utf16ToUtf8(d.reading), Utf16ToUtf8(reading));
    EXPECT_EQ(d.marks.size(), d.reading.size());
  }
}

// Names mode with the installed names sources: a name's long vowels are decided at its kanji.
TEST_F(PassportNamesTest, NamesModeDecidesAtTheKanjiOfTheName) {
  ASSERT_FALSE(DefaultNamesSource().Index().Empty())
      << "the names sources are not installed (scripts/install-deps.sh)";
  struct Reading {
    std::u16string kana;
    std::string omit;
  };
  struct Case {
    std::u16string line;
    std::vector<Reading> right;  // any of these readings, each with its spelling
  };
  const Case kCases[] = {
      {u"大加瀬", {{u"おおかせ", "OKASE"}}},
      {u"邦央", {{u"くにおう", "KUNIO"}, {u"くにお", "KUNIO"}}},
      {u"安海", {{u"やすうみ", "YASUUMI"}, {u"あずうみ", "AZUUMI"}}},
      {u"小浦", {{u"こうら", "KOURA"}}},
      {u"妹尾", {{u"せのお", "SENOO"}}},
      {u"高遠", {{u"たかとお", "TAKATOO"}}},
      {u"大内", {{u"おおうち", "OUCHI"}}},
      {u"大岡", {{u"おおおか", "OOKA"}}},
      {u"遠山", {{u"とおやま", "TOYAMA"}}},
      {u"井上", {{u"いのうえ", "INOUE"}}},
      {u"河内", {{u"こうち", "KOCHI"}, {u"かわち", "KAWACHI"}, {u"かわうち", "KAWAUCHI"}}},
      {u"佐藤陽翔", {{u"さとう はると", "SATO HARUTO"}}},
      {u"大谷翔平", {{u"おおたに しょうへい", "OTANI SHOHEI"}}},
      {u"高橋結菜", {{u"たかはし ゆいな", "TAKAHASHI YUINA"}}},
      {u"渡邊陽葵", {{u"わたなべ ひまり", "WATANABE HIMARI"}}},
      {u"山田歌蓮", {{u"やまだ かれん", "YAMADA KAREN"}}},
      {u"有奈", {{u"ゆうな", "YUNA"}}},
      {u"歌ヶ浜", {{u"うたがはま", "UTAGAHAMA"}}},
  };
  Converter converter(ConverterSources(Factory(), DefaultNamesSource()));
  ConvertRequest request;
  request.names = true;
  request.passport = true;
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.line));
    const ConvertResult result = converter.Convert(c.line, request);
    const auto found = std::find_if(c.right.begin(), c.right.end(),
                                    [&](const Reading& r) { return r.kana == result.reading; });
    ASSERT_NE(found, c.right.end()) << Utf16ToUtf8(result.reading);
    EXPECT_EQ(Utf16ToUtf8(result.romaji), found->omit);
  }
}

// A variant kanji no KANJIDIC line covers is read as its standard form, as the sources list the
// name: the full name splits, and one typed with its blank is found listed whole. A kanji that
// has no standard form is read as SKK's list of rarer kanji reads it.
TEST_F(PassportNamesTest, NamesModeReadsTheKanjiKanjidicLacks) {
  ASSERT_FALSE(DefaultNamesSource().Index().Empty())
      << "the names sources are not installed (scripts/install-deps.sh)";
  struct Case {
    std::u16string line, reading;
    std::string romaji;
  };
  const Case kCases[] = {
      {u"髙橋一生", u"たかはし いっせい", "TAKAHASHI ISSEI"},
      {u"髙橋 一生", u"たかはし いっせい", "TAKAHASHI ISSEI"},  // 一生 alone reads かずお
      {u"宮﨑あおい", u"みやざき あおい", "MIYAZAKI AOI"},
      {u"𠮷田沙保里", u"よしだ さおり", "YOSHIDA SAORI"},    // 𠮷 is two code units, 吉 one
      {u"渡邊陽葵", u"わたなべ ひまり", "WATANABE HIMARI"},  // 邊 has a KANJIDIC line
      {u"草彅", u"くさなぎ", "KUSANAGI"},
      {u"草彅剛", u"くさなぎ つよし", "KUSANAGI TSUYOSHI"},
  };
  Converter converter(ConverterSources(Factory(), DefaultNamesSource()));
  ConvertRequest request;
  request.names = true;
  request.passport = true;
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.line));
    const ConvertResult result = converter.Convert(c.line, request);
    EXPECT_EQ(Utf16ToUtf8(result.reading), Utf16ToUtf8(c.reading));
    EXPECT_EQ(Utf16ToUtf8(result.romaji), c.romaji);
  }
}

}  // namespace
}  // namespace tsuzurion
