#include "sources/kanji_alignment.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "sources/parallel.h"
#include "text/char_class.h"
#include "text/utf16.h"

namespace tsuzurion {
namespace {

constexpr double kNever = -std::numeric_limits<double>::infinity();
// How much a listed reading counts before any name shows it, and the price of each change.
constexpr double kListedPrior = 2.0;
// How many counts at one end of names the counts anywhere weigh as (KanjiOptions).
constexpr double kEndPrior = 5.0;
constexpr double kVoicedCost = -1.0;                   // 山田: た → だ
constexpr double kSemiVoicedCost = -2.5;               // 一平: へ → ぺ
constexpr double kGeminateCost = -1.2;                 // 一茶: いち → いっ
constexpr double kUnknownCost = -9.0;                  // a reading no source gives
constexpr double kLinkKanaCost[] = {0.0, -1.5, -3.0};  // ヶ read が, か, け

constexpr uint32_t kNoRecord = std::numeric_limits<uint32_t>::max();
// The readings Guess keeps after each character: what the five best need, with room for them.
constexpr size_t kGuessBeam = 20;

struct Option {
  std::u16string text;  // what it reads in the name, sound change included
  std::u16string base;
  double score;
  bool learned = false;         // a reading only the names show
  uint32_t record = kNoRecord;  // the kanji table's record of `base`; none for a kana
};

// The voiced form of a kana (か → が), or 0.
char16_t Voiced(char16_t c) {
  if ((c >= u'か' && c <= u'ぢ' && (c - u'か') % 2 == 0) || c == u'つ' || c == u'て' || c == u'と')
    return static_cast<char16_t>(c + 1);
  if (c >= u'は' && c <= u'ほ' && (c - u'は') % 3 == 0)
    return static_cast<char16_t>(c + 1);
  return 0;
}

char16_t SemiVoiced(char16_t c) {
  if (c >= u'は' && c <= u'ほ' && (c - u'は') % 3 == 0)
    return static_cast<char16_t>(c + 2);
  return 0;
}

bool Geminates(char16_t c) {
  return c == u'つ' || c == u'く' || c == u'ち' || c == u'き';
}

// The forms a listed reading takes inside a name.
void AddForms(std::u16string_view base, double score, bool learned, uint32_t record, bool first,
              bool last, std::vector<Option>& out) {
  const std::u16string plain(base);
  out.push_back({plain, plain, score, learned, record});
  std::vector<std::pair<std::u16string, double>> starts = {{plain, score}};
  if (!first) {
    if (const char16_t v = Voiced(base[0])) {
      std::u16string voiced = plain;
      voiced[0] = v;
      out.push_back({voiced, plain, score + kVoicedCost, learned, record});
      starts.push_back({voiced, score + kVoicedCost});
    }
    if (const char16_t p = SemiVoiced(base[0])) {
      std::u16string semi = plain;
      semi[0] = p;
      out.push_back({semi, plain, score + kSemiVoicedCost, learned, record});
      starts.push_back({semi, score + kSemiVoicedCost});
    }
  }
  if (!last && base.size() >= 2 && Geminates(base.back())) {
    for (auto& [text, s] : starts) {
      std::u16string short_form = text;
      short_form.back() = u'っ';
      out.push_back({short_form, plain, s + kGeminateCost, learned, record});
    }
  }
}

// A record's count at `place` and `end`; none elsewhere, where the counts anywhere decide.
uint32_t CountAt(const KanjiTable::Record& r, NamePlace place, NameEnd end) {
  return end == NameEnd::Elsewhere ? 0 : r.counts[CountSlot(place, end)];
}

// The options of a kanji: its readings with their log-probability at `place`, where it stands in
// the name. The counts at that end of names decide as far as there are many of them; the kanji's
// counts anywhere in names fill in for few.
void KanjiOptions(char32_t kanji, const KanjiTable& table, NamePlace place, bool first, bool last,
                  std::vector<Option>& out) {
  const auto records = table.RecordsOf(kanji);
  const NameEnd end = NameEndOf(first, last);
  double total = 0, total_here = 0;
  for (const KanjiTable::Record& r : records) {
    const bool listed = (r.kinds & ~kLearnedReading) != 0;
    total += r.counts[static_cast<size_t>(place)] + (listed ? kListedPrior : 0.0);
    total_here += CountAt(r, place, end);
  }
  if (total <= 0)
    return;
  for (const KanjiTable::Record& r : records) {
    const bool listed = (r.kinds & ~kLearnedReading) != 0;
    const double weight = r.counts[static_cast<size_t>(place)] + (listed ? kListedPrior : 0.0);
    if (weight <= 0 || table.ReadingOf(r).empty())  // empty only in a damaged cache
      continue;
    const double anywhere = weight / total;
    const double here = (CountAt(r, place, end) + kEndPrior * anywhere) / (total_here + kEndPrior);
    AddForms(table.ReadingOf(r), std::log(here), !listed,
             static_cast<uint32_t>(&r - table.Records().data()), first, last, out);
  }
}

struct Character {
  size_t begin, end;  // code units in the surface
  const std::vector<Option>* options;
  bool kanji = false;
};

// at(i, j, u) of the aligner: the best score reading the first i characters as the first j kana
// with u unknown readings, and where it came from.
struct AlignStep {
  double score = kNever;
  size_t from_j = 0, from_u = 0;
  int option = -1;  // -1 for an unknown reading
};

// The options of every kanji of a table in each position, made on several threads before the
// names are aligned, then only read, so that the threads that align share them.
class PreparedOptions {
 public:
  PreparedOptions(const KanjiTable& table, NamePlace place) {
    for (const KanjiTable::Record& r : table.Records()) {
      if (r.kanji >= KanjiTable::kNameSpellingsKey)
        break;
      if (kanji_.empty() || kanji_.back() != r.kanji)
        kanji_.push_back(r.kanji);
    }
    made_.resize(kanji_.size() * kPositions);
    const size_t parts = PartsFor(made_.size() * 64);
    ForEachPart(parts, [&](size_t part) {
      const size_t end = PartBegin(kanji_.size(), parts, part + 1);
      for (size_t k = PartBegin(kanji_.size(), parts, part); k < end; ++k) {
        for (size_t position = 0; position < kPositions; ++position)
          KanjiOptions(kanji_[k], table, place, (position & 2) != 0, (position & 1) != 0,
                       made_[k * kPositions + position]);
      }
    });
  }
  // The options of `kanji` at that place in a name; null when the table does not list it.
  const std::vector<Option>* Find(char32_t kanji, bool first, bool last) const {
    const auto at = std::lower_bound(kanji_.begin(), kanji_.end(), kanji);
    if (at == kanji_.end() || *at != kanji)
      return nullptr;
    return &made_[static_cast<size_t>(at - kanji_.begin()) * kPositions + (first ? 2u : 0u) +
                  (last ? 1u : 0u)];
  }

