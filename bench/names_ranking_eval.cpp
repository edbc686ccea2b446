// The ranking of names' readings measured on held-out names: ENAMDICT's full names of people
// (`大谷翔平 [おおたにしょうへい] /(h) Ootani Shouhei/`), whose romaji says where the family name
// ends, ranked over an index built without them, in ENAMDICT and, with the same reading, in
// SKK's full names (their own entries would count among the people of their parts' readings). Each
// full name whose two parts the index lists with those readings is one case: the family part ranked
// as a family name, the given part as a given name, the whole split, and the given part guessed
// kanji by kanji as if no source listed it. Beside them the hand-written lists of bench/data:
// modern given names and common family names, each alone on a line as names mode reads it;
// well-known people's names, each part ranked alone for its role, in the name typed with its blank
// (where a full name listed whole weighs in), and in the name written without its blank, to be
// split; and modern full names, a common family name with a modern given name. Printed for every
// evidence at once and with each kind of evidence left out in turn. The held-out cases that are
// known persons are also read over the whole index, where they are listed, as the well-known people
// of a hidden list would be. The check lists (bench/data/*_check.txt: other modern given names and
// well-known people) are scored the same way on a line of their own after the first, with all
// evidence: a gain tuned on the other lists shows there only if it holds beyond them, so their
// misses are printed by check-misses alone. Beside the held-out full names, ENAMDICT's given names
// of two kanji are held out too, and those no other source lists read alone, as the names of a
// list of modern given names that no source lists are: split as a full name or left as ordinary
// words, or read as listed.
//
//   names_ranking_eval [every-nth-case [misses]]   (default 10; misses: the hand lists' misses,
//                                                  each with why: not a candidate, or its place
//                                                  and the evidence without which it is first)
//   names_ranking_eval [every-nth-case] check-misses   (the check lists' misses: not for tuning)
//   names_ranking_eval [every-nth-case] quick   (all evidence only, no ablation)
//   names_ranking_eval [every-nth-case] held-misses   (quick, and the held-out names split wrong)
//   names_ranking_eval [every-nth-case] guess-misses   (quick, and the held-out given names
//                                                       guessed wrong)
//   names_ranking_eval [every-nth-case] given-splits   (only the held-out two-kanji given names,
//                                                       and those split as full names)
//   names_ranking_eval [every-nth-case] margins   (the check rows at other margins)
//   names_ranking_eval 1 persons [show]   (every dated person ENAMDICT lists with one reading,
//                                         read over the whole index; show: the misses)
//   names_ranking_eval 1 explain NAME...   (each reading's score, the guesses as a given name
//                                            orders them, and the split; with NOFULL set
//                                            in the environment, over an index without the full
//                                            names listed whole, ENAMDICT's and SKK's)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/mecab_analyzer.h"
#include "platform/mecab_reading.h"
#include "reading/name_ranking.h"
#include "romaji/romaji.h"
#include "sources/name_sources.h"
#include "text/char_class.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

struct Case {
  std::u16string name, family, given, family_reading, given_reading;
};

std::u16string Upper(const std::u16string& text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c == u'\'')
      continue;
    out.push_back(c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c);
  }
  return out;
}

bool HasReading(const NameIndex& index, std::u16string_view name, std::u16string_view reading) {
  for (const NameReading& r : index.Lookup(name)) {
    if (r.reading == reading && r.types != kListedFullName)
      return true;
  }
  return false;
}

// The held-out cases, ENAMDICT's text without the lines they were drawn from, and those lines'
// names and readings (`大谷翔平 おおたにしょうへい`), to be left out of SKK's full names too.
struct HeldOut {
  std::vector<Case> cases;
  std::u16string rest;
  std::unordered_set<std::u16string> names;
};

HeldOut FullNameCases(const NameIndex& index, size_t every) {
  HeldOut held;
  std::vector<Case>& cases = held.cases;
  const DataFile file = ReadDataFile(TSUZURION_ENAMDICT);
  const std::u16string text = DecodeEuc(file.bytes, EucEncoding::Jp);
  held.rest.reserve(text.size());
  size_t seen = 0;
  ForEachLine(std::u16string_view(text), [&](std::u16string_view line) {
    const size_t tag = line.find(u"/(h) ");
    const size_t open = line.find(u" [");
    const size_t close = line.find(u"] ");
    const bool full_name = tag != std::u16string_view::npos && open != std::u16string_view::npos &&
                           close != std::u16string_view::npos && close > open;
    if (!full_name || seen++ % every != 0) {
      held.rest.append(line).push_back(u'\n');
      return;
    }
    const std::u16string name(line.substr(0, open));
    const std::u16string reading(line.substr(open + 2, close - open - 2));
    held.names.insert(name + u' ' + reading);
    std::u16string gloss(line.substr(tag + 5));
    gloss = gloss.substr(0, gloss.find_first_of(u"/("));
    while (!gloss.empty() && gloss.back() == u' ')
      gloss.pop_back();
    const size_t space = gloss.find(u' ');
    if (space == std::u16string::npos || gloss.find(u' ', space + 1) != std::u16string::npos)
      return;
    const std::u16string first = Upper(gloss.substr(0, space));
    for (size_t j = 1; j < reading.size(); ++j) {
      if (Upper(RomajiConvert(reading.substr(0, j), RomajiOptions{})) != first)
        continue;
      int found = 0;
      Case c;
      for (size_t k = 1; k < name.size(); ++k) {
        if (HasReading(index, name.substr(0, k), reading.substr(0, j)) &&
            HasReading(index, name.substr(k), reading.substr(j))) {
          ++found;
          c = {name, name.substr(0, k), name.substr(k), reading.substr(0, j), reading.substr(j)};
        }
      }
      if (found == 1)
        cases.push_back(c);
      break;
    }
  });
  return held;
}

