// Passport mode over a name the names sources read: its long vowels decided at its kanji's bounds,
// on hand-made KANJIDIC lines and the aligner's layout of each reading.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "reading/names_source.h"
#include "reading/passport.h"
#include "reading/segments.h"
#include "sources/kanji_alignment.h"
#include "tests/fakes/memory_names_source.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

// KANJIDIC's layout: on readings in katakana, kun readings with their okurigana, T1 the readings
// for names.
constexpr char16_t kKanjidic[] =
    u"大 3267 U5927 ダイ タイ おお- おお.きい T1 お {large}\n"
    u"加 3243 U52a0 カ くわ.える {add}\n"
    u"瀬 3F25 U702c ライ せ {rapids}\n"
    u"邦 4B2E U90a6 ホウ くに {home country}\n"
    u"央 317B U592e オウ T1 なか {center}\n"
    u"安 3042 U5b89 アン やす.い T1 あず {relax}\n"
    u"海 3324 U6d77 カイ うみ {sea}\n"
    u"小 3E2E U5c0f ショウ ちい.さい こ- お- {little}\n"
    u"浦 313A U6d66 ホ うら {bay}\n"
    u"尾 4878 U5c3e ビ お {tail}\n"
    u"高 3962 U9ad8 コウ たか.い たか {tall}\n"
    u"遠 3173 U9060 エン オン とお.い {distant}\n"
    u"内 4662 U5185 ナイ ダイ うち T1 ち {inside}\n"
    u"河 324F U6cb3 カ かわ T1 こ こう {river}\n"
    u"中 4366 U4e2d チュウ なか {in}\n"
    u"野 466E U91ce ヤ ショ の {plains}\n"
    u"井 3066 U4e95 セイ ショウ い T1 いの {well}\n"
    u"上 3E65 U4e0a ジョウ ショウ うえ かみ {above}\n"
    u"久 3557 U4e45 キュウ ク ひさ.しい T1 きゅ {long time}\n"
    u"右 3126 U53f3 ウ ユウ みぎ {right}\n"
    u"衛 3152 U885b エイ T1 え {defense}\n"
    u"門 4C67 U9580 モン かど {gate}\n"
    u"日 467C U65e5 ニチ ジツ ひ {day}\n"
    u"向 387E U5411 コウ む.く {yonder}\n";

// The kanji readings, one of them a reading the names alone show.
KanjiTable SampleKanji() {
  KanjiTable kanji = KanjidicTable(kKanjidic);
  kanji.Reopen();
  kanji.Count(U'上', u"のうえ", NamePlace::Family, 50);  // from 井上 laid out as い+のうえ
  kanji.Finish();
  return kanji;
}

// The name as names mode leaves it: one segment with the aligner's layout of its reading.
Segment NameSegment(const std::u16string& surface, const std::u16string& reading,
                    const KanjiTable& kanji) {
  Segment s;
  s.surface = surface;
  s.reading = reading;
  s.source = SegmentSource::NamesSource;
  if (const std::optional<Alignment> a =
          AlignReading(surface, reading, kanji, NamePlace::Family, true))
    s.alignment = a->pieces;
  return s;
}

std::string Omitted(const PassportDecisions& d) {
  return Utf16ToUtf8(RomajiConvertPassport(d.reading, d.marks, PassportStyle::Omit).text);
}

// The decisions taken without the kanji: every pair long as the kana rule has it, or none.
PassportDecisions Without(const std::u16string& reading, bool kana_rule) {
  PassportDecisions d = DecideFromKana(reading);
  if (!kana_rule)
    d.marks.assign(d.marks.size(), false);
  return d;
}