 private:
  static constexpr size_t kPositions = 4;  // first or not, last or not
  std::vector<char32_t> kanji_;            // in order
  std::vector<std::vector<Option>> made_;
};

// The options of each kind of character, made once for each kanji and position (or taken from
// options prepared for several threads), and the aligner's working memory.
class Options {
 public:
  Options(const KanjiTable& table, NamePlace place, const PreparedOptions* prepared = nullptr)
      : table_(table), place_(place), prepared_(prepared) {}

  const std::vector<Option>* Kanji(char32_t kanji, bool first, bool last) {
    if (prepared_) {
      if (const std::vector<Option>* made = prepared_->Find(kanji, first, last))
        return made;
    }
    const uint64_t key = (uint64_t{kanji} << 2) | (first ? 2u : 0u) | (last ? 1u : 0u);
    auto [at, added] = memo_.try_emplace(key);
    if (added)
      KanjiOptions(kanji, table_, place_, first, last, at->second);
    return &at->second;
  }
  const std::vector<Option>* Kana(char32_t c) {
    auto [at, added] = memo_.try_emplace(uint64_t{1} << 40 | c);
    if (!added)
      return &at->second;
    if (c == U'ヶ' || c == U'ヵ' || c == U'ケ') {
      const char16_t* readings[] = {u"が", u"か", u"け"};
      for (size_t i = 0; i < 3; ++i)
        at->second.push_back({readings[i], readings[i], kLinkKanaCost[i]});
    } else if (c == U'ノ' || c == U'の') {
      at->second.push_back({u"の", u"の", 0.0});
    } else if (IsHiragana(c) || c == U'ー') {
      at->second.push_back({std::u16string(1, static_cast<char16_t>(c)), u"", 0.0});
    } else if (c >= U'ァ' && c <= U'ヶ') {
      at->second.push_back({std::u16string(1, static_cast<char16_t>(c - 0x60)), u"", 0.0});
    }
    return &at->second;
  }
  const KanjiTable& table() const { return table_; }
  // Forgets the kept options when they grow past a bound; only between names, while no
  // Character points into them.
  void Bound() {
    if (memo_.size() > kMaxKept)
      memo_.clear();
  }

