#include "reading/name_ranking.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <optional>

#include "text/char_class.h"
#include "text/utf16.h"

namespace tsuzurion {
namespace {

// The weights of the evidence, chosen on the held-out names of the evaluation in bench/.
constexpr double kKindMatch = 2.0;
constexpr double kKindMismatch = -3.0;
constexpr double kSkkListed = 1.0;
constexpr double kSkkRank = 2.0;
constexpr double kWordsRank = 5.0;
constexpr double kPerSource = 0.7;
constexpr double kKanjiWeight = 0.15;
constexpr double kNoAlignment = -4.0;
constexpr double kAnalyserBest = 0.5;
constexpr double kAnalyserPerson = 0.5;
constexpr double kAnalyserWords = 1.0;
// The analyser's paths read only one of the listed readings as a person's name: weighed with the
// rest (大谷, which they read おおや and おおたに, gets none).
constexpr double kAgreedPerson = 2.0;
// Per log of the people the sources' full names show with the reading (大谷 おおたに 47, おおや
// 2; 東海林 しょうじ 8, とうかいりん 0).
constexpr double kPeople = 3.0;
// Per log of the written names the sources list with the reading as that kind of name: a
// common name is listed in many spellings (りほ: 里帆 莉帆 理穂…), a rare reading of the same
// kanji in few (さとほ).
constexpr double kSpellings = 0.85;
// A name alone on its line is more often a given name than the rest (蓮 れん, not はちす).
constexpr double kAloneGiven = 1.0;
constexpr double kGuessBase = -6.0;
// Each kanji of a guess past the first is one more reading no source vouches for: a part of the
// split read kanji by kanji is likelier short (上白石萌音 is 上白石 + 萌音, not 上 + a given name
// 白石萌音). The guesses of one name all pay the same.
constexpr double kGuessPerKanji = 2.0;
// The analyser reads a field as words of its dictionary, none a name (子牛 こ+うし): against
// splitting it into two names.
constexpr double kOrdinaryWord = 16.0;
constexpr int kBestPaths = 10;
// The margin of a split nothing rivals.
constexpr double kNoRival = 100.0;

NamePlace PlaceOf(NameRole role) {
  switch (role) {
    case NameRole::Family:
      return NamePlace::Family;
    case NameRole::Place:
      return NamePlace::Place;
    default:
      return NamePlace::Given;
  }
}

// +1 when the types name this role, 0 when they say nothing against it, -1 when they name only
// another kind.
int KindFit(uint16_t types, NameRole role) {
  uint16_t match = 0;
  switch (role) {
    case NameRole::Family:
      match = kListedSurname;
      break;
    case NameRole::Given:
      match = kListedAnyGiven;
      break;
    case NameRole::Place:
      match = kListedPlace | kListedStation;
      break;
    case NameRole::Any:
      match = kListedSurname | kListedAnyGiven;  // most names typed here are people's
      break;
  }
  if (types & match)
    return 1;
  if (role == NameRole::Any)
    return 0;  // a place's reading is a candidate too
  const uint16_t telling = kListedSurname | kListedAnyGiven | kListedPlace | kListedStation;
  if (role == NameRole::Family && (types & kListedPlace))
    return 0;  // family names are often place names
  return (types & telling) ? -1 : 0;
}

// The written names listed with `r`'s reading as a `role`. A name alone on its line may be any
// kind of name, and a reading common for one kind would outweigh the rest (安海: the given name
// あみ, written in many ways, over the family name やすうみ): none count there.
int Spellings(const NameReading& r, NameRole role) {
  switch (role) {
    case NameRole::Family:
      return r.family_spellings;
    case NameRole::Given:
      return r.given_spellings;
    case NameRole::Place:
      return r.place_spellings;
    case NameRole::Any:
      break;
  }
  return 0;
}

// Listed as a place or a station and as no person's name, where a person's name is wanted.
bool PlaceOnly(uint16_t types, NameRole role) {
  const uint16_t person = kListedSurname | kListedAnyGiven | kListedUnclassified;
  return role != NameRole::Place && (types & (kListedPlace | kListedStation)) && !(types & person);
}

size_t CodePointCount(std::u16string_view text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char16_t c) { return !IsLowSurrogate(c); }));
}

size_t KanjiIn(std::u16string_view text) {
  size_t kanji = 0;
  for (size_t at = 0; at < text.size();) {
    const auto [c, length] = CodePointAt(text, at);
    kanji += IsKanji(c) ? 1 : 0;
    at += length;
  }
  return kanji;
}