// An SKK file's text (EUC-JIS-2004) without the spellings `held` lists with the same reading
// (`大谷翔平 おおたにしょうへい`).
std::u16string SkkWithout(const std::string& path, const std::unordered_set<std::u16string>& held) {
  std::u16string kept;
  const DataFile file = ReadDataFile(path);
  const std::u16string text = DecodeEucJis2004(file.bytes);
  kept.reserve(text.size());
  ForEachLine(std::u16string_view(text), [&](std::u16string_view line) {
    const size_t space = line.find(u" /");
    if (line.starts_with(u';') || space == std::u16string_view::npos)
      return;
    const std::u16string reading(line.substr(0, space));
    std::u16string out = reading + u" /";
    size_t at = space + 2;
    for (size_t slash; (slash = line.find(u'/', at)) != std::u16string_view::npos; at = slash + 1) {
      const std::u16string_view entry = line.substr(at, slash - at);
      const std::u16string name(entry.substr(0, entry.find(u';')));
      if (!held.contains(name + u' ' + reading))
        out.append(entry).push_back(u'/');
    }
    if (out.size() > reading.size() + 2)
      kept.append(out).push_back(u'\n');
  });
  return kept;
}

// SKK's full names without the spellings `held` lists with the same reading.
std::u16string FullNamesWithout(const std::unordered_set<std::u16string>& held) {
  return SkkWithout(std::string(TSUZURION_NAMES_DICDIR) + "/SKK-JISYO.fullname", held);
}

// ENAMDICT's text without the lines of the names `held` lists with their reading.
std::u16string EnamdictWithout(std::u16string_view enamdict,
                               const std::unordered_set<std::u16string>& held) {
  std::u16string kept;
  kept.reserve(enamdict.size());
  ForEachLine(enamdict, [&](std::u16string_view line) {
    const size_t open = line.find(u" [");
    const size_t close = line.find(u"] ");
    if (open != std::u16string_view::npos && close != std::u16string_view::npos && close > open &&
        held.contains(std::u16string(line.substr(0, open)) + u' ' +
                      std::u16string(line.substr(open + 2, close - open - 2))))
      return;
    kept.append(line).push_back(u'\n');
  });
  return kept;
}

// The sources indexed as the program indexes them, but with ENAMDICT's text `enamdict` and SKK's
// full names `full_names`: without the held-out full names, whose own entries would count among
// the people of their parts.
// With `jinmei`, SKK's person names are that text rather than the file's.
IndexedNames IndexWithout(const std::u16string& enamdict, const std::u16string& full_names,
                          const std::u16string* jinmei = nullptr) {
  const std::string skk = TSUZURION_NAMES_DICDIR;
  IndexedNames indexed;
  if (jinmei)
    indexed.names.AddDictionary(*jinmei, kPersonNames);
  else
    AddNamesFile(skk + "/SKK-JISYO.jinmei", kPersonNames, indexed.names);
  AddNamesFile(skk + "/SKK-JISYO.geo", kPlaceNames, indexed.names);
  indexed.names.AddEnamdict(enamdict);
  indexed.names.AddDictionary(full_names, kFullNames);
  AddKanjidicFile(TSUZURION_KANJIDIC, indexed.kanji);
  AddRareKanjiFile(skk + "/SKK-JISYO.JIS3_4", indexed.kanji);
  AddUtf8NamesFile(skk + "/utf8/SKK-JISYO.L.utf8", kSkkWords, indexed.names);
  indexed.names.Finish();
  indexed.kanji.Finish();
  LearnKanjiStatistics(indexed.names, indexed.kanji);
  return indexed;
}

struct Scores {
  size_t family = 0, given = 0, split = 0, whole = 0, guess = 0, flagged = 0, wrong = 0,
         wrong_flagged = 0, n = 0;
};

// The given name's best reading built kanji by kanji, as the ranking weighs its guesses: the
// written names of its reading counted without the name itself, as if no source listed it.
std::optional<std::u16string> BestGuess(std::u16string_view given, const NameEvidence& evidence) {
  const std::vector<NameReading> listed = evidence.index.Lookup(given);
  const auto weigh = [&](std::u16string_view reading) {
    if (!evidence.use.spellings)
      return 0.0;
    uint32_t spellings = evidence.kanji.SpellingsOf(reading, NamePlace::Given);
    const bool self = std::any_of(listed.begin(), listed.end(), [&](const NameReading& r) {
      return r.reading == reading && (r.types & (kListedAnyGiven | kListedUnclassified));
    });
    spellings -= self && spellings > 0 ? 1 : 0;
    return GuessOrderWeight(spellings);
  };
  NameAligner aligner(evidence.kanji, NamePlace::Given);
  const std::vector<GuessedReading> guesses = aligner.Guess(given, 1, kGuessesWeighed, weigh);
  return guesses.empty() ? std::nullopt : std::optional<std::u16string>(guesses[0].reading);
}

// Held-out full names split at the wrong place are printed when asked for.
bool print_held_misses = false;
// And the held-out given names guessed wrong.
bool print_guess_misses = false;

// Marked for checking, as names mode marks a full name: the split or either part's best reading
// not clearly ahead, or a part guessed.
bool MarkedForCheck(const std::optional<FullName>& split, double lead) {
  const auto unclear = [&](const std::vector<RankedReading>& r) {
    return r.empty() || r[0].guessed || (r.size() > 1 && r[0].score - r[1].score < lead);
  };
  return !split || split->margin < lead || unclear(split->family) || unclear(split->given);
}

Scores Measure(const std::vector<Case>& cases, const NameEvidence& evidence,
               double lead = kClearLead) {
  Scores s;
  for (const Case& c : cases) {
    ++s.n;
    const auto family = RankReadings(c.family, NameRole::Family, evidence);
    const auto given = RankReadings(c.given, NameRole::Given, evidence);
    s.family += !family.empty() && family[0].reading == c.family_reading;
    s.given += !given.empty() && given[0].reading == c.given_reading;
    const std::optional<std::u16string> guess = BestGuess(c.given, evidence);
    s.guess += guess && *guess == c.given_reading;
    if (print_guess_misses && !(guess && *guess == c.given_reading))
      std::printf("  guess miss %s: %s, not %s\n", Utf16ToUtf8(c.given).c_str(),
                  guess ? Utf16ToUtf8(*guess).c_str() : "", Utf16ToUtf8(c.given_reading).c_str());
    const std::optional<FullName> split = SplitFullName(c.name, evidence);
    const bool split_right = split && split->split == c.family.size();
    s.split += split_right;
    if (!split_right && print_held_misses)
      std::printf("  held-out split miss %s (%s %s)\n", Utf16ToUtf8(c.name).c_str(),
                  Utf16ToUtf8(c.family_reading).c_str(), Utf16ToUtf8(c.given_reading).c_str());
    const bool right = split_right && split->family[0].reading == c.family_reading &&
                       split->given[0].reading == c.given_reading;
    s.whole += right;
    if (!right && split_right && print_held_misses)
      std::printf("  held-out whole miss %s: %s %s (%s %s)\n", Utf16ToUtf8(c.name).c_str(),
                  Utf16ToUtf8(split->family[0].reading).c_str(),
                  Utf16ToUtf8(split->given[0].reading).c_str(),
                  Utf16ToUtf8(c.family_reading).c_str(), Utf16ToUtf8(c.given_reading).c_str());
    const bool flagged = MarkedForCheck(split, lead);
    s.flagged += flagged;
    s.wrong += !right;
    s.wrong_flagged += !right && flagged;
  }
  return s;
}

