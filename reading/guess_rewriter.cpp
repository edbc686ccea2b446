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

// GuessWordReading after `lead`, the kanji just before the run as it was read (a 々 opening the
// run repeats it); its reading joins the run's sounds but is not part of the result.
std::u16string GuessAfter(std::u16string_view run, const KanjiTable& table, GuessContext context,
                          std::u16string_view following, char32_t lead_kanji, const Choice& lead) {
  std::vector<Choice> choices;
  char32_t previous = lead_kanji;
  if (lead_kanji != 0)
    choices.push_back(lead);
  for (size_t at = 0; at < run.size();) {
    const auto [c, units] = CodePointAt(run, at);
    at += units;
    const std::u16string_view after = at == run.size() ? following : std::u16string_view();
    if (c == U'々' && lead_kanji != 0 && previous == lead_kanji) {
      choices.push_back(lead);  // as the kanji before was read, not as the table would have it
    } else if (c == U'々' && previous != 0) {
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
    if (i > 0 || lead_kanji == 0)
      reading += choices[i].reading;
  }
  return reading;
}

}  // namespace

std::u16string GuessWordReading(std::u16string_view run, const KanjiTable& table,
                                GuessContext context, std::u16string_view following) {
  return GuessAfter(run, table, context, following, 0, {});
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

// The kanji that ends the segment before and how it reads, for a 々 that opens the next one:
// as read when that segment is the kanji alone, else as the table would read it.
struct Lead {
  char32_t kanji = 0;
  Choice choice;
};

bool IsOnReading(char32_t kanji, std::u16string_view reading, const KanjiTable& table) {
  for (const KanjiTable::Record& r : table.RecordsOf(kanji)) {
    if ((r.kinds & kOnReading) && table.ReadingOf(r) == reading)
      return true;
  }
  return false;
}

// The lead of segments[i]: the last kanji of the words before it, past words of 々 alone
// (彁 々 々: 彁).
Lead LeadOf(const std::vector<Segment>& segments, size_t i, const KanjiTable& table) {
  for (size_t j = i; j-- > 0 && !segments[j].between;) {
    const Segment& before = segments[j];
    const std::u16string_view surface =
        std::u16string_view(before.surface).substr(0, before.surface.find_last_not_of(u'々') + 1);
    if (surface.empty())
      continue;
    size_t at = surface.size() - 1;
    if (at > 0 && IsLowSurrogate(surface[at]))
      --at;
    const char32_t kanji = CodePointAt(surface, at).first;
    if (!IsKanji(kanji))
      return {};
    if (surface.size() == before.surface.size() && at == 0 && !before.reading.empty() &&
        !HoldsIdeograph(before.reading))
      return {kanji, {before.reading, IsOnReading(kanji, before.reading, table)}};
    if (!table.Contains(kanji))
      return {};
    return {kanji, ChooseReading(kanji, table, GuessContext::Compound, {})};
  }
  return {};
}

// One run of kanji into `out`: its readable stretches, each guessed, and the others as typed;
// whether any was guessed. A 々 reads as the kanji before it: a kanji the table lists, or
// `lead_kanji` (the lead at the reading's start, else 0).
bool GuessRun(std::u16string_view run, const KanjiTable& table, GuessContext context,
              std::u16string_view following, char32_t lead_kanji, const Choice& lead_choice,
              std::u16string& out) {
  bool changed = false;
  char32_t previous = lead_kanji;
  const auto readable = [&](char32_t k) {
    if (k != U'々')
      return table.Contains(k);
    return previous != 0 && (table.Contains(previous) || previous == lead_kanji);
  };
  for (size_t i = 0; i < run.size();) {
    const size_t from = i;
    // Only a 々 opening the reading is read with the segment before; a kanji there is not
    // joined to it (the segment before keeps its own reading).
    const char32_t leading = from == 0 && CodePointAt(run, 0).first == U'々' ? lead_kanji : 0;
    while (i < run.size() && readable(CodePointAt(run, i).first)) {
      const char32_t k = CodePointAt(run, i).first;
      previous = k == U'々' ? previous : k;
      i += CodePointAt(run, i).second;
    }
    const std::u16string_view stretch = run.substr(from, i - from);
    const std::u16string guess =
        stretch.empty()
            ? std::u16string()
            : GuessAfter(stretch, table, context,
                         i == run.size() ? following : std::u16string_view(), leading, lead_choice);
    if (!guess.empty()) {
      out += guess;
      changed = true;
      continue;
    }
    out.append(stretch);
    if (i > from)
      continue;
    const auto [k, n] = CodePointAt(run, i);
    previous = k == U'々' ? previous : 0;
    out.append(run.substr(i, n));
    i += n;
  }
  return changed;
}

// `reading` with each run of kanji that `table` reads replaced by its guess; kanji it does not
// list stay as typed. `compound_before` and `compound_after`: the neighbouring segments touch the
// reading's ends with kanji; `next`: the next segment's reading; `lead`: what a 々 opening the
// reading repeats.
bool GuessRuns(std::u16string& reading, const KanjiTable& table, bool compound_before,
               bool compound_after, std::u16string_view next, const Lead& lead) {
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
    const char32_t lead_kanji = begin == 0 ? lead.kanji : 0;
    if (GuessRun(run, table, context, following, lead_kanji, lead.choice, out))
      changed = true;
  }
  if (changed)
    reading = std::move(out);
  return changed;
}

}  // namespace

void GuessRewriter::Rewrite(PieceSegments& piece, RewriteContext& context) {
  if (!MayHoldUnread(piece))
    return;  // the analyser read every kanji, as it does in most pieces
  // A piece read whole is read by its words only where its reading holds a kanji left unread.
  const auto unread = [](const Segment& s) { return !s.name_blank && HoldsIdeograph(s.reading); };
  if (!piece.analysed && (std::none_of(piece.segments.begin(), piece.segments.end(), unread) ||
                          !context.AnalyseWords(piece)))
    return;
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
    const Lead lead = LeadOf(segments, i, *table);
    if (GuessRuns(s.reading, *table, before, after, next, lead))
      s.source = SegmentSource::Guess;
  }
}

}  // namespace tsuzurion
