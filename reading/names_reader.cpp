#include "reading/names_reader.h"

#include <algorithm>
#include <functional>

#include "text/char_class.h"
#include "text/utf16.h"

namespace tsuzurion {
namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\u3000';
}

bool IsKanjiOrMark(char32_t c) {
  return IsKanji(c) || IsKanjiMark(c);
}

// The kana a name may hold between its kanji (山ノ内, 霞ヶ関, 木の下).
bool IsNameKana(char16_t c) {
  return c == u'ノ' || c == u'ヶ' || c == u'の';
}

size_t CodePoints(std::u16string_view text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char16_t c) { return !IsLowSurrogate(c); }));
}

bool Contains(const std::vector<std::u16string>& list, std::u16string_view item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The field split into the fewest names of `index` (a longer first name on a tie), each of two
// characters or more unless the field is one character; empty when the names do not cover it.
std::vector<std::u16string_view> SplitIntoNames(std::u16string_view field, const NameIndex& index) {
  const size_t n = field.size();
  if (CodePoints(field) == 1)
    return index.Contains(field) ? std::vector<std::u16string_view>{field}
                                 : std::vector<std::u16string_view>{};
  constexpr size_t kNone = static_cast<size_t>(-1);
  // parts[i]: fewest names covering field[i, n); next[i]: where the first of them ends.
  std::vector<size_t> parts(n + 1, kNone), next(n + 1, kNone);
  parts[n] = 0;
  const size_t longest = index.MaxCandidateLength();
  for (size_t i = n; i-- > 0;) {
    if (IsLowSurrogate(field[i]))
      continue;
    for (size_t end = std::min(n, i + longest); end > i; --end) {
      if (parts[end] == kNone || (end < n && IsLowSurrogate(field[end])))
        continue;
      const std::u16string_view name = field.substr(i, end - i);
      if (CodePoints(name) < 2 || !index.Contains(name))
        continue;
      if (parts[end] + 1 < parts[i]) {
        parts[i] = parts[end] + 1;
        next[i] = end;
      }
    }
  }
  std::vector<std::u16string_view> names;
  if (parts[0] == kNone)
    return names;
  for (size_t i = 0; i < n; i = next[i])
    names.push_back(field.substr(i, next[i] - i));
  return names;
}

std::vector<std::vector<Morpheme>> BestPaths(std::u16string_view text, MorphemeAnalyzer* analyzer) {
  std::vector<std::vector<Morpheme>> paths;
  if (analyzer && !analyzer->NBest(text, kNameBestPaths, paths))
    paths.clear();
  return paths;
}

// A path the analyser reads as a person's name.
bool IsPersonPath(const std::vector<Morpheme>& path) {
  return !path.empty() && std::all_of(path.begin(), path.end(), [](const Morpheme& m) {
    const NameKind kind = m.Name();
    return kind == NameKind::Person || kind == NameKind::Surname || kind == NameKind::GivenName;
  });
}

// The reading of a name of the dictionary: the first best path the dictionary registers, else the
// dictionary's first reading; the other registered readings follow, the paths' ones first. A path
// the analyser takes for a person's name and the personal names register comes before the rest
// (蓮: the lotus はちす is a registered family name too, but れん is the given name), since most
// names typed here are people's.
NamePart ChooseRegistered(std::u16string_view name, const NameIndex& index,
                          MorphemeAnalyzer* analyzer, NameAlternatives alternatives) {
  const std::vector<NameReading> registered = index.Lookup(name);
  const auto find = [&](std::u16string_view reading) {
    return std::find_if(registered.begin(), registered.end(),
                        [&](const NameReading& r) { return r.reading == reading; });
  };
  std::vector<std::vector<Morpheme>> paths;
  if (registered.size() == 1) {
    analyzer = nullptr;  // nothing to choose
  } else if (alternatives == NameAlternatives::Listed && analyzer) {
    // The best path decides alone when it is a person's name the personal names register: the
    // other paths would only order the alternatives.
    std::vector<Morpheme> best;
    if (analyzer->Analyze(name, best)) {
      const auto found = find(JoinReadings(best));
      if (found != registered.end() && (found->kinds & kPersonNames) && IsPersonPath(best)) {
        paths.push_back(std::move(best));
        analyzer = nullptr;
      }
    }
  }
  if (analyzer)
    paths = BestPaths(name, analyzer);
  std::vector<std::u16string> order;
  for (const std::vector<Morpheme>& path : paths) {
    std::u16string reading = JoinReadings(path);
    const auto found = find(reading);
    if (found != registered.end() && (found->kinds & kPersonNames) && IsPersonPath(path) &&
        !Contains(order, reading))
      order.push_back(std::move(reading));
  }
  for (const std::vector<Morpheme>& path : paths) {
    std::u16string reading = JoinReadings(path);
    if (find(reading) != registered.end() && !Contains(order, reading))
      order.push_back(std::move(reading));
  }
  for (const NameReading& r : registered) {
    if (!Contains(order, r.reading))
      order.emplace_back(r.reading);
  }
  NamePart part{std::u16string(name), std::move(order.front()), {}, false};
  part.alternatives.assign(std::make_move_iterator(order.begin() + 1),
                           std::make_move_iterator(order.end()));
  return part;
}

// A path that is one name of the analyser's dictionary, or a family name and a given name.
bool IsNamePath(const std::vector<Morpheme>& path) {
  if (path.size() == 1)
    return path[0].Name() != NameKind::None;
  return path.size() == 2 && path[0].Name() == NameKind::Surname &&
         (path[1].Name() == NameKind::GivenName || path[1].Name() == NameKind::Person);
}

// Without the dictionary: the first best path that is a name, if any is.
std::optional<NamePart> ChooseByAnalyser(std::u16string_view field, MorphemeAnalyzer* analyzer) {
  std::vector<std::u16string> order;
  for (const std::vector<Morpheme>& path : BestPaths(field, analyzer)) {
    std::u16string reading = JoinReadings(path);
    if (IsNamePath(path) && !Contains(order, reading))
      order.push_back(std::move(reading));
  }
  if (order.empty())
    return std::nullopt;
  NamePart part{std::u16string(field), std::move(order.front()), {}, false};
  part.alternatives.assign(std::make_move_iterator(order.begin() + 1),
                           std::make_move_iterator(order.end()));
  return part;
}

NamePart RankedPart(std::u16string_view name, std::vector<RankedReading> ranked, NameRole role) {
  NamePart part{std::u16string(name), std::move(ranked.front().reading), {}, false};
  part.guessed = ranked.front().guessed;
  part.uncertain =
      part.guessed || (ranked.size() > 1 && ranked[0].score - ranked[1].score < kClearLead);
  part.role = role;
  part.pieces = std::move(ranked.front().pieces);
  for (size_t i = 1; i < ranked.size(); ++i) {
    if (!Contains(part.alternatives, ranked[i].reading) && ranked[i].reading != part.reading)
      part.alternatives.push_back(std::move(ranked[i].reading));
  }
  return part;
}

// A field of kanji (々 and 〆 among them) and the katakana a name holds between them, which
// KANJIDIC may read. A hiragana の joins words of prose as often as the parts of a name
// (日本の首都, 木の下); the names of that kind are listed, and need no guess.
bool KanjiName(std::u16string_view field) {
  if (IsNameKana(field.front()))
    return false;
  for (size_t at = 0; at < field.size();) {
    const auto [c, units] = CodePointAt(field, at);
    at += units;
    if (!IsNameKanji(c) && c != U'ノ' && c != U'ヶ' && c != U'ヵ')
      return false;
  }
  return true;
}

// The parts of one field of a name line, ranked; false when the sources do not cover it.
bool ReadField(std::u16string_view field, const NameEvidence& evidence,
               std::vector<NamePart>& parts) {
  const NameIndex& index = evidence.index;
  const KanjiTable& kanji = evidence.kanji;
  if (std::optional<FullName> full = SplitFullName(field, evidence)) {
    NamePart family =
        RankedPart(field.substr(0, full->split), std::move(full->family), NameRole::Family);
    NamePart given = RankedPart(field.substr(full->split), std::move(full->given), NameRole::Given);
    if (full->margin < kClearLead)
      family.uncertain = given.uncertain = true;
    parts.push_back(std::move(family));
    // The blank a form puts between the two, in the reading and the romaji; nothing was typed.
    parts.push_back(NamePart{u"", u" ", {}, true});
    parts.push_back(std::move(given));
    return true;
  }
  if (index.Contains(field)) {
    std::vector<RankedReading> ranked = RankReadings(field, NameRole::Any, evidence);
    if (!ranked.empty()) {
      parts.push_back(RankedPart(field, std::move(ranked), NameRole::Any));
      return true;
    }
  }
  const std::vector<std::u16string_view> names = SplitIntoNames(field, index);
  if (!names.empty()) {
    for (const std::u16string_view name : names) {
      std::vector<RankedReading> ranked = RankReadings(name, NameRole::Any, evidence);
      if (ranked.empty())
        return false;
      parts.push_back(RankedPart(name, std::move(ranked), NameRole::Any));
    }
    return true;
  }
  // A word of the analyser's dictionary no source lists as a name (子牛) is ordinary text.
  if (!kanji.Empty() && KanjiName(field) &&
      !OrdinaryWordsReading(field, evidence, NamePlace::Given)) {
    std::vector<RankedReading> ranked = RankReadings(field, NameRole::Any, evidence);
    if (!ranked.empty()) {
      parts.push_back(RankedPart(field, std::move(ranked), NameRole::Any));
      return true;
    }
  }
  return false;
}

// A line of two fields of kanji with a blank typed between them: a family name and a given name,
// each ranked for its part, and the reading of the two as a full name the sources list whole.
std::optional<std::vector<NamePart>> ReadTypedFullName(std::u16string_view line,
                                                       const NameEvidence& evidence) {
  const NameIndex& index = evidence.index;
  const size_t blank =
      static_cast<size_t>(std::find_if(line.begin(), line.end(), IsBlank) - line.begin());
  size_t rest = blank;
  while (rest < line.size() && IsBlank(line[rest]))
    ++rest;
  const std::u16string_view family = line.substr(0, blank), given = line.substr(rest);
  if (family.empty() || given.empty() || std::any_of(given.begin(), given.end(), IsBlank) ||
      !KanjiName(family) || !KanjiName(given))
    return std::nullopt;
  // A word of the analyser's dictionary no source lists as a name (引用) is ordinary text, unless
  // the two are listed whole (羽生 結弦, whose 結弦 reads as the words 結 and 弦).
  const auto ordinary = [&](std::u16string_view field, NamePlace place) {
    return !index.Contains(field) && OrdinaryWordsReading(field, evidence, place);
  };
  const std::u16string whole = std::u16string(family) + std::u16string(given);
  if (!index.Contains(whole) &&
      (ordinary(family, NamePlace::Family) || ordinary(given, NamePlace::Given)))
    return std::nullopt;
  FullName full = RankTypedFullName(family, given, evidence);
  if (full.family.empty() || full.given.empty())
    return std::nullopt;
  // The readings of other kinds of name follow, for the menu to offer (日向 ひゅうが, a family name
  // and a place, after the given name ひなた).
  const auto offer_all = [&](std::vector<RankedReading>& ranked, std::u16string_view name) {
    for (RankedReading& r : RankReadings(name, NameRole::Any, evidence)) {
      if (std::none_of(ranked.begin(), ranked.end(),
                       [&](const RankedReading& k) { return k.reading == r.reading; }))
        ranked.push_back(std::move(r));
    }
  };
  offer_all(full.family, family);
  offer_all(full.given, given);
  const std::u16string typed(line.substr(blank, rest - blank));
  std::vector<NamePart> parts;
  parts.push_back(RankedPart(family, std::move(full.family), NameRole::Family));
  parts.push_back(NamePart{typed, typed, {}, true});
  parts.push_back(RankedPart(given, std::move(full.given), NameRole::Given));
  return parts;
}

// The first reading of `field` as ordinary text.
std::u16string OrdinaryReading(std::u16string_view field, MorphemeAnalyzer* analyzer) {
  std::vector<Morpheme> morphemes;
  if (analyzer && analyzer->Analyze(field, morphemes))
    return JoinReadings(morphemes);
  return std::u16string(field);
}

// More than two runs of script in one field of `line`. A name is written in one script, or its
// family name in one and its given name in another (宮崎あおい, 田中マリア); prose strings kana
// words, particles, loan words and kanji together (データーアーカイブの作成, 下位フォルダーへ).
// ー and what is in no script (marks, letters) break no run; the kana a name holds between kanji
// (木の下) count as kanji.
bool MixesScriptsLikeProse(std::u16string_view line) {
  int runs = 0;
  Script last = Script::None;
  for (size_t i = 0; i < line.size();) {
    const auto [c, units] = CodePointAt(line, i);
    i += units;
    Script script = ScriptOf(c);
    if (IsNameKana(line[i - units]) && last == Script::Kanji && i < line.size() &&
        IsKanjiOrMark(CodePointAt(line, i).first))
      script = Script::Kanji;
    if (IsBlank(line[i - units])) {
      runs = 0;
      last = Script::None;
    }
    if (script == Script::None || script == last)
      continue;
    last = script;
    if (++runs > 2)
      return true;
  }
  return false;
}

}  // namespace

