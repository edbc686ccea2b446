// The split of a full name written without a blank into its family name and given name, and the
// readings of a full name typed with one: each part ranked for its role (name_ranking.cpp), a
// full name the sources list whole read as they list it, and the field read as one name or as
// ordinary words weighed against every split.
#include <algorithm>
#include <functional>
#include <optional>

#include "reading/name_ranking.h"
#include "reading/name_ranking_shared.h"
#include "text/char_class.h"
#include "text/utf16.h"

namespace tsuzurion {

using name_ranking::AlignerOf;
using name_ranking::KanjiCount;
using name_ranking::KanjiIn;
using name_ranking::kGuessBase;
using name_ranking::kNoRival;
using name_ranking::ListsPartReading;
using name_ranking::MayGuess;
using name_ranking::PlaceOf;

namespace {

// The analyser reads a field as words of its dictionary, none a name (子牛 こ+うし): against
// splitting it into two names.
constexpr double kOrdinaryWord = 16.0;
// How much likelier, per kanji, the kanji's readings in names must make a field's best reading as
// a name than the analyser's reading of it as words, for the field to be a name.
constexpr double kNameOverWords = 2.5;
// Past this many people a one-kanji name is borne by people, not only listed.
constexpr int kFewPeople = 3;
// How many times as often as in given names a kanji of family names is counted in them.
constexpr uint32_t kFamilyKanjiShare = 2;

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

// Any kind of name but a whole full name.
constexpr uint16_t kAnyNameType = static_cast<uint16_t>(~kListedFullName);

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
// and 河野 こうの + 太郎 たろう, for the ranking to choose), else the ways with one part listed
// and the other read so kanji by kanji, for the ranking to choose too (羽生結弦 はにゅうゆづる,
// whose 結弦 no source lists; 松尾芭蕉, which 松 まつ + 尾芭蕉 would read so too).
// With `typed`, only the split there is looked at (the blank was typed), and a part read by its
// kanji is taken only when one way reads it so; with `by_blank` too, a way with one part listed
// and the other not read so by its kanji is taken when none better is.
std::vector<ListedFull> MadeOfTwoNames(std::u16string_view field, std::u16string_view reading,
                                       const NameEvidence& evidence, std::optional<size_t> typed,
                                       bool by_blank) {
  std::vector<ListedFull> listed;
  std::vector<ListedFull> by_kanji;
  std::vector<ListedFull> one_listed;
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
      if (!listed.empty() || (typed && by_kanji.size() > 1) ||
          (!full.family_listed && !full.given_listed))
        continue;
      if (full.family_listed
              ? ReadsByKanji(given, given_reading, NamePlace::Given, evidence.kanji)
              : ReadsByKanji(family, family_reading, NamePlace::Family, evidence.kanji)) {
        by_kanji.push_back(std::move(full));
      }
    }
    // With the blank typed, a part listed with its share of the reading as any kind of name tells
    // where the reading splits, though the other part reads its kanji as no source gives them
    // (伊藤 和明 いとう かずお); both parts so listed tell more (叶 かのう, a given name, and 央介
    // おうすけ, unclassified, in 叶 央介 かのうおうすけ, not the family name 叶 かの).
    for (size_t j = 1; by_blank && listed.empty() && by_kanji.empty() && j < reading.size(); ++j) {
      const bool family_any = ListedAs(families, reading.substr(0, j), kAnyNameType);
      const bool given_any = ListedAs(givens, reading.substr(j), kAnyNameType);
      if (family_any || given_any)
        one_listed.push_back({std::u16string(reading), k, j, family_any, given_any});
    }
  }
  if (!listed.empty())
    return listed;
  if (!typed || by_kanji.size() == 1)
    return by_kanji;
  // Only with `by_blank`: the one way with the most parts listed, if one has more than the rest.
  const auto parts = [](const ListedFull& w) { return int{w.family_listed} + int{w.given_listed}; };
  std::stable_sort(one_listed.begin(), one_listed.end(),
                   [&](const ListedFull& a, const ListedFull& b) { return parts(a) > parts(b); });
  if (by_kanji.empty() && !one_listed.empty() &&
      (one_listed.size() == 1 || parts(one_listed[0]) > parts(one_listed[1])))
    return {one_listed.front()};
  return {};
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
  // A reading whose split only the typed blank tells comes after every other.
  for (const bool by_blank : {false, true}) {
    if (by_blank && !typed)
      break;
    for (const auto& full : tests) {
      for (const NameReading& r : listed) {
        if (!full(r))
          continue;
        if (std::vector<ListedFull> made =
                MadeOfTwoNames(field, r.reading, evidence, typed, by_blank);
            !made.empty())
          return made;
      }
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
  if (OrdinaryWordsReading(field, evidence, NamePlace::Given))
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

// The full name read as listed whole vouches for its parts' readings: a guess of the same reading
// is no longer one (松尾芭蕉's 芭蕉). Once the split is chosen, which looks at the guesses.
void VouchedByTheListedName(FullName& full) {
  full.family.front().guessed = full.given.front().guessed = false;
}

// The analyser's first path over `field`, when it is words of its dictionary, none of them a name.
std::optional<std::vector<Morpheme>> OrdinaryWords(std::u16string_view field,
                                                   MorphemeAnalyzer* analyzer) {
  std::vector<Morpheme> path;
  if (!analyzer || !analyzer->Analyze(field, path) || path.empty())
    return std::nullopt;
  for (const Morpheme& m : path) {
    if (!m.known || m.between || m.Name() != NameKind::None)
      return std::nullopt;
  }
  return path;
}

// Whether the kanji's readings in names read `field` (kanji only) as a name far better than the
// analyser's words (more than one) do: the best reading built kanji by kanji, with the written
// names its reading has, against the words' reading laid over the same kanji. A name the analyser
// cuts into words of one kanji each reads them as no name does (架蓮 か+はちす, 幹造 みき+みやつこ,
// not かれん, かんぞう); a word reads much as a name would (子牛 こうし), or by a reading no name
// gives its kanji (行目 くだりめ), and stays a word.
bool ReadsFarBetterAsAName(std::u16string_view field, std::u16string_view words,
                           const NameEvidence& evidence, NamePlace place) {
  if (KanjiIn(field) != CodePointCount(field) || !MayGuess(field, evidence))
    return false;
  std::optional<NameAligner> own_aligner;
  NameAligner& aligner = AlignerOf(evidence, place, own_aligner);
  const auto weigh = [&](std::u16string_view reading) {
    return evidence.use.spellings ? GuessWeight(evidence.kanji.SpellingsOf(reading, place)) : 0.0;
  };
  const std::optional<Alignment> as_words = aligner.Align(field, words, false);
  if (!as_words)
    return false;
  const std::vector<GuessedReading> best = aligner.Guess(field, 1, kGuessesWeighed, weigh);
  if (best.empty())
    return false;
  const double name = best[0].score / double(KanjiCount(best[0].pieces)) + best[0].weight;
  const double word = as_words->score / double(KanjiCount(as_words->pieces)) + weigh(words);
  return name - word > kNameOverWords;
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

// The people the sources' full names show with a reading of a part, by the part it is of theirs.
struct People {
  int family = 0, given = 0;
  // People bear it as their family name, and not more of them as their given name: the sources
  // list 蒼 あおい and 湊 みなと as family names too, but people bear them as given names.
  bool BorneAsFamilyName() const { return family > 0 && family >= given; }
};

// The people who bear `part` by `reading`, and by any of its readings: 英 has a family name's
// reading はなぶさ, but people bear it as given names (ひで, えい) far more.
struct PartPeople {
  People by_reading, all;
};

PartPeople PeopleOf(std::u16string_view part, std::u16string_view reading, const NameIndex& index) {
  PartPeople people;
  bool found = false;
  for (const NameReading& r : index.Lookup(part)) {
    if (r.types == kListedFullName)
      continue;
    if (!found && r.reading == reading) {
      people.by_reading = {r.family_people, r.given_people};
      found = true;
    }
    people.all.family += r.family_people;
    people.all.given += r.given_people;
  }
  return people;
}

// Whether `kanji` is counted in family names at least kFamilyKanjiShare times as often as in
// given names; with no kanji statistics, any kanji may be.
bool KanjiOfFamilyNames(char32_t kanji, const NameEvidence& evidence) {
  return !evidence.use.kanji ||
         evidence.kanji.Total(kanji, NamePlace::Family) >=
             kFamilyKanjiShare * evidence.kanji.Total(kanji, NamePlace::Given);
}

// Whether the split of a field of two kanji into one kanji each reads it as two names people bear.
// Two kanji are far more often one given name no source lists (楓咲, 茅桃) than a family name and
// a given name of one kanji each (森毅 もり たけし, 岸昌 きし あきら): the family kanji must be
// borne as a family name, by its reading and by all its readings, by more than one person unless
// it is a kanji of family names, and the given kanji the given name of more than a few people, or
// the family kanji the family name of more than a few and a kanji of family names.
bool BorneAsTwoNames(std::u16string_view field, const FullName& split,
                     const NameEvidence& evidence) {
  if (!evidence.use.people)
    return true;
  const std::u16string_view family = field.substr(0, split.split),
                            given = field.substr(split.split);
  const PartPeople family_people = PeopleOf(family, split.family.front().reading, evidence.index);
  const People& by_reading = family_people.by_reading;
  const bool family_kanji = KanjiOfFamilyNames(CodePointAt(family, 0).first, evidence);
  if (!by_reading.BorneAsFamilyName() || (by_reading.family == 1 && !family_kanji) ||
      !family_people.all.BorneAsFamilyName())
    return false;
  if (PeopleOf(given, split.given.front().reading, evidence.index).by_reading.given > kFewPeople)
    return true;
  return by_reading.family > kFewPeople && family_kanji;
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
  const std::optional<std::vector<Morpheme>> words = OrdinaryWords(field, analyzer);
  return words ? std::optional<std::u16string>(JoinReadings(*words)) : std::nullopt;
}

std::optional<std::u16string> OrdinaryWordsReading(std::u16string_view field,
                                                   const NameEvidence& evidence, NamePlace place) {
  if (!evidence.use.analyser)
    return std::nullopt;
  const std::optional<std::vector<Morpheme>> words = OrdinaryWords(field, evidence.analyzer);
  if (!words)
    return std::nullopt;
  std::u16string reading = JoinReadings(*words);
  // One word of the dictionary (削除, 追加) is a word, however its kanji read in names.
  if (words->size() > 1 && evidence.use.kanji &&
      ReadsFarBetterAsAName(field, reading, evidence, place))
    return std::nullopt;
  return reading;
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
      VouchedByTheListedName(full);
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
    if (!listed_whole && CodePointCount(field) == 2 && !BorneAsTwoNames(field, split, evidence))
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
  if (listed_whole)
    VouchedByTheListedName(splits.front());
  return std::move(splits.front());
}

}  // namespace tsuzurion
