// The passport spellings of marked long vowels, and the options passport mode forces.
#include <gtest/gtest.h>

#include <string>

#include "romaji_fixture.h"
#include "text/codec.h"

namespace tsuzurion::testing {
namespace {

using PassportSpellingTest = RomajiTest;

// '^' under a kana marks it long; any other character leaves it unmarked.
LongVowelMarks MarksOf(std::u16string_view pattern) {
  LongVowelMarks marks;
  for (char16_t c : pattern)
    marks.push_back(c == u'^');
  return marks;
}

TEST_F(PassportSpellingTest, SpellsMarkedLongVowelsByStyle) {
  struct Case {
    std::u16string kana;
    std::u16string marks;
    std::string omit, oh, keep;
  };
  const Case kCases[] = {
      {u"さとう", u"..^", "SATO", "SATOH", "SATOU"},
      {u"おおの", u".^.", "ONO", "OHNO", "OONO"},
      {u"ゆうこ", u".^.", "YUKO", "YUKO", "YUUKO"},  // a long U is never written as UH
      {u"ようこ", u".^.", "YOKO", "YOHKO", "YOUKO"},
      {u"とうきょう", u".^..^", "TOKYO", "TOHKYOH", "TOUKYOU"},
      {u"ひゅうが", u"..^.", "HYUGA", "HYUGA", "HYUUGA"},
      {u"いのうえ", u"....", "INOUE", "INOUE", "INOUE"},
      {u"せのお", u"...", "SENOO", "SENOO", "SENOO"},
      // A mark where no O or U is written before the kana changes nothing.
      {u"あう", u".^", "AU", "AU", "AU"},
      {u"う", u"^", "U", "U", "U"},
      {u"かい", u".^", "KAI", "KAI", "KAI"},
      // The passport's choices for ー and ん, whatever the check boxes say; っ before CH is T.
      {u"らーめん", u"....", "RAMEN", "RAMEN", "RAMEN"},
      {u"きんえん", u"....", "KINEN", "KINEN", "KINEN"},
      {u"しんばし", u"....", "SHIMBASHI", "SHIMBASHI", "SHIMBASHI"},
      {u"ほんま", u"...", "HOMMA", "HOMMA", "HOMMA"},
      {u"はっちょうぼり", u"....^..", "HATCHOBORI", "HATCHOHBORI", "HATCHOUBORI"},
      // Katakana is folded before the marks are read; the marks index the folded text.
      {u"サトウ", u"..^", "SATO", "SATOH", "SATOU"},
      // Marks of the wrong length are ignored rather than misplaced.
      {u"さとう", u"..", "SATOU", "SATOU", "SATOU"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.kana));
    const LongVowelMarks marks = MarksOf(c.marks);
    EXPECT_EQ(Utf16ToUtf8(RomajiConvertPassport(c.kana, marks, PassportStyle::Omit).text), c.omit);
    EXPECT_EQ(Utf16ToUtf8(RomajiConvertPassport(c.kana, marks, PassportStyle::Oh).text), c.oh);
    EXPECT_EQ(Utf16ToUtf8(RomajiConvertPassport(c.kana, marks, PassportStyle::Keep).text), c.keep);
  }
}

TEST_F(PassportSpellingTest, KeepStyleIsTheDefaultSpellingWithThePassportOptions) {
  const std::u16string kana = u"とうきょうとにいきました、らーめんときんえん。";
  const LongVowelMarks marks(kana.size(), true);
  EXPECT_EQ(RomajiConvertPassport(kana, marks, PassportStyle::Keep).text,
            RomajiConvert(kana, kPassportRomajiOptions));
}

TEST_F(PassportSpellingTest, UserDictionaryStillApplies) {
  dictionary.strUserBefore[0] = u"SATO";
  dictionary.strUserAfter[0] = u"SATOH";
  EXPECT_EQ(RomajiConvertPassport(u"さとう", MarksOf(u"..^"), PassportStyle::Omit, dictionary).text,
            u"SATOH");
}

}  // namespace
}  // namespace tsuzurion::testing