size_t KanjiCount(const std::vector<AlignedPiece>& pieces) {
  return std::max<size_t>(1, pieces.size());
}

// A word of the analyser's first path that is part of the name: which code units it covers and
// how it reads them.
struct AnalysedWord {
  size_t begin = 0, end = 0;
  std::u16string reading;
};

struct AnalyserReadings {
  std::vector<std::u16string> readings;  // of the best paths, in order
  std::vector<bool> person;
  std::vector<AnalysedWord> words;  // the first path's known words shorter than the name
};

// The first path's words of the analyser's dictionary, when the path covers `name` as written.
std::vector<AnalysedWord> KnownWords(std::u16string_view name, const std::vector<Morpheme>& path) {
  std::vector<AnalysedWord> words;
  size_t at = 0;
  for (const Morpheme& m : path) {
    if (name.substr(at, m.surface.size()) != m.surface)
      return {};
    if (m.known && !m.between && m.surface.size() < name.size())
      words.push_back({at, at + m.surface.size(), m.reading});
    at += m.surface.size();
  }
  return at == name.size() ? words : std::vector<AnalysedWord>{};
}

AnalyserReadings BestPathReadings(std::u16string_view name, MorphemeAnalyzer* analyzer) {
  AnalyserReadings out;
  std::vector<std::vector<Morpheme>> paths;
  if (!analyzer || !analyzer->NBest(name, kBestPaths, paths))
    return out;
  if (!paths.empty())
    out.words = KnownWords(name, paths.front());
  for (const std::vector<Morpheme>& path : paths) {
    out.readings.push_back(JoinReadings(path));
    out.person.push_back(!path.empty() && std::all_of(path.begin(), path.end(), [](const auto& m) {
      const NameKind k = m.Name();
      return k == NameKind::Person || k == NameKind::Surname || k == NameKind::GivenName;
    }));
  }
  return out;
}

// The paths' order counts, and the first path that reads it as a person's name counts most
// (蓮: the lotus はす comes first, the given name れん after it).
double AnalyserScore(const AnalyserReadings& best, std::u16string_view reading) {
  const auto first_person = std::find(best.person.begin(), best.person.end(), true);
  for (size_t p = 0; p < best.readings.size(); ++p) {
    if (best.readings[p] != reading)
      continue;
    const bool is_first_person = first_person != best.person.end() &&
                                 static_cast<size_t>(first_person - best.person.begin()) == p;
    return kAnalyserBest / double(p + 1) + (is_first_person ? kAnalyserPerson : 0.0);
  }
  return 0;
}

// The share of the name's code units whose reading, laid over its kanji, is the analyser's for
// the word they make up, or its head (有奈: 有 ゆう in ゆうな, not in ありな; 陽葵: 陽 ひ in
// ひまり, not in はるき). Where no path reads the whole name as listed, how its parts are read
// still tells.
double WordsAgreement(const AnalyserReadings& best, std::u16string_view name,
                      std::u16string_view reading, const std::vector<AlignedPiece>& pieces) {
  size_t agreed = 0;
  for (const AnalysedWord& word : best.words) {
    const auto first = std::find_if(pieces.begin(), pieces.end(), [&](const AlignedPiece& p) {
      return p.surface_begin == word.begin;
    });
    const auto last = std::find_if(pieces.begin(), pieces.end(), [&](const AlignedPiece& p) {
      return p.surface_end == word.end;
    });
    if (first == pieces.end() || last == pieces.end() || last < first)
      continue;
    const std::u16string_view read =
        reading.substr(first->reading_begin, last->reading_end - first->reading_begin);
    // A name often takes the head of a kanji's reading (結愛 ゆあ: 愛 あい).
    if (!read.empty() && std::u16string_view(word.reading).starts_with(read))
      agreed += word.end - word.begin;
  }
  return name.empty() ? 0.0 : double(agreed) / double(name.size());
}

// The one reading of the listed ones the analyser's paths read as a person's name, when they
// read only one so (not 大谷, which they read おおや and おおたに).
std::optional<std::u16string> OnlyPersonReading(const AnalyserReadings& best,
                                                const std::vector<NameReading>& listed) {
  std::optional<std::u16string> only;
  for (size_t p = 0; p < best.readings.size(); ++p) {
    if (!best.person[p] || (only && *only == best.readings[p]))
      continue;
    const bool is_listed = std::any_of(listed.begin(), listed.end(), [&](const NameReading& r) {
      return (r.kinds & kPersonNames) && r.reading == best.readings[p];
    });
    if (!is_listed)
      continue;
    if (only)
      return std::nullopt;
    only = best.readings[p];
  }
  return only;
}

