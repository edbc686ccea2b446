#include "reading/name_ranking.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "reading/name_ranking_shared.h"
#include "text/char_class.h"
#include "text/utf16.h"

namespace tsuzurion {

using name_ranking::AlignerOf;
using name_ranking::KanjiCount;
using name_ranking::KanjiIn;
using name_ranking::kGuessBase;
using name_ranking::MayGuess;
using name_ranking::PlaceOf;

namespace {

// The weights of the evidence, chosen on the held-out names of the evaluation in bench/.
constexpr double kKindMatch = 2.0;
constexpr double kKindMismatch = -3.0;
constexpr double kSkkListed = 1.0;
constexpr double kSkkRank = 2.0;
// An SKK list ranks a reading's written names after one another, so a name far down a common
// reading's list (美桜 7th of みお's) is not rarely read so: its rank counts once per this many
// written names the sources list with the reading.
constexpr double kSpellingsPerRank = 4.0;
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
// Past this many spellings a reading is common, and more tell nothing about this name: ひまり and
// はるき are both written in dozens of ways, and the count would read 陽葵 as はるき.
constexpr int kCommonSpellings = 32;
// A name alone on its line is more often a given name than the rest (蓮 れん, not はちす).
constexpr double kAloneGiven = 1.0;
// Each kanji of a guess past the first is one more reading no source vouches for: a part of the
// split read kanji by kanji is likelier short (上白石萌音 is 上白石 + 萌音, not 上 + a given name
// 白石萌音). The guesses of one name all pay the same.
constexpr double kGuessPerKanji = 2.0;
constexpr int kBestPaths = 10;
// Per log of the written names listed with a guess's reading, up to kCommonSpellings.
constexpr double kGuessSpellings = 1.0;
// The share of that which orders a name's guesses: the kanji counted at the ends of names weigh
// more against it.
constexpr double kGuessOrderShare = 0.6;
// Of the guesses weighed, the ones a ranking keeps.
constexpr size_t kGuessesKept = 5;
// How much better a guess must read a given name kanji by kanji than its best listed reading, when
// every listed reading is weak, to come before it: the least at which the held-out names lose
// none of their listed readings to a guess.
constexpr double kWeakListedLead = 2.5;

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
// kind of name: there a reading counts the spellings of the kinds this name is listed with it
// as, not those of a kind it is not (安海: the given name あみ, written in many ways, says nothing
// for 安海's given reading when it is listed only as the family name やすうみ).
int Spellings(const NameReading& r, NameRole role) {
  switch (role) {
    case NameRole::Family:
      return r.family_spellings;
    case NameRole::Given:
      return r.given_spellings;
    case NameRole::Place:
      return r.place_spellings;
    case NameRole::Any:
      return (r.types & (kListedAnyGiven | kListedUnclassified)) ? r.given_spellings : 0;
  }
  return 0;
}

// The people whose names show the reading, for ranking it as a `role`: a family name by those
// who bear it as theirs (勝 かつ, not まさる, which people bear as a given name); any other by all
// of them, since the sources' full names hold few of today's given names.
int PeopleFor(const NameReading& r, NameRole role) {
  return role == NameRole::Family ? r.family_people : r.people;
}

// Listed as a place or a station and as no person's name, where a person's name is wanted.
bool PlaceOnly(uint16_t types, NameRole role) {
  const uint16_t person = kListedSurname | kListedAnyGiven | kListedUnclassified;
  return role != NameRole::Place && (types & (kListedPlace | kListedStation)) && !(types & person);
}

// The reading's rank in the SKK lists, against how many names of the role are written with it
// (of any kind for a name alone).
double SkkRank(const NameReading& r, NameRole role) {
  const int written = role == NameRole::Any
                          ? std::max({r.family_spellings, r.given_spellings, r.place_spellings})
                          : Spellings(r, role);
  return std::min(r.rank, 1000) / std::max(1.0, double(written) / kSpellingsPerRank);
}

// The written names listed with a guessed reading as a `role`; a name alone on its line counts
// those of a family name or a given name, whichever are more.
uint32_t GuessSpellings(const KanjiTable& table, std::u16string_view reading, NameRole role) {
  if (role == NameRole::Any)
    return std::max(table.SpellingsOf(reading, NamePlace::Family),
                    table.SpellingsOf(reading, NamePlace::Given));
  return table.SpellingsOf(reading, PlaceOf(role));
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

std::vector<RankedReading> RankAfresh(std::u16string_view name, NameRole role,
                                      const NameEvidence& evidence);

// The guesses of a name no source lists, best first. The written names of their readings only
// order them: a guess scores no higher for them than it would without, so that a guessed part
// does not win a split it would not have won (大きさ: 大 + a given name きさ).
std::vector<RankedReading> RankedGuesses(std::u16string_view name, NameRole role,
                                         const NameEvidence& evidence, NameAligner& aligner) {
  const auto weigh = [&](std::u16string_view reading) {
    return evidence.use.spellings ? GuessOrderWeight(GuessSpellings(evidence.kanji, reading, role))
                                  : 0.0;
  };
  std::vector<GuessedReading> guesses = aligner.Guess(name, kGuessesKept, kGuessesWeighed, weigh);
  double most = 0;  // the written names' part of the best-backed guess's score
  for (const GuessedReading& g : guesses)
    most = std::max(most, g.weight);
  std::vector<RankedReading> ranked;
  for (GuessedReading& g : guesses) {
    RankedReading out{u"", 0, 0, true, false, {}};
    out.score = kGuessBase + g.score / double(KanjiCount(g.pieces)) + g.weight - most -
                kGuessPerKanji * double(std::max<size_t>(KanjiIn(name), 1) - 1);
    out.reading = std::move(g.reading);
    out.pieces = std::move(g.pieces);
    ranked.push_back(std::move(out));
  }
  return ranked;
}

// Whether a listed reading is weak evidence of how a given name is read: ENAMDICT alone lists
// it, no SKK list, and no person the sources know bears it (蒼人 そうじん, where people say
// あおと). A name alone on its line keeps its family name's and place's readings.
bool WeaklyListed(const NameReading& r, NameRole role) {
  const uint16_t other_kinds = kListedSurname | kListedPlace | kListedStation;
  return r.people == 0 && (r.kinds & kNameSources) == kEnamdictNames &&
         !(role == NameRole::Any && (r.types & other_kinds));
}

// The guesses of a given name whose listed readings are all weak that read it far better kanji
// by kanji (per kanji, with the written names of the reading, as guesses are ordered) than the
// best of them, and are written in more ways, placed before it by how much better; none without
// the written names to tell. A listed reading that gives one of the kanji a reading no source
// gives it keeps its place: the kanji cannot weigh it.
void AddGuessesOverWeak(std::u16string_view name, NameRole role, const NameEvidence& evidence,
                        NameAligner& aligner, std::vector<RankedReading>& ranked) {
  const RankedReading best = ranked.front();  // a copy: the guesses go into `ranked`
  const std::optional<Alignment> listed = aligner.Align(name, best.reading, true);
  if (!evidence.use.spellings || !listed ||
      std::any_of(listed->pieces.begin(), listed->pieces.end(),
                  [](const AlignedPiece& p) { return p.unknown; }))
    return;
  const auto spellings = [&](std::u16string_view reading) {
    return GuessSpellings(evidence.kanji, reading, role);
  };
  const auto weigh = [&](std::u16string_view reading) {
    return GuessOrderWeight(spellings(reading));
  };
  const uint32_t listed_spellings = spellings(best.reading);
  const double listed_reads =
      listed->score / double(KanjiCount(listed->pieces)) + GuessOrderWeight(listed_spellings);
  for (GuessedReading& g : aligner.Guess(name, kGuessesKept, kGuessesWeighed, weigh)) {
    const double lead =
        g.score / double(KanjiCount(g.pieces)) + g.weight - listed_reads - kWeakListedLead;
    const bool listed_already = std::any_of(ranked.begin(), ranked.end(),
                                            [&](const auto& r) { return r.reading == g.reading; });
    if (lead <= 0 || listed_already || spellings(g.reading) <= listed_spellings)
      continue;
    ranked.push_back(
        {std::move(g.reading), best.score + lead, 0, true, false, std::move(g.pieces)});
  }
}

}  // namespace

namespace name_ranking {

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

size_t KanjiCount(const std::vector<AlignedPiece>& pieces) {
  return std::max<size_t>(1, pieces.size());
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

NameAligner& AlignerOf(const NameEvidence& evidence, NamePlace place,
                       std::optional<NameAligner>& own) {
  if (evidence.memo) {
    evidence.memo->Serve(evidence);
    return evidence.memo->Aligner(place);
  }
  return own.emplace(evidence.kanji, place);
}

bool ListsPartReading(const std::vector<NameReading>& listed) {
  return std::any_of(listed.begin(), listed.end(),
                     [](const NameReading& r) { return r.types != kListedFullName; });
}

bool MayGuess(std::u16string_view name, const NameEvidence& evidence) {
  return evidence.use.guesses && KanjiIn(name) <= kMaxGuessedName;
}

}  // namespace name_ranking

double GuessWeight(uint32_t spellings) {
  return kGuessSpellings * std::log1p(std::min(spellings, static_cast<uint32_t>(kCommonSpellings)));
}

double GuessOrderWeight(uint32_t spellings) {
  return kGuessOrderShare * GuessWeight(spellings);
}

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
  bool all_weak = role == NameRole::Given || role == NameRole::Any;
  std::optional<NameAligner> own_aligner;
  NameAligner& aligner = AlignerOf(evidence, place, own_aligner);
  for (const NameReading& r : listed) {
    if (r.types == kListedFullName)
      continue;  // the reading of a whole full name, not of a part
    const int fit = KindFit(r.types, role);
    if (fit < 0 && any_fits)
      continue;  // the kind of name decides which readings are candidates
    all_weak = all_weak && WeaklyListed(r, role);
    RankedReading out{std::u16string(r.reading), 0, 0, false, PlaceOnly(r.types, role), {}};
    if (evidence.use.kind) {
      out.score += fit > 0 ? kKindMatch : fit < 0 ? kKindMismatch : 0.0;
      if (role == NameRole::Any && (r.types & kListedAnyGiven))
        out.score += kAloneGiven;
    }
    if (evidence.use.skk_order && (r.kinds & (kPersonNames | kPlaceNames)))
      out.score += kSkkListed + kSkkRank / (1.0 + SkkRank(r, role));
    if (evidence.use.skk_order && r.words_rank != kNoWordsRank)
      out.score += kWordsRank / (1.0 + r.words_rank);
    if (evidence.use.agreement)
      out.score +=
          kPerSource * std::popcount(static_cast<unsigned>(r.kinds & kNameSources & ~kSkkWords));
    if (evidence.use.people) {
      out.people_score = kPeople * std::log1p(PeopleFor(r, role));
      out.score += out.people_score;
    }
    if (evidence.use.spellings)
      out.score += kSpellings * std::log1p(std::min(Spellings(r, role), kCommonSpellings));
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
  const auto by_score = [](const RankedReading& a, const RankedReading& b) {
    return a.score > b.score;
  };
  if (ranked.empty() && MayGuess(name, evidence))
    ranked = RankedGuesses(name, role, evidence, aligner);
  std::stable_sort(ranked.begin(), ranked.end(), by_score);
  // A guess of one kanji is one of its bare readings (二 じ), seldom a name to pass a listed one.
  if (all_weak && !ranked.empty() && !ranked.front().guessed && KanjiIn(name) > 1 &&
      MayGuess(name, evidence)) {
    AddGuessesOverWeak(name, role, evidence, aligner, ranked);
    std::stable_sort(ranked.begin(), ranked.end(), by_score);
  }
  return ranked;
}

}  // namespace
}  // namespace tsuzurion