  // Kept from one alignment to the next, so that aligning many names allocates little.
  std::vector<Character> characters;
  std::vector<AlignStep> steps;

 private:
  // Kanji in each of their positions (first, last, inside), with the kana: a few thousand cover
  // the names of any run, at tens of options each.
  static constexpr size_t kMaxKept = 8192;
  const KanjiTable& table_;
  NamePlace place_;
  const PreparedOptions* prepared_;
  std::unordered_map<uint64_t, std::vector<Option>> memo_;
};

// Whether the character at `at` stands between two kanji.
bool BetweenKanji(std::u16string_view surface, size_t at, size_t length) {
  return at > 0 && at + length < surface.size() && IsNameKanji(CodePointBefore(surface, at)) &&
         IsNameKanji(CodePointAt(surface, at + length).first);
}

// Every character of `surface` with its options; false when a character that is not a kanji
// has none (a kanji without readings still takes an unknown one).
bool CharactersOf(std::u16string_view surface, Options& options, std::vector<Character>& out) {
  out.clear();
  size_t at = 0;
  char32_t previous = 0;
  while (at < surface.size()) {
    const auto [c, length] = CodePointAt(surface, at);
    const bool first = at == 0, last = at + length == surface.size();
    Character ch{at, at + length, nullptr, IsNameKanji(c)};
    if (c == U'々' && previous != 0)
      ch.options = options.Kanji(previous, false, last);
    else if (ch.kanji)
      ch.options = options.Kanji(c, first, last);
    else if (c == U'ケ' && !BetweenKanji(surface, at, length))
      ch.options = options.Kana(U'け');  // katakana (ケン), not the link of 霞ケ浦
    else
      ch.options = options.Kana(c);
    if (!ch.kanji && ch.options->empty())
      return false;
    previous = ch.kanji && c != U'々' ? c : previous;
    out.push_back(ch);
    at += length;
  }
  return true;
}

// With `records`, also the kanji table's record each piece reads by (kNoRecord for an unknown
// reading or a kana).
std::optional<Alignment> Align(std::u16string_view surface, std::u16string_view reading,
                               Options& options, bool allow_unknown,
                               std::vector<uint32_t>* records = nullptr) {
  std::vector<Character>& chars = options.characters;
  if (surface.empty() || !CharactersOf(surface, options, chars))
    return std::nullopt;
  const size_t n = chars.size(), m = reading.size();
  const size_t unknowns = allow_unknown ? 2 : 1;
  using Step = AlignStep;
  std::vector<Step>& best = options.steps;
  best.assign((n + 1) * (m + 1) * unknowns, Step{});
  const auto at = [&](size_t i, size_t j, size_t u) -> Step& {
    return best[(i * (m + 1) + j) * unknowns + u];
  };
  at(0, 0, 0).score = 0;
  for (size_t i = 0; i < n; ++i) {
    const std::vector<Option>& choices = *chars[i].options;
    for (size_t j = 0; j <= m; ++j) {
      for (size_t u = 0; u < unknowns; ++u) {
        const Step& here = at(i, j, u);
        if (here.score == kNever)
          continue;
        const std::u16string_view rest = reading.substr(j);
        for (size_t o = 0; o < choices.size(); ++o) {
          const Option& option = choices[o];
          if (!rest.starts_with(option.text))
            continue;
          Step& next = at(i + 1, j + option.text.size(), u);
          if (here.score + option.score > next.score)
            next = {here.score + option.score, j, u, static_cast<int>(o)};
        }
        if (chars[i].kanji && u + 1 < unknowns) {
          for (size_t length = 1; length <= 4 && length <= rest.size(); ++length) {
            Step& next = at(i + 1, j + length, u + 1);
            if (here.score + kUnknownCost > next.score)
              next = {here.score + kUnknownCost, j, u, -1};
          }
        }
      }
    }
  }
  size_t end_u = 0;
  for (size_t u = 0; u < unknowns; ++u) {
    if (at(n, m, u).score > at(n, m, end_u).score)
      end_u = u;
  }
  if (at(n, m, end_u).score == kNever)
    return std::nullopt;
  Alignment alignment;
  alignment.score = at(n, m, end_u).score;
  alignment.pieces.resize(n);
  if (records)
    records->assign(n, kNoRecord);
  size_t j = m, u = end_u;
  for (size_t i = n; i-- > 0;) {
    const Step& step = at(i + 1, j, u);
    AlignedPiece& piece = alignment.pieces[i];
    piece.surface_begin = chars[i].begin;
    piece.surface_end = chars[i].end;
    piece.reading_begin = step.from_j;
    piece.reading_end = j;
    if (step.option < 0) {
      piece.unknown = true;
      piece.base = reading.substr(step.from_j, j - step.from_j);
    } else {
      const Option& option = (*chars[i].options)[static_cast<size_t>(step.option)];
      piece.base = option.base;
      piece.learned = option.learned;
      if (records)
        (*records)[i] = option.record;
    }
    j = step.from_j;
    u = step.from_u;
  }
  return alignment;
}

}  // namespace

bool IsNameLinkKana(char16_t c) {
  return c == u'ヶ' || c == u'ヵ' || c == u'ノ' || c == u'の';
}

bool KanjiReadsAs(const KanjiTable& table, char32_t kanji, std::u16string_view text, bool first,
                  bool last) {
  std::vector<Option> options;
  KanjiOptions(kanji, table, NamePlace::Given, first, last, options);
  return std::any_of(options.begin(), options.end(),
                     [&](const Option& o) { return !o.learned && o.text == text; });
}

std::optional<Alignment> AlignReading(std::u16string_view surface, std::u16string_view reading,
                                      const KanjiTable& table, NamePlace place,
                                      bool allow_unknown) {
  return NameAligner(table, place).Align(surface, reading, allow_unknown);
}

class KanjiOptionsMemo : public Options {
 public:
  using Options::Options;
};

NameAligner::NameAligner(const KanjiTable& table, NamePlace place)
    : memo_(std::make_unique<KanjiOptionsMemo>(table, place)) {}

NameAligner::~NameAligner() = default;

std::optional<Alignment> NameAligner::Align(std::u16string_view surface,
                                            std::u16string_view reading, bool allow_unknown) {
  memo_->Bound();
  return tsuzurion::Align(surface, reading, *memo_, allow_unknown);
}

bool NameAligner::CanGuess(std::u16string_view surface) {
  memo_->Bound();
  std::vector<Character> chars;
  return !surface.empty() && CharactersOf(surface, *memo_, chars) &&
         std::none_of(chars.begin(), chars.end(),
                      [](const Character& ch) { return ch.options->empty(); });
}

const KanjiTable& NameAligner::Table() const {
  return memo_->table();
}

NameAligners::NameAligners(const KanjiTable& table) : table_(table) {
  for (size_t place = 0; place < kNamePlaces; ++place)
    aligners_[place] = std::make_unique<NameAligner>(table, static_cast<NamePlace>(place));
}

namespace {

// The readings the kanji of a run of names take, with their counts at each place: a reading the
// table lists at its record, one it does not each (kanji, reading) once, in the order first seen
// (the table lists the readings it learns in that order).
class ReadingCounts {
 public:
  explicit ReadingCounts(const KanjiTable& table) : table_(table) {}