// The held-out cases that are known persons (ENAMDICT gives their dates), read over the whole
// index, where they are listed as well-known people are: typed with the blank and without it,
// each right when both parts read as listed. A person ENAMDICT lists with two readings is read
// by one of them, so some of the misses are the other one.
void PrintListedPeople(const std::vector<Case>& cases, const NameEvidence& evidence) {
  size_t n = 0, typed = 0, untyped = 0;
  for (const Case& c : cases) {
    const std::vector<NameReading> listed = evidence.index.Lookup(c.name);
    if (std::none_of(listed.begin(), listed.end(), [&](const NameReading& r) {
          return (r.kinds & kDatedPerson) && r.reading == c.family_reading + c.given_reading;
        }))
      continue;
    ++n;
    const auto right = [&](const std::vector<RankedReading>& family,
                           const std::vector<RankedReading>& given) {
      return !family.empty() && !given.empty() && family[0].reading == c.family_reading &&
             given[0].reading == c.given_reading;
    };
    const FullName with_blank = RankTypedFullName(c.family, c.given, evidence);
    typed += right(with_blank.family, with_blank.given);
    const std::optional<FullName> split = SplitFullName(c.name, evidence);
    untyped += split && split->split == c.family.size() && right(split->family, split->given);
  }
  const auto pct = [&](size_t x) { return n ? 100.0 * double(x) / double(n) : 0.0; };
  std::printf("%zu of them known persons, listed: typed %5.1f%%, untyped %5.1f%%\n", n, pct(typed),
              pct(untyped));
}

// The held-out given names guessed over an index that lists them nowhere: without their own
// lines in ENAMDICT and SKK's person names, so that the kanji statistics do not count them
// either. Those it still lists with other readings are ranked too, as the ranking meets a name
// the sources list only with an old or rare reading: whether it reads them as held out.
void PrintUnlistedGuesses(const HeldOut& held, MorphemeAnalyzer& analyzer) {
  std::unordered_set<std::u16string> givens;
  for (const Case& c : held.cases)
    givens.insert(c.given + u' ' + c.given_reading);
  const std::u16string jinmei =
      SkkWithout(std::string(TSUZURION_NAMES_DICDIR) + "/SKK-JISYO.jinmei", givens);
  const IndexedNames unlisted =
      IndexWithout(EnamdictWithout(held.rest, givens), FullNamesWithout(held.names), &jinmei);
  const NameEvidence evidence{unlisted.names, unlisted.kanji, &analyzer, {}};
  size_t right = 0;
  size_t other = 0, other_ranked = 0, other_guessed = 0;
  for (const Case& c : held.cases) {
    const std::optional<std::u16string> guess = BestGuess(c.given, evidence);
    const bool guess_right = guess && *guess == c.given_reading;
    right += guess_right;
    if (print_guess_misses && !guess_right)
      std::printf("  unlisted guess miss %s: %s, not %s\n", Utf16ToUtf8(c.given).c_str(),
                  guess ? Utf16ToUtf8(*guess).c_str() : "", Utf16ToUtf8(c.given_reading).c_str());
    const std::vector<NameReading> listed = evidence.index.Lookup(c.given);
    if (std::none_of(listed.begin(), listed.end(),
                     [](const NameReading& r) { return r.types != kListedFullName; }))
      continue;
    ++other;
    const std::vector<RankedReading> ranked = RankReadings(c.given, NameRole::Given, evidence);
    other_ranked += !ranked.empty() && ranked[0].reading == c.given_reading;
    other_guessed += guess_right;
  }
  const auto pct = [](size_t x, size_t of) { return of ? 100.0 * double(x) / double(of) : 0.0; };
  std::printf("held-out given names listed nowhere: guess %5.1f%%\n",
              pct(right, held.cases.size()));
  std::printf(
      "  %zu of them listed with other readings only: ranked first %5.1f%%, guess %5.1f%%\n", other,
      pct(other_ranked, other), pct(other_guessed, other));
}

void Print(const char* what, const Scores& s) {
  const auto pct = [&](size_t x, size_t of) { return of ? 100.0 * double(x) / double(of) : 0.0; };
  std::printf(
      "%-22s family %5.1f%%  given %5.1f%%  split %5.1f%%  whole %5.1f%%  guess %5.1f%%  "
      "check %4.1f%% of rows, %4.1f%% of wrong\n",
      what, pct(s.family, s.n), pct(s.given, s.n), pct(s.split, s.n), pct(s.whole, s.n),
      pct(s.guess, s.n), pct(s.flagged, s.n), pct(s.wrong_flagged, s.wrong));
}

// A name of the hand-written lists and its reading; a full name holds one blank between its
// parts, in the name and in the reading.
struct Listed {
  std::u16string name, reading;
};

std::vector<Listed> ReadList(const char* file) {
  std::ifstream in(std::string(TSUZURION_BENCH_DATA) + "/" + file);
  std::vector<Listed> out;
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (line.empty() || line[0] == '#' || tab == std::string::npos)
      continue;
    out.push_back({Utf8ToUtf16(line.substr(0, tab)), Utf8ToUtf16(line.substr(tab + 1))});
  }
  if (out.empty())
    std::fprintf(stderr, "no names in bench/data/%s\n", file);
  return out;
}

bool HasKanji(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x3400; });
}

std::u16string Without(std::u16string text, char16_t c) {
  std::erase(text, c);
  return text;
}

// A field read as names mode reads it: a family name and a given name with a blank between them
// when it splits, else one name.
std::u16string ReadField(std::u16string_view field, const NameEvidence& evidence) {
  if (const std::optional<FullName> full = SplitFullName(field, evidence))
    return full->family[0].reading + u" " + full->given[0].reading;
  if (!evidence.index.Contains(field)) {
    if (std::optional<std::u16string> word =
            OrdinaryWordsReading(field, evidence, NamePlace::Given))
      return *word;  // names mode leaves it to the ordinary reading
  }
  const std::vector<RankedReading> ranked = RankReadings(field, NameRole::Any, evidence);
  return ranked.empty() ? std::u16string(field) : ranked[0].reading;
}