// The evidence's aligner for `place`, or else one made in `own`.
NameAligner& AlignerOf(const NameEvidence& evidence, NamePlace place,
                       std::optional<NameAligner>& own) {
  if (evidence.memo) {
    evidence.memo->Serve(evidence);
    return evidence.memo->Aligner(place);
  }
  return own.emplace(evidence.kanji, place);
}

// A reading that is not a whole full name's: what RankReadings ranks of the listed ones.
bool ListsPartReading(const std::vector<NameReading>& listed) {
  return std::any_of(listed.begin(), listed.end(),
                     [](const NameReading& r) { return r.types != kListedFullName; });
}

bool MayGuess(std::u16string_view name, const NameEvidence& evidence) {
  return evidence.use.guesses && KanjiIn(name) <= kMaxGuessedName;
}

std::vector<RankedReading> RankAfresh(std::u16string_view name, NameRole role,
                                      const NameEvidence& evidence);

}  // namespace

NameRankingMemo::NameRankingMemo() = default;
NameRankingMemo::~NameRankingMemo() = default;

void NameRankingMemo::Serve(const NameEvidence& evidence) {
  if (aligners_ && index_ == &evidence.index && kanji_ == &evidence.kanji &&
      analyzer_ == evidence.analyzer && use_ == evidence.use)
    return;
  index_ = &evidence.index;
  kanji_ = &evidence.kanji;
  analyzer_ = evidence.analyzer;
  use_ = evidence.use;
  aligners_ = std::make_unique<NameAligners>(evidence.kanji);
  rankings_.clear();
}

const std::vector<RankedReading>* NameRankingMemo::Find(std::u16string_view name, NameRole role) {
  key_.assign(1, static_cast<char16_t>(role));
  key_ += name;
  const auto found = rankings_.find(key_);
  return found == rankings_.end() ? nullptr : &found->second;
}

void NameRankingMemo::Keep(std::u16string_view name, NameRole role,
                           const std::vector<RankedReading>& ranked) {
  if (rankings_.size() >= kMaxNames)
    rankings_.clear();
  key_.assign(1, static_cast<char16_t>(role));
  key_ += name;
  rankings_.emplace(key_, ranked);
}

std::vector<RankedReading> RankReadings(std::u16string_view name, NameRole role,
                                        const NameEvidence& evidence) {
  if (!evidence.memo)
    return RankAfresh(name, role, evidence);
  evidence.memo->Serve(evidence);
  if (const std::vector<RankedReading>* kept = evidence.memo->Find(name, role))
    return *kept;
  std::vector<RankedReading> ranked = RankAfresh(name, role, evidence);
  evidence.memo->Keep(name, role, ranked);
  return ranked;
}