bool PlainlyNotAName(std::u16string_view line) {
  const auto blanks = static_cast<size_t>(std::count_if(line.begin(), line.end(), IsBlank));
  if (CodePoints(line) - blanks > kMaxNameLength)
    return true;
  if (MixesScriptsLikeProse(line))
    return true;
  for (size_t i = 0; i < line.size(); ++i) {
    if (!IsKanaAsTyped(line[i]) || IsNameKana(line[i]))
      continue;
    if (i == 0 || !IsKanjiOrMark(CodePointBefore(line, i)))
      continue;
    size_t end = i;
    while (end < line.size() && IsKanaAsTyped(line[end]))
      ++end;
    if (end < line.size() && IsKanjiOrMark(CodePointAt(line, end).first))
      return true;
  }
  return false;
}

std::optional<std::vector<NamePart>> ReadName(std::u16string_view line, const NameIndex& index,
                                              MorphemeAnalyzer* analyzer,
                                              NameAlternatives alternatives,
                                              const KanjiTable* kanji, NameRankingMemo* memo) {
  if (line.empty() || PlainlyNotAName(line))
    return std::nullopt;
  // What the ranking makes is kept for the whole line, when the caller keeps nothing.
  std::optional<NameRankingMemo> line_memo;
  if (kanji && !memo)
    memo = &line_memo.emplace();
  if (kanji && !index.Empty()) {
    if (std::optional<std::vector<NamePart>> typed =
            ReadTypedFullName(line, {index, *kanji, analyzer, {}, memo}))
      return typed;
  }
  std::vector<NamePart> parts;
  bool any_name = false;
  size_t at = 0;
  while (at < line.size()) {
    size_t end = at;
    const bool blank = IsBlank(line[at]);
    while (end < line.size() && IsBlank(line[end]) == blank)
      ++end;
    const std::u16string_view field = line.substr(at, end - at);
    at = end;
    if (blank) {
      parts.push_back(NamePart{std::u16string(field), std::u16string(field), {}, true});
      continue;
    }
    if (index.Empty()) {
      std::optional<NamePart> part = ChooseByAnalyser(field, analyzer);
      any_name = any_name || part.has_value();
      parts.push_back(
          part ? std::move(*part)
               : NamePart{std::u16string(field), OrdinaryReading(field, analyzer), {}, false});
      continue;
    }
    if (kanji) {
      if (!ReadField(field, {index, *kanji, analyzer, {}, memo}, parts))
        return std::nullopt;
      any_name = true;
      continue;
    }
    const std::vector<std::u16string_view> names = SplitIntoNames(field, index);
    if (names.empty())
      return std::nullopt;
    for (const std::u16string_view name : names)
      parts.push_back(ChooseRegistered(name, index, analyzer, alternatives));
    any_name = true;
  }
  if (!any_name)
    return std::nullopt;
  return parts;
}