// Whether an ENAMDICT line lists a name of two kanji as a given name (g, f or m).
bool TwoKanjiGivenName(std::u16string_view line) {
  if (line.find(u" [") != 2 || !IsKanji(line[0]) || !IsKanji(line[1]))
    return false;
  const size_t open = line.find(u"/(");
  const size_t close = open == std::u16string_view::npos ? open : line.find(u')', open);
  if (close == std::u16string_view::npos)
    return false;
  std::u16string_view tags = line.substr(open + 2, close - open - 2);
  while (true) {
    const size_t comma = std::min(tags.find(u','), tags.size());
    const std::u16string_view tag = tags.substr(0, comma);
    if (tag == u"g" || tag == u"f" || tag == u"m")
      return true;
    if (comma == tags.size())
      break;
    tags.remove_prefix(comma + 1);
  }
  return false;
}

// Given names of two kanji no source lists, as lists of modern given names hold many:
// every `every`-th written name ENAMDICT lists as a given name of two kanji, all its lines left out
// of the index, and those no other source lists read alone as names mode reads them. Right when
// read as one of the left-out lines' readings; also how many are split as a full name or left as
// ordinary words. With `show_splits`, each one split, as split and with its listed readings.
void PrintHeldOutGivenNames(const std::u16string& enamdict, const std::u16string& full_names,
                            size_t every, MorphemeAnalyzer* analyzer, bool show_splits) {
  std::unordered_set<std::u16string> chosen;
  size_t seen = 0;
  ForEachLine(std::u16string_view(enamdict), [&](std::u16string_view line) {
    if (!TwoKanjiGivenName(line))
      return;
    const std::u16string name(line.substr(0, 2));
    if (!chosen.contains(name) && seen++ % every == 0)
      chosen.insert(name);
  });
  std::u16string rest;
  rest.reserve(enamdict.size());
  std::unordered_map<std::u16string, std::vector<std::u16string>> readings;
  ForEachLine(std::u16string_view(enamdict), [&](std::u16string_view line) {
    const size_t open = line.find(u" [");
    const size_t close = line.find(u"] ");
    if (open == 2 && close != std::u16string_view::npos &&
        chosen.contains(std::u16string(line.substr(0, 2)))) {
      readings[std::u16string(line.substr(0, 2))].emplace_back(
          line.substr(open + 2, close - open - 2));
      return;
    }
    rest.append(line).push_back(u'\n');
  });
  const IndexedNames without = IndexWithout(rest, full_names);
  const NameEvidence evidence{without.names, without.kanji, analyzer, {}};
  size_t n = 0, right = 0, split = 0, words = 0;
  for (const auto& [name, listed] : readings) {
    const std::vector<NameReading> other = without.names.Lookup(name);
    if (std::any_of(other.begin(), other.end(),
                    [](const NameReading& r) { return r.types != kListedFullName; }))
      continue;  // another source lists it
    ++n;
    const std::optional<FullName> full = SplitFullName(name, evidence);
    const bool is_split = full.has_value();
    split += is_split;
    if (is_split && show_splits) {
      std::u16string shown =
          name + u": " + full->family[0].reading + u" " + full->given[0].reading + u" (";
      for (const std::u16string& r : listed)
        shown += r + (&r == &listed.back() ? u")" : u" ");
      std::printf("  held-out given split %s\n", Utf16ToUtf8(shown).c_str());
    }
    words += !is_split && OrdinaryWordsReading(name, evidence, NamePlace::Given).has_value();
    right += std::find(listed.begin(), listed.end(), ReadField(name, evidence)) != listed.end();
  }
  const auto pct = [&](size_t x) { return n ? 100.0 * double(x) / double(n) : 0.0; };
  std::printf(
      "%zu held-out two-kanji given names listed nowhere else: read as listed %5.1f%%, split as "
      "full names %4.1f%%, read as ordinary words %4.1f%%\n",
      n, pct(right), pct(split), pct(words));
}

struct HandLists {
  std::vector<Listed> given, family, known, modern_full;
};

// Each family name with the given names in turn, every given name taken about as often.
std::vector<Listed> ModernFullNames(const std::vector<Listed>& family,
                                    const std::vector<Listed>& given) {
  std::vector<Listed> full;
  const size_t per_family =
      std::max<size_t>(2, (given.size() + family.size() - 1) / std::max<size_t>(family.size(), 1));
  for (size_t i = 0; i < family.size() && !given.empty(); ++i) {
    for (size_t k = 0; k < per_family; ++k) {
      const Listed& g = given[(i * per_family + k) % given.size()];
      full.push_back({family[i].name + u" " + g.name, family[i].reading + u" " + g.reading});
    }
  }
  return full;
}

HandLists ReadHandLists(const char* given_file, const char* known_file) {
  HandLists lists{ReadList(given_file), ReadList("family_names.txt"), ReadList(known_file), {}};
  lists.modern_full = ModernFullNames(lists.family, lists.given);
  return lists;
}

struct HandScores {
  size_t given = 0, family = 0, known_parts = 0, known_typed = 0, known_untyped = 0,
         known_right = 0, known_split = 0, known_whole = 0, full_split = 0, full_whole = 0;
  size_t n_given = 0, n_family = 0, n_known_parts = 0, n_known = 0, n_full = 0;
};

// The place of the blank in a reading of a full name, in code units of the name.
bool SplitAt(std::u16string_view field, const Listed& c, const NameEvidence& evidence,
             bool& whole) {
  const std::optional<FullName> full = SplitFullName(field, evidence);
  const size_t blank = c.name.find(u' ');
  whole = full && full->split == blank &&
          full->family[0].reading + u" " + full->given[0].reading == c.reading;
  return full && full->split == blank;
}

// Names read wrong are printed when asked for.
bool print_misses = false;