namespace {

std::vector<RankedReading> RankAfresh(std::u16string_view name, NameRole role,
                                      const NameEvidence& evidence) {
  const NamePlace place = PlaceOf(role);
  const std::vector<NameReading> listed = evidence.index.Lookup(name);
  const bool any_fits = std::any_of(listed.begin(), listed.end(), [&](const NameReading& r) {
    return KindFit(r.types, role) >= 0 && r.types != kListedFullName;
  });
  AnalyserReadings best;
  if (evidence.use.analyser && listed.size() > 1)
    best = BestPathReadings(name, evidence.analyzer);
  const std::optional<std::u16string> only_person =
      evidence.use.analyser ? OnlyPersonReading(best, listed) : std::nullopt;
  std::vector<RankedReading> ranked;
  std::optional<NameAligner> own_aligner;
  NameAligner& aligner = AlignerOf(evidence, place, own_aligner);
  for (const NameReading& r : listed) {
    if (r.types == kListedFullName)
      continue;  // the reading of a whole full name, not of a part
    const int fit = KindFit(r.types, role);
    if (fit < 0 && any_fits)
      continue;  // the kind of name decides which readings are candidates
    RankedReading out{std::u16string(r.reading), 0, 0, false, PlaceOnly(r.types, role), {}};
    if (evidence.use.kind) {
      out.score += fit > 0 ? kKindMatch : fit < 0 ? kKindMismatch : 0.0;
      if (role == NameRole::Any && (r.types & kListedAnyGiven))
        out.score += kAloneGiven;
    }
    if (evidence.use.skk_order && (r.kinds & (kPersonNames | kPlaceNames)))
      out.score += kSkkListed + kSkkRank / (1.0 + std::min(r.rank, 1000));
    if (evidence.use.skk_order && r.words_rank != kNoWordsRank)
      out.score += kWordsRank / (1.0 + r.words_rank);
    if (evidence.use.agreement)
      out.score +=
          kPerSource * std::popcount(static_cast<unsigned>(r.kinds & kNameSources & ~kSkkWords));
    if (evidence.use.people) {
      out.people_score = kPeople * std::log1p(r.people);
      out.score += out.people_score;
    }
    if (evidence.use.spellings)
      out.score += kSpellings * std::log1p(Spellings(r, role));
    const std::optional<Alignment> alignment = aligner.Align(name, r.reading, true);
    if (alignment)
      out.pieces = alignment->pieces;
    if (evidence.use.kanji)
      out.score += alignment ? kKanjiWeight * alignment->score / double(KanjiCount(out.pieces))
                             : kNoAlignment;
    if (evidence.use.analyser) {
      out.score += AnalyserScore(best, out.reading);
      out.score += kAnalyserWords * WordsAgreement(best, name, out.reading, out.pieces);
      if (only_person && *only_person == out.reading)
        out.score += kAgreedPerson;
    }
    ranked.push_back(std::move(out));
  }
  if (ranked.empty() && MayGuess(name, evidence)) {
    for (GuessedReading& g : aligner.Guess(name, 5)) {
      RankedReading out{std::move(g.reading), 0, 0, true, false, std::move(g.pieces)};
      out.score = kGuessBase + g.score / double(KanjiCount(out.pieces)) -
                  kGuessPerKanji * double(std::max<size_t>(KanjiIn(name), 1) - 1);
      ranked.push_back(std::move(out));
    }
  }
  std::stable_sort(
      ranked.begin(), ranked.end(),
      [](const RankedReading& a, const RankedReading& b) { return a.score > b.score; });
  return ranked;
}

// What RankReadings makes of a name, told without ranking it.
enum class Readings { None, Guessed, Listed };

Readings ReadingsOf(std::u16string_view name, NameRole role, const NameEvidence& evidence) {
  if (ListsPartReading(evidence.index.Lookup(name)))
    return Readings::Listed;
  if (!MayGuess(name, evidence))
    return Readings::None;
  std::optional<NameAligner> own_aligner;
  return AlignerOf(evidence, PlaceOf(role), own_aligner).CanGuess(name) ? Readings::Guessed
                                                                        : Readings::None;
}

// Whether the split of `field` after `k` code units can stand, by what its parts' rankings will
// hold: both parts read, at least one as the sources list it, and only a field long enough for
// a family name and a given name the sources do not list with one guessed part. Most lines that
// are no names fail here, before any ranking.
bool SplitMayStand(std::u16string_view field, size_t k, const NameEvidence& evidence) {
  const Readings family = ReadingsOf(field.substr(0, k), NameRole::Family, evidence);
  if (family == Readings::None)
    return false;
  const Readings given = ReadingsOf(field.substr(k), NameRole::Given, evidence);
  if (given == Readings::None || (family == Readings::Guessed && given == Readings::Guessed))
    return false;
  return field.size() >= 3 || (family == Readings::Listed && given == Readings::Listed);
}

// A full name listed whole, read as its family name and its given name.
struct ListedFull {
  std::u16string reading;
  size_t split = 0;           // code units of the family name
  size_t family_length = 0;   // code units of the family name's reading
  bool family_listed = true;  // the sources list the family part with that reading
  bool given_listed = true;
};

bool ListedAs(const std::vector<NameReading>& listed, std::u16string_view reading, uint16_t types) {
  return std::any_of(listed.begin(), listed.end(), [&](const NameReading& r) {
    return (r.types & types) && r.reading == reading;
  });
}

// Whether `kanji` read as `reading` lays over its kanji by readings KANJIDIC or the names give
// them, none unknown.
bool ReadsByKanji(std::u16string_view kanji, std::u16string_view reading, NamePlace place,
                  const KanjiTable& table) {
  const std::optional<Alignment> alignment = AlignReading(kanji, reading, table, place, false);
  return alignment && std::none_of(alignment->pieces.begin(), alignment->pieces.end(),
                                   [](const AlignedPiece& p) { return p.unknown; });
}

// The ways `reading` reads `field` as a family name's reading of a head of it followed by a
// given name's reading of the rest: with both parts listed as such (河 こう + 野太郎 のたろう
// and 河野 こうの + 太郎 たろう, for the ranking to choose), else the one way with one part
// listed and the other read so kanji by kanji (羽生結弦 はにゅうゆづる, whose 結弦 no source
// lists; not 松尾芭蕉, which 松 まつ would split so too).
// With `typed`, only the split there is looked at (the blank was typed).
std::vector<ListedFull> MadeOfTwoNames(std::u16string_view field, std::u16string_view reading,
                                       const NameEvidence& evidence, std::optional<size_t> typed) {
  std::vector<ListedFull> listed;
  std::optional<ListedFull> by_kanji;
  int kanji_ways = 0;
  for (size_t k = 1; k < field.size(); ++k) {
    if (IsLowSurrogate(field[k]) || (typed && k != *typed))
      continue;
    const std::u16string_view family = field.substr(0, k), given = field.substr(k);
    const std::vector<NameReading> families = evidence.index.Lookup(family);
    const std::vector<NameReading> givens = evidence.index.Lookup(given);
    for (size_t j = 1; j < reading.size(); ++j) {
      const std::u16string_view family_reading = reading.substr(0, j);
      const std::u16string_view given_reading = reading.substr(j);
      ListedFull full{std::u16string(reading), k, j,
                      ListedAs(families, family_reading, kListedSurname),
                      given_reading == given ||  // a given name in hiragana (宮崎あおい)
                          ListedAs(givens, given_reading, kListedAnyGiven)};
      if (full.family_listed && full.given_listed) {
        listed.push_back(std::move(full));
        continue;
      }
      if (!listed.empty() || kanji_ways > 1 || (!full.family_listed && !full.given_listed))
        continue;
      if (full.family_listed
              ? ReadsByKanji(given, given_reading, NamePlace::Given, evidence.kanji)
              : ReadsByKanji(family, family_reading, NamePlace::Family, evidence.kanji)) {
        by_kanji = std::move(full);
        ++kanji_ways;
      }
    }
  }
  if (listed.empty() && kanji_ways == 1)
    listed.push_back(std::move(*by_kanji));
  return listed;
}

// The reading of a whole full name listed as one, if it reads as a family name and a given
// name (MadeOfTwoNames): ENAMDICT's full names, a known person's (with dates) first, then the
// people's names of the SKK list that say no kind (村上春樹 むらかみはるき). A full name listed
// with parts neither listed nor read so by their kanji leaves the split to the ranking.
std::vector<ListedFull> ListedFullReading(std::u16string_view field, const NameEvidence& evidence,
                                          std::optional<size_t> typed = std::nullopt) {
  const std::vector<NameReading> listed = evidence.index.Lookup(field);
  const auto enamdict = [](const NameReading& r) { return (r.types & kListedFullName) != 0; };
  const auto tests = {std::function<bool(const NameReading&)>([&](const NameReading& r) {
                        return enamdict(r) && (r.kinds & kDatedPerson);
                      }),
                      std::function<bool(const NameReading&)>(enamdict),
                      std::function<bool(const NameReading&)>([](const NameReading& r) {
                        return (r.kinds & kPersonNames) && r.types == 0;
                      })};
  for (const auto& full : tests) {
    for (const NameReading& r : listed) {
      if (!full(r))
        continue;
      if (std::vector<ListedFull> made = MadeOfTwoNames(field, r.reading, evidence, typed);
          !made.empty())
        return made;
    }
  }
  return {};
}

// Listed as one name of a person or a place, not only as a full name listed whole.
bool ListedAsOneName(std::u16string_view field, const NameIndex& index) {
  const std::vector<NameReading> listed = index.Lookup(field);
  return std::any_of(listed.begin(), listed.end(),
                     [](const NameReading& r) { return r.types != kListedFullName; });
}

// How well `field` reads as one name or one word, for the splits to beat: its best reading as a
// name (a guess when no source lists it), and more when the analyser reads it as ordinary words.
double OneNameScore(std::u16string_view field, const NameEvidence& evidence) {
  const std::vector<RankedReading> ranked = RankReadings(field, NameRole::Any, evidence);
  double score = ranked.empty() ? 2 * kGuessBase : ranked.front().score;
  // Ordinary words read at least as well as a guess would, however long (文字情報の破棄).
  if (evidence.use.analyser && OrdinaryWordsReading(field, evidence.analyzer))
    score = std::max(score, kGuessBase) + kOrdinaryWord;
  return score;
}

// Moves the reading `wanted` to the front of `readings`, when it is there.
bool Prefer(std::vector<RankedReading>& readings, std::u16string_view wanted) {
  const auto found = std::find_if(readings.begin(), readings.end(),
                                  [&](const RankedReading& r) { return r.reading == wanted; });
  if (found == readings.end())
    return false;
  std::rotate(readings.begin(), found, found + 1);
  return true;
}

// Moves the reading `wanted` of a listed full name's part to the front of `readings`; one no
// source lists for the part alone is put there, laid over its kanji as the full name reads it.
void PreferListed(std::vector<RankedReading>& readings, std::u16string_view part,
                  std::u16string_view wanted, NamePlace place, const KanjiTable& kanji) {
  if (Prefer(readings, wanted))
    return;
  RankedReading listed{std::u16string(wanted), 0, 0, false, false, {}};
  if (const std::optional<Alignment> alignment = AlignReading(part, wanted, kanji, place, true))
    listed.pieces = alignment->pieces;
  if (!readings.empty())
    listed.score = readings.front().score;
  readings.insert(readings.begin(), std::move(listed));
}

// Whether the analyser's first path reads `field` as two words, the second a given name. Two
// kanji are far more often one given name (湊斗 みなと, whose 斗 alone is listed as はかる) than a
// family name and a given name of one kanji each (森勇 もり いさむ), and the analyser tells the
// two apart: a kanji that only ends given names is no given name of its own to it. Without the
// analyser nothing is decided here.
bool AnalyserSplitsInTwo(std::u16string_view field, MorphemeAnalyzer* analyzer) {
  std::vector<Morpheme> path;
  if (!analyzer || !analyzer->Analyze(field, path))
    return true;
  return path.size() == 2 &&
         (path[1].Name() == NameKind::GivenName || path[1].Name() == NameKind::Person);
}

// The one script of `part`'s characters (ー and marks aside), kanji for kanji with the katakana a
// name holds between them (木ノ下, 霞ヶ関); None when it mixes scripts. A hiragana の between
// kanji is as often prose (日本の首都) as a name (木の下), and names of that kind are listed.
Script PartScript(std::u16string_view part) {
  Script script = Script::None;
  for (size_t at = 0; at < part.size();) {
    const auto [c, units] = CodePointAt(part, at);
    at += units;
    Script s = ScriptOf(c);
    if ((c == U'ノ' || c == U'ヶ' || c == U'ヵ') && script == Script::Kanji && at < part.size() &&
        ScriptOf(CodePointAt(part, at).first) == Script::Kanji)
      s = Script::Kanji;
    if (s == Script::None || s == script)
      continue;
    if (script != Script::None)
      return Script::None;
    script = s;
  }
  return script;
}

// Whether the part of `field` before `split` (`family`) or from it may be a name no source lists.
// Its guess reads kanji one by one and kana as they are written: a part of kanji may be one, and
// so may a part of kana where the field changes script (宮崎ゆいか, 佐藤ジェシカ); kana cut from a
// run of kana (ダイ|アログ, サト|ウハナコ) or a part of both kanji and kana (下|位フォルダー) is no
// name.
bool MayBeGuessedPart(std::u16string_view field, size_t split, bool family) {
  const Script script = PartScript(family ? field.substr(0, split) : field.substr(split));
  if (script == Script::Kanji)
    return true;
  const Script across =
      ScriptOf(family ? CodePointAt(field, split).first : CodePointBefore(field, split));
  return script != Script::None && across != script;
}

}  // namespace

