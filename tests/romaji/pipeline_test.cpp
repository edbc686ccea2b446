#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "romaji_fixture.h"

namespace tsuzurion::testing {
namespace {

using PipelineTest = RomajiTest;

std::string Trace(const std::u16string& text) {
  return std::string(text.begin(), text.end());
}

TEST_F(PipelineTest, ReadingsBecomeRomaji) {
  struct Case {
    std::u16string reading;
    int check1;
    int check2;
    std::u16string romaji;
  };
  const Case kCases[] = {
      {u"きっちゃ", 0, 0, u"KITCHA"},
      {u"まっちゃ", 0, 0, u"MATCHA"},
      {u"がっこう", 0, 0, u"GAKKOU"},
      {u"ほっかいどう", 0, 0, u"HOKKAIDOU"},
      {u"しんぶん", 0, 0, u"SHIMBUN"},
      {u"さんぽ", 0, 0, u"SAMPO"},
      {u"てんぷら", 0, 0, u"TEMPURA"},
      {u"こんや", 0, 0, u"KONYA"},
      {u"こんや", 0, 1, u"KONYA"},
      {u"きんえん", 0, 1, u"KIN'EN"},
      {u"きんえん", 0, 0, u"KINEN"},
      {u"きんえん", 0, 2, u"KINEN"},
      {u"らーめん", 1, 0, u"RAAMEN"},
      {u"らーめん", 0, 0, u"RAMEN"},
      {u"らーめん", 2, 0, u"RAMEN"},
      {u"とーきょー", 1, 0, u"TOOKYOO"},
      {u"とーきょー", 0, 0, u"TOKYO"},
      {u"とうきょう", 0, 0, u"TOUKYOU"},
      {u"ぎゅうにゅう", 0, 0, u"GYUUNYUU"},
      {u"こんにちは", 0, 0, u"KONNICHIHA"},
      // Small kana used to leak into the romaji (JIゃ, FUぁ, ゃ, カタカナ); the foreign-sound
      // spellings and the katakana folding now write them.
      {u"ぢゃ", 0, 0, u"JA"},
      {u"ふぁ", 0, 0, u"FUA"},
      {u"あっ", 0, 0, u"A"},
      {u"っ", 0, 0, u""},
      {u"ーあ", 1, 0, u"A"},
      {u"ーあ", 0, 0, u"A"},
      {u"", 1, 1, u""},
      {u"んー", 1, 0, u"NN"},
      {u"んー", 0, 0, u"N"},
      {u"ほん\nやま", 0, 0, u"HON\nYAMA"},
      {u"ゃ", 0, 0, u"YA"},
      {u"カタカナ", 0, 0, u"KATAKANA"},
      {u"しんっぱい", 0, 0, u"SHINPPAI"},  // ん before っ is N; っ then copies P
      {u"かっんい", 0, 1, u"KANN'I"},      // っ copies the N the ん rule wrote
      {u"ほん", 0, 0, u"HON"},
      {u"漢字とかな", 0, 0, u"漢字TOKANA"},
      {u"ぱっぱー", 1, 1, u"PAPPAA"},
      {u"きっっちょう", 0, 0, u"KITTCHOU"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Trace(c.reading));
    EXPECT_EQ(RomajiConvert(c.reading, {.Check1 = c.check1, .Check2 = c.check2}), c.romaji);
  }
}

TEST_F(PipelineTest, AppliesTheDictionaryInSlotOrder) {
  struct Entry {
    int slot;
    std::u16string before;
    std::u16string after;
  };
  struct Case {
    std::vector<Entry> entries;
    std::u16string reading;
    std::u16string romaji;
  };
  const Case kCases[] = {
      {{{0, u"OU", u"O"}}, u"とうきょう", u"TOKYO"},
      {{{0, u"OU", u"O"}}, u"こううん", u"KON"},
      {{{0, u"A", u"B"}, {1, u"B", u"C"}}, u"あ", u"C"},
      {{{0, u"B", u"C"}, {1, u"A", u"B"}}, u"あ", u"B"},
      {{{99, u"A", u"B"}, {98, u"B", u"C"}}, u"あ", u"B"},
      // Once held ゃ, which leaked; the dictionary now sees the foreign-sound spelling.
      {{{0, u"JA", u"DYA"}}, u"ぢゃ", u"DYA"},
      {{{0, u"", u"X"}}, u"あ", u"A"},                    // empty before text: skipped
      {{{0, u" ", u"_"}}, u"あ あ", u"A_A"},              // spaces are applied
      {{{0, u"A", u""}}, u"かな", u"KN"},                 // empty after text deletes
      {{{0, u"O", u"OH"}}, u"とうきょう", u"TOHUKYOHU"},  // once per O, and it finishes
      {{{0, u"OU", u"OH"}}, u"とうきょう", u"TOHKYOH"},
      {{{0, u"A", u"AA"}}, u"あかさ", u"AAKAASAA"},
      {{{5, u"SHI", u"SI"}, {6, u"TSU", u"TU"}}, u"しつ", u"SITU"},
      {{{0, u"KINEN", u"禁煙"}}, u"きんえん", u"禁煙"},
      {{{0, u"Nー", u"X"}}, u"ん", u"N"},  // the dictionary sees the finished romaji only
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Trace(c.reading));
    ClearDictionary();
    for (const Entry& e : c.entries) {
      dictionary.strUserBefore[e.slot] = e.before;
      dictionary.strUserAfter[e.slot] = e.after;
    }
    EXPECT_EQ(RomajiConvert(c.reading, {}, dictionary), c.romaji);
  }
}

// A long reading of many lines goes through the dictionary in blocks of whole lines; the result
// must be that of applying each entry to the whole text in turn.
TEST_F(PipelineTest, LongReadingsGetTheWholeTextDictionaryResult) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::u16string, std::u16string>> entries;
  };
  const Case kCases[] = {
      {"vowels and names", {{u"OU", u"O"}, {u"OO", u"O"}, {u"SATO", u"Sato"}, {u"KA", u"KAA"}}},
      {"an entry that joins lines", {{u"\nK", u"-"}, {u"OU", u"O"}}},
      {"an entry that breaks lines", {{u"KO", u"K\nO"}, {u"OK", u"*"}, {u"AK", u"="}}},
      {"an entry that removes a whole line", {{u"SATOU\n", u""}}},
  };
  std::u16string reading;
  const std::u16string kLines[] = {u"かさとう", u"かおう", u"こおおか"};
  for (int i = 0; reading.size() < 30000; ++i)
    reading += kLines[i % 3] + (i % 7 == 0 ? u"\r\n" : u"\n");
  reading += u"とう";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ClearDictionary();
    std::u16string expected = RomajiConvert(reading, {}, dictionary);
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      dictionary.strUserBefore[i] = c.entries[i].first;
      dictionary.strUserAfter[i] = c.entries[i].second;
      expected = StringWordChange(expected, c.entries[i].first, c.entries[i].second);
    }
    EXPECT_EQ(RomajiConvert(reading, {}, dictionary), expected);
  }
}