// Why a `role`'s ranking of `name` does not put `want` first: not among the readings, or its
// place among them, the kinds of evidence without which it would come first, and those that give
// the first reading most of its lead over it.
std::string WhyRanked(std::u16string_view name, NameRole role, std::u16string_view want,
                      const NameEvidence& evidence) {
  const auto lead_over_want = [&](const std::vector<RankedReading>& ranked,
                                  std::u16string_view first) -> std::optional<double> {
    const auto at = [&](std::u16string_view reading) {
      return std::find_if(ranked.begin(), ranked.end(),
                          [&](const RankedReading& r) { return r.reading == reading; });
    };
    if (at(want) == ranked.end() || at(first) == ranked.end())
      return std::nullopt;
    return at(first)->score - at(want)->score;
  };
  const auto ranked = RankReadings(name, role, evidence);
  const auto found = std::find_if(ranked.begin(), ranked.end(),
                                  [&](const RankedReading& r) { return r.reading == want; });
  if (found == ranked.end()) {
    const bool guessed = !ranked.empty() && ranked.front().guessed;
    return guessed ? "not a candidate, guessed" : "not a candidate, listed without it";
  }
  if (found == ranked.begin())
    return "first when ranked alone";
  const double lead = ranked.front().score - found->score;
  char text[96];
  std::snprintf(text, sizeof text, "ranked %zu of %zu, %.1f behind%s",
                size_t(found - ranked.begin()) + 1, ranked.size(), lead,
                found->guessed ? ", guessed" : "");
  std::string why = text;
  const std::pair<const char*, bool RankingEvidence::*> kKinds[] = {
      {"kind", &RankingEvidence::kind},           {"SKK order", &RankingEvidence::skk_order},
      {"agreement", &RankingEvidence::agreement}, {"people", &RankingEvidence::people},
      {"spellings", &RankingEvidence::spellings}, {"kanji stats", &RankingEvidence::kanji},
      {"analyser", &RankingEvidence::analyser}};
  std::string first_without, lead_from;
  for (const auto& [what, flag] : kKinds) {
    NameEvidence less = evidence;
    less.use.*flag = false;
    const auto other = RankReadings(name, role, less);
    if (!other.empty() && other.front().reading == want)
      first_without += std::string(first_without.empty() ? "" : ", ") + what;
    // What this evidence adds to the first reading's lead over the wanted one.
    const std::optional<double> lead_without = lead_over_want(other, ranked.front().reading);
    if (lead_without && lead - *lead_without >= 0.5) {
      std::snprintf(text, sizeof text, "%s%s +%.1f", lead_from.empty() ? "" : ", ", what,
                    lead - *lead_without);
      lead_from += text;
    }
  }
  if (!first_without.empty())
    why += "; first without " + first_without;
  if (!lead_from.empty())
    why += "; lead from " + lead_from;
  return why;
}

// Why a field read as names mode reads it is not read `want`.
std::string WhyField(std::u16string_view field, std::u16string_view want,
                     const NameEvidence& evidence) {
  if (const std::optional<FullName> full = SplitFullName(field, evidence))
    return "split as a full name";
  if (!evidence.index.Contains(field) && OrdinaryWordsReading(field, evidence, NamePlace::Given))
    return "read as ordinary words";
  return WhyRanked(field, NameRole::Any, want, evidence);
}

// Why a full name written without its blank is not read `want` (parts split by a blank).
std::string WhyFull(const Listed& c, const NameEvidence& evidence) {
  const std::u16string field = Without(c.name, u' ');
  const size_t blank = c.name.find(u' '), reading_blank = c.reading.find(u' ');
  const std::optional<FullName> full = SplitFullName(field, evidence);
  if (!full)
    return "not split";
  if (full->split != blank)
    return full->split < blank ? "split too early" : "split too late";
  const std::u16string_view want = c.reading;
  std::string why;
  if (full->family[0].reading != want.substr(0, reading_blank))
    why = "family " + WhyRanked(c.name.substr(0, blank), NameRole::Family,
                                want.substr(0, reading_blank), evidence);
  if (full->given[0].reading != want.substr(reading_blank + 1))
    why += std::string(why.empty() ? "" : "; ") + "given " +
           WhyRanked(c.name.substr(blank + 1), NameRole::Given, want.substr(reading_blank + 1),
                     evidence);
  return why;
}

void Miss(std::u16string_view name, std::u16string_view got, std::u16string_view want,
          const std::function<std::string()>& why) {
  if (print_misses)
    std::printf("  miss %s: %s, not %s [%s]\n", Utf16ToUtf8(name).c_str(), Utf16ToUtf8(got).c_str(),
                Utf16ToUtf8(want).c_str(), why().c_str());
}

HandScores MeasureHand(const HandLists& lists, const NameEvidence& evidence) {
  HandScores s;
  for (const Listed& c : lists.given) {
    ++s.n_given;
    const std::u16string got = ReadField(c.name, evidence);
    s.given += got == c.reading;
    if (got != c.reading)
      Miss(c.name, got, c.reading, [&] { return WhyField(c.name, c.reading, evidence); });
  }
  for (const Listed& c : lists.family) {
    ++s.n_family;
    const std::u16string got = ReadField(c.name, evidence);
    s.family += got == c.reading;
    if (got != c.reading)
      Miss(c.name, got, c.reading, [&] { return WhyField(c.name, c.reading, evidence); });
  }
  for (const Listed& c : lists.known) {
    const size_t blank = c.name.find(u' '), reading_blank = c.reading.find(u' ');
    const std::u16string_view parts[] = {std::u16string_view(c.name).substr(0, blank),
                                         std::u16string_view(c.name).substr(blank + 1)};
    const std::u16string_view readings[] = {
        std::u16string_view(c.reading).substr(0, reading_blank),
        std::u16string_view(c.reading).substr(reading_blank + 1)};
    const FullName typed = RankTypedFullName(parts[0], parts[1], evidence);
    const std::optional<FullName> untyped = SplitFullName(Without(c.name, u' '), evidence);
    for (size_t p = 0; p < 2; ++p) {
      if (!HasKanji(parts[p]))
        continue;
      ++s.n_known_parts;
      // As names mode reads the two when the blank between them is typed.
      const std::vector<RankedReading>& in_name = p == 0 ? typed.family : typed.given;
      const bool typed_right = !in_name.empty() && in_name.front().reading == readings[p];
      s.known_typed += typed_right;
      // As it reads them without the blank: split where the blank was, and read so.
      if (untyped && untyped->split == blank) {
        const std::vector<RankedReading>& read = p == 0 ? untyped->family : untyped->given;
        s.known_untyped += read.front().reading == readings[p];
      }
      if (!typed_right)
        Miss(std::u16string(parts[p]) + u" (typed)",
             in_name.empty() ? u"" : in_name.front().reading, readings[p], [&] {
               return WhyRanked(parts[p], p == 0 ? NameRole::Family : NameRole::Given, readings[p],
                                evidence);
             });
      const auto ranked =
          RankReadings(parts[p], p == 0 ? NameRole::Family : NameRole::Given, evidence);
      const bool right = !ranked.empty() && ranked[0].reading == readings[p];
      s.known_parts += right;
      if (!right)
        Miss(parts[p], ranked.empty() ? u"" : ranked[0].reading, readings[p], [&] {
          return WhyRanked(parts[p], p == 0 ? NameRole::Family : NameRole::Given, readings[p],
                           evidence);
        });
    }
    ++s.n_known;
    bool whole = false;
    s.known_split += SplitAt(Without(c.name, u' '), c, evidence, whole);
    s.known_whole += whole;
    if (!whole)
      Miss(c.name, ReadField(Without(c.name, u' '), evidence), c.reading,
           [&] { return WhyFull(c, evidence); });
  }
  for (const Listed& c : lists.modern_full) {
    ++s.n_full;
    bool whole = false;
    s.full_split += SplitAt(Without(c.name, u' '), c, evidence, whole);
    s.full_whole += whole;
    if (!whole)
      Miss(c.name, ReadField(Without(c.name, u' '), evidence), c.reading,
           [&] { return WhyFull(c, evidence); });
  }
  return s;
}

