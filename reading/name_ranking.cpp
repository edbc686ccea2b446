#include "reading/name_ranking.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "text/utf16.h"

namespace tsuzurion {
namespace {

// The weights of the evidence, chosen on the held-out names of the evaluation in bench/.
constexpr double kKindMatch = 2.0;
constexpr double kKindMismatch = -3.0;
constexpr double kSkkListed = 1.0;
constexpr double kSkkRank = 2.0;
constexpr double kWordsRank = 3.0;
constexpr double kPerSource = 0.7;
constexpr double kKanjiWeight = 0.15;
constexpr double kNoAlignment = -4.0;
constexpr double kAnalyserBest = 2.0;
constexpr double kAnalyserPerson = 3.0;
// A name alone on its line is more often a given name than the rest (蓮 れん, not はちす).
constexpr double kAloneGiven = 1.0;
constexpr double kGuessBase = -6.0;
constexpr int kBestPaths = 10;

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

size_t KanjiCount(const std::vector<AlignedPiece>& pieces) {
  return std::max<size_t>(1, pieces.size());
}

struct AnalyserReadings {
  std::vector<std::u16string> readings;  // of the best paths, in order
  std::vector<bool> person;
};

AnalyserReadings BestPathReadings(std::u16string_view name, MorphemeAnalyzer* analyzer) {
  AnalyserReadings out;
  std::vector<std::vector<Morpheme>> paths;
  if (!analyzer || !analyzer->NBest(name, kBestPaths, paths))
    return out;
  for (const std::vector<Morpheme>& path : paths) {
    out.readings.push_back(JoinReadings(path));
    out.person.push_back(!path.empty() && std::all_of(path.begin(), path.end(), [](const auto& m) {
      const NameKind k = m.Name();
      return k == NameKind::Person || k == NameKind::Surname || k == NameKind::GivenName;
    }));
  }
  return out;
}

// The analyser's first path read as a person's name, when the SKK personal names register it too.
bool IsFirstPersonPath(const AnalyserReadings& best, std::u16string_view reading) {
  const auto first = std::find(best.person.begin(), best.person.end(), true);
  return first != best.person.end() &&
         best.readings[static_cast<size_t>(first - best.person.begin())] == reading;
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

}  // namespace

std::vector<RankedReading> RankReadings(std::u16string_view name, NameRole role,
                                        const NameEvidence& evidence) {
  const NamePlace place = PlaceOf(role);
  const std::vector<NameReading> listed = evidence.index.Lookup(name);
  const bool any_fits = std::any_of(listed.begin(), listed.end(), [&](const NameReading& r) {
    return KindFit(r.types, role) >= 0 && r.types != kListedFullName;
  });
  AnalyserReadings best;
  if (evidence.use.analyser && listed.size() > 1)
    best = BestPathReadings(name, evidence.analyzer);
  std::vector<RankedReading> ranked;
  for (const NameReading& r : listed) {
    if (r.types == kListedFullName)
      continue;  // the reading of a whole full name, not of a part
    const int fit = KindFit(r.types, role);
    if (fit < 0 && any_fits)
      continue;  // the kind of name decides which readings are candidates
    RankedReading out{std::u16string(r.reading), 0, false, false, {}};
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
      out.score += kPerSource * std::popcount(static_cast<unsigned>(r.kinds & ~kSkkWords));
    const std::optional<Alignment> alignment =
        AlignReading(name, r.reading, evidence.kanji, place, true);
    if (alignment)
      out.pieces = alignment->pieces;
    if (evidence.use.kanji)
      out.score += alignment ? kKanjiWeight * alignment->score / double(KanjiCount(out.pieces))
                             : kNoAlignment;
    if (evidence.use.analyser) {
      out.score += AnalyserScore(best, out.reading);
      out.agreed_person = (r.kinds & kPersonNames) && IsFirstPersonPath(best, out.reading);
    }
    ranked.push_back(std::move(out));
  }
  if (ranked.empty() && evidence.use.guesses) {
    for (GuessedReading& g : GuessReadings(name, evidence.kanji, place, 5)) {
      RankedReading out{std::move(g.reading), 0, false, true, std::move(g.pieces)};
      out.score = kGuessBase + g.score / double(KanjiCount(out.pieces));
      ranked.push_back(std::move(out));
    }
  }
  std::stable_sort(
      ranked.begin(), ranked.end(), [](const RankedReading& a, const RankedReading& b) {
        return a.agreed_person != b.agreed_person ? a.agreed_person : a.score > b.score;
      });
  return ranked;
}

namespace {

// The reading of a whole full name listed as one (ENAMDICT's full names), if any.
std::optional<std::u16string> ListedFullReading(std::u16string_view field, const NameIndex& index) {
  for (const NameReading& r : index.Lookup(field)) {
    if (r.types & kListedFullName)
      return std::u16string(r.reading);
  }
  return std::nullopt;
}

// Listed as one name of a person or a place.
bool ListedAsOneName(std::u16string_view field, const NameIndex& index) {
  for (const NameReading& r : index.Lookup(field)) {
    if (r.types != kListedFullName)
      return true;
  }
  return false;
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

}  // namespace

std::optional<FullName> SplitFullName(std::u16string_view field, const NameEvidence& evidence) {
  if (field.size() < 2 || (field.size() == 2 && IsLowSurrogate(field[1])))
    return std::nullopt;
  const std::optional<std::u16string> whole =
      evidence.use.full_names ? ListedFullReading(field, evidence.index) : std::nullopt;
  if (!whole && ListedAsOneName(field, evidence.index))
    return std::nullopt;
  std::vector<FullName> splits;
  for (size_t k = 1; k < field.size(); ++k) {
    if (IsLowSurrogate(field[k]))
      continue;
    FullName split;
    split.split = k;
    split.family = RankReadings(field.substr(0, k), NameRole::Family, evidence);
    split.given = RankReadings(field.substr(k), NameRole::Given, evidence);
    if (split.family.empty() || split.given.empty())
      continue;
    if (whole) {
      // A listed full name: the split whose parts' readings make up its reading.
      bool made = false;
      for (const RankedReading& f : split.family) {
        if (whole->starts_with(f.reading) && Prefer(split.given, whole->substr(f.reading.size()))) {
          Prefer(split.family, f.reading);
          made = true;
          break;
        }
      }
      if (!made)
        continue;
    }
    // Both parts listed as what they stand for, or at least one, when the field is long enough
    // for a family name and a given name the sources do not list.
    const bool family_guessed = split.family.front().guessed;
    const bool given_guessed = split.given.front().guessed;
    if (family_guessed && given_guessed)
      continue;
    if ((family_guessed || given_guessed) && field.size() < 3)
      continue;
    split.score = split.family.front().score + split.given.front().score;
    splits.push_back(std::move(split));
  }
  if (splits.empty())
    return std::nullopt;
  std::stable_sort(splits.begin(), splits.end(),
                   [](const FullName& a, const FullName& b) { return a.score > b.score; });
  splits.front().margin = splits.size() > 1 ? splits[0].score - splits[1].score : 100.0;
  return std::move(splits.front());
}

}  // namespace tsuzurion