std::u16string JoinNameReadings(const std::vector<NamePart>& parts) {
  std::u16string reading;
  for (const NamePart& part : parts)
    reading += part.reading;
  return reading;
}

std::vector<std::u16string> LineAlternatives(const std::vector<NamePart>& parts, size_t limit) {
  std::vector<std::u16string> lines;
  for (size_t i = 0; i < parts.size(); ++i) {
    for (const std::u16string& alternative : parts[i].alternatives) {
      if (lines.size() == limit)
        return lines;
      std::u16string line;
      for (size_t j = 0; j < parts.size(); ++j)
        line += j == i ? alternative : parts[j].reading;
      if (!Contains(lines, line))
        lines.push_back(std::move(line));
    }
  }
  return lines;
}

std::optional<NameSpan> NameSpanAt(const std::vector<NamePart>& parts,
                                   std::u16string_view reading_line, size_t column) {
  // Which reading each part has in the line now, found by trying every part's readings in turn.
  std::vector<size_t> starts(parts.size()), lengths(parts.size());
  const std::function<bool(size_t, size_t)> match = [&](size_t i, size_t at) {
    if (i == parts.size())
      return at == reading_line.size();
    const NamePart& part = parts[i];
    const auto fits = [&](const std::u16string& reading) {
      if (reading_line.substr(at).starts_with(reading) && match(i + 1, at + reading.size())) {
        starts[i] = at;
        lengths[i] = reading.size();
        return true;
      }
      return false;
    };
    if (fits(part.reading))
      return true;
    return std::any_of(part.alternatives.begin(), part.alternatives.end(), fits);
  };
  if (!match(0, 0))
    return std::nullopt;
  std::optional<size_t> found;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].blank || column < starts[i] || column > starts[i] + lengths[i])
      continue;
    if (!found || column < starts[i] + lengths[i])
      found = i;
  }
  if (!found)
    return std::nullopt;
  const NamePart& part = parts[*found];
  NameSpan span{starts[*found], lengths[*found], {}, *found};
  const std::u16string_view current = reading_line.substr(span.start, span.length);
  if (part.reading != current)
    span.options.push_back(part.reading);
  for (const std::u16string& alternative : part.alternatives) {
    if (alternative != current)
      span.options.push_back(alternative);
  }
  if (span.options.empty())
    return std::nullopt;
  return span;
}

}  // namespace tsuzurion
