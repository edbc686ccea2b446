#include "reading/converter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/mecab_reading.h"
#include "tests/fakes/fake_analysis.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

std::shared_ptr<const UserDictionary> OneEntry(const std::u16string& before,
                                               const std::u16string& after) {
  auto dictionary = std::make_shared<UserDictionary>();
  dictionary->strUserBefore[0] = before;
  dictionary->strUserAfter[0] = after;
  return dictionary;
}

// Each request carries its own dictionary, so converters of one process (one per thread of a
// library user) may use different ones, and a request without one uses none.
TEST(ConverterTest, EachRequestUsesItsOwnDictionary) {
  struct Case {
    const char* name;
    std::shared_ptr<const UserDictionary> dictionary;
    bool passport;
    std::u16string romaji;
  };
  const Case kCases[] = {
      {"none", nullptr, false, u"SATOU"},
      {"SATOU to SATO", OneEntry(u"SATOU", u"SATO"), false, u"SATO"},
      {"SATOU to SAITOU", OneEntry(u"SATOU", u"SAITOU"), false, u"SAITOU"},
      // Passport mode writes SATO first; the dictionary applies after it.
      {"passport, SATO to SATOH", OneEntry(u"SATO", u"SATOH"), true, u"SATOH"},
      {"none again", nullptr, false, u"SATOU"},
  };
  EchoFactory factory;
  Converter first(factory);
  Converter second(factory);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ConvertRequest request;
    request.passport = c.passport;
    request.dictionary = c.dictionary;
    EXPECT_EQ(Utf16ToUtf8(first.Convert(u"さとう", request).romaji), Utf16ToUtf8(c.romaji));
    EXPECT_EQ(Utf16ToUtf8(second.Convert(u"さとう", {}).romaji), "SATOU");
  }
}

// An entry past the growth bound stops the conversion; the message quotes that request's entry.
TEST(ConverterTest, DictionaryStopNamesTheRequestsEntry) {
  EchoFactory factory;
  Converter converter(factory);
  ConvertRequest request;
  request.dictionary = OneEntry(u"A", std::u16string(5000, u'A'));
  const ConvertResult result = converter.Convert(u"あ", request);
  EXPECT_EQ(result.outcome, ConvertOutcome::DictionaryStopped);
  EXPECT_EQ(result.romaji, u"");
  ASSERT_EQ(result.messages.size(), 1u);
  EXPECT_NE(result.messages[0].find(u"1番目の項目 \"A\"="), std::u16string::npos);
}

// Where no rewriter needs the words of a piece, the analyser gives its reading alone; it must be
// the reading of the words, whatever the analysis has to do apart (a request for the segments
// makes the words).
TEST(ConverterTest, ReadingWithoutTheWordsIsTheWordsReading) {
  const std::unique_ptr<IFELanguageFactory> factory = MakeMeCabFactory();
  Converter converter(*factory);
  if (std::u16string error; !converter.Start(error))
    GTEST_SKIP() << Utf16ToUtf8(error);
  struct Case {
    const char* name;
    std::u16string text;
  };
  const Case kCases[] = {
      {"prose", u"東京都に行きました。\n"},
      {"iteration marks", u"佐々木さんは時々来る\r\n"},
      {"a mark the dictionary lacks a word for", u"冬々と春\n"},
      {"a lone surrogate", u"東京\xD800大阪"},
      {"a long run of letters", u"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ と東京"},
      {"half-width kana", u"ｶﾞｯｺｳ\n"},
      {"nothing but variation selectors", u"\xFE00\xFE01"},
      {"a variant kanji read again", u"髙橋さん\n"},
      {"counters", u"三本の木と10月"},
      {"blank lines", u"\n\r\n\r"},
  };
  ConvertRequest words;
  words.segments = true;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const ConvertResult whole = converter.Convert(c.text, {});
    const ConvertResult by_words = converter.Convert(c.text, words);
    EXPECT_EQ(Utf16ToUtf8(whole.reading), Utf16ToUtf8(by_words.reading));
    EXPECT_EQ(Utf16ToUtf8(whole.romaji), Utf16ToUtf8(by_words.romaji));
    EXPECT_EQ(whole.status, by_words.status);
  }
}

}  // namespace
}  // namespace tsuzurion
