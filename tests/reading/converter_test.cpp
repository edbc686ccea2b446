#include "reading/converter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

}  // namespace
}  // namespace tsuzurion
