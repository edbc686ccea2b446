// The guessed readings of unread kanji measured on words the analyser does read: every distinct
// word of the corpus written in kanji alone (or kanji and then kana, its inflection) is guessed
// from KANJIDIC as if nothing read it, and the guess compared with the analyser's reading. Not a
// benchmark of time: it prints how often the guess is the analyser's reading.
//
//   guess_eval [CORPUS [misses]]   (misses: print the words guessed otherwise)
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "bench/bench_corpus.h"
#include "platform/mecab_reading.h"
#include "reading/converter.h"
#include "reading/guess_rewriter.h"
#include "text/char_class.h"
#include "text/codec.h"
#include "text/utf16.h"

namespace tsuzurion {
namespace {

bool AllKanji(std::u16string_view text) {
  for (size_t at = 0; at < text.size();) {
    const auto [c, units] = CodePointAt(text, at);
    if (!IsKanji(c))
      return false;
    at += units;
  }
  return !text.empty();
}

struct Tally {
  size_t words = 0, right = 0;
};

int Run(int argc, char** argv) {
  const std::optional<std::string> corpus = ReadCorpus(argc, argv, "guess_eval");
  if (!corpus)
    return 0;
  const bool misses = argc > 2 && std::strcmp(argv[2], "misses") == 0;
  const KanjiTable& table = DefaultNamesSource().Kanji();
  if (table.Empty()) {
    std::printf("guess_eval: no KANJIDIC; nothing to measure\n");
    return 0;
  }
  const std::unique_ptr<IFELanguageFactory> mecab = MakeMeCabFactory();
  const ConverterSources sources(*mecab);
  Converter converter(sources);
  ConvertRequest request;
  request.romanize = false;
  request.segments = true;
  const ConvertResult result = converter.Convert(Utf8ToUtf16(*corpus), request);
  // Each word once: its reading, and the kana after it the first time it was seen.
  std::map<std::u16string, std::pair<std::u16string, std::u16string>> words;
  for (size_t i = 0; i < result.segments.size(); ++i) {
    const ConvertedSegment& s = result.segments[i];
    if (s.source != SegmentSource::Dictionary || !AllKanji(s.surface) || s.reading.empty())
      continue;
    const std::u16string next =
        i + 1 < result.segments.size() ? result.segments[i + 1].reading : std::u16string();
    words.try_emplace(s.surface, s.reading, next);
  }
  Tally alone, compound;
  for (const auto& [surface, seen] : words) {
    const bool one = CodePointAt(surface, 0).second == surface.size();
    const std::u16string guess = GuessWordReading(
        surface, table, one ? GuessContext::Alone : GuessContext::Compound, seen.second);
    Tally& tally = one ? alone : compound;
    ++tally.words;
    if (guess == seen.first)
      ++tally.right;
    else if (misses)
      std::printf("%s\t%s\t%s\n", Utf16ToUtf8(surface).c_str(), Utf16ToUtf8(seen.first).c_str(),
                  Utf16ToUtf8(guess).c_str());
  }
  const auto show = [](const char* what, const Tally& t) {
    std::printf("%-28s %6zu words, %5.1f%% guessed as the analyser reads them\n", what, t.words,
                t.words ? 100.0 * static_cast<double>(t.right) / static_cast<double>(t.words) : 0);
  };
  show("one kanji", alone);
  show("two or more kanji", compound);
  return 0;
}

}  // namespace
}  // namespace tsuzurion

int main(int argc, char** argv) {
  return tsuzurion::Run(argc, argv);
}
