/*
 * Checks the kana-to-romaji table, two parallel arrays read by the same index, and the conversion
 * built on it. Three tests read strKana and strRomaji directly, for their row and column layout,
 * chosen entries and the form of the entries, so a shifted or mistyped cell shows there. The last
 * test sends whole readings through RomajiConvert, where further rules act as well.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "romaji_fixture.h"

namespace tsuzurion::testing {
namespace {

using TableTest = RomajiTest;

TEST_F(TableTest, BlocksFollowTheirRowAndColumnLayout) {
  struct Block {
    int first;
    int columns;
    std::vector<std::u16string> row_heads;  // romaji of each row's first cell
  };
  // The blocks cover indexes 0 to 49, 51 to 75 and 76 to 108; ん at 50 stands between them and
  // belongs to no row. Inserting or removing a cell shifts the ones after it and breaks these
  // numbers.
  const Block kBlocks[] = {
      {0, 5, {u"A", u"KA", u"SA", u"TA", u"NA", u"HA", u"MA", u"YA", u"RA", u"WA"}},
      {51, 5, {u"GA", u"ZA", u"DA", u"BA", u"PA"}},
      {76,
       3,
       {u"KYA", u"SHA", u"CHA", u"NYA", u"HYA", u"MYA", u"RYA", u"GYA", u"JA", u"BYA", u"PYA"}},
  };
  const std::u16string kVowels = u"AIUEO";
  const std::u16string kContractedVowels = u"AUO";
  for (const Block& b : kBlocks) {
    const std::u16string& vowels = b.columns == 5 ? kVowels : kContractedVowels;
    for (std::size_t r = 0; r < b.row_heads.size(); ++r) {
      EXPECT_EQ(strRomaji[b.first + r * b.columns], b.row_heads[r]);
      for (int c = 0; c < b.columns; ++c) {
        // Row 8 of the block at 76 starts at 76 + 8 * 3 = 100, which is JA; its column 2 is 102,
        // JO, ending in the O of AUO.
        const std::size_t i = b.first + r * b.columns + c;
        SCOPED_TRACE(i);
        EXPECT_EQ(strRomaji[i].back(), vowels[c]);
        if (b.columns == 3) {
          EXPECT_EQ(strKana[i].substr(1), std::u16string(1, u"ゃゅょ"[c]));
          EXPECT_EQ(strKana[i][0], strKana[b.first + r * b.columns][0]);
        }
      }
    }
  }
}

TEST_F(TableTest, HoldsTheListedEntries) {
  struct Case {
    int index;
    std::u16string kana;
    std::u16string romaji;
  };
  const Case kCases[] = {
      {0, u"あ", u"A"},       {4, u"お", u"O"},      {11, u"し", u"SHI"},   {16, u"ち", u"CHI"},
      {17, u"つ", u"TSU"},    {25, u"は", u"HA"},    {27, u"ふ", u"FU"},    {35, u"や", u"YA"},
      {36, u"い", u"I"},      {38, u"え", u"E"},     {39, u"よ", u"YO"},    {45, u"わ", u"WA"},
      {46, u"い", u"I"},      {47, u"う", u"U"},     {48, u"え", u"E"},     {49, u"を", u"O"},
      {50, u"ん", u"N"},      {51, u"が", u"GA"},    {57, u"じ", u"JI"},    {58, u"ず", u"ZU"},
      {62, u"ぢ", u"JI"},     {63, u"づ", u"ZU"},    {75, u"ぽ", u"PO"},    {76, u"きゃ", u"KYA"},
      {79, u"しゃ", u"SHA"},  {84, u"ちょ", u"CHO"}, {100, u"じゃ", u"JA"}, {102, u"じょ", u"JO"},
      {108, u"ぴょ", u"PYO"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(strKana[c.index], c.kana);
    EXPECT_EQ(strRomaji[c.index], c.romaji);
  }
}

TEST_F(TableTest, EveryEntryIsHiraganaToUpperCaseAscii) {
  // A wrong size ends the test here, since the loop below indexes both arrays up to 108.
  ASSERT_EQ(strKana.size(), 109u);
  ASSERT_EQ(strRomaji.size(), 109u);
  std::set<std::u16string> distinct;
  for (int i = 0; i < 109; ++i) {
    SCOPED_TRACE(i);
    ASSERT_FALSE(strKana[i].empty());
    ASSERT_LE(strKana[i].size(), 2u);
    for (char16_t c : strKana[i]) {
      EXPECT_TRUE(c >= 0x3041 && c <= 0x309F);
    }
    if (strKana[i].size() == 2) {
      EXPECT_NE(std::u16string(u"ゃゅょ").find(strKana[i][1]), std::u16string::npos);
    }
    ASSERT_GE(strRomaji[i].size(), 1u);
    ASSERT_LE(strRomaji[i].size(), 3u);
    for (char16_t c : strRomaji[i]) {
      EXPECT_TRUE(c >= u'A' && c <= u'Z');
    }
    distinct.insert(std::u16string(strKana[i]));
  }
  // The set holds kana, not romaji, so じ and ぢ count as two although both give JI.
  EXPECT_EQ(distinct.size(), 109u - 5u);  // 36, 38, 46, 47, 48 repeat vowels
}

TEST_F(TableTest, TablePassesThroughThePipeline) {
  struct Case {
    std::u16string reading;
    std::u16string romaji;
  };
  // These results come from more than the table: the ー of ぴゅー has no entry to match and is dropped
  // with the default options.
  const Case kCases[] = {
      {u"いえ", u"IE"},
      {u"ぢ", u"JI"},
      {u"じ", u"JI"},
      {u"づず", u"ZUZU"},
      {u"をお", u"OO"},
      {u"しゃしし", u"SHASHISHI"},
      {u"きょうと", u"KYOUTO"},
      {u"ぴゅー", u"PYU"},
      // What the table leaves (ぢゃ, ふぁ, ゃき, きゃゃ, ゐゑゔゎ, カタカナ) once leaked as kana;
      // the foreign-sound spellings and the katakana folding now write it.
      {u"ぢゃ", u"JA"},
      {u"ふぁ", u"FUA"},
      {u"ゃき", u"YAKI"},
      {u"きゃゃ", u"KYAYA"},
      {u"ゐゑゔゎ", u"IEBUWA"},
      {u"カタカナ", u"KATAKANA"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(RomajiConvert(c.reading, {}), c.romaji);
  }
}

}  // namespace
}  // namespace tsuzurion::testing