// A hostile dictionary stops the dictionary step at the entry that passes a bound, with its slot
// and the bound; memory and time stay bounded.
TEST_F(PipelineTest, DictionaryStepStopsAtTheEntryPastABound) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::u16string, std::u16string>> entries;
    std::u16string reading;
    int slot;  // -1: no stop
    ReplaceStatus reason;
    bool whole_step_bound = false;
  };
  std::vector<std::pair<std::u16string, std::u16string>> doubling(64, {u"A", u"AA"});
  std::vector<std::pair<std::u16string, std::u16string>> alternating;
  for (int i = 0; i < 50; ++i) {
    alternating.push_back({u"A", u"BB"});
    alternating.push_back({u"B", u"AA"});
  }
  const std::u16string a150(150, u'A'), b150(150, u'B');
  constexpr std::size_t kStepsN = 4300;  // about 8 x 10^7 steps an entry
  // 2^(k+1) units after slot k: 8192 passes 16 * 1 + 4096 at slot 12.
  const Case kCases[] = {
      {"64 doublings", doubling, u"あ", 12, ReplaceStatus::TooLong},
      {"22 doublings",
       {doubling.begin(), doubling.begin() + 22},
       u"あ",
       12,
       ReplaceStatus::TooLong},
      {"alternating entries that each finish", alternating, u"あ", 12, ReplaceStatus::TooLong},
      {"a long replacement",
       {{u"A", std::u16string(5000, u'X')}},
       u"あ",
       0,
       ReplaceStatus::TooLong},
      {"quadratic but within the step bound",
       {{u"AB", u"BA"}},
       a150 + b150,
       -1,
       ReplaceStatus::Done},
      {"ends only after 10^8 steps",
       {{u"AB", u"BA"}},
       std::u16string(20000, u'A') + std::u16string(20000, u'B'),
       0,
       ReplaceStatus::TooManySteps,
       true},
      {"growth within the bound",
       {{u"A", u"AAAAAAAAAAAAAAAA"}},
       std::u16string(1000, u'あ'),
       -1,
       ReplaceStatus::Done},
      // Each entry within the bound of a line, the three past the bound of the whole step.
      {"steps of all entries together",
       {{u"AB", u"BA"}, {u"BA", u"AB"}, {u"AB", u"BA"}},
       std::u16string(kStepsN, u'A') + std::u16string(kStepsN, u'B'),
       2,
       ReplaceStatus::TooManySteps,
       true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.whole_step_bound && !kRunsWholeStepBounds)
      continue;
    ClearDictionary();
    for (std::size_t i = 0; i < c.entries.size() && i < dictionary.strUserBefore.size(); ++i) {
      dictionary.strUserBefore[i] = c.entries[i].first;
      dictionary.strUserAfter[i] = c.entries[i].second;
    }
    const RomajiResult r = RomajiConvertChecked(c.reading, {}, dictionary);
    if (c.slot < 0) {
      EXPECT_FALSE(r.stop);
      continue;
    }
    ASSERT_TRUE(r.stop);
    EXPECT_EQ(r.stop->slot, c.slot);
    EXPECT_EQ(r.stop->reason, c.reason);
    EXPECT_EQ(r.text, u"");
  }
  ClearDictionary();
  dictionary.strUserBefore[0] = u"AB";
  dictionary.strUserAfter[0] = u"BA";
  EXPECT_EQ(RomajiConvert(a150 + b150, {}, dictionary), b150 + a150);
}

