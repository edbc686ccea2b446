/*
 * Checks NarrowConvert twice: with a short table of whole strings, and with a sweep over all
 * 16-bit code units against a mapping file. The sweep converts one unit at a time, so longer texts
 * and the empty one are covered by the table alone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "romaji/romaji.h"

namespace tsuzurion {
namespace {

TEST(NarrowConvertTest, FoldsFullWidthForms) {
  struct Case {
    std::u16string text;
    std::u16string expected;
  };
  const Case kCases[] = {
      {u"ＡＢＣ１２３", u"ABC123"},
      {u"ａｚ！～", u"az!~"},
      {u"A\u3000B", u"A B"},
      {u"カタカナ", u"ｶﾀｶﾅ"},
      {u"ガギグゲゴ", u"ｶﾞｷﾞｸﾞｹﾞｺﾞ"},
      {u"パピプペポ", u"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
      {u"ヴヷヺ", u"ｳﾞﾜﾞｦﾞ"},
      {u"ァッャュョヲン", u"ｧｯｬｭｮｦﾝ"},
      {u"ヮヰヱヵヶヸヹヽヾ", u"ヮヰヱヵヶヸヹヽヾ"},
      {u"。「」、・ー", u"｡｢｣､･ｰ"},
      {u"￥￠￡￢￣￤￦", u"¥¢£¬¯¦₩"},
      {u"か\u3099゛゜", u"かﾞﾞﾟ"},
      {u"ひらがな漢字", u"ひらがな漢字"},
      {u"SHIMBUN'\n", u"SHIMBUN'\n"},
      {u"ｶﾞ¥", u"ｶﾞ¥"},
      {u"", u""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(NarrowConvert(c.text), c.expected);
  }
}

// Every BMP code unit against the mapping derived from the Unicode compatibility data
// (data/make_narrow_mapping.py); units not listed there stay as they are.
TEST(NarrowConvertTest, MatchesTheUnicodeWidthMappingForEveryCodeUnit) {
  std::ifstream in(TSUZURION_TEST_DATA_DIR "/narrow_mapping.txt");
  ASSERT_TRUE(in) << "missing narrow_mapping.txt";
  std::map<char16_t, std::u16string> expected;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream fields(line);
    unsigned unit = 0, target = 0;
    fields >> std::hex >> unit;
    std::u16string narrow;
    // The first hex field is the unit and the rest are its narrow form, which can be several units
    // long, as ガ becomes ｶ and ﾞ.
    while (fields >> target)
      narrow.push_back(static_cast<char16_t>(target));
    expected[static_cast<char16_t>(unit)] = narrow;
  }
  // With an empty mapping the sweep would expect every unit unchanged, so a file that yields too
  // few entries stops the test here.
  ASSERT_GT(expected.size(), 200u);
  std::vector<unsigned> wrong;
  // The counter is wider than char16_t, which would wrap after 0xFFFF and never end the loop.
  for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
    const std::u16string text(1, static_cast<char16_t>(unit));
    const auto it = expected.find(static_cast<char16_t>(unit));
    // Differences are collected, so one message reports their number and the first of them.
    if (NarrowConvert(text) != (it == expected.end() ? text : it->second))
      wrong.push_back(unit);
  }
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " code units differ, first U+" << std::hex
                             << (wrong.empty() ? 0 : wrong.front());
}

}  // namespace
}  // namespace tsuzurion