  // `record` is the table's record of the reading, kNoRecord when the aligner read it as unknown.
  void Add(char32_t kanji, uint32_t record, std::u16string_view reading, NamePlace place,
           NameEnd end) {
    if (record == kNoRecord)
      record = RecordOf(kanji, reading);
    KanjiTable::Counts one{};
    one[static_cast<size_t>(place)] = 1;
    if (end != NameEnd::Elsewhere)
      one[CountSlot(place, end)] = 1;
    if (record != kNoRecord) {
      if (listed_.empty())
        listed_.resize(table_.Size());
      for (size_t slot = 0; slot < kCountSlots; ++slot)
        listed_[record][slot] += one[slot];
      return;
    }
    AddNew(kanji, reading, one);
  }
  // The counts of every run, in their order: the listed ones added on several threads.
  static ReadingCounts Sum(std::vector<ReadingCounts>& runs, const KanjiTable& table) {
    ReadingCounts sum(table);
    sum.listed_.resize(table.Size());
    const size_t parts = PartsFor(table.Size() * runs.size());
    ForEachPart(parts, [&](size_t part) {
      const size_t begin = PartBegin(table.Size(), parts, part);
      const size_t end = PartBegin(table.Size(), parts, part + 1);
      for (const ReadingCounts& run : runs) {
        for (size_t i = begin; !run.listed_.empty() && i < end; ++i) {
          for (size_t slot = 0; slot < kCountSlots; ++slot)
            sum.listed_[i][slot] += run.listed_[i][slot];
        }
      }
    });
    for (const ReadingCounts& run : runs) {
      for (const KanjiTable::NewReading& n : run.learned_)
        sum.AddNew(n.kanji, n.reading, n.counts);
    }
    return sum;
  }
  void CountIn(KanjiTable& table) const { table.AddCounts(listed_, learned_); }