std::optional<std::u16string> OrdinaryWordsReading(std::u16string_view field,
                                                   MorphemeAnalyzer* analyzer) {
  std::vector<Morpheme> path;
  if (!analyzer || !analyzer->Analyze(field, path) || path.empty())
    return std::nullopt;
  for (const Morpheme& m : path) {
    if (!m.known || m.between || m.Name() != NameKind::None)
      return std::nullopt;
  }
  return JoinReadings(path);
}

FullName RankTypedFullName(std::u16string_view family, std::u16string_view given,
                           const NameEvidence& evidence) {
  FullName full;
  full.split = family.size();
  full.family = RankReadings(family, NameRole::Family, evidence);
  full.given = RankReadings(given, NameRole::Given, evidence);
  if (evidence.use.full_names) {
    const std::u16string field = std::u16string(family) + std::u16string(given);
    for (const ListedFull& whole : ListedFullReading(field, evidence, family.size())) {
      const std::u16string_view reading = whole.reading;
      PreferListed(full.family, family, reading.substr(0, whole.family_length), NamePlace::Family,
                   evidence.kanji);
      PreferListed(full.given, given, reading.substr(whole.family_length), NamePlace::Given,
                   evidence.kanji);
      break;
    }
  }
  full.margin = kNoRival;  // the blank was typed
  return full;
}

