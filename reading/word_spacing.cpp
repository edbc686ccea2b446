#include "reading/word_spacing.h"

#include <algorithm>

#include "reading/segments.h"

namespace tsuzurion {
namespace {

// The first and the second field of a part of speech (名詞,接尾,地域 → 名詞 and 接尾).
struct Kind {
  std::u16string_view major, minor;
};

Kind KindOf(const Morpheme& m) {
  const std::u16string_view pos = m.partOfSpeech;
  const size_t comma = pos.find(u',');
  if (comma == std::u16string_view::npos)
    return {pos, {}};
  const std::u16string_view rest = pos.substr(comma + 1);
  return {pos.substr(0, comma), rest.substr(0, rest.find(u','))};
}

// A morpheme that belongs to the word before it: an auxiliary (ます, た), a suffix (都, さん,
// させ), a conjunctive particle (て, ば) and a verb or adjective that only follows another
// (いる in 読んでいる).
bool JoinsTheWordBefore(const Kind& kind) {
  if (kind.major == u"助動詞" || kind.minor == u"接尾")
    return true;
  if (kind.major == u"助詞")
    return kind.minor == u"接続助詞";
  return (kind.major == u"動詞" || kind.major == u"形容詞") && kind.minor == u"非自立";
}

bool IsMark(const Kind& kind) {
  return kind.major == u"記号";
}
bool IsOpeningBracket(const Kind& kind) {
  return kind.major == u"記号" && kind.minor == u"括弧開";
}

// Whether a blank goes between `before` and `after`.
bool BreaksBetween(const Morpheme& before, const Morpheme& after) {
  if (before.between || after.between || before.partOfSpeech.empty() || after.partOfSpeech.empty())
    return false;
  const Kind first = KindOf(before), second = KindOf(after);
  if (first.major == u"接頭詞" || IsOpeningBracket(first))
    return false;
  if (IsMark(second) && !IsOpeningBracket(second))
    return false;
  if (JoinsTheWordBefore(second))
    return false;
  // A blank after っ would be copied by the っ rule.
  return !before.reading.ends_with(u'っ');
}

// A word a rewriter read together with the one before it (a number read as a whole) reads as
// nothing and joins that word.
template <typename Word>
std::vector<std::size_t> BreaksOf(const std::vector<Word>& words) {
  std::vector<std::size_t> breaks;
  std::size_t at = 0;
  const Morpheme* before = nullptr;
  for (const Word& word : words) {
    if (before && word.reading.empty() && !word.between)
      continue;
    if (before && at > 0 && BreaksBetween(*before, word))
      breaks.push_back(at);
    at += word.reading.size();
    before = &word;
  }
  return breaks;
}

template <typename Word>
std::u16string SpacedReadingOf(std::u16string_view reading, const std::vector<Word>& analysis) {
  std::u16string analysed;
  for (const Word& word : analysis)
    analysed += word.reading;
  const std::vector<std::size_t> breaks = BreaksOf(analysis);
  // The stretches both readings share: a common start and a common end that do not overlap.
  const std::size_t shortest = std::min(reading.size(), analysed.size());
  std::size_t head = 0;
  while (head < shortest && reading[head] == analysed[head])
    ++head;
  std::size_t tail = 0;
  while (tail < shortest - head &&
         reading[reading.size() - 1 - tail] == analysed[analysed.size() - 1 - tail])
    ++tail;
  std::u16string out;
  out.reserve(reading.size() + breaks.size());
  std::size_t copied = 0;
  for (const std::size_t at : breaks) {
    std::size_t place;
    if (at <= head)
      place = at;
    else if (at >= analysed.size() - tail)
      place = reading.size() - (analysed.size() - at);
    else
      continue;  // inside the rewritten stretch
    if (place < copied)
      continue;
    out.append(reading.substr(copied, place - copied));
    out.push_back(u' ');
    copied = place;
  }
  out.append(reading.substr(copied));
  return out;
}

}  // namespace

std::vector<std::size_t> WordBreaks(const std::vector<Morpheme>& morphemes) {
  return BreaksOf(morphemes);
}
std::vector<std::size_t> WordBreaks(const std::vector<Segment>& segments) {
  return BreaksOf(segments);
}

std::u16string SpacedReading(std::u16string_view reading, const std::vector<Morpheme>& analysis) {
  return SpacedReadingOf(reading, analysis);
}
std::u16string SpacedReading(std::u16string_view reading, const std::vector<Segment>& segments) {
  return SpacedReadingOf(reading, segments);
}

}  // namespace tsuzurion
