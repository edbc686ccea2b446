// Guessed readings with the installed KANJIDIC (Debian kanjidic) and MeCab: with the option on, no
// kanji KANJIDIC reads is left in the romaji, alone or between kana.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/mecab_reading.h"
#include "reading/converter.h"
#include "text/char_class.h"
#include "text/codec.h"
#include "text/utf16.h"

namespace tsuzurion {
namespace {

bool HoldsIdeograph(std::u16string_view text) {
  for (size_t at = 0; at < text.size();) {
    const auto [c, units] = CodePointAt(text, at);
    if (IsIdeograph(c))
      return true;
    at += units;
  }
  return false;
}

TEST(GuessInstalled, NoKanjiKanjidicReadsIsLeftInTheRomaji) {
  // KANJIDIC alone: the names dictionaries would only add statistics, and take long to index
  // under the sanitizers.
  FileNamesSource kanjidic({{TSUZURION_KANJIDIC, kKanjiReadingsFile}});
  const KanjiTable& table = kanjidic.Kanji();
  if (table.Empty())
    GTEST_SKIP() << "KANJIDIC (Debian kanjidic) is not installed";
  std::vector<std::u16string> lines;
  char32_t previous = 0;
  for (const KanjiTable::Record& r : table.Records()) {
    if (r.kanji == previous || (r.kinds & ~kLearnedReading) == 0)
      continue;  // each kanji once, and only those KANJIDIC itself reads
    previous = r.kanji;
    std::u16string kanji;
    AppendCodePoint(kanji, r.kanji);
    lines.push_back(kanji);
    lines.push_back(u"あ" + kanji + u"い");
  }
  ASSERT_GT(lines.size(), 10000u);
  std::u16string text;
  for (const std::u16string& line : lines)
    text += line + u"\n";
  const std::unique_ptr<IFELanguageFactory> mecab = MakeMeCabFactory();
  const ConverterSources sources(*mecab, kanjidic);
  Converter converter(sources);
  ConvertRequest request;
  request.guess_unread = true;
  const ConvertResult result = converter.Convert(text, request);
  ASSERT_EQ(result.outcome, ConvertOutcome::Done);
  std::vector<std::u16string> left;
  size_t line = 0;
  for (size_t at = 0; at < result.romaji.size() && line < lines.size(); ++line) {
    const size_t end = std::min(result.romaji.find(u'\n', at), result.romaji.size());
    if (HoldsIdeograph(std::u16string_view(result.romaji).substr(at, end - at)))
      left.push_back(lines[line]);
    at = end + 1;
  }
  EXPECT_EQ(line, lines.size());
  std::string shown;
  for (size_t i = 0; i < left.size() && i < 20; ++i)
    shown += Utf16ToUtf8(left[i]) + " ";
  EXPECT_TRUE(left.empty()) << left.size() << " lines keep a kanji: " << shown;
  EXPECT_EQ(result.unread, u"");
}

}  // namespace
}  // namespace tsuzurion