 private:
  uint32_t RecordOf(char32_t kanji, std::u16string_view reading) const {
    for (const KanjiTable::Record& r : table_.RecordsOf(kanji)) {
      if (table_.ReadingOf(r) == reading)
        return static_cast<uint32_t>(&r - table_.Records().data());
    }
    return kNoRecord;
  }
  void AddNew(char32_t kanji, std::u16string_view reading, const KanjiTable::Counts& counts) {
    key_.clear();
    AppendCodePoint(key_, kanji);
    key_ += reading;
    const auto [at, added] = index_.try_emplace(key_, learned_.size());
    if (added)
      learned_.push_back({kanji, std::u16string(reading), {}});
    for (size_t slot = 0; slot < kCountSlots; ++slot)
      learned_[at->second].counts[slot] += counts[slot];
  }

  const KanjiTable& table_;
  std::vector<KanjiTable::Counts> listed_;  // by record; empty until one is counted
  std::u16string key_;
  std::unordered_map<std::u16string, size_t> index_;  // key: the kanji, then the reading
  std::vector<KanjiTable::NewReading> learned_;
};

// The places a name's kinds count at.
void PlacesOf(uint16_t types, std::vector<NamePlace>& places) {
  places.clear();
  if (types & kListedSurname)
    places.push_back(NamePlace::Family);
  if (types & kListedAnyGiven)
    places.push_back(NamePlace::Given);
  if (types & (kListedPlace | kListedStation))
    places.push_back(NamePlace::Place);
}

// Counts the reading each kanji of the name `r` takes, at each place its kinds say.
void CountName(const NameIndex& index, const NameIndex::Record& r, Options& options,
               std::vector<NamePlace>& places, std::vector<uint32_t>& records,
               ReadingCounts& counts) {
  PlacesOf(r.types, places);
  if (places.empty())
    return;
  const std::u16string_view surface = index.CandidateOf(r);
  std::optional<Alignment> alignment = Align(surface, index.ReadingOf(r), options, false, &records);
  if (!alignment)
    alignment = Align(surface, index.ReadingOf(r), options, true, &records);
  if (!alignment)
    return;
  for (size_t i = 0; i < alignment->pieces.size(); ++i) {
    const AlignedPiece& piece = alignment->pieces[i];
    const char32_t c = CodePointAt(surface, piece.surface_begin).first;
    if (piece.base.empty() || c == U'々' || IsNameLinkKana(static_cast<char16_t>(c)) ||
        (c >= U'ぁ' && c <= U'ヶ'))
      continue;
    const NameEnd end = NameEndOf(piece.surface_begin == 0, piece.surface_end == surface.size());
    for (const NamePlace place : places)
      counts.Add(c, records[i], piece.base, place, end);
  }
}

// Guess's beam over a name's characters: after each character, the states kept (the state of the
// character before that each extends, and by which option). Only the readings of the last ones
// are carried along; the pieces are laid out at the end, for the states returned.
class GuessBeam {
 public:
  struct Kept {
    double score;
    size_t from, option;
  };
  std::vector<std::vector<Kept>> kept_after;     // by character
  std::vector<std::u16string> readings = {u""};  // of the states kept after the last character

