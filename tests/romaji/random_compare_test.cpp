// The fast rules against their literal versions on random texts over small alphabets. Wherever
// the literal rule finishes, the results must be identical.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "literal_reference.h"
#include "romaji_fixture.h"

namespace tsuzurion::testing {
namespace {

using RandomCompareTest = RomajiTest;

class Generator {
 public:
  explicit Generator(unsigned seed) : rng_(seed) {}
  std::size_t Below(std::size_t n) { return rng_() % n; }
  std::u16string Word(std::u16string_view alphabet, std::size_t min_len, std::size_t max_len) {
    std::u16string out;
    for (std::size_t n = min_len + Below(max_len - min_len + 1); n > 0; --n) {
      out.push_back(alphabet[Below(alphabet.size())]);
    }
    return out;
  }
  // Tokens of a reading; っ never twice in a row, where the literal rule would not finish.
  std::u16string Reading(const std::vector<std::u16string>& tokens, std::size_t max_tokens) {
    std::u16string out;
    for (std::size_t n = Below(max_tokens + 1); n > 0; --n) {
      const std::u16string& t = tokens[Below(tokens.size())];
      if (t == u"っ" && !out.empty() && out.back() == u'っ')
        continue;
      out += t;
    }
    return out;
  }
  RomajiOptions Options() {
    return {.Check1 = static_cast<int>(Below(3)), .Check2 = static_cast<int>(Below(3))};
  }

 private:
  std::mt19937 rng_;
};

const std::vector<std::u16string> kReadingTokens = {
    u"き", u"し", u"ち", u"ぢ", u"ふ", u"に", u"ぴ", u"が", u"あ", u"い", u"う", u"お",
    u"を", u"ゃ", u"ゅ", u"ょ", u"ぁ", u"ん", u"ん", u"っ", u"っ", u"ー", u"ー", u"A",
    u"B",  u"C",  u"I",  u"O",  u"U",  u"M",  u"P",  u"N",  u"b",  u"\n", u"。", u"カ",
    u"ぇ", u"ゔ", u"ゐ", u"J",  u"ジ", u"ャ", u"ヷ", u"ｶ",  u"ﾊ",  u"ﾞ",  u"ﾟ",  u"ｰ",
};

std::string Trace(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    out += c < 0x80 ? std::string(1, static_cast<char>(c)) : "<" + std::to_string(c) + ">";
  }
  return out;
}

// Cases over these small alphabets that finish need far fewer steps; most that reach the cap
// never finish.
constexpr LiteralLimits kShortLimits{.max_steps = 3000, .max_length = 600};

TEST_F(RandomCompareTest, ReplaceAllMatchesTheRestartRule) {
  Generator gen(20240611);
  const std::u16string kAlphabets[] = {u"AB", u"ABC"};
  int compared = 0;
  for (int round = 0; round < 6000; ++round) {
    const std::u16string& alphabet = kAlphabets[round % 2];
    const std::u16string word = gen.Word(alphabet, 1, 3);
    const std::u16string change = gen.Word(alphabet, 0, 4);
    const std::u16string text = gen.Word(alphabet, 0, 12);
    SCOPED_TRACE(Trace(text) + " / " + Trace(word) + " -> " + Trace(change));
    const std::u16string fast = StringWordChange(text, word, change);
    if (const auto literal = LiteralStringWordChange(text, word, change, kShortLimits)) {
      ASSERT_EQ(fast, *literal);
      ++compared;
    } else if (change.find(word) != std::u16string::npos) {
      ASSERT_EQ(fast, OnePassReplace(text, word, change));
    }
  }
  EXPECT_GT(compared, 3000);  // the comparison is not vacuous
}

TEST_F(RandomCompareTest, ContextRulesMatchTheirLiteralForms) {
  Generator gen(7);
  for (int round = 0; round < 4000; ++round) {
    const std::u16string text = gen.Reading(kReadingTokens, 16);
    const RomajiOptions options = gen.Options();
    SCOPED_TRACE(Trace(text));
    ASSERT_EQ(StringWordChange2(text, options), LiteralRuleN(text, options));
    ASSERT_EQ(StringWordChange3(text), *LiteralRuleSmallTsu(text));
    ASSERT_EQ(StringWordChange4(text, options), LiteralRuleLongVowel(text, options));
  }
}

TEST_F(RandomCompareTest, PipelineMatchesTheLiteralPipeline) {
  Generator gen(1234);
  int compared = 0;
  for (int round = 0; round < 4000; ++round) {
    ClearDictionary();
    if (gen.Below(2) == 0) {
      for (std::size_t n = 1 + gen.Below(3); n > 0; --n) {
        const std::size_t slot = gen.Below(kUserDictionarySize);
        dictionary.strUserBefore[slot] = gen.Word(u"AOUNゃ'", 1, 2);
        dictionary.strUserAfter[slot] = gen.Word(u"AOHUN", 0, 3);
      }
    }
    const std::u16string text = gen.Reading(kReadingTokens, 20);
    const RomajiOptions options = gen.Options();
    SCOPED_TRACE(Trace(text));
    const std::u16string fast = RomajiConvert(text, options, dictionary);
    if (const auto literal = LiteralRomajiConvert(text, options, dictionary, kShortLimits)) {
      ASSERT_EQ(fast, *literal);
      ++compared;
    }
  }
  EXPECT_GT(compared, 3000);
}

// The default pipeline runs its rules in two scans, the passport pipeline pass by pass: on texts
// that reach every case of the rules that look at their neighbours (っ before a line break, a
// surrogate pair or a lone surrogate, ん before each kind of letter, ー after a pair, JI before a
// small ゃ that a rule wrote or the table did), both give the literal pipeline's result.
TEST_F(RandomCompareTest, OneScanPipelineMatchesThePasses) {
  const std::vector<std::u16string> kTokens = {
      u"じ", u"ぢ", u"J",  u"I",    u"JI",         u"ぃ",     u"ゃ",     u"ゅ",
      u"ょ", u"し", u"ん", u"ん",   u"っ",         u"っ",     u"ー",     u"ー",
      u"ぁ", u"ゑ", u"ゕ", u"ゔ",   u"A",          u"B",      u"C",      u"P",
      u"a",  u"\n", u"\r", u"\r\n", u"\U00020BB7", u"\xD842", u"\xDFB7", u"。",
      u"カ", u"ｶ",  u"ﾊ",  u"ﾟ",    u"ﾞ",          u"ｰ",      u"ヂャ",   std::u16string(1, u'\0'),
  };
  Generator gen(99);
  int compared = 0;
  for (int round = 0; round < 20000; ++round) {
    ClearDictionary();
    if (gen.Below(4) == 0)
      dictionary.strUserBefore[gen.Below(kUserDictionarySize)] = gen.Word(u"AJN'", 1, 2);
    const std::u16string text = gen.Reading(kTokens, 14);
    const RomajiOptions options = gen.Options();
    SCOPED_TRACE(Trace(text));
    const std::u16string fast = RomajiConvert(text, options, dictionary);
    if (const auto literal = LiteralRomajiConvert(text, options, dictionary, kShortLimits)) {
      ASSERT_EQ(fast, *literal);
      ++compared;
    }
    const RomajiResult passes = RomajiConvertPassport(text, {}, PassportStyle::Keep, dictionary);
    ASSERT_EQ(RomajiConvertChecked(text, kPassportRomajiOptions, dictionary).text, passes.text);
  }
  EXPECT_GT(compared, 15000);
}

}  // namespace
}  // namespace tsuzurion::testing