std::optional<FullName> SplitFullName(std::u16string_view field, const NameEvidence& evidence) {
  if (field.size() < 2 || (field.size() == 2 && IsLowSurrogate(field[1])))
    return std::nullopt;
  const std::vector<ListedFull> wholes =
      evidence.use.full_names ? ListedFullReading(field, evidence) : std::vector<ListedFull>{};
  const bool listed_whole = !wholes.empty();
  if (!listed_whole && ListedAsOneName(field, evidence.index))
    return std::nullopt;
  if (!listed_whole && evidence.use.analyser && CodePointCount(field) == 2 &&
      !AnalyserSplitsInTwo(field, evidence.analyzer))
    return std::nullopt;
  std::vector<FullName> splits;
  for (size_t k = 1; k < field.size(); ++k) {
    if (IsLowSurrogate(field[k]))
      continue;
    const auto whole = std::find_if(wholes.begin(), wholes.end(),
                                    [k](const ListedFull& w) { return w.split == k; });
    if (listed_whole && whole == wholes.end())
      continue;  // a listed full name splits where its parts read it
    if (!listed_whole && !SplitMayStand(field, k, evidence))
      continue;
    FullName split;
    split.split = k;
    split.family = RankReadings(field.substr(0, k), NameRole::Family, evidence);
    split.given = RankReadings(field.substr(k), NameRole::Given, evidence);
    if (listed_whole) {
      const std::u16string_view reading = whole->reading;
      PreferListed(split.family, field.substr(0, k), reading.substr(0, whole->family_length),
                   NamePlace::Family, evidence.kanji);
      PreferListed(split.given, field.substr(k), reading.substr(whole->family_length),
                   NamePlace::Given, evidence.kanji);
    }
    if (split.family.empty() || split.given.empty())
      continue;
    // Both parts listed as what they stand for, or at least one, when the field is long enough
    // for a family name and a given name the sources do not list.
    const bool family_guessed = split.family.front().guessed;
    const bool given_guessed = split.given.front().guessed;
    if (family_guessed && given_guessed)
      continue;
    if ((family_guessed || given_guessed) && field.size() < 3)
      continue;
    if ((family_guessed && !MayBeGuessedPart(field, k, true)) ||
        (given_guessed && !MayBeGuessedPart(field, k, false)))
      continue;
    // Four kanji or more that the sources list only as a place (歌舞伎町, 北海道札幌市) are no
    // part of a full name; fewer may be (藤原房前 ふささき), and kana often are (真野あずさ).
    if ((split.family.front().place_only && KanjiIn(field.substr(0, k)) > 3) ||
        (split.given.front().place_only && KanjiIn(field.substr(k)) > 3))
      continue;
    // The people counts rank a part's readings, not the splits: a rare part is often counted in
    // the very full names that hold it.
    split.score = split.family.front().score - split.family.front().people_score +
                  split.given.front().score - split.given.front().people_score;
    splits.push_back(std::move(split));
  }
  if (splits.empty())
    return std::nullopt;
  std::stable_sort(splits.begin(), splits.end(),
                   [](const FullName& a, const FullName& b) { return a.score > b.score; });
  // The field read as one name weighs against the splits; a listed full name has no rival.
  const double one = listed_whole ? -kNoRival : OneNameScore(field, evidence);
  if (splits.front().score <= one)
    return std::nullopt;
  const double next = splits.size() > 1 ? std::max(splits[1].score, one) : one;
  splits.front().margin = std::min(kNoRival, splits[0].score - next);
  return std::move(splits.front());
}

}  // namespace tsuzurion
