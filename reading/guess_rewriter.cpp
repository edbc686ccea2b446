#include "reading/guess_rewriter.h"

#include <algorithm>
#include <span>
#include <vector>

#include "text/char_class.h"
#include "text/utf16.h"

namespace tsuzurion {
namespace {

constexpr std::u16string_view kUnvoiced = u"かきくけこさしすせそたちつてとはひふへほ";
constexpr std::u16string_view kVoiced = u"がぎぐげござじずぜぞだぢづでどばびぶべぼ";
constexpr std::u16string_view kSemiVoiced = u"ぱぴぷぺぽ";

// How much each kind of reading counts where the kanji stands (a reading of several kinds takes
// the best); how much the share of the sources' names that read the kanji so adds (a reading all
// names take multiplies its weight by 1 + count); and how much likelier each earlier reading of
// KANJIDIC's order is (its commoner ones first). Measured with bench/guess_eval on the words the
// analyser reads: the names' shares mislead in compounds, whose kanji names read otherwise.
struct KindWeights {
  double on, word_kun, other_kun, name, learned, count, order;
};
constexpr KindWeights kCompoundWeights{4.0, 1.5, 1.5, 0.5, 0.3, 0.0, 0.5};
constexpr KindWeights kAloneWeights{2.0, 4.0, 0.5, 0.5, 0.3, 1.0, 0.3};
// A kun stem whose inflection the kana after the kanji begin (援けに: たす.ける) is the reading.
constexpr double kInflectionWeight = 6.0;

bool IsKun(const KanjiTable::Record& r) {
  return (r.kinds & kKunReading) != 0;
}

// A kun reading that is a word by itself: neither the stem of a longer one (描.く: えが) nor that
// stem with its inflection (えがく).
bool IsWordKun(const KanjiTable::Record& r, std::span<const KanjiTable::Record> records,
               const KanjiTable& table) {
  if (!IsKun(r))
    return false;
  const std::u16string_view reading = table.ReadingOf(r);
  for (const KanjiTable::Record& other : records) {
    const std::u16string_view o = table.ReadingOf(other);
    if (&other == &r || !IsKun(other) || o.size() == reading.size())
      continue;
    if (o.starts_with(reading) || reading.starts_with(o))
      return false;
  }
  return true;
}

// Whether `r` is a kun stem that a longer kun reading of the kanji continues with the first of
// the kana `following` it.
bool StemBeforeInflection(const KanjiTable::Record& r, std::span<const KanjiTable::Record> records,
                          const KanjiTable& table, std::u16string_view following) {
  if (!IsKun(r) || following.empty())
    return false;
  const std::u16string_view stem = table.ReadingOf(r);
  for (const KanjiTable::Record& other : records) {
    const std::u16string_view o = table.ReadingOf(other);
    if (IsKun(other) && o.size() > stem.size() && o.starts_with(stem) &&
        o[stem.size()] == following.front())
      return true;
  }
  return false;
}

double KindWeight(const KanjiTable::Record& r, std::span<const KanjiTable::Record> records,
                  const KanjiTable& table, const KindWeights& weights,
                  std::u16string_view following) {
  if (StemBeforeInflection(r, records, table, following))
    return kInflectionWeight;
  double weight = 0;
  if (r.kinds & kOnReading)
    weight = std::max(weight, weights.on);
  if (IsKun(r))
    weight = std::max(weight, IsWordKun(r, records, table) ? weights.word_kun : weights.other_kun);
  if (r.kinds & kNameReading)
    weight = std::max(weight, weights.name);
  if (r.kinds & kLearnedReading)
    weight = std::max(weight, weights.learned);
  return weight;
}

struct Choice {
  std::u16string reading;
  bool on = false;
};

// The likeliest reading of one kanji, or none when `table` gives it none; `following`: the kana
// right after it.
Choice ChooseReading(char32_t kanji, const KanjiTable& table, GuessContext context,
                     std::u16string_view following) {
  const std::span<const KanjiTable::Record> records = table.RecordsOf(kanji);
  const KindWeights& weights = context == GuessContext::Compound ? kCompoundWeights : kAloneWeights;
  double total = 0;
  for (const KanjiTable::Record& r : records)
    total += r.counts[0] + r.counts[1] + r.counts[2];
  const KanjiTable::Record* best = nullptr;
  double best_score = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const KanjiTable::Record& r = records[i];
    if (r.reading_length == 0)
      continue;
    const double share = total > 0 ? (r.counts[0] + r.counts[1] + r.counts[2]) / total : 0;
    const double score = KindWeight(r, records, table, weights, following) *
                         (1 + weights.count * share) / (1 + weights.order * static_cast<double>(i));
    if (score > best_score) {
      best = &r;
      best_score = score;
    }
  }
  if (!best)
    return {};
  // A reading both on and kun counts as on, for the sound changes.
  return {std::u16string(table.ReadingOf(*best)), (best->kinds & kOnReading) != 0};
}

bool HasVoiced(std::u16string_view reading) {
  for (const char16_t c : reading) {
    if (kVoiced.find(c) != std::u16string_view::npos ||
        kSemiVoiced.find(c) != std::u16string_view::npos)
      return true;
  }
  return false;
}

// The sound changes where `next` follows `previous` in a compound: a final つ or ち before an
// unvoiced k, s, t or h, and a final く or き before k, becomes っ (an h after it a p); a kun
// second part is voiced unless it holds a voiced sound already.
void JoinSounds(Choice& previous, Choice& next) {
  const std::u16string_view unvoiced_ksth = kUnvoiced;
  const size_t first =
      next.reading.empty() ? std::u16string_view::npos : unvoiced_ksth.find(next.reading.front());
  if (first == std::u16string_view::npos || previous.reading.empty())
    return;
  const char16_t last = previous.reading.back();
  if (previous.on && next.on) {
    if (previous.reading.size() < 2)
      return;
    const bool k_row = first < 5, h_row = first >= 15;
    if (last == u'つ' || last == u'ち' || ((last == u'く' || last == u'き') && k_row)) {
      previous.reading.back() = u'っ';
      if (h_row)
        next.reading.front() = kSemiVoiced[first - 15];
    }
    return;
  }
  if (!previous.on && !next.on && !HasVoiced(next.reading))
    next.reading.front() = kVoiced[first];
}

}  // namespace

