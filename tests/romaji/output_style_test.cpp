/*
 * Checks the styling applied to finished romaji: title case, ASCII punctuation, name order,
 * splitting a full name and parsing the option words. Most tests run a table of inputs through one
 * function. ApplyOutputStyle is tested for case and punctuation together, while OrderedName and
 * SplitName are called directly, one joining two names and the other taking them apart.
 */
#include <gtest/gtest.h>

#include <string>

#include "romaji/output_style.h"
#include "romaji/romaji.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

TEST(OutputStyleTest, TitleCaseStartsEachWord) {
  struct Case {
    std::u16string text;
    std::u16string expected;
  };
  // A digit, comma or line break ends a word just as a blank does, so the G of 3GATSU stays a
  // capital. Lower-case input is raised at the start of a word too.
  const Case kCases[] = {
      {u"SATO TARO", u"Sato Taro"},
      {u"SHIN'ICHI", u"Shin'ichi"},  // the apostrophe of N' stays inside the word
      {u"KEN' ICHI", u"Ken' Ichi"},  // but not before a blank
      {u"'A", u"'A"},
      {u"TOUKYOUTO NI\nIKIMASHITA", u"Toukyouto Ni\nIkimashita"},
      {u"SATOH,OHNO", u"Satoh,Ohno"},
      {u"3GATSU", u"3Gatsu"},
      {u"ｶﾅ KANA 漢字", u"ｶﾅ Kana 漢字"},  // only Latin letters change
      {u"already Mixed", u"Already Mixed"},
      {u"", u""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(TitleCase(c.text), c.expected);
  }
}

TEST(OutputStyleTest, AsciiPunctuationMapsTheMarks) {
  struct Case {
    std::u16string text;
    std::u16string expected;
  };
  // Opening and closing brackets both become the same straight quote, so the mapping can't be
  // reversed.
  const Case kCases[] = {
      {u"SATO､TARO｡", u"SATO,TARO."},
      {u"｢KON'NICHIHA｣", u"\"KON'NICHIHA\""},
      {u"『HON』", u"\"HON\""},  // no half-width form: mapped from the full-width marks
      {u"JON･SUMISU", u"JON SUMISU"},
      {u"ｰ1ｰ", u"-1-"},
      {u"、。「」・ー\u3000", u",.\"\" - "},  // the same marks before narrowing
      {u"ｶﾞ～ABC", u"ｶﾞ～ABC"},               // other characters stay
      {u"", u""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(AsciiPunctuation(c.text), c.expected);
  }
}

// Whatever the narrowing leaves of the Japanese marks, the ASCII style leaves none of.
TEST(OutputStyleTest, AsciiLeavesNoNarrowedMark) {
  // The marks reach AsciiPunctuation in mixed form: 「 has been narrowed to ｢, but 『 has no
  // half-width form and arrives unchanged. Both must be mapped for the loop below to pass.
  const std::u16string text =
      NarrowConvert(RomajiConvert(u"「さとう」、たろう。・ーあ『ほん』\u3000", RomajiOptions{}));
  const std::u16string ascii = AsciiPunctuation(text);
  for (char16_t c : ascii) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    EXPECT_LT(c, 0x80);
  }
}

// The samples hold what the other styles would alter, capitals and half-width marks, so a default
// that switched one of them on would show up.
TEST(OutputStyleTest, DefaultStyleChangesNothing) {
  const std::u16string kTexts[] = {u"SATO TARO", u"｢ｶﾅ｣､｡･ｰ", u"mixed Case 漢字\n", u""};
  for (const std::u16string& text : kTexts) {
    SCOPED_TRACE(Utf16ToUtf8(text));
    EXPECT_EQ(ApplyOutputStyle(text, OutputStyle{}), text);
  }
}

TEST(OutputStyleTest, StylesCombineAndNamesOrder) {
  // Both styles must act on one text: the middle dot becomes a blank, and the T after it still
  // starts a word.
  const OutputStyle both{LetterCase::Title, NameOrder::FamilyGiven, true};
  EXPECT_EQ(ApplyOutputStyle(u"｢SATO･TARO｣", both), u"\"Sato Taro\"");

  struct Case {
    std::u16string family, given;
    NameOrder order;
    std::u16string expected;
  };
  const Case kCases[] = {
      {u"SATO", u"TARO", NameOrder::FamilyGiven, u"SATO TARO"},
      {u"SATO", u"TARO", NameOrder::GivenFamily, u"TARO SATO"},
      {u"SATO", u"", NameOrder::GivenFamily, u"SATO"},  // one name: no stray blank
      {u"", u"TARO", NameOrder::FamilyGiven, u"TARO"},
      {u"", u"", NameOrder::FamilyGiven, u""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.expected));
    EXPECT_EQ(OrderedName(c.family, c.given, c.order), c.expected);
  }
}

TEST(OutputStyleTest, SplitsAFullNameAtItsFirstBlanks) {
  struct Case {
    std::u16string romaji, family, given;
  };
  // Leading blanks are skipped, and the first run of blanks after the family name divides the
  // text, a tab included. Later inner blanks stay in the given name, as in NO KOMACHI, while
  // trailing ones are dropped.
  const Case kCases[] = {
      {u"SATO TARO", u"SATO", u"TARO"},
      {u"  OTANI\t SHOHEI ", u"OTANI", u"SHOHEI"},
      {u"SATOTARO", u"SATOTARO", u""},  // one name: the first part
      {u"ONO NO KOMACHI", u"ONO", u"NO KOMACHI"},
      {u" ", u"", u""},
      {u"", u"", u""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.romaji));
    const NameParts parts = SplitName(c.romaji);
    EXPECT_EQ(parts.family, c.family);
    EXPECT_EQ(parts.given, c.given);
  }
}

TEST(OutputStyleTest, ParsesTheCommandLineNames) {
  LetterCase letter_case{};
  EXPECT_TRUE(ParseLetterCase(u"title", letter_case));
  EXPECT_EQ(letter_case, LetterCase::Title);
  // The variable still holds Title from the parse above, so this also proves that Upper is really
  // written.
  EXPECT_TRUE(ParseLetterCase(u"upper", letter_case));
  EXPECT_EQ(letter_case, LetterCase::Upper);
  EXPECT_FALSE(ParseLetterCase(u"lower", letter_case));
  NameOrder order{};
  EXPECT_TRUE(ParseNameOrder(u"given-family", order));
  EXPECT_EQ(order, NameOrder::GivenFamily);
  EXPECT_TRUE(ParseNameOrder(u"family-given", order));
  EXPECT_EQ(order, NameOrder::FamilyGiven);
  // Part of a valid word is refused; the whole word must match.
  EXPECT_FALSE(ParseNameOrder(u"given", order));
}

}  // namespace
}  // namespace tsuzurion
