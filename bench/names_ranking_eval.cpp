// The ranking of names' readings measured on held-out names: ENAMDICT's full names of people
// (`大谷翔平 [おおたにしょうへい] /(h) Ootani Shouhei/`), whose romaji says where the family name
// ends. Each full name whose two parts the index lists with those readings is one case: the
// family part ranked as a family name, the given part as a given name, the whole split without
// its own entry, and the given part guessed kanji by kanji as if no source listed it. Printed
// for every evidence at once and with each kind of evidence left out in turn.
//
//   names_ranking_eval [every-nth-case]   (default 10)
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mecab_analyzer.h"
#include "platform/mecab_reading.h"
#include "reading/name_ranking.h"
#include "romaji/romaji.h"
#include "sources/name_sources.h"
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

std::vector<Case> FullNameCases(const NameIndex& index, size_t every) {
  std::vector<Case> cases;
  const DataFile file = ReadDataFile(TSUZURION_ENAMDICT);
  const std::u16string text = DecodeEuc(file.bytes, EucEncoding::Jp);
  size_t seen = 0;
  ForEachLine(std::u16string_view(text), [&](std::u16string_view line) {
    const size_t tag = line.find(u"/(h) ");
    const size_t open = line.find(u" [");
    const size_t close = line.find(u"] ");
    if (tag == std::u16string_view::npos || open == std::u16string_view::npos ||
        close == std::u16string_view::npos || close < open)
      return;
    if (seen++ % every != 0)
      return;
    const std::u16string name(line.substr(0, open));
    const std::u16string reading(line.substr(open + 2, close - open - 2));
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
  return cases;
}

struct Scores {
  size_t family = 0, given = 0, split = 0, whole = 0, guess = 0, flagged = 0, wrong = 0,
         wrong_flagged = 0, n = 0;
};

Scores Measure(const std::vector<Case>& cases, const NameEvidence& evidence) {
  Scores s;
  for (const Case& c : cases) {
    ++s.n;
    const auto family = RankReadings(c.family, NameRole::Family, evidence);
    const auto given = RankReadings(c.given, NameRole::Given, evidence);
    s.family += !family.empty() && family[0].reading == c.family_reading;
    s.given += !given.empty() && given[0].reading == c.given_reading;
    const auto guesses = GuessReadings(c.given, evidence.kanji, NamePlace::Given, 1);
    s.guess += !guesses.empty() && guesses[0].reading == c.given_reading;
    const std::optional<FullName> split = SplitFullName(c.name, evidence);
    const bool split_right = split && split->split == c.family.size();
    s.split += split_right;
    const bool right = split_right && split->family[0].reading == c.family_reading &&
                       split->given[0].reading == c.given_reading;
    s.whole += right;
    // Marked for checking: the split or either part's best reading not clearly ahead.
    const auto unclear = [](const std::vector<RankedReading>& r) {
      return r.empty() || r[0].guessed || (r.size() > 1 && r[0].score - r[1].score < kClearLead);
    };
    const bool flagged =
        !split || split->margin < kClearLead || unclear(split->family) || unclear(split->given);
    s.flagged += flagged;
    s.wrong += !right;
    s.wrong_flagged += !right && flagged;
  }
  return s;
}

void Print(const char* what, const Scores& s) {
  const auto pct = [&](size_t x, size_t of) { return of ? 100.0 * double(x) / double(of) : 0.0; };
  std::printf(
      "%-22s family %5.1f%%  given %5.1f%%  split %5.1f%%  whole %5.1f%%  guess %5.1f%%  "
      "check %4.1f%% of rows, %4.1f%% of wrong\n",
      what, pct(s.family, s.n), pct(s.given, s.n), pct(s.split, s.n), pct(s.whole, s.n),
      pct(s.guess, s.n), pct(s.flagged, s.n), pct(s.wrong_flagged, s.wrong));
}

}  // namespace
}  // namespace tsuzurion

int main(int argc, char** argv) {
  using namespace tsuzurion;
  const size_t every = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10;
  const std::string skk = TSUZURION_NAMES_DICDIR;
  const LoadedNameSources loaded = LoadNames({{skk + "/SKK-JISYO.jinmei", kPersonNames},
                                              {skk + "/SKK-JISYO.geo", kPlaceNames},
                                              {TSUZURION_ENAMDICT, kEnamdictNames},
                                              {TSUZURION_KANJIDIC, kKanjiReadingsFile},
                                              {skk + "/utf8/SKK-JISYO.L.utf8", kSkkWords}},
                                             DefaultIndexCacheFolder());
  std::u16string error;
  auto model = LoadMeCabModel(DefaultMeCabDictionaryDir(), error);
  if (!model) {
    std::fprintf(stderr, "%s\n", Utf16ToUtf8(error).c_str());
    return 1;
  }
  MeCabAnalyzer analyzer(model);
  const std::vector<Case> cases = FullNameCases(loaded.indexed.names, every);
  std::printf("%zu held-out full names (every %zu-th of ENAMDICT's)\n", cases.size(), every);
  NameEvidence evidence{loaded.indexed.names, loaded.indexed.kanji, &analyzer, {}};
  evidence.use.full_names = false;
  Print("all evidence", Measure(cases, evidence));
  struct Off {
    const char* what;
    bool RankingEvidence::*flag;
  };
  const Off kOff[] = {{"without kind", &RankingEvidence::kind},
                      {"without SKK order", &RankingEvidence::skk_order},
                      {"without agreement", &RankingEvidence::agreement},
                      {"without kanji stats", &RankingEvidence::kanji},
                      {"without analyser", &RankingEvidence::analyser}};
  for (const Off& off : kOff) {
    NameEvidence less = evidence;
    less.use.*off.flag = false;
    Print(off.what, Measure(cases, less));
  }
  NameEvidence none = evidence;
  none.use = {false, false, false, false, false, true, false};
  Print("no evidence (list order)", Measure(cases, none));
  return 0;
}
