// Names mode with the installed name dictionaries (Debian skkdic-extra) and MeCab: names a
// Japanese reader checks at a glance.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/mecab_reading.h"
#include "reading/converter.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

// The reading of `text` with MeCab, in names mode or not.
std::u16string Read(IFELanguageFactory& mecab, const std::u16string& text, bool names) {
  Converter converter(ConverterSources(mecab, DefaultNamesSource()));
  ConvertRequest request;
  request.romanize = false;
  request.names = names;
  const ConvertResult result = converter.Convert(text, request);
  EXPECT_NE(result.outcome, ConvertOutcome::ServiceUnavailable) << Utf16ToUtf8(result.messages[0]);
  return result.reading;
}

TEST(NamesInstalled, NamesReadTheWayTheyAreRegistered) {
  ASSERT_FALSE(DefaultNamesSource().Index().Empty())
      << "the name dictionaries of skkdic-extra are not installed (scripts/install-deps.sh)";
  const std::unique_ptr<IFELanguageFactory> mecab = MakeMeCabFactory();
  struct Case {
    std::u16string line;
    std::vector<std::u16string> readings;  // any of them is right
  };
  const Case kCases[] = {
      // Given names the general dictionary reads as words.
      {u"陽菜", {u"ひな"}},
      {u"蓮", {u"れん"}},
      {u"大翔", {u"ひろと", u"はると"}},
      {u"悠真", {u"ゆうま"}},
      {u"陽子", {u"ようこ"}},
      {u"陽翔", {u"はると"}},
      {u"結衣", {u"ゆい"}},
      {u"湊", {u"みなと"}},
      {u"美羽", {u"みう", u"みわ"}},
      {u"芽依", {u"めい"}},
      {u"凛", {u"りん"}},
      // Family names.
      {u"佐藤", {u"さとう"}},
      {u"高橋", {u"たかはし"}},
      {u"渡辺", {u"わたなべ"}},
      {u"東海林", {u"しょうじ"}},
      {u"長谷川", {u"はせがわ"}},
      {u"佐々木", {u"ささき"}},
      // Whole names, with and without the blank between them.
      {u"佐藤 陽菜", {u"さとう ひな"}},
      {u"鈴木　結衣", {u"すずき　ゆい"}},
      // A full name without its blank gets one.
      {u"高橋大翔", {u"たかはし ひろと", u"たかはし はると"}},
      // Places whose 町 is ちょう.
      {u"花隈町", {u"はなくまちょう"}},
      {u"広尾町", {u"ひろおちょう"}},
      {u"本牧町", {u"ほんもくちょう"}},
      {u"浦島町", {u"うらしまちょう"}},
      {u"霞ヶ関", {u"かすみがせき"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.line));
    const std::u16string reading = Read(*mecab, c.line, true);
    EXPECT_NE(std::find(c.readings.begin(), c.readings.end(), reading), c.readings.end())
        << Utf16ToUtf8(reading);
  }
}

TEST(NamesInstalled, LinesThatAreNoNamesKeepTheirOrdinaryReading) {
  const std::unique_ptr<IFELanguageFactory> mecab = MakeMeCabFactory();
  const std::u16string kLines[] = {
      u"東京に行きました",
      u"今日は良い天気です。",
      u"明日の会議は十時からです",
      u"新聞",
      u"ラーメン",
      u"2024年10月5日",
      u"陽菜\n今日は良い天気です。\n蓮",
      // Headings of prose: kana words, particles and loan words beside a kanji word.
      u"データーアーカイブの作成",
      u"ドロップシャドウのぼかし量",
      u"ダイアログを閉じる",
      u"下位フォルダーへ",
      u"回転後のレイヤー",
  };
  for (const std::u16string& line : kLines) {
    SCOPED_TRACE(Utf16ToUtf8(line));
    if (line.find(u'\n') == std::u16string::npos) {
      EXPECT_EQ(Utf16ToUtf8(Read(*mecab, line, true)), Utf16ToUtf8(Read(*mecab, line, false)));
      continue;
    }
    EXPECT_EQ(Utf16ToUtf8(Read(*mecab, line, true)),
              Utf16ToUtf8(u"ひな\n" + Read(*mecab, u"今日は良い天気です。\n", false) + u"れん"));
  }
}

// One converter reads line after line (a batch) into the same segments: a line read after names
// comes out as it does from a converter of its own, with none of their doubt or alternatives.
TEST(NamesInstalled, ALineAfterNamesKeepsNothingOfThem) {
  const std::unique_ptr<IFELanguageFactory> mecab = MakeMeCabFactory();
  const std::u16string kLines[] = {
      u"日向",      u"今日は良い天気になりました", u"高橋大翔", u"東京に行きました",
      u"佐藤 陽菜", u"明日の会議は十時からです",   u"湊",       u"新聞",
  };
  ConvertRequest request;
  request.names = true;
  Converter batch(ConverterSources(*mecab, DefaultNamesSource()));
  for (const std::u16string& line : kLines) {
    SCOPED_TRACE(Utf16ToUtf8(line));
    Converter alone(ConverterSources(*mecab, DefaultNamesSource()));
    const ConvertResult expected = alone.Convert(line, request);
    const ConvertResult result = batch.Convert(line, request);
    EXPECT_EQ(Utf16ToUtf8(result.reading), Utf16ToUtf8(expected.reading));
    EXPECT_EQ(result.doubt, expected.doubt);
    EXPECT_EQ(result.status, expected.status);
    EXPECT_EQ(result.alternatives, expected.alternatives);
  }
}

}  // namespace
}  // namespace tsuzurion
