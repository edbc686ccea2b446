#include <gtest/gtest.h>

#include <string>

#include "literal_reference.h"
#include "romaji_fixture.h"

namespace tsuzurion::testing {
namespace {

using RulesTest = RomajiTest;

struct ReplaceCase {
  std::u16string text;
  std::u16string word;
  std::u16string change;
  std::u16string expected;
};

TEST_F(RulesTest, ReplaceAllRestartsFromTheStart) {
  const ReplaceCase kCases[] = {
      {u"TOUU", u"OU", u"O", u"TO"},  // a single pass would leave TOU
      {u"KOUUN", u"OU", u"O", u"KON"},
      {u"しし", u"し", u"SHI", u"SHISHI"},
      {u"ABC", u"X", u"Y", u"ABC"},
      {u"", u"A", u"B", u""},
      {u"ABAB", u"B", u"", u"AA"},
      {u"AAAB", u"AB", u"B", u"B"},  // each replacement meets the A before it
      {u"ABBB", u"AB", u"A", u"A"},
      {u"AABB", u"AB", u"", u""},      // nested occurrences unwind
      {u"BAA", u"BA", u"AB", u"AAB"},  // the moved B forms a new occurrence on the right
      {u"AAB", u"AB", u"BA", u"BAA"},  // and on the left
      {u"ABAB", u"AB", u"BA", u"BBAA"},
      {u"TOUU", u"OU", u"OH", u"TOHU"},  // same length, ends
      {u"  A  ", u" ", u"", u"A"},
      {u"ゃぢゃ", u"ゃ", u"YA", u"YAぢYA"},
  };
  for (const ReplaceCase& c : kCases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(StringWordChange(c.text, c.word, c.change), c.expected);
  }
}

TEST_F(RulesTest, ReplaceAllFinishesOnEntriesThatNeverEnd) {
  // The restart rule never ends on these; each occurrence of the original text is replaced once.
  const ReplaceCase kCases[] = {
      {u"TOKYO", u"O", u"OH", u"TOHKYOH"},
      {u"AAA", u"A", u"AA", u"AAAAAA"},
      {u"BAB", u"A", u"XAX", u"BXAXB"},
      {u"OOO", u"OO", u"OOO", u"OOOO"},
      {u"TOKYO", u"X", u"XX", u"TOKYO"},  // no occurrence: unchanged
      {u"TOKYO", u"", u"A", u"TOKYO"},    // empty search text
      {u"", u"", u"", u""},
  };
  for (const ReplaceCase& c : kCases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(StringWordChange(c.text, c.word, c.change), c.expected);
  }
}

struct RuleCase {
  std::u16string text;
  int check;  // Check2 for ん, Check1 for ー
  std::u16string expected;
};

TEST_F(RulesTest, ReplaceAllGivesTheRestartResultWithinItsBounds) {
  const std::u16string a150(150, u'A'), b150(150, u'B');
  // Quadratically many replacements, far more than a budget linear in the text would allow.
  EXPECT_EQ(StringWordChange(a150 + b150, u"AB", u"BA"), b150 + a150);
  // A line's result does not depend on the lines beside it.
  const std::u16string long_line = std::u16string(3000, u'A') + std::u16string(3000, u'B');
  const ReplaceResult alone = StringWordChangeWithin(u"AAB", u"AB", u"BA", SIZE_MAX);
  const ReplaceResult beside = StringWordChangeWithin(u"AAB\n" + long_line, u"AB", u"BA", SIZE_MAX);
  EXPECT_EQ(alone.text, u"BAA");
  EXPECT_EQ(beside.status, ReplaceStatus::Done);
  EXPECT_EQ(beside.text.substr(0, 4), u"BAA\n");

  struct BoundCase {
    const char* name;
    std::u16string text;
    std::u16string word;
    std::u16string change;
    std::size_t max_length;
    ReplaceStatus status;
    bool whole_step_bound = false;
  };
  const BoundCase kCases[] = {
      {"grows for ever", u"AAB", u"AB", u"BBAA", 1000, ReplaceStatus::TooLong},
      {"one pass past the length", u"AAAA", u"A", u"AAA", 11, ReplaceStatus::TooLong},
      {"one pass at the length", u"AAAA", u"A", u"AAA", 12, ReplaceStatus::Done},
      {"ends, but only after 10^8 steps on one line",
       std::u16string(20000, u'A') + std::u16string(20000, u'B'), u"AB", u"BA", SIZE_MAX,
       ReplaceStatus::TooManySteps, true},
  };
  for (const BoundCase& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.whole_step_bound && !kRunsWholeStepBounds)
      continue;
    const ReplaceResult r = StringWordChangeWithin(c.text, c.word, c.change, c.max_length);
    EXPECT_EQ(r.status, c.status);
    if (c.status != ReplaceStatus::Done) {
      EXPECT_EQ(r.text, c.text);  // never a partly replaced text
    }
  }
}

TEST_F(RulesTest, NRuleLooksAtTheNextCharacter) {
  const RuleCase kCases[] = {
      {u"SHIんBUん", 0, u"SHIMBUN"},
      {u"SAんPO", 0, u"SAMPO"},
      {u"TEんPURA", 0, u"TEMPURA"},
      {u"KOんYA", 0, u"KONYA"},
      {u"KOんYA", 1, u"KONYA"},
      {u"KIんEん", 1, u"KIN'EN"},
      {u"KIんEん", 0, u"KINEN"},
      {u"KIんEん", 2, u"KINEN"},
      {u"ん", 0, u"N"},
      {u"んん", 1, u"NN"},
      {u"Aんb", 0, u"ANb"},
      {u"AんＢ", 0, u"ANＢ"},
      {u"んっ", 0, u"Nっ"},
      {u"ん\nA", 1, u"N\nA"},
      {u"んA", 1, u"N'A"},
      {u"んO", 1, u"N'O"},
      {u"んMA", 1, u"MMA"},
      {u"ん ", 0, u"N "},
      {u"", 1, u""},
      {u"\u9393\u3093\u9300B", 0, u"\u9393N\u9300B"},  // units sharing a byte with ん
  };
  for (const RuleCase& c : kCases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(StringWordChange2(c.text, {.Check1 = 0, .Check2 = c.check}), c.expected);
  }
}

TEST_F(RulesTest, SmallTsuCopiesTheNextCharacter) {
  struct Case {
    std::u16string text;
    std::u16string expected;
  };
  const Case kCases[] = {
      {u"KIっCHA", u"KITCHA"},
      {u"GAっKOU", u"GAKKOU"},
      {u"SHUっPATSU", u"SHUPPATSU"},
      {u"Aっ", u"A"},
      {u"っ", u""},
      {u"Aっ。", u"A。。"},
      {u"Aっー", u"Aーー"},
      {u"っNっN", u"NNNN"},
      // A run of っ: every one of them copies the character after the run.
      {u"Aっっ", u"A"},
      {u"っっ", u""},
      // Before a line break, as at the end of the text, a っ is dropped.
      {u"Aっ\nI", u"A\nI"},
      {u"Aっ\r\nI", u"A\r\nI"},
      {u"Aっ\rI", u"A\rI"},
      {u"Aっっっ\n", u"A\n"},
      {u"Aっっ。", u"A。。。"},
      {u"Aっっー", u"Aーーー"},
      {u"っっKA", u"KKKA"},
      {u"っっCHI", u"TTCHI"},
      // A character beyond the basic plane is copied whole, not as half a surrogate pair.
      {u"😀っ😀", u"😀😀😀"},
      {u"Aっっ😀", u"A😀😀😀"},
      {u"Aっ\xD83D", u"A\xD83D\xD83D"},  // a lone high surrogate is one unit
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(StringWordChange3(c.text), c.expected);
  }
}

TEST_F(RulesTest, LongVowelRepeatsTheCharacterBefore) {
  const RuleCase kCases[] = {
      {u"RAーMEN", 1, u"RAAMEN"},
      {u"RAーMEN", 0, u"RAMEN"},
      {u"ーA", 1, u"A"},
      {u"ーA", 0, u"A"},
      {u"AーーB", 1, u"AAAB"},
      {u"AーーB", 0, u"AB"},
      {u"ー", 1, u""},
      {u"ー", 0, u""},
      {u"Nー", 1, u"NN"},
      {u"ーーA", 1, u"A"},
      {u"\uFCFCー\u30FD", 1, u"\uFCFC\uFCFC\u30FD"},
      {u"Aー", 2, u"A"},
      // At the start of a line, as at the start of the text, nothing is repeated.
      {u"\nー", 1, u"\n"},
      {u"A\r\nーーB", 1, u"A\r\nB"},
      {u"A\rーB", 1, u"A\rB"},
      {u"😀ーA", 1, u"😀😀A"},
      {u"😀ーー", 1, u"😀😀😀"},
      {u"\xDE00ー", 1, u"\xDE00\xDE00"},  // a lone low surrogate is one unit
  };
  for (const RuleCase& c : kCases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(StringWordChange4(c.text, {.Check1 = c.check, .Check2 = 0}), c.expected);
  }
}

TEST_F(RulesTest, PositionsBeyond32767BehaveLikeTheFirst) {
  const std::u16string pad(40000, u'X');
  struct Case {
    std::u16string tail;
    std::u16string expected;
  };
  const Case kCases[] = {
      {u"んBっKAーOUU", u"MBKKAAO"},
      {u"んAっっCHI", u"N'ATTCHI"},
  };
  const RomajiOptions on{.Check1 = 1, .Check2 = 1};
  for (const Case& c : kCases) {
    std::u16string text = pad + c.tail;
    text = StringWordChange2(text, on);
    text = StringWordChange3(text);
    text = StringWordChange4(text, on);
    text = StringWordChange(text, u"OU", u"O");
    EXPECT_EQ(text, pad + c.expected);
  }
  // Occurrences far apart and far in, with a restart reaching back across the whole text.
  const std::u16string nested = std::u16string(50000, u'A') + std::u16string(50000, u'B');
  EXPECT_EQ(StringWordChange(nested, u"AB", u""), u"");
  EXPECT_EQ(StringWordChange(pad + u"O" + pad + u"O", u"O", u"OH"), pad + u"OH" + pad + u"OH");
}

TEST_F(RulesTest, LongSearchTextsMatchTheLiteralRule) {
  // Patterns longer than usual, with a repeating structure that exercises the matcher's fallbacks.
  std::u16string word;
  for (int i = 0; i < 300; ++i)
    word += (i % 7 == 6) ? u'B' : u'A';
  const std::u16string text = word.substr(0, 150) + word + word.substr(150) + word;
  for (const std::u16string& change : {std::u16string(), word.substr(0, 299), word.substr(1)}) {
    EXPECT_EQ(StringWordChange(text, word, change), *LiteralStringWordChange(text, word, change));
  }
}

}  // namespace
}  // namespace tsuzurion::testing
