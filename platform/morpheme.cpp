/*
 * Normalises text for the analyser, and gives MorphemeAnalyzer its default ways to return a
 * result. Each default runs Analyze or AnalyzeForReading into a vector of its own, then moves or
 * joins what came back, even when the analysis failed, and passes on the success flag. An analyser
 * that overrides them can do without that vector.
 */
#include "platform/morpheme.h"

#include <algorithm>
#include <utility>

namespace tsuzurion {
namespace {

// Half-width katakana U+FF66..U+FF9F widened; the half-width punctuation before them stays as
// typed, since MeCab leaves it alone anyway.
constexpr char16_t kHalfwidthFirst = 0xFF66;
constexpr char16_t kHalfwidthLast = 0xFF9F;
// Indexed by the distance from U+FF66: ｱ (U+FF71) is 11 on, which gives ア.
constexpr std::u16string_view kWidened =
    u"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモ"
    u"ヤユヨラリルレロワン゛゜";
static_assert(kWidened.size() == kHalfwidthLast - kHalfwidthFirst + 1);
constexpr char16_t kHalfwidthVoiced = 0xFF9E;
constexpr char16_t kHalfwidthSemiVoiced = 0xFF9F;
// The katakana `base` with the (semi-)voiced mark, or 0 when it takes none.
char16_t WithMark(char16_t base, bool semi_voiced) {
  // Unicode lists this row in threes, plain, voiced, semi-voiced: ヒ is 3 past ハ, so ビ is one on
  // and ピ two.
  const bool ha_row = base >= u'ハ' && base <= u'ホ' && (base - u'ハ') % 3 == 0;
  if (semi_voiced)
    return ha_row ? static_cast<char16_t>(base + 2) : 0;
  if (ha_row)
    return static_cast<char16_t>(base + 1);
  if (base >= u'カ' && base <= u'チ' && (base - u'カ') % 2 == 0)
    return base + 1;
  // The small ッ after ヂ shifts the even steps, so these three are tested by name.
  if (base == u'ツ' || base == u'テ' || base == u'ト')
    return base + 1;
  if (base == u'ウ')
    return u'ヴ';
  if (base == u'ワ')
    return u'ヷ';
  if (base == u'ヲ')
    return u'ヺ';
  return 0;
}

}  // namespace

NameKind Morpheme::Name() const {
  return NameKindOf(partOfSpeech);
}

NameKind NameKindOf(std::u16string_view pos) {
  // The longer prefixes come first, or the plain 人名 test would take surnames and given names too.
  if (pos.starts_with(u"名詞,固有名詞,人名,姓"))
    return NameKind::Surname;
  if (pos.starts_with(u"名詞,固有名詞,人名,名"))
    return NameKind::GivenName;
  if (pos.starts_with(u"名詞,固有名詞,人名"))
    return NameKind::Person;
  if (pos.starts_with(u"名詞,固有名詞,地域"))
    return NameKind::Place;
  return NameKind::None;
}

bool MorphemeAnalyzer::AnalyzeInto(std::u16string_view text, bool readings_only,
                                   MorphemeSlots& out) {
  std::vector<Morpheme> morphemes;
  const bool analysed =
      readings_only ? AnalyzeForReading(text, morphemes) : Analyze(text, morphemes);
  for (std::size_t i = 0; i < morphemes.size(); ++i)
    out.Slot(i) = std::move(morphemes[i]);
  // Slots left from a longer earlier result go: 3 morphemes over 5 old ones drop the last 2.
  out.Truncate(morphemes.size());
  return analysed;
}

bool MorphemeAnalyzer::ReadingOf(std::u16string_view text, std::u16string& reading) {
  std::vector<Morpheme> morphemes;
  const bool analysed = AnalyzeForReading(text, morphemes);
  reading = JoinReadings(morphemes);
  return analysed;
}

bool MorphemeAnalyzer::ReadingWithWords(std::u16string_view text, std::u16string& reading,
                                        WordListener& words) {
  std::vector<Morpheme> morphemes;
  const bool analysed = Analyze(text, morphemes);
  reading.clear();
  for (const Morpheme& m : morphemes) {
    reading += m.reading;
    words.Heard(m.reading, m.pronunciation, m.partOfSpeech);
  }
  return analysed;
}

std::u16string JoinReadings(const std::vector<Morpheme>& morphemes) {
  size_t size = 0;
  for (const Morpheme& m : morphemes)
    size += m.reading.size();
  std::u16string reading;
  reading.reserve(size);
  for (const Morpheme& m : morphemes)
    reading += m.reading;
  return reading;
}

std::u16string NormalizeForAnalysis(std::u16string_view text) {
  std::u16string out;
  NormalizeForAnalysisInto(text, out);
  return out;
}

void NormalizeForAnalysisInto(std::u16string_view text, std::u16string& out) {
  // Everything the analyser changes is at U+DB40 or above: the text up to there is copied whole.
  const auto first = std::find_if(text.begin(), text.end(), [](char16_t c) { return c >= 0xDB40; });
  out.assign(text.begin(), first);
  for (size_t i = static_cast<size_t>(first - text.begin()); i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xFE00 && c <= 0xFE0F)
      continue;
    // U+E0100..U+E01EF
    if (c == 0xDB40 && i + 1 < text.size() && text[i + 1] >= 0xDD00 && text[i + 1] <= 0xDDEF) {
      // Steps over the low half; the loop steps over the high one. A 0xDB40 with another partner
      // or none is kept.
      ++i;
      continue;
    }
    if (c < kHalfwidthFirst || c > kHalfwidthLast) {
      out += c;
      continue;
    }
    // The mark looks at what is already written, so its base is wide by now: ｶﾞ becomes カ, then ガ.
    // A mark with no base to join falls through and is written as ゛ or ゜.
    if ((c == kHalfwidthVoiced || c == kHalfwidthSemiVoiced) && !out.empty()) {
      if (const char16_t marked = WithMark(out.back(), c == kHalfwidthSemiVoiced)) {
        out.back() = marked;
        continue;
      }
    }
    out += kWidened[c - kHalfwidthFirst];
  }
}

}  // namespace tsuzurion
