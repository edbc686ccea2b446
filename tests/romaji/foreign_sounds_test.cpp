#include <gtest/gtest.h>

#include <string>

#include "romaji_fixture.h"

namespace tsuzurion::testing {
namespace {

using ForeignSoundsTest = RomajiTest;

std::string Trace(const std::u16string& text) {
  std::string out;
  for (char16_t c : text)
    out += c < 0x80 ? std::string(1, static_cast<char>(c)) : "<" + std::to_string(c) + ">";
  return out;
}

TEST_F(ForeignSoundsTest, ReadingsBecomeRomaji) {
  struct Case {
    std::u16string reading;
    int check1;
    std::u16string romaji;
  };
  const Case kCases[] = {
      {u"ジェシカ", 0, u"JIESHIKA"},
      {u"パーティー", 0, u"PATEI"},
      {u"パーティー", 1, u"PAATEII"},
      {u"ヴァイオリン", 0, u"BUAIORIN"},
      {u"ヴィ", 0, u"BUI"},
      {u"ぢゃ", 0, u"JA"},
      {u"ぢゅぢょ", 0, u"JUJO"},
      {u"ウォッカ", 0, u"UOKKA"},
      {u"ハンバーガー", 0, u"HAMBAGA"},
      {u"ハンバーガー", 1, u"HAMBAAGAA"},
      {u"サトウ", 0, u"SATOU"},
      {u"ｻﾄｳ", 0, u"SATOU"},
      {u"ﾊﾝﾊﾞｰｶﾞｰ", 1, u"HAMBAAGAA"},  // the half-width ｰ is the long-vowel mark too
      {u"ﾊﾟﾋﾟｳﾞｧ", 0, u"PAPIBUA"},
      {u"ﾜﾞｱﾞ", 0, u"WAﾞAﾞ"},  // no hiragana takes these marks: the letter alone is read
      {u"チェ", 0, u"CHIE"},
      {u"ティディ", 0, u"TEIDEI"},
      {u"ファフィフェフォ", 0, u"FUAFUIFUEFUO"},
      {u"ウィウェ", 0, u"UIUE"},
      {u"デュ", 0, u"DEYU"},
      {u"ゃき", 0, u"YAKI"},
      {u"きゃゃ", 0, u"KYAYA"},
      {u"ゕゖゎゐゑ", 0, u"KAKEWAIE"},
      {u"ヵヶヮヰヱ", 0, u"KAKEWAIE"},
      {u"じゃ", 0, u"JA"},      // the table's own entry
      {u"じゃゃ", 0, u"JAYA"},  // only ぢ takes the じゃ row for a leftover small ゃ
      {u"んゔ", 0, u"MBU"},     // the ん rule sees the B the foreign-sound rule wrote
      {u"っゔ", 0, u"BBU"},
      {u"っぁ", 0, u"AA"},
      {u"ヷ", 0, u"ヷ"},            // no hiragana letter: left for the narrowing
      {u"・ーヽヾ", 0, u"・ヽヾ"},  // marks keep their rules
      {u"カ\u3099", 0, u"KA\u3099"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Trace(c.reading));
    EXPECT_EQ(RomajiConvert(c.reading, {.Check1 = c.check1}), c.romaji);
  }
}

TEST_F(ForeignSoundsTest, KatakanaBecomesHiragana) {
  struct Case {
    std::u16string text;
    std::u16string hiragana;
  };
  const Case kCases[] = {
      {u"ァアヴヵヶ", u"ぁあゔゕゖ"},
      {u"ｦｧｯｰｱﾝ", u"をぁっーあん"},
      {u"ｶﾞｷﾞｸﾞｹﾞｺﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞ", u"がぎぐげごだぢづでど"},
      {u"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｳﾞ", u"ぱぴぷぺぽゔ"},
      {u"ｶﾞﾞ", u"がﾞ"},
      {u"ﾞｶ", u"ﾞか"},
      {u"ヷヸヹヺ・ヽヾヿ･", u"ヷヸヹヺ・ヽヾヿ･"},
      {u"漢字ひらがなABC", u"漢字ひらがなABC"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Trace(c.text));
    EXPECT_EQ(KatakanaToHiragana(c.text), c.hiragana);
  }
}

}  // namespace
}  // namespace tsuzurion::testing