TEST_F(PipelineTest, ChunksStandAlone) {
  // Batch conversion romanizes chunk by chunk; nothing crosses a chunk boundary.
  struct Case {
    std::u16string first;
    std::u16string second;
    std::u16string joined;
  };
  const Case kCases[] = {
      {u"あっ", u"かい", u"AKAI"},
      {u"ほん", u"あ", u"HONA"},
      {u"かー", u"ーな", u"KAANA"},
      {u"き", u"ゃく", u"KIYAKU"},  // a leftover small ゃ once leaked as ゃ
  };
  const RomajiOptions options{.Check1 = 1, .Check2 = 1};
  for (const Case& c : kCases) {
    SCOPED_TRACE(Trace(c.first));
    EXPECT_EQ(RomajiConvert(c.first, options) + RomajiConvert(c.second, options), c.joined);
  }
}

// Katakana is romanized now (it once came out as half-width katakana); what is left over after
// romanization is still narrowed.
TEST_F(PipelineTest, LeftoversNarrowAfterRomanization) {
  EXPECT_EQ(NarrowConvert(RomajiConvert(u"カタカナ", {})), u"KATAKANA");
  EXPECT_EQ(NarrowConvert(RomajiConvert(u"ぢゃＡ１", {})), u"JAA1");
  EXPECT_EQ(NarrowConvert(RomajiConvert(u"ヷ・ヴ", {})), u"ﾜﾞ･BU");
}

}  // namespace
}  // namespace tsuzurion::testing
