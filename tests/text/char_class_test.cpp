#include "text/char_class.h"

#include <gtest/gtest.h>

#include <string>

#include "text/utf16.h"

namespace tsuzurion {
namespace {

// The edges of each range, both sides, so a range one off shows.
TEST(CharClassTest, RangesAndTheirEdges) {
  struct Case {
    char32_t c;
    bool kanji, mark, ideograph, hiragana, katakana, kana;
  };
  const Case kCases[] = {
      {U'一', true, false, true, false, false, false},
      {0x4DFF, false, false, false, false, false, false},  // a hexagram between the blocks
      {0x3400, true, false, true, false, false, false},
      {0x9FFF, true, false, true, false, false, false},
      {0xA000, false, false, false, false, false, false},
      {0xF900, true, false, true, false, false, false},
      {0xFAFF, true, false, true, false, false, false},
      {0xFB00, false, false, false, false, false, false},
      {0x20BB7, true, false, true, false, false, false},    // 𠮷
      {0x1F600, false, false, false, false, false, false},  // an emoji is not a kanji
      {0x40000, false, false, false, false, false, false},
      {U'々', false, true, true, false, false, false},
      {U'〆', false, true, true, false, false, false},
      {U'〇', false, true, true, false, false, false},
      {0x3008, false, false, false, false, false, false},
      {0x2F00, false, false, true, false, false, false},  // a Kangxi radical
      {0x3021, false, false, true, false, false, false},  // a Suzhou numeral
      {U'ぁ', false, false, false, true, false, true},
      {U'ゖ', false, false, false, true, false, true},
      {0x3099, false, false, false, false, false, false},  // the combining voicing mark
      {U'ゝ', false, false, false, false, false, true},
      {U'ゟ', false, false, false, false, false, true},
      {U'ァ', false, false, false, false, true, true},
      {U'ヺ', false, false, false, false, true, true},
      {U'・', false, false, false, false, false, false},
      {U'ー', false, false, false, false, false, true},
      {U'ヿ', false, false, false, false, false, true},
      {U'ㇰ', false, false, false, false, false, true},
      {U'ｱ', false, false, false, false, false, false},  // half-width forms are folded first
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    EXPECT_EQ(IsKanji(c.c), c.kanji);
    EXPECT_EQ(IsKanjiMark(c.c), c.mark);
    EXPECT_EQ(IsIdeograph(c.c), c.ideograph);
    EXPECT_EQ(IsHiragana(c.c), c.hiragana);
    EXPECT_EQ(IsKatakana(c.c), c.katakana);
    EXPECT_EQ(IsKana(c.c), c.kana);
  }
}

// What a name's reading is aligned on as a kanji: the kanji and two of the marks.
TEST(CharClassTest, NameKanji) {
  struct Case {
    char32_t c;
    bool name_kanji;
  };
  const Case kCases[] = {
      {U'一', true},   {0x20BB7, true},  // 𠮷, beyond the basic plane
      {U'々', true},                     // read as the kanji before it
      {U'〆', true},   {U'〇', false},   // names are not written with it
      {0x4DC0, false},                   // a hexagram, inside the span 3400..9FFF but no kanji
      {U'ぁ', false},  {U'ヶ', false},   // a kana that links a name's parts
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    EXPECT_EQ(IsNameKanji(c.c), c.name_kanji);
  }
}

// Kana as a user types them, before folding: the sound marks and half-width forms too.
TEST(CharClassTest, KanaAsTyped) {
  struct Case {
    char32_t c;
    bool half_width, as_typed;
  };
  const Case kCases[] = {
      {U'あ', false, true},  {U'ヽ', false, true},  {0x309B, false, true},   // ゛
      {0x3099, false, true}, {0x309D, false, true}, {0xFF65, false, false},  // ･ is no kana
      {0xFF66, true, true},  {0xFF9F, true, true},  {0xFFA0, false, false},
      {U'・', false, false}, {U'一', false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    EXPECT_EQ(IsHalfWidthKatakana(c.c), c.half_width);
    EXPECT_EQ(IsKanaAsTyped(c.c), c.as_typed);
  }
}

TEST(Utf16Test, CodePointsAtAndBefore) {
  struct Case {
    const char* name;
    std::u16string text;
    std::size_t at;
    char32_t at_point;
    std::size_t at_units;
    char32_t before;
  };
  const Case kCases[] = {
      {"plain", u"山田", 1, U'田', 1, U'山'},
      {"pair on both sides", u"\U00020BB7\U00020BB7", 2, 0x20BB7, 2, 0x20BB7},
      // A lone surrogate comes back as it is, on either side.
      {"lone low before",
       u"\xDC00"
       u"a",
       1, U'a', 1, 0xDC00},
      {"lone high at", u"a\xD842", 1, 0xD842, 1, U'a'},
      {"high before its low", u"\xD842\xDFB7", 1, 0xDFB7, 1, 0xD842},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto [point, units] = CodePointAt(c.text, c.at);
    EXPECT_EQ(point, c.at_point);
    EXPECT_EQ(units, c.at_units);
    EXPECT_EQ(CodePointBefore(c.text, c.at), c.before);
  }
}

}  // namespace
}  // namespace tsuzurion