void PrintHand(const char* what, const HandScores& s) {
  const auto pct = [&](size_t x, size_t of) { return of ? 100.0 * double(x) / double(of) : 0.0; };
  std::printf(
      "%-24s modern given %5.1f%%  family %5.1f%%  well-known parts %5.1f%% (typed %5.1f%%, "
      "untyped %5.1f%%)  "
      "split %5.1f%% (whole %5.1f%%)  modern full split %5.1f%% (whole %5.1f%%)\n",
      what, pct(s.given, s.n_given), pct(s.family, s.n_family), pct(s.known_parts, s.n_known_parts),
      pct(s.known_typed, s.n_known_parts), pct(s.known_untyped, s.n_known_parts),
      pct(s.known_split, s.n_known), pct(s.known_whole, s.n_known), pct(s.full_split, s.n_full),
      pct(s.full_whole, s.n_full));
}

// The held-out check lists, scored as their siblings but printed without the family names
// (the same list) and with their misses only when asked for.
void PrintCheck(const HandScores& s) {
  const auto pct = [&](size_t x, size_t of) { return of ? 100.0 * double(x) / double(of) : 0.0; };
  std::printf(
      "%-24s modern given %5.1f%%  well-known parts %5.1f%% (typed %5.1f%%, untyped %5.1f%%)  "
      "split %5.1f%% (whole %5.1f%%)  modern full split %5.1f%% (whole %5.1f%%)\n",
      "check lists", pct(s.given, s.n_given), pct(s.known_parts, s.n_known_parts),
      pct(s.known_typed, s.n_known_parts), pct(s.known_untyped, s.n_known_parts),
      pct(s.known_split, s.n_known), pct(s.known_whole, s.n_known), pct(s.full_split, s.n_full),
      pct(s.full_whole, s.n_full));
}

// The rows a margin marks for checking among full names of the hand lists written without their
// blank, and the wrong rows among them.
struct CheckRows {
  size_t rows = 0, flagged = 0, wrong = 0, wrong_flagged = 0;
};

void AddCheckRows(const std::vector<Listed>& full_names, const NameEvidence& evidence, double lead,
                  CheckRows& rows) {
  for (const Listed& c : full_names) {
    const std::optional<FullName> split = SplitFullName(Without(c.name, u' '), evidence);
    const bool right = split && split->split == c.name.find(u' ') &&
                       split->family[0].reading + u" " + split->given[0].reading == c.reading;
    const bool flagged = MarkedForCheck(split, lead);
    ++rows.rows;
    rows.flagged += flagged;
    rows.wrong += !right;
    rows.wrong_flagged += !right && flagged;
  }
}

void PrintCheckRows(const char* what, const CheckRows& r) {
  const auto pct = [&](size_t x, size_t of) { return of ? 100.0 * double(x) / double(of) : 0.0; };
  std::printf("  %s: check %4.1f%% of %zu rows, %4.1f%% of %zu wrong", what, pct(r.flagged, r.rows),
              r.rows, pct(r.wrong_flagged, r.wrong), r.wrong);
}

// Every reading of `name` for each role, with its score, and the field's split.
void Explain(std::u16string_view name, const NameEvidence& evidence) {
  std::printf("%s\n", Utf16ToUtf8(name).c_str());
  std::vector<std::vector<Morpheme>> paths;
  if (evidence.analyzer && evidence.analyzer->NBest(name, 3, paths)) {
    for (const std::vector<Morpheme>& path : paths) {
      std::string line;
      for (const Morpheme& m : path)
        line += Utf16ToUtf8(m.surface + u"/" + m.reading + u"/" + m.partOfSpeech) +
                (m.known ? " " : "? ");
      std::printf("  path %s\n", line.c_str());
    }
  }
  for (const NameReading& r : evidence.index.Lookup(name))
    std::printf(
        "  listed %s kinds %x types %x rank %d words %d people %d (%d/%d) spellings %d/%d/%d\n",
        Utf16ToUtf8(r.reading).c_str(), r.kinds, r.types, r.rank, r.words_rank, r.people,
        r.family_people, r.given_people, r.family_spellings, r.given_spellings, r.place_spellings);
  const std::pair<const char*, NameRole> kRoles[] = {
      {"family", NameRole::Family}, {"given", NameRole::Given}, {"any", NameRole::Any}};
  for (const auto& [what, role] : kRoles) {
    for (const RankedReading& r : RankReadings(name, role, evidence))
      std::printf("  %-6s %s %.2f%s\n", what, Utf16ToUtf8(r.reading).c_str(), r.score,
                  r.guessed ? " guessed" : "");
  }
  for (const NamePlace place : {NamePlace::Family, NamePlace::Given})
    for (const GuessedReading& g : GuessReadings(name, evidence.kanji, place, 5))
      std::printf("  guess-%s %s %.2f\n", place == NamePlace::Family ? "family" : "given",
                  Utf16ToUtf8(g.reading).c_str(), g.score);
  // The guesses as a given name's ranking orders them before it keeps the first few: the score
  // per kanji, plus what the written names listed with the reading add.
  NameAligner aligner(evidence.kanji, NamePlace::Given);
  const auto weigh = [&](std::u16string_view reading) {
    return GuessOrderWeight(evidence.kanji.SpellingsOf(reading, NamePlace::Given));
  };
  for (const GuessedReading& g : aligner.Guess(name, kGuessesWeighed, kGuessesWeighed, weigh))
    std::printf("  weighed-given %s %.2f + %.2f (%u written names)\n",
                Utf16ToUtf8(g.reading).c_str(),
                g.score / double(std::max<size_t>(1, g.pieces.size())), g.weight,
                evidence.kanji.SpellingsOf(g.reading, NamePlace::Given));
  if (std::getenv("KANJI")) {
    for (char16_t c : name) {
      for (const KanjiReading& k : evidence.kanji.ReadingsOf(c))
        std::printf("  kanji %s %s kinds %x family %u given %u place %u\n",
                    Utf16ToUtf8(std::u16string(1, c)).c_str(), Utf16ToUtf8(k.reading).c_str(),
                    k.kinds, k.counts[0], k.counts[1], k.counts[2]);
    }
  }
  if (const std::optional<FullName> full = SplitFullName(name, evidence))
    std::printf("  split at %zu: %s %s, score %.2f margin %.2f\n", full->split,
                Utf16ToUtf8(full->family[0].reading).c_str(),
                Utf16ToUtf8(full->given[0].reading).c_str(), full->score, full->margin);
}

