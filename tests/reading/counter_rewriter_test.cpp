#include "reading/counter_rewriter.h"

#include <gtest/gtest.h>

#include "platform/mecab_reading.h"
#include "reading/converter.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

IFELanguageFactory& MeCab() {
  static const std::unique_ptr<IFELanguageFactory> factory = MakeMeCabFactory();
  return *factory;
}

// The analyser's own reading, before any rewriter.
std::u16string AnalyserReading(const std::u16string& text) {
  std::u16string error;
  std::unique_ptr<IFELanguage> service = MeCab().Create(error);
  EXPECT_NE(service, nullptr) << Utf16ToUtf8(error);
  std::u16string reading;
  if (service)
    service->GetPhonetic(text, 1, -1, reading);
  return reading;
}

// The converter's reading, counters and all.
std::u16string ConvertedReading(const std::u16string& text) {
  Converter converter(MeCab());
  ConvertRequest request;
  request.romanize = false;
  return converter.Convert(text, request).reading;
}

struct Case {
  std::u16string text;
  std::u16string reading;
};

// Standard counter readings. IPADIC alone reads 12 of these 71 right (the numbers and counters
// one by one: いちほん, ろくひゃく, にじゅうにち, 10つき).
const Case kCounterCases[] = {
    // Digits stay as typed; the counter takes its counter reading.
    {u"2024年10月5日", u"2024ねん10がつ5にち"},
    {u"3時15分", u"3じ15ふん"},
    {u"20歳", u"20さい"},
    {u"5人", u"5にん"},
    {u"100円", u"100えん"},
    {u"１２３円", u"１２３えん"},
    {u"2時間", u"2じかん"},
    // Sound changes of numeral and counter.
    {u"一本", u"いっぽん"},
    {u"三本", u"さんぼん"},
    {u"六本", u"ろっぽん"},
    {u"八本", u"はっぽん"},
    {u"十本", u"じゅっぽん"},
    {u"百本", u"ひゃっぽん"},
    {u"千本", u"せんぼん"},
    {u"六百", u"ろっぴゃく"},
    {u"三百", u"さんびゃく"},
    {u"八百", u"はっぴゃく"},
    {u"八千", u"はっせん"},
    {u"三千", u"さんぜん"},
    {u"一分", u"いっぷん"},
    {u"三分", u"さんぷん"},
    {u"四分", u"よんぷん"},
    {u"三十分", u"さんじゅっぷん"},
    {u"十分間", u"じゅっぷんかん"},
    {u"十回", u"じゅっかい"},
    {u"一回", u"いっかい"},
    {u"百回", u"ひゃっかい"},
    {u"三階", u"さんがい"},
    {u"一杯", u"いっぱい"},
    {u"三杯", u"さんばい"},
    {u"一匹", u"いっぴき"},
    {u"三匹", u"さんびき"},
    {u"六個", u"ろっこ"},
    {u"十個", u"じゅっこ"},
    {u"一冊", u"いっさつ"},
    {u"八冊", u"はっさつ"},
    {u"一頭", u"いっとう"},
    {u"一着", u"いっちゃく"},
    {u"一点", u"いってん"},
    {u"一歳", u"いっさい"},
    {u"八歳", u"はっさい"},
    {u"百歳", u"ひゃくさい"},
    {u"一泊", u"いっぱく"},
    {u"一発", u"いっぱつ"},
    {u"一歩", u"いっぽ"},
    {u"三足", u"さんぞく"},
    {u"三軒", u"さんげん"},
    {u"一週間", u"いっしゅうかん"},
    {u"一ヶ月", u"いっかげつ"},
    {u"三羽", u"さんば"},
    {u"一万円", u"いちまんえん"},
    {u"三千万円", u"さんぜんまんえん"},
    {u"一兆円", u"いっちょうえん"},
    {u"第一回", u"だいいっかい"},
    // Whole-word readings and the forms of 四, 七 and 九.
    {u"一人", u"ひとり"},
    {u"二人", u"ふたり"},
    {u"十一人", u"じゅういちにん"},
    {u"四人", u"よにん"},
    {u"十月一日", u"じゅうがつついたち"},
    {u"一日", u"いちにち"},
    {u"二日", u"ふつか"},
    {u"八日", u"ようか"},
    {u"十日", u"とおか"},
    {u"十四日", u"じゅうよっか"},
    {u"二十日", u"はつか"},
    {u"二十四日", u"にじゅうよっか"},
    {u"三十一日", u"さんじゅういちにち"},
    {u"二十歳", u"はたち"},
    {u"四時", u"よじ"},
    {u"九時", u"くじ"},
    {u"四年", u"よねん"},
};

TEST(CounterRewriterTest, StandardCounterReadings) {
  for (const Case& c : kCounterCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(Utf16ToUtf8(ConvertedReading(c.text)), Utf16ToUtf8(c.reading));
  }
}

// Words the analyser knows as words keep their readings; so does what only looks like a number.
TEST(CounterRewriterTest, LeavesWordsAndOtherNumbersAlone) {
  const std::u16string kTexts[] = {
      u"十分な時間があります", u"四月", u"一番",   u"一つ",   u"統一する",
      u"二〇二四年",           u"一部", u"一時的", u"一緒に", u"数字の 12 と 3.5",
      u"東京都に行きました",   u"",
  };
  for (const std::u16string& text : kTexts) {
    SCOPED_TRACE(Utf16ToUtf8(text));
    EXPECT_EQ(Utf16ToUtf8(ConvertedReading(text)), Utf16ToUtf8(AnalyserReading(text)));
  }
}

// The result's segments show which words the rule read and join to the text's reading.
TEST(CounterRewriterTest, TheSegmentsOfTheResultCarryTheCountersReadings) {
  Converter converter(MeCab());
  ConvertRequest request;
  request.segments = true;
  const ConvertResult result = converter.Convert(u"三百本の木", request);
  struct Word {
    std::u16string surface, reading;
    std::string romaji;
    SegmentSource source;
  };
  const Word kWords[] = {
      {u"三", u"さんびゃっぽん", "SAMBYAPPON", SegmentSource::Rule},
      {u"百", u"", "", SegmentSource::Rule},  // read with the number before it
      {u"本", u"", "", SegmentSource::Rule},
      {u"の", u"の", "NO", SegmentSource::Dictionary},
      {u"木", u"き", "KI", SegmentSource::Dictionary},
  };
  ASSERT_EQ(result.segments.size(), std::size(kWords));
  std::u16string joined;
  for (size_t i = 0; i < std::size(kWords); ++i) {
    const Word& c = kWords[i];
    const ConvertedSegment& s = result.segments[i];
    SCOPED_TRACE(Utf16ToUtf8(c.surface));
    EXPECT_EQ(s.surface, c.surface);
    EXPECT_EQ(Utf16ToUtf8(s.reading), Utf16ToUtf8(c.reading));
    EXPECT_EQ(Utf16ToUtf8(s.romaji), c.romaji);
    EXPECT_EQ(s.source, c.source);
    joined += s.reading;
  }
  EXPECT_EQ(joined, result.reading);
  // Without the option the result holds none.
  EXPECT_TRUE(converter.Convert(u"三百本の木", ConvertRequest{}).segments.empty());
}

}  // namespace
}  // namespace tsuzurion
