#include "text/codec.h"

#include <gtest/gtest.h>

namespace tsuzurion {
namespace {

TEST(Utf8Test, ValidityAndDecoding) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
    std::u16string decoded;
  };
  const Case kCases[] = {
      {"empty", "", true, u""},
      {"ascii", "ABC\r\n", true, u"ABC\r\n"},
      {"kana", "\xE3\x81\x82", true, u"あ"},
      {"two bytes", "\xC3\xA9", true, u"é"},
      {"astral", "\xF0\xA0\xAE\xB7", true, u"\U00020BB7"},
      {"overlong slash", "\xC0\xAF", false, u"\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", false, u"\uFFFD\uFFFD\uFFFD"},
      // Of the form of a three-byte sequence but below U+0800.
      {"overlong three bytes", "\xE0\x81\x82", false, u"\uFFFD\uFFFD\uFFFD"},
      {"kana cut by a lead byte", "\xE3\x81\xE3\x81\x82", false, u"\uFFFD\uFFFDあ"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"truncated", "A\xE3\x81", false, u"A\uFFFD\uFFFD"},
      {"lone continuation", "\x80Z", false, u"\uFFFDZ"},
      {"shift_jis bytes", "\x82\xA0", false, u"\uFFFD\uFFFD"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.decoded);
    std::u16string checked = u"left over";
    EXPECT_EQ(DecodeValidUtf8(c.bytes, checked), c.valid);
    EXPECT_EQ(checked, c.valid ? c.decoded : u"");
  }
}

TEST(Utf8Test, EncodingKeepsPairsAndReplacesLoneSurrogates) {
  EXPECT_EQ(Utf16ToUtf8(u"あA\U00020BB7"),
            "\xE3\x81\x82"
            "A\xF0\xA0\xAE\xB7");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xD842')), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'\xDFB7', u'A'}),
            "\xEF\xBF\xBD"
            "A");
  // A high surrogate before another high one is alone; the second one pairs.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'\xD842', u'\xD842', u'\xDFB7'}),
            "\xEF\xBF\xBD\xF0\xA0\xAE\xB7");
  // Every length of sequence in one text, and a high surrogate last: the output is sized first.
  EXPECT_EQ(Utf16ToUtf8(u"Aé\u30A2\U00020BB7\xD842"),
            "A\xC3\xA9\xE3\x82\xA2\xF0\xA0\xAE\xB7\xEF\xBF\xBD");
}

TEST(Utf8Test, CutTailIsDroppedAndNothingElse) {
  struct Case {
    std::string bytes, kept;
  };
  const Case kCases[] = {
      {"", ""},
      {"A\xE3\x81\x82", "A\xE3\x81\x82"},  // complete
      {"A\xE3\x81", "A"},                  // three-byte character cut after two
      {"A\xE3", "A"},                      // cut after its lead byte
      {"A\xF0\xA0\xAE", "A"},              // four-byte character cut after three
      {"A\xC3", "A"},
      {"A\x81", "A\x81"},        // a stray continuation byte is no cut
      {"A\xC0", "A\xC0"},        // nor a byte that starts nothing
      {"\x82\xA0", "\x82\xA0"},  // Shift_JIS stays for the caller to judge
  };
  for (const Case& c : kCases)
    EXPECT_EQ(WithoutCutUtf8Tail(c.bytes), c.kept);
}

TEST(Cp932Test, DecodesKanjiAndNecSpecialsAndMarksInvalidBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string decoded;
  };
  const Case kCases[] = {
      {"ascii and yen sign byte", "A\\B", u"A\\B"},
      {"hiragana", "\x82\xA0\x82\xA2", u"あい"},
      {"kanji", "\x93\x8C\x8B\x9E", u"東京"},
      {"NEC circled one", "\x87\x40", u"①"},
      {"wave dash", "\x81\x60", u"～"},
      {"half-width katakana", "\xB1", u"ｱ"},
      {"invalid trail byte",
       "\x82"
       "A",
       u"\uFFFDA"},
      {"unused lead byte",
       "\xA0"
       "B",
       u"\uFFFDB"},
      {"lead byte at end", "C\x82", u"C\uFFFD"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeCp932(c.bytes), c.decoded);
  }
  EXPECT_EQ(EncodeCp932(u"東京①A"),
            "\x93\x8C\x8B\x9E\x87\x40"
            "A");
}

// The strict codec refuses what the lenient decoder would replace, in each legacy encoding.
TEST(CodecTest, RoundTripsOrRefuses) {
  struct Case {
    const char* name;
    const char* encoding;
    std::string bytes;
    bool decodes;
    std::u16string text;
  };
  const Case kCases[] = {
      {"cp932 kanji", "CP932", "\x93\x8C\x8B\x9E", true, u"東京"},
      {"cp932 cut lead byte", "CP932", "A\x82", false, u""},
      {"euc-jp kanji", "EUC-JP", "\xC5\xEC\xB5\xFE", true, u"東京"},
      {"euc-jp bad byte", "EUC-JP", "\xC5\xEC\xFF", false, u""},
      // JIS X 0213 plane 2 through a three-byte sequence: a surrogate pair.
      {"euc-jis-2004 plane 2", "EUC-JISX0213", "\x8F\xA1\xA1", true, u"\U00020089"},
      {"euc-jis-2004 kana with mark", "EUC-JISX0213", "\xa4\xf7", true, u"か\u309A"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    StrictCodec codec(c.encoding);
    ASSERT_TRUE(codec.ok());
    std::u16string text;
    EXPECT_EQ(codec.Decode(c.bytes, text), c.decodes);
    if (!c.decodes)
      continue;
    EXPECT_EQ(text, c.text);
    std::string bytes;
    EXPECT_TRUE(codec.Encode(text, bytes));
    EXPECT_EQ(bytes, c.bytes);
  }
  StrictCodec cp932("CP932");
  std::string bytes;
  EXPECT_FALSE(cp932.Encode(u"\U00020BB7", bytes));  // not in code page 932
  EXPECT_FALSE(StrictCodec("NO-SUCH-ENCODING").ok());
  std::u16string text;
  EXPECT_FALSE(StrictCodec("NO-SUCH-ENCODING").Decode("A", text));
}

TEST(CodecTest, ReplacingDecoderWithoutConverterKeepsAscii) {
  EXPECT_EQ(DecodeReplacing("A\x93\x8C", "NO-SUCH-ENCODING"), u"A\uFFFD\uFFFD");
}

TEST(SystemTextTest, ValidUtf8ElseCp932) {
  EXPECT_EQ(DecodeSystemText("\xEF\xBB\xBF\xE3\x81\x82"), u"あ");
  EXPECT_EQ(DecodeSystemText("\xE3\x81\x82"), u"あ");
  EXPECT_EQ(DecodeSystemText("\x82\xA0"), u"あ");
  // One invalid UTF-8 byte sends the whole text to code page 932.
  EXPECT_EQ(DecodeSystemText("\x82\xA0\x82\xA2"), u"あい");
  EXPECT_EQ(EncodeSystemText(u"あ"), "\xE3\x81\x82");
}

}  // namespace
}  // namespace tsuzurion