std::u16string GuessWordReading(std::u16string_view run, const KanjiTable& table,
                                GuessContext context, std::u16string_view following) {
  std::vector<Choice> choices;
  char32_t previous = 0;
  for (size_t at = 0; at < run.size();) {
    const auto [c, units] = CodePointAt(run, at);
    at += units;
    const std::u16string_view after = at == run.size() ? following : std::u16string_view();
    if (c == U'々' && previous != 0) {
      choices.push_back(ChooseReading(previous, table, context, after));
    } else {
      choices.push_back(ChooseReading(c, table, context, after));
      previous = c;
    }
    if (choices.back().reading.empty())
      return {};
  }
  std::u16string reading;
  for (size_t i = 0; i < choices.size(); ++i) {
    if (i + 1 < choices.size())
      JoinSounds(choices[i], choices[i + 1]);
    reading += choices[i].reading;
  }
  return reading;
}

namespace {

// Whether the segment's neighbour touches it with a kanji (加圧: 加 read, 圧 not), so that an
// unread kanji at that edge is part of a compound.
bool EndsInKanji(const Segment& s) {
  if (s.surface.empty())
    return false;
  size_t at = s.surface.size() - 1;
  if (at > 0 && IsLowSurrogate(s.surface[at]))
    --at;
  return IsKanji(CodePointAt(s.surface, at).first);
}
bool StartsWithKanji(const Segment& s) {
  return !s.surface.empty() && IsKanji(CodePointAt(s.surface, 0).first);
}

bool HoldsIdeograph(std::u16string_view reading) {
  for (size_t at = 0; at < reading.size();) {
    const auto [c, units] = CodePointAt(reading, at);
    if (IsIdeograph(c))
      return true;
    at += units;
  }
  return false;
}

// Whether `c` can be read from `table`: a kanji it lists, or 々 after one.
bool Readable(char32_t c, char32_t previous, const KanjiTable& table) {
  return c == U'々' ? previous != 0 && table.Contains(previous) : table.Contains(c);
}

// `reading` with each run of kanji that `table` reads replaced by its guess; kanji it does not
// list stay as typed. `compound_before` and `compound_after`: the neighbouring segments touch the
// reading's ends with kanji; `next`: the next segment's reading.
bool GuessRuns(std::u16string& reading, const KanjiTable& table, bool compound_before,
               bool compound_after, std::u16string_view next) {
  std::u16string out;
  bool changed = false;
  for (size_t at = 0; at < reading.size();) {
    const auto [c, units] = CodePointAt(reading, at);
    if (!IsIdeograph(c)) {
      out.append(reading, at, units);
      at += units;
      continue;
    }
    const size_t begin = at;
    while (at < reading.size() && IsIdeograph(CodePointAt(reading, at).first))
      at += CodePointAt(reading, at).second;
    const std::u16string_view run = std::u16string_view(reading).substr(begin, at - begin);
    const bool compound = run.size() > units || (begin == 0 && compound_before) ||
                          (at == reading.size() && compound_after);
    const GuessContext context = compound ? GuessContext::Compound : GuessContext::Alone;
    const std::u16string_view following =
        at == reading.size() ? next : std::u16string_view(reading).substr(at);
    // The readable stretches of the run, each guessed; the others as typed.
    char32_t previous = 0;
    for (size_t i = 0; i < run.size();) {
      const size_t from = i;
      while (i < run.size() && Readable(CodePointAt(run, i).first, previous, table)) {
        const char32_t k = CodePointAt(run, i).first;
        previous = k == U'々' ? previous : k;
        i += CodePointAt(run, i).second;
      }
      if (i > from) {
        out += GuessWordReading(run.substr(from, i - from), table, context,
                                i == run.size() ? following : std::u16string_view());
        changed = true;
        continue;
      }
      const auto [k, n] = CodePointAt(run, i);
      previous = k == U'々' ? previous : 0;
      out.append(run.substr(i, n));
      i += n;
    }
  }
  if (changed)
    reading = std::move(out);
  return changed;
}

}  // namespace

void GuessRewriter::Rewrite(PieceSegments& piece, RewriteContext& /*context*/) {
  std::vector<Segment>& segments = piece.segments;
  const KanjiTable* table = nullptr;
  for (size_t i = 0; i < segments.size(); ++i) {
    Segment& s = segments[i];
    if (s.name_blank || !HoldsIdeograph(s.reading))
      continue;
    if (!table)
      table = &source_.Kanji();
    if (table->Empty())
      return;
    const bool before = i > 0 && !segments[i - 1].between && EndsInKanji(segments[i - 1]);
    const bool after =
        i + 1 < segments.size() && !segments[i + 1].between && StartsWithKanji(segments[i + 1]);
    const std::u16string_view next =
        i + 1 < segments.size() ? std::u16string_view(segments[i + 1].reading) : u"";
    if (GuessRuns(s.reading, *table, before, after, next))
      s.source = SegmentSource::Guess;
  }
}

}  // namespace tsuzurion