TEST(PassportKanjiTest, PairsInsideAKanjiAreLongAndAcrossTwoAreNot) {
  MemoryNamesSource source(SampleKanji());
  struct Case {
    std::u16string surface, reading;
    // The romaji after the kana rule's decisions and after decisions of no long vowel: the same
    // where the kanji decide, and apart where they leave the pair to the decisions before.
    std::string after_kana_rule, after_none;
  };
  const Case kCases[] = {
      {u"大加瀬", u"おおかせ", "OKASE", "OKASE"},
      {u"邦央", u"くにおう", "KUNIO", "KUNIO"},
      {u"安海", u"やすうみ", "YASUUMI", "YASUUMI"},
      {u"小浦", u"こうら", "KOURA", "KOURA"},
      {u"大野", u"おおの", "ONO", "ONO"},
      {u"中央", u"ちゅうおう", "CHUO", "CHUO"},
      // The first pair inside 大, the second across 大 and 内.
      {u"大内", u"おおうち", "OUCHI", "OUCHI"},
      // のうえ is a reading of 上 only the names show, from 井上 laid out as い+のうえ: the
      // aligner prefers it, so its pair is open.
      {u"井上", u"いのうえ", "INOE", "INOUE"},
      // A name's final お stays, inside a kanji or across two.
      {u"高遠", u"たかとお", "TAKATOO", "TAKATOO"},
      {u"小尾", u"こお", "KOO", "KOO"},
      // 河 こう+内 ち reads as well as 河 こ+内 うち: the kanji leave the pair open.
      {u"河内", u"こうち", "KOCHI", "KOUCHI"},
      // 久右衛門 is きゅう+えもん, 右 silent; 久 きゅ+右 う only looks like a bound.
      {u"久右衛門", u"きゅうえもん", "KYUEMON", "KYUUEMON"},
      // 妹 has no reading here, 向 none that fits: their bounds are unsure.
      {u"妹尾", u"せのお", "SENOO", "SENOO"},
      {u"日向", u"ひゅうが", "HYUGA", "HYUUGA"},
      // Kana have no kanji bounds.
      {u"さとう", u"さとう", "SATO", "SATOU"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.surface));
    const std::vector<Segment> segments = {NameSegment(c.surface, c.reading, source.Kanji())};
    ASSERT_FALSE(segments[0].alignment.empty());
    for (const bool kana_rule : {true, false}) {
      PassportDecisions d = Without(c.reading, kana_rule);
      DecideNamesByKanji(segments, source, d);
      EXPECT_EQ(Omitted(d), kana_rule ? c.after_kana_rule : c.after_none);
    }
  }
}

// A full name in a line: each name decided over its kanji and split into a unit per kanji; the
// blank and the line break keep their decisions, and so does text no names source read.
TEST(PassportKanjiTest, OnlyTheNamesOfALineAreDecidedAndEachKanjiIsAUnit) {
  MemoryNamesSource source(SampleKanji());
  Segment blank;
  blank.surface = blank.reading = u" ";
  blank.between = true;
  Segment ordinary;
  ordinary.surface = ordinary.reading = u"おおう";
  ordinary.source = SegmentSource::Dictionary;
  const std::vector<Segment> segments = {NameSegment(u"大内", u"おおうち", source.Kanji()), blank,
                                         NameSegment(u"邦央", u"くにおう", source.Kanji()),
                                         ordinary};
  const std::u16string reading = JoinSegmentReadings(segments);
  PassportDecisions d = Without(reading, false);
  DecideNamesByKanji(segments, source, d);
  EXPECT_EQ(Omitted(d), "OUCHI KUNIOOOU");
  EXPECT_EQ(d.ends, (std::vector<std::size_t>{2, 4, 5, 7, 9, 12}));
  // An edit keeps the marks of the kanji it left whole.
  EXPECT_EQ(Utf16ToUtf8(PassportRomaji(u"おおうち くにおうさん", &d, PassportStyle::Omit).text),
            "OUCHI KUNIOSAN");
  // Decisions over another reading than the segments' are left alone.
  PassportDecisions other = Without(u"おおの", false);
  DecideNamesByKanji(segments, source, other);
  EXPECT_EQ(Omitted(other), "OONO");
}

}  // namespace
}  // namespace tsuzurion
