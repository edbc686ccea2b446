#include "reading/word_spacing.h"

#include <gtest/gtest.h>

#include "tests/fakes/fake_analysis.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

Morpheme Between(std::u16string text) {
  Morpheme m;
  m.surface = m.reading = std::move(text);
  m.between = true;
  return m;
}

// Analyses as the analyser gives them (surface, reading, part of speech).
const std::vector<Morpheme> kTokyo = {Word(u"東京", u"とうきょう", u"名詞,固有名詞,地域,一般"),
                                      Word(u"都", u"と", u"名詞,接尾,地域,*"),
                                      Word(u"に", u"に", u"助詞,格助詞,一般,*"),
                                      Word(u"行き", u"いき", u"動詞,自立,*,*"),
                                      Word(u"まし", u"まし", u"助動詞,*,*,*"),
                                      Word(u"た", u"た", u"助動詞,*,*,*")};

TEST(WordSpacingTest, BlanksGoBetweenWordsAsAReaderExpects) {
  struct Case {
    std::vector<Morpheme> analysis;
    std::u16string spaced;
  };
  const Case kCases[] = {
      {kTokyo, u"とうきょうと に いきました"},
      // A conjunctive particle and a dependent verb stay with the verb.
      {{Word(u"本", u"ほん"), Word(u"を", u"を", u"助詞,格助詞,一般,*"),
        Word(u"読ん", u"よん", u"動詞,自立,*,*"), Word(u"で", u"で", u"助詞,接続助詞,*,*"),
        Word(u"いる", u"いる", u"動詞,非自立,*,*")},
       u"ほん を よんでいる"},
      // Marks lean on their neighbours; a sentence end is followed by a blank.
      {{Word(u"「", u"「", u"記号,括弧開,*,*"), Word(u"やあ", u"やあ", u"感動詞,*,*,*"),
        Word(u"」", u"」", u"記号,括弧閉,*,*"), Word(u"と", u"と", u"助詞,格助詞,引用,*"),
        Word(u"言っ", u"いっ", u"動詞,自立,*,*"), Word(u"た", u"た", u"助動詞,*,*,*"),
        Word(u"。", u"。", u"記号,句点,*,*"), Word(u"はい", u"はい", u"感動詞,*,*,*")},
       u"「やあ」 と いった。 はい"},
      // A prefix opens its word; a counter joins its number.
      {{Word(u"お", u"お", u"接頭詞,名詞接続,*,*"), Word(u"茶", u"ちゃ"),
        Word(u"3", u"3", u"名詞,数,*,*"), Word(u"本", u"ほん", u"名詞,接尾,助数詞,*")},
       u"おちゃ 3ほん"},
      // Blanks and line breaks of the text take no second blank; a word ending in っ keeps
      // the next against it, so the っ rule has a letter to double.
      {{Word(u"猫", u"ねこ"), Between(u" "), Word(u"犬", u"いぬ"), Between(u"\n"),
        Word(u"あっ", u"あっ", u"感動詞,*,*,*"), Word(u"と", u"と", u"助詞,格助詞,引用,*")},
       u"ねこ いぬ\nあっと"},
      {{Word(u"x", u"x", u"")}, u"x"},
      {{}, u""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.spaced));
    EXPECT_EQ(SpacedReading(JoinReadings(c.analysis), c.analysis), c.spaced);
  }
}

// A layer after the analyser changed part of the reading: the breaks where both readings agree
// stay, those inside the changed stretch go.
TEST(WordSpacingTest, KeepsTheBreaksOutsideARewrittenStretch) {
  struct Case {
    std::u16string reading;
    std::u16string spaced;
  };
  const Case kCases[] = {
      {u"とうきょうとにいきました", u"とうきょうと に いきました"},
      {u"ときょうとにいきました", u"ときょうと に いきました"},      // the start changed
      {u"とうきょうとにいきます", u"とうきょうと に いきます"},      // the end changed
      {u"とうきょうとへいきました", u"とうきょうと へ いきました"},  // a changed word between two
      {u"", u""},
      {u"まったくちがう", u"まったくちがう"},  // nothing shared: no break
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.reading));
    EXPECT_EQ(SpacedReading(c.reading, kTokyo), c.spaced);
  }
}

}  // namespace
}  // namespace tsuzurion
