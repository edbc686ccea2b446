/*
 * Runs the MeCab-backed reading service against real dictionaries and compares the kana it returns
 * with hand-written expectations. Most tests hand a piece to a helper that makes a service, opens
 * it, asks for the reading of the whole piece and closes it again. The later tests talk to the
 * service or its factory directly, to check character ranges, error messages, environment settings
 * and dictionary encoding. Results are converted to UTF-8 so that a failed comparison prints
 * legibly.
 */
#include "platform/mecab_reading.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "text/codec.h"

namespace tsuzurion {
namespace {

std::unique_ptr<IFELanguage> MakeService() {
  // Static, so the default factory is made once and shared by all tests, while each call creates a
  // new service from it.
  static std::unique_ptr<IFELanguageFactory> factory = MakeMeCabFactory();
  std::u16string error;
  std::unique_ptr<IFELanguage> service = factory->Create(error);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
  // function that returns one. Callers therefore have to check for null themselves.
  EXPECT_NE(service, nullptr) << Utf16ToUtf8(error);
  return service;
}

std::u16string ReadingOf(const std::u16string& piece) {
  std::unique_ptr<IFELanguage> service = MakeService();
  // A marker no case expects, so a missing service fails the comparison instead of dereferencing
  // null.
  if (!service)
    return u"(no service)";
  std::u16string reading;
  service->Close();
  service->Open();
  EXPECT_EQ(service->GetPhonetic(piece, 1, -1, reading), FeStatus::Ok);
  service->Close();
  return reading;
}

struct Case {
  std::u16string piece;
  std::u16string reading;
};

TEST(MeCabReadingTest, ReadsWhatAJapaneseReaderExpects) {
  const Case kCases[] = {
      {u"東京都", u"とうきょうと"},
      {u"新聞", u"しんぶん"},
      {u"抹茶", u"まっちゃ"},
      {u"学校", u"がっこう"},
      // The reading, not the pronunciation: the particle は stays は.
      {u"こんにちは", u"こんにちは"},
      {u"私は学生です", u"わたしはがくせいです"},
      {u"テレビ", u"てれび"},
      {u"ヴァイオリン", u"ゔぁいおりん"},
      {u"コーヒー", u"こーひー"},
      {u"ツヅリオン", u"つづりおん"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Utf16ToUtf8(ReadingOf(c.piece)), Utf16ToUtf8(c.reading)) << Utf16ToUtf8(c.piece);
  }
}

TEST(MeCabReadingTest, KeepsWhatHasNoReading) {
  const Case kCases[] = {
      {u"１２３円", u"１２３えん"},
      {u"123円", u"123えん"},
      {u"２×３", u"２×３"},
      {u"ABCとＡＢＣ", u"ABCとＡＢＣ"},
      {u"Qt6で50%", u"Qt6で50%"},
      {u"「学校」、", u"「がっこう」、"},
      {u" 東京 新聞\t抹茶\n学校 ", u" とうきょう しんぶん\tまっちゃ\nがっこう "},
      {u"学校\r\n\r\n新聞", u"がっこう\r\n\r\nしんぶん"},
      {u"学校　新聞", u"がっこう　しんぶん"},
      {u"\t \n", u"\t \n"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Utf16ToUtf8(ReadingOf(c.piece)), Utf16ToUtf8(c.reading)) << Utf16ToUtf8(c.piece);
  }
}

TEST(MeCabReadingTest, WidensHalfwidthKanaAndDropsVariationSelectors) {
  // A voiced halfwidth kana is two units, the letter and its mark, and becomes one hiragana: the
  // eight units of ﾃﾞﾝｼﾚﾝｼﾞ give the six of でんしれんじ.
  const Case kCases[] = {
      {u"ﾃﾞﾝｼﾚﾝｼﾞ", u"でんしれんじ"},
      {u"ﾊﾟﾝとｶﾞｯｺｳ", u"ぱんとがっこう"},
      {u"ｺｰﾋｰ", u"こーひー"},
      {u"ｳﾞｧｲｵﾘﾝ", u"ゔぁいおりん"},
      {u"辻\U000E0100本", u"つじもと"},
      {u"辻\uFE00本", u"つじもと"},
      // A piece cut right before a selector still keeps it.
      {u"\uFE00", u"\uFE00"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Utf16ToUtf8(ReadingOf(c.piece)), Utf16ToUtf8(c.reading)) << Utf16ToUtf8(c.piece);
  }
}

TEST(MeCabReadingTest, LoneSurrogateHalvesPassThrough) {
  // 𠮷 is D842 DFB7; a cut between the two halves gives one half to each piece.
  const std::u16string first = u"学校\xD842";
  const std::u16string second = u"\xDFB7野家";
  const std::u16string reading = ReadingOf(first) + ReadingOf(second);
  // がっこう takes units 0 to 3, so the high half lands at 4 and the low half, first in the second
  // reading, at 5. Joined, they form 𠮷 again.
  EXPECT_EQ(reading.substr(0, 4), u"がっこう");
  EXPECT_EQ(reading.substr(4, 2), u"𠮷");
  // Low half before high half: the two are adjacent but never form a pair.
  EXPECT_EQ(ReadingOf(u"\xDC00\xD800"), u"\xDC00\xD800");
}

TEST(MeCabReadingTest, HonoursStartAndLength) {
  struct RangeCase {
    int start;
    int length;
    FeStatus status;
    std::u16string reading;
  };
  // The start counts from 1 and a length of -1 means to the end. {2, 2} reads 京都, {3, 10} stops at
  // the end of the text, and 4, just past the three kanji, gives an empty reading with Ok. Start 0
  // and length -2 fail.
  const RangeCase kCases[] = {
      {1, -1, FeStatus::Ok, u"とうきょうと"}, {2, 2, FeStatus::Ok, u"きょうと"},
      {3, 10, FeStatus::Ok, u"と"},           {4, -1, FeStatus::Ok, u""},
      {0, -1, FeStatus::Failed, u""},         {1, -2, FeStatus::Failed, u""},
  };
  std::unique_ptr<IFELanguage> service = MakeService();
  ASSERT_NE(service, nullptr);
  for (const RangeCase& c : kCases) {
    // Filled beforehand to show that the call replaces old content, even when it fails or reads
    // nothing.
    std::u16string reading = u"stale";
    EXPECT_EQ(service->GetPhonetic(u"東京都", c.start, c.length, reading), c.status) << c.start;
    EXPECT_EQ(Utf16ToUtf8(reading), Utf16ToUtf8(c.reading)) << c.start << "," << c.length;
  }
}

TEST(MeCabReadingTest, FailsWithAMessageWithoutAUsableDictionary) {
  const std::string missing = std::string(TSUZURION_TEST_DATA_DIR) + "/no-such-dictionary";
  std::u16string error;
  EXPECT_EQ(MakeMeCabFactory(missing)->Create(error), nullptr);
  EXPECT_NE(error.find(u"見つかりません"), std::u16string::npos) << Utf16ToUtf8(error);
  EXPECT_NE(error.find(Utf8ToUtf16(missing)), std::u16string::npos) << Utf16ToUtf8(error);

  // A folder with a sys.dic that is no dictionary.
  const std::string broken = std::string(TSUZURION_TEST_DATA_DIR) + "/broken-dictionary";
  // Emptied so that the text found below can only come from the second call.
  error.clear();
  EXPECT_EQ(MakeMeCabFactory(broken)->Create(error), nullptr);
  EXPECT_NE(error.find(u"読み込めません"), std::u16string::npos) << Utf16ToUtf8(error);
}

TEST(MeCabReadingTest, IgnoresTheUsersMeCabResourceFile) {
  // The resource file names another dictionary and a user dictionary that does not exist; MeCab
  // would fail to start, or read in EUC-JP, if it were honoured.
  const std::string rc = std::string(TSUZURION_TEST_DATA_DIR) + "/hostile_mecabrc";
  ASSERT_EQ(setenv("MECABRC", rc.c_str(), 1), 0);
  // Another spelling of the folder, so the dictionary is loaded afresh here.
  std::u16string error;
  // The factory is a temporary, gone after this statement, so the service has to work without it.
  std::unique_ptr<IFELanguage> service =
      MakeMeCabFactory(DefaultMeCabDictionaryDir() + "/")->Create(error);
  // Before the ASSERT, which would leave the test early and keep the variable set for later tests
  // in this process.
  unsetenv("MECABRC");
  ASSERT_NE(service, nullptr) << Utf16ToUtf8(error);
  std::u16string reading;
  EXPECT_EQ(service->GetPhonetic(u"学校", 1, -1, reading), FeStatus::Ok);
  EXPECT_EQ(Utf16ToUtf8(reading), "がっこう");
}

TEST(MeCabReadingTest, RefusesADictionaryNotInUtf8) {
  const std::string euc = "/var/lib/mecab/dic/ipadic";
  if (!std::filesystem::exists(euc + "/sys.dic"))
    GTEST_SKIP() << "mecab-ipadic is not installed";
  std::u16string error;
  EXPECT_EQ(MakeMeCabFactory(euc)->Create(error), nullptr);
  EXPECT_NE(error.find(u"UTF-8 ではありません"), std::u16string::npos) << Utf16ToUtf8(error);
}

}  // namespace
}  // namespace tsuzurion
