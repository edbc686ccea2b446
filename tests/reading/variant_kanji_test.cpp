/*
 * Builds tables of variant kanji from several inputs and checks which standard form each character
 * ends up with. Pairs come from itaiji dictionary bytes, UnicodeData rows, the built-in name
 * variants or direct offers; Resolve then settles them, and StandardOf or FoldVariants reads the
 * result. The last two tests go through a file-backed source instead, once with missing files and
 * once with the installed ones. Expected results are lists of pairs in which nullopt means the
 * character must stay as it is.
 */
#include "reading/variant_kanji.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace tsuzurion {
namespace {

// Binary mode keeps the EUC bytes and the CRLF line ending as they are on disk. A file that cannot
// be opened gives an empty string.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(TSUZURION_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pads to four digits and grows beyond that, so 0x4E00 gives U+4E00 and 0x2F800 gives U+2F800.
std::string Hex(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

struct Pair {
  char32_t variant;
  std::optional<char32_t> standard;  // nullopt: left alone
};

// Uses EXPECT, so one wrong pair does not hide the rest; the trace names the code point, as many
// of these glyphs look alike.
void ExpectPairs(const VariantTable& table, const std::vector<Pair>& pairs) {
  for (const Pair& p : pairs) {
    SCOPED_TRACE(Hex(p.variant));
    EXPECT_EQ(table.StandardOf(p.variant), p.standard);
  }
}

TEST(VariantKanjiTest, ItaijiDictionaryGivesTheMoreCommonJisLevel) {
  VariantTable table;
  AddItaijiPairs(ReadFixture("itaiji_sample.euc"), "EUC-JISX0213", table);
  table.Resolve();
  // The nullopt rows matter as much as the others: a pair between 崎 and 埼, for example, would
  // rewrite a name that was typed correctly.
  ExpectPairs(table, {
                         {U'﨑', U'崎'},  // 崎 and 埼 are both level 1: the first listed wins
                         {U'德', U'徳'},
                         {U'濵', U'浜'},  // level 1 浜 before level 2 濱
                         {U'濱', std::nullopt},
                         {U'邊', U'辺'},
                         {U'邉', U'辺'},  // on a CRLF line
                         {U'澤', U'沢'},
                         {U'齊', U'斉'},
                         {U'嶋', std::nullopt},  // same level as 島
                         {U'陦', std::nullopt},  // the entry doubts it
                         {U'埼', std::nullopt},  // 崎 /埼/: same level, both standard
                         {U'崎', std::nullopt},
                         {U'が', std::nullopt},  // kana lines are not kanji variants
                         {U'漢', std::nullopt},  // a word as key
                     });
}

TEST(VariantKanjiTest, UnreadableDictionaryBytesAddNothing) {
  VariantTable table;
  AddItaijiPairs("\xff\xfe /\xa1/\n", "EUC-JISX0213", table);
  // The bytes are the good fixture this time, so only the unknown encoding name can keep the table
  // empty.
  AddItaijiPairs(ReadFixture("itaiji_sample.euc"), "NO-SUCH-ENCODING", table);
  EXPECT_TRUE(table.empty());
}

// A line is decoded whole where it can be; one with a form that does not decode keeps the pairs of
// the forms that do, and its annotations still count.
TEST(VariantKanjiTest, FormThatDoesNotDecodeLeavesTheRestOfItsLine) {
  VariantTable table;
  // In the first line \xa1 is a lead byte cut off by the slash, yet 濵 after it must still map to
  // 浜. In the second, \xff\xfe is no character, and the doubt mark behind 邊 must still rule that
  // form out.
  AddItaijiPairs(
      "\xc9\xcd /\xa1/\xf7\xbb/\n"                // 浜 /(cut)/濵/
      "\xca\xd5 /\xee\xb4;\xa1\xa9/\xff\xfe/\n",  // 辺 /邊;？/(no character)/
      "EUC-JISX0213", table);
  table.Resolve();
  ExpectPairs(table, {{U'濵', U'浜'}, {U'邊', std::nullopt}});
}

TEST(VariantKanjiTest, CompatibilityIdeographsAndRadicalsFoldToTheirIdeograph) {
  // The sixth field decides. A <compat> mapping counts for the radicals and a bare one for the
  // compatibility ideographs, while <wide> does not count. 2126 also has a bare mapping, but to a
  // Greek letter, so the target must be a kanji. The last row is too short to have the field and
  // must not disturb the others.
  const std::string kUnicodeData =
      "4E00;<CJK Ideograph, First>;Lo;0;L;;;;;N;;;;;\n"
      "2F00;KANGXI RADICAL ONE;So;0;ON;<compat> 4E00;;;;N;;;;;\n"
      "2FBC;KANGXI RADICAL TALL;So;0;ON;<compat> 9AD8;;;;N;;;;;\n"
      "2E9F;CJK RADICAL MOTHER;So;0;ON;<compat> 6BCD;;;;N;;;;;\n"
      "2E80;CJK RADICAL REPEAT;So;0;ON;;;;;N;;;;;\n"
      "FA10;CJK COMPATIBILITY IDEOGRAPH-FA10;Lo;0;L;585A;;;;N;;;;;\n"
      "FA11;CJK COMPATIBILITY IDEOGRAPH-FA11;Lo;0;L;;;;;N;;;;;\n"
      "FA19;CJK COMPATIBILITY IDEOGRAPH-FA19;Lo;0;L;795E;;;;N;;;;;\n"
      "2F800;CJK COMPATIBILITY IDEOGRAPH-2F800;Lo;0;L;4E3D;;;;N;;;;;\n"
      "FF21;FULLWIDTH LATIN CAPITAL LETTER A;Lu;0;L;<wide> 0041;;;;N;;;;;\n"
      "2126;OHM SIGN;Lu;0;L;03A9;;;;N;OHM;;;;\n"
      "F900;broken\n";
  VariantTable table;
  AddCompatibilityPairs(kUnicodeData, table);
  table.Resolve();
  ExpectPairs(table, {
                         {0x2F00, 0x4E00},
                         {0x2FBC, 0x9AD8},
                         {0x2E9F, 0x6BCD},
                         {0xFA10, 0x585A},
                         {0xFA19, 0x795E},
                         {0x2F800, 0x4E3D},
                         {0x2E80, std::nullopt},
                         {0xFA11, std::nullopt},  // a unified ideograph in that block
                         {0xFF21, std::nullopt},
                         {0x2126, std::nullopt},  // a canonical singleton, not a kanji
                     });
}

TEST(VariantKanjiTest, ChainsResolveAndCyclesDrop) {
  VariantTable table;
  // The lower rank wins and the first offer wins a tie, so p takes r over q (rank 1) and s (also
  // 0). Ranks do not stop a chain: a goes to b and on to c. x and y point at each other, so
  // neither has an end and both lose their pair.
  table.Offer(U'a', U'b', 1);
  table.Offer(U'b', U'c', 0);
  table.Offer(U'x', U'y', 0);
  table.Offer(U'y', U'x', 0);
  table.Offer(U'p', U'q', 1);
  table.Offer(U'p', U'r', 0);  // the better ranked candidate
  table.Offer(U'p', U's', 0);  // not better than the one before
  table.Resolve();
  ExpectPairs(
      table,
      {{U'a', U'c'}, {U'b', U'c'}, {U'x', std::nullopt}, {U'y', std::nullopt}, {U'p', U'r'}});
}

TEST(VariantKanjiTest, FoldVariantsWritesStandardForms) {
  VariantTable table;
  AddNameVariantPairs(table);
  table.Offer(U'﨑', U'崎', 0);
  table.Offer(0x2F800, 0x4E3D, 0);
  table.Resolve();
  struct Case {
    std::u16string text;
    // nullopt folds every character that has a pair; a string limits folding to the characters in
    // it.
    std::optional<std::u16string> only;
    std::u16string folded;
  };
  // Folding can shorten the text: 山﨑と𠮷田 is six units and its result five, so offsets into the
  // input do not hold for the output. A lone high surrogate comes back unchanged.
  const Case kCases[] = {
      {u"髙橋", std::nullopt, u"高橋"},
      {u"山﨑と𠮷田", std::nullopt, u"山崎と吉田"},  // 𠮷 takes two units, 吉 one
      {u"\U0002F800", std::nullopt, u"丽"},
      {u"髙﨑", u"﨑", u"髙崎"},                 // only the characters asked for
      {u"髙\uFE00", std::nullopt, u"高\uFE00"},  // a variation selector stays
      {std::u16string(1, u'\xD842'), std::nullopt, std::u16string(1, u'\xD842')},
      {u"ひらがな", std::nullopt, u"ひらがな"},
      {u"", std::nullopt, u""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(FoldVariants(c.text, table, c.only), c.folded);
  }
}

TEST(VariantKanjiTest, MissingFilesWarnOnceAndKeepTheRest) {
  std::vector<std::string> warnings;
  auto source = MakeFileVariantSource(
      {"/nonexistent/itaiji.JIS3_4", "/nonexistent/itaiji", "/nonexistent/UnicodeData.txt"},
      [&](const std::string& line) { warnings.push_back(line); });
  // Four threads ask for the table at once, so the files must be tried and the warning given only
  // once even when the first calls overlap.
  std::vector<std::thread> readers;
  readers.reserve(4);
  for (int i = 0; i < 4; ++i)
    readers.emplace_back([&] { source->Table(); });
  // All threads are joined before warnings is read, because the vector has no lock of its own.
  for (auto& t : readers)
    t.join();
  EXPECT_EQ(source->Table().StandardOf(U'髙'), U'高');  // the pairs of our own stay
  // This pair could only come from the files, so without them 﨑 has no standard form.
  EXPECT_EQ(source->Table().StandardOf(U'﨑'), std::nullopt);
  // ASSERT, because the next lines index warnings[0]. The two Table calls above must not have
  // added a second warning.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].find('\n'), std::string::npos);
  EXPECT_NE(warnings[0].find("/nonexistent/itaiji.JIS3_4"), std::string::npos);
  EXPECT_NE(warnings[0].find("/nonexistent/UnicodeData.txt"), std::string::npos);
}

TEST(VariantKanjiTest, InstalledSourcesHoldTheNameVariants) {
  const VariantPaths paths = DefaultVariantPaths();
  // All three files are needed, since the pairs below draw on them together; one missing file
  // skips the whole test.
  for (const std::string& path : {paths.itaiji_jis3_4, paths.itaiji, paths.unicode_data}) {
    if (!std::ifstream(path))
      GTEST_SKIP() << path << " is not installed";
  }
  std::vector<std::string> warnings;
  auto source = MakeFileVariantSource(paths, [&](const std::string& w) { warnings.push_back(w); });
  // Table is called before warnings is checked, so a complaint raised while loading is counted.
  const VariantTable& table = source->Table();
  EXPECT_TRUE(warnings.empty());
  // The last four are standard forms themselves. A pair for one of them would carry its variants
  // on to yet another kanji, as chains are followed to their end.
  ExpectPairs(table, {
                         {U'髙', U'高'},
                         {U'﨑', U'崎'},
                         {U'濵', U'浜'},
                         {U'德', U'徳'},
                         {U'邊', U'辺'},
                         {U'邉', U'辺'},
                         {U'齋', U'斎'},
                         {U'齊', U'斉'},
                         {U'槗', U'橋'},
                         {U'栁', U'柳'},
                         {0xFA19, U'神'},
                         {0x2FBC, U'高'},
                         {U'高', std::nullopt},
                         {U'崎', std::nullopt},
                         {U'埼', std::nullopt},
                         {U'島', std::nullopt},
                     });
}

}  // namespace
}  // namespace tsuzurion