// A dated person of ENAMDICT's `line` whom the index lists with no other dated reading: the
// reading split where the romaji puts the blank, the name where the one part listed with its
// share of the reading puts it (`split` false when no one place does). Nothing for other lines.
std::optional<Case> DatedPerson(std::u16string_view line, const NameIndex& index, bool& split) {
  const size_t tag = line.find(u"/(h) ");
  const size_t open = line.find(u" [");
  const size_t close = line.find(u"] ");
  if (tag == std::u16string_view::npos || open == std::u16string_view::npos ||
      close == std::u16string_view::npos || close < open)
    return std::nullopt;
  std::u16string gloss(line.substr(tag + 5));
  const size_t paren = gloss.find(u'(');
  if (paren == std::u16string::npos || paren + 1 >= gloss.size() || gloss[paren + 1] < u'0' ||
      gloss[paren + 1] > u'9')
    return std::nullopt;
  const std::u16string name(line.substr(0, open));
  const std::u16string reading(line.substr(open + 2, close - open - 2));
  const std::vector<NameReading> listed = index.Lookup(name);
  if (std::count_if(listed.begin(), listed.end(), [](const NameReading& r) {
        return (r.kinds & kDatedPerson) && (r.types & kListedFullName);
      }) != 1)
    return std::nullopt;
  gloss = gloss.substr(0, paren);
  while (!gloss.empty() && gloss.back() == u' ')
    gloss.pop_back();
  const size_t space = gloss.find(u' ');
  if (space == std::u16string::npos || gloss.find(u' ', space + 1) != std::u16string::npos)
    return std::nullopt;
  const std::u16string first = Upper(gloss.substr(0, space));
  size_t j = 1;
  while (j < reading.size() && Upper(RomajiConvert(reading.substr(0, j), RomajiOptions{})) != first)
    ++j;
  if (j == reading.size())
    return std::nullopt;
  int found = 0;
  Case c;
  for (size_t k = 1; k < name.size(); ++k) {
    if (HasReading(index, name.substr(0, k), reading.substr(0, j)) ||
        HasReading(index, name.substr(k), reading.substr(j))) {
      ++found;
      c = {name, name.substr(0, k), name.substr(k), reading.substr(0, j), reading.substr(j)};
    }
  }
  split = found == 1;
  return c;
}

// Every dated person ENAMDICT lists with one reading, read over the whole index where their own
// entry is, as a well-known person's is: typed with the blank and without it, right when both
// parts read as listed. Persons with no one split (DatedPerson) are counted apart.
void PrintAllPersons(const NameEvidence& evidence, bool show) {
  const DataFile file = ReadDataFile(TSUZURION_ENAMDICT);
  const std::u16string text = DecodeEuc(file.bytes, EucEncoding::Jp);
  size_t n = 0, typed = 0, untyped = 0, unsplit = 0;
  ForEachLine(std::u16string_view(text), [&](std::u16string_view line) {
    bool split = false;
    const std::optional<Case> c = DatedPerson(line, evidence.index, split);
    if (!c)
      return;
    ++n;
    if (!split) {
      ++unsplit;
      return;
    }
    const auto read = [&](const std::vector<RankedReading>& family,
                          const std::vector<RankedReading>& given) {
      return family.empty() || given.empty() ? std::u16string()
                                             : family[0].reading + u" " + given[0].reading;
    };
    const std::u16string want = c->family_reading + u" " + c->given_reading;
    const FullName with_blank = RankTypedFullName(c->family, c->given, evidence);
    const std::u16string got = read(with_blank.family, with_blank.given);
    typed += got == want;
    const std::optional<FullName> full = SplitFullName(c->name, evidence);
    untyped += full && full->split == c->family.size() && read(full->family, full->given) == want;
    if (got != want && show)
      std::printf("  person miss %s %s: %s\n", Utf16ToUtf8(c->family + u" " + c->given).c_str(),
                  Utf16ToUtf8(want).c_str(), Utf16ToUtf8(got).c_str());
  });
  const auto pct = [&](size_t x) {
    return n > unsplit ? 100.0 * double(x) / double(n - unsplit) : 0.0;
  };
  std::printf(
      "%zu dated persons of one reading, %zu of them with no one split; the rest: typed "
      "%5.1f%%, untyped %5.1f%%\n",
      n, unsplit, pct(typed), pct(untyped));
}

}  // namespace
}  // namespace tsuzurion