  // The `wanted` likeliest states after the next character, which reads one of `choices`, into
  // `kept`; the same reading by two ways keeps its likelier one.
  void Extend(const std::vector<Option>& choices, size_t wanted, std::vector<Kept>& kept) {
    RankSteps(choices);
    next_.clear();
    size_t ordered = 0;
    for (size_t i = 0; i < steps_.size() && kept.size() < wanted; ++i) {
      if (i == ordered)
        ordered = OrderNext(i, wanted);
      const Step& step = steps_[i];
      if (Keep(readings[step.state], choices[step.option].text))
        kept.push_back({step.score, step.state, step.option});
    }
    readings.swap(next_);
    scores_.clear();
    for (const Kept& k : kept)
      scores_.push_back(k.score);
  }

  // The g-th reading kept after the last of `chars`, with its pieces, traced back through the
  // states it extends.
  GuessedReading LayOut(const std::vector<Character>& chars, size_t g) {
    GuessedReading guess;
    guess.reading = std::move(readings[g]);
    guess.score = scores_[g];
    guess.pieces.resize(chars.size());
    size_t state = g, end = guess.reading.size();
    for (size_t c = chars.size(); c-- > 0;) {
      const Kept& k = kept_after[c][state];
      const Option& option = (*chars[c].options)[k.option];
      const size_t begin = end - option.text.size();
      guess.pieces[c] = {chars[c].begin, chars[c].end, begin,         end,
                         option.base,    false,        option.learned};
      end = begin;
      state = k.from;
    }
    return guess;
  }

 private:
  struct Step {
    double score;
    size_t state, option;
  };

  // Each state extended by each option, ranked before any is built: only the kept ones are
  // copied, since a kanji may have dozens of readings.
  void RankSteps(const std::vector<Option>& choices) {
    steps_.clear();
    steps_.reserve(scores_.size() * choices.size());
    for (size_t s = 0; s < scores_.size(); ++s) {
      for (size_t o = 0; o < choices.size(); ++o)
        steps_.push_back({scores_[s] + choices[o].score, s, o});
    }
  }

  // Puts the next `count` steps from `from` in order (likelier first, ties in the order made):
  // only as many as are looked at. Returns the end of the ordered ones.
  size_t OrderNext(size_t from, size_t count) {
    const auto before = [](const Step& a, const Step& b) {
      if (a.score != b.score)
        return a.score > b.score;
      return a.state != b.state ? a.state < b.state : a.option < b.option;
    };
    const size_t ordered = std::min(steps_.size(), from + count);
    std::partial_sort(steps_.begin() + static_cast<std::ptrdiff_t>(from),
                      steps_.begin() + static_cast<std::ptrdiff_t>(ordered), steps_.end(), before);
    return ordered;
  }

  // Adds `from` + `text` to the next readings unless they hold it already.
  bool Keep(std::u16string_view from, std::u16string_view text) {
    const auto same = [&](const std::u16string& k) {
      return k.size() == from.size() + text.size() && k.starts_with(from) && k.ends_with(text);
    };
    if (std::any_of(next_.begin(), next_.end(), same))
      return false;
    std::u16string& extended = next_.emplace_back();
    extended.reserve(from.size() + text.size());
    extended.append(from).append(text);
    return true;
  }