int main(int argc, char** argv) {
  using namespace tsuzurion;
  const size_t every = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10;
  const bool misses_only = argc > 2 && std::string(argv[2]) == "misses";
  const bool check_misses = argc > 2 && std::string(argv[2]) == "check-misses";
  const bool held_misses = argc > 2 && std::string(argv[2]) == "held-misses";
  const bool guess_misses = argc > 2 && std::string(argv[2]) == "guess-misses";
  const bool quick = held_misses || guess_misses || (argc > 2 && std::string(argv[2]) == "quick");
  const bool explain = argc > 3 && std::string(argv[2]) == "explain";
  const std::string skk = TSUZURION_NAMES_DICDIR;
  const LoadedNameSources loaded = LoadNames({{skk + "/SKK-JISYO.jinmei", kPersonNames},
                                              {skk + "/SKK-JISYO.geo", kPlaceNames},
                                              {TSUZURION_ENAMDICT, kEnamdictNames},
                                              {skk + "/SKK-JISYO.fullname", kFullNames},
                                              {TSUZURION_KANJIDIC, kKanjiReadingsFile},
                                              {skk + "/SKK-JISYO.JIS3_4", kRareKanjiFile},
                                              {skk + "/utf8/SKK-JISYO.L.utf8", kSkkWords}},
                                             DefaultIndexCacheFolder());
  std::u16string error;
  auto model = LoadMeCabModel(DefaultMeCabDictionaryDir(), error);
  if (!model) {
    std::fprintf(stderr, "%s\n", Utf16ToUtf8(error).c_str());
    return 1;
  }
  MeCabAnalyzer analyzer(model);
  if (argc > 2 && std::string(argv[2]) == "given-splits") {
    PrintHeldOutGivenNames(DecodeEuc(ReadDataFile(TSUZURION_ENAMDICT).bytes, EucEncoding::Jp),
                           FullNamesWithout({}), 2 * every, &analyzer, true);
    return 0;
  }
  if (argc > 2 && std::string(argv[2]) == "persons") {
    NameEvidence evidence{loaded.indexed.names, loaded.indexed.kanji, &analyzer, {}};
    PrintAllPersons(evidence, argc > 3);
    return 0;
  }
  if (explain) {
    // Without the full names of either source: as the held-out cases are ranked.
    const bool without_full = std::getenv("NOFULL") != nullptr;
    const IndexedNames without =
        without_full ? IndexWithout(FullNameCases(loaded.indexed.names, 1).rest, u"")
                     : IndexedNames();
    const IndexedNames& indexed = without_full ? without : loaded.indexed;
    NameEvidence evidence{indexed.names, indexed.kanji, &analyzer, {}};
    for (int a = 3; a < argc; ++a)
      Explain(Utf8ToUtf16(argv[a]), evidence);
    return 0;
  }
  NameEvidence evidence{loaded.indexed.names, loaded.indexed.kanji, &analyzer, {}};
  const HandLists lists = ReadHandLists("modern_given_names.txt", "well_known_names.txt");
  HandLists check = ReadHandLists("modern_given_names_check.txt", "well_known_names_check.txt");
  check.family.clear();  // measured once, on the first line
  std::printf(
      "hand-written lists: %zu modern given names, %zu family names, %zu well-known people, "
      "%zu modern full names; check lists: %zu, %zu, %zu\n",
      lists.given.size(), lists.family.size(), lists.known.size(), lists.modern_full.size(),
      check.given.size(), check.known.size(), check.modern_full.size());
  print_misses = misses_only;
  PrintHand("all evidence", MeasureHand(lists, evidence));
  print_misses = check_misses;
  PrintCheck(MeasureHand(check, evidence));
  print_misses = false;
  if (misses_only || check_misses)
    return 0;
  NameEvidence no_full = evidence;
  no_full.use.full_names = false;
  HeldOut held = FullNameCases(loaded.indexed.names, every);
  const std::vector<Case>& cases = held.cases;
  std::printf("%zu held-out full names (every %zu-th of ENAMDICT's)\n", cases.size(), every);
  PrintListedPeople(cases, evidence);
  const IndexedNames without_held = IndexWithout(held.rest, FullNamesWithout(held.names));
  print_guess_misses = guess_misses;
  PrintUnlistedGuesses(held, analyzer);
  held.rest = std::u16string();
  NameEvidence held_evidence{without_held.names, without_held.kanji, &analyzer, {}};
  if (quick) {
    print_held_misses = held_misses;
    Print("all evidence", Measure(cases, held_evidence));
    return 0;
  }
  if (argc > 2 && std::string(argv[2]) == "margins") {
    for (const double lead : {1.0, 2.0, 3.0, 3.5, 4.0, 4.25, 4.5, 4.6, 4.7, 4.8, 5.0, 5.5, 6.0}) {
      std::printf("margin %.2f  ", lead);
      Print("", Measure(cases, held_evidence, lead));
      // The hand lists' full names (modern and well-known people's) without their blank.
      CheckRows hand, checked;
      AddCheckRows(lists.modern_full, evidence, lead, hand);
      AddCheckRows(lists.known, evidence, lead, hand);
      AddCheckRows(check.modern_full, evidence, lead, checked);
      AddCheckRows(check.known, evidence, lead, checked);
      PrintCheckRows("hand lists", hand);
      PrintCheckRows("check lists", checked);
      std::printf("\n");
    }
    return 0;
  }
  PrintHand("without full names", MeasureHand(lists, no_full));
  Print("all evidence", Measure(cases, held_evidence));
  PrintHeldOutGivenNames(DecodeEuc(ReadDataFile(TSUZURION_ENAMDICT).bytes, EucEncoding::Jp),
                         FullNamesWithout({}), 2 * every, &analyzer, false);
  struct Off {
    const char* what;
    bool RankingEvidence::*flag;
  };
  const Off kOff[] = {{"without kind", &RankingEvidence::kind},
                      {"without SKK order", &RankingEvidence::skk_order},
                      {"without agreement", &RankingEvidence::agreement},
                      {"without people", &RankingEvidence::people},
                      {"without spellings", &RankingEvidence::spellings},
                      {"without kanji stats", &RankingEvidence::kanji},
                      {"without analyser", &RankingEvidence::analyser}};
  for (const Off& off : kOff) {
    NameEvidence less = evidence, held_less = held_evidence;
    less.use.*off.flag = held_less.use.*off.flag = false;
    Print(off.what, Measure(cases, held_less));
    PrintHand(off.what, MeasureHand(lists, less));
  }
  NameEvidence none = evidence;
  none.use = {false, false, false, false, false, false, false, true, false};
  NameEvidence held_none = held_evidence;
  held_none.use = none.use;
  Print("no evidence (list order)", Measure(cases, held_none));
  PrintHand("no evidence (list order)", MeasureHand(lists, none));
  return 0;
}