  std::vector<double> scores_ = {0.0};  // of the states kept after the last character
  std::vector<std::u16string> next_;
  std::vector<Step> steps_;
};

// Each reading of the index once, with the written names it is listed for at each place. The
// finished index keeps each reading at one place in its pool, so the place tells them.
std::vector<KanjiTable::NameSpellings> SpellingsOfReadings(const NameIndex& index) {
  std::vector<KanjiTable::NameSpellings> spellings;
  std::vector<bool> seen(index.Pool().size());
  for (const NameIndex::Record& r : index.Records()) {
    if (!(r.family_spellings | r.given_spellings | r.place_spellings) || r.reading >= seen.size() ||
        seen[r.reading])
      continue;
    seen[r.reading] = true;
    spellings.push_back(
        {index.ReadingOf(r), {r.family_spellings, r.given_spellings, r.place_spellings}});
  }
  return spellings;
}

}  // namespace

void LearnKanjiStatistics(const NameIndex& index, KanjiTable& table) {
  // The names are aligned in runs on several threads, over the kanji's options made once; the
  // runs' counts are then added in their order. Before any count, a kanji's listed readings are
  // equally likely wherever it stands.
  const PreparedOptions prepared(table, NamePlace::Given);
  const std::span<const NameIndex::Record> records = index.Records();
  const size_t runs = PartsFor(records.size());
  std::vector<ReadingCounts> counted(runs, ReadingCounts(table));
  ForEachPart(runs, [&](size_t run) {
    Options options(table, NamePlace::Given, &prepared);
    std::vector<NamePlace> places;
    std::vector<uint32_t> pieces;
    const size_t begin = PartBegin(records.size(), runs, run);
    const size_t end = PartBegin(records.size(), runs, run + 1);
    for (size_t i = begin; i < end; ++i)
      CountName(index, records[i], options, places, pieces, counted[run]);
  });
  ReadingCounts::Sum(counted, table).CountIn(table);
  table.SetNameSpellings(SpellingsOfReadings(index));
}

std::vector<GuessedReading> GuessReadings(std::u16string_view surface, const KanjiTable& table,
                                          NamePlace place, size_t limit) {
  return NameAligner(table, place).Guess(surface, limit);
}

std::vector<GuessedReading> NameAligner::Guess(std::u16string_view surface, size_t limit) {
  return Guess(surface, limit, limit, nullptr);
}

std::vector<GuessedReading> NameAligner::Guess(std::u16string_view surface, size_t limit,
                                               size_t weighed, const ReadingWeight& weigh) {
  memo_->Bound();
  std::vector<Character> chars;
  weighed = std::max(weighed, limit);
  if (surface.empty() || !CharactersOf(surface, *memo_, chars))
    return {};
  const size_t width = std::max<size_t>(weighed, kGuessBeam);
  GuessBeam beam;
  beam.kept_after.resize(chars.size());
  for (size_t c = 0; c < chars.size(); ++c) {
    const std::vector<Option>& choices = *chars[c].options;
    if (choices.empty())
      return {};
    // Of the last character's, only as many as are weighed.
    beam.Extend(choices, c + 1 == chars.size() ? weighed : width, beam.kept_after[c]);
  }
  // The kept readings in the order of their scores per kanji with their weights; a stable sort
  // keeps the beam's order on a tie.
  std::vector<size_t> order(beam.readings.size());
  std::vector<double> ranks(order.size());
  const std::vector<GuessBeam::Kept>& last = beam.kept_after.back();
  // A kanji KANJIDIC lacks, alone, keeps the order of the list that reads it (𩸽 ほっけ before
  // はえ): what names its readings have tells nothing of it.
  const bool weighed_here = weigh && (chars.size() > 1 || !chars[0].kanji ||
                                      memo_->table().InKanjidic(CodePointAt(surface, 0).first));
  std::vector<double> weights(order.size(), 0.0);
  for (size_t g = 0; g < order.size(); ++g) {
    order[g] = g;
    weights[g] = weighed_here ? weigh(beam.readings[g]) : 0.0;
    ranks[g] = last[g].score / double(chars.size()) + weights[g];
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return ranks[a] > ranks[b]; });
  const size_t count = std::min(limit, order.size());
  std::vector<GuessedReading> guesses;
  guesses.reserve(count);
  for (size_t g = 0; g < count; ++g) {
    guesses.push_back(beam.LayOut(chars, order[g]));
    guesses.back().weight = weights[order[g]];
  }
  return guesses;
}

}  // namespace tsuzurion
