#include "reading/passport.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include <cstdio>
#include <cstdlib>
#include "reading/names_source.h"
#include "reading/segments.h"
#include "sources/kanji_alignment.h"
#include "text/char_class.h"
#include "text/codec.h"
#include "text/utf16.h"

namespace tsuzurion {
namespace {

enum class Row { None, O, U };

// The kana whose vowel is O or U, small ones included (きょう, ひゅう).
struct VowelRow {
  Row row;
  std::u16string_view kana;
};
constexpr std::array<VowelRow, 2> kVowelRows = {{
    {Row::O, u"おこそとのほもよろをごぞどぼぽょぉ"},
    {Row::U, u"うくすつぬふむゆるぐずづぶぷゅぅゔ"},
}};

// The kana that may lengthen the vowel before them, and after which rows.
struct Lengthener {
  char16_t kana;
  bool after_o;
  bool after_u;
};
constexpr std::array<Lengthener, 2> kLengtheners = {{
    {u'う', true, true},
    {u'お', true, false},
}};

constexpr char16_t kLongMark = u'ー';
constexpr char16_t kFinalKeeps = u'お';  // a unit-final お stays written under the kana rule

// A kana letter, ー or a kana iteration mark; not the digraphs or the Ainu katakana.
bool IsKanaLetterOrMark(char16_t c) {
  return IsHiragana(c) || IsKatakana(c) || c == kLongMark || IsKanaIterationMark(c);
}

// The rows by hiragana code point, built from kVowelRows.
constexpr char16_t kHiraganaBase = 0x3040;
constexpr std::size_t kHiraganaSpan = 0x60;
constexpr std::array<Row, kHiraganaSpan> BuildRowIndex() {
  std::array<Row, kHiraganaSpan> index{};
  for (const VowelRow& r : kVowelRows) {
    for (const char16_t kana : r.kana)
      index[kana - kHiraganaBase] = r.row;
  }
  return index;
}
constexpr std::array<Row, kHiraganaSpan> kRowIndex = BuildRowIndex();

Row RowOf(char16_t kana) {
  return kana >= kHiraganaBase && kana < kHiraganaBase + kHiraganaSpan
             ? kRowIndex[kana - kHiraganaBase]
             : Row::None;
}

bool Lengthens(char16_t kana, Row before) {
  for (const Lengthener& l : kLengtheners) {
    if (l.kana == kana)
      return (before == Row::O && l.after_o) || (before == Row::U && l.after_u);
  }
  return false;
}

// One unit: reading[begin, end), with the dictionary's pronunciation of it (empty: none) and
// the part of speech of the morpheme it reads (empty: typed kana), asked whether it is a name only
// when that matters.
// marks[begin, end) are all false on entry: only a う or お after another kana may become long, and
// a kana that lengthens a vowel does not start another pair.
void DecideUnit(std::u16string_view reading, std::size_t begin, std::size_t end,
                std::u16string_view pronunciation, std::u16string_view part_of_speech,
                LongVowelMarks& marks) {
  const bool by_pronunciation = !pronunciation.empty() && pronunciation.size() == end - begin;
  for (std::size_t i = begin + 1; i < end; ++i) {
    const char16_t kana = KatakanaLetterAsHiragana(reading[i]);
    if ((kana != u'う' && kana != u'お') || marks[i - 1] ||
        !Lengthens(kana, RowOf(KatakanaLetterAsHiragana(reading[i - 1]))))
      continue;
    const bool final_o = kana == kFinalKeeps && i + 1 == end;
    bool is_long = !final_o;  // the kana rule
    if (by_pronunciation) {
      const char16_t said = KatakanaLetterAsHiragana(pronunciation[i - begin]);
      if (said == kLongMark)
        is_long = !(final_o && NameKindOf(part_of_speech) != NameKind::None);
      else if (said == kana)
        is_long = false;
    }
    marks[i] = is_long;
  }
}

// The kana rule over text[begin, end) appended to `out`, each run of kana one unit and each run
// of other text one unit without marks.
void AppendKanaRule(std::u16string_view text, std::size_t begin, std::size_t end,
                    PassportDecisions& out) {
  const std::size_t base = out.reading.size();
  out.reading.append(text.substr(begin, end - begin));
  out.marks.resize(out.reading.size(), false);
  for (std::size_t i = begin; i < end;) {
    const bool kana = IsKanaLetterOrMark(text[i]);
    std::size_t j = i + 1;
    while (j < end && IsKanaLetterOrMark(text[j]) == kana)
      ++j;
    if (kana)
      DecideUnit(out.reading, base + (i - begin), base + (j - begin), {}, {}, out.marks);
    out.ends.push_back(base + (j - begin));
    i = j;
  }
}

// Bounds on aligning an edited reading with the one decided: edits beyond these (after the
// common start and end are set aside) count as a rewrite of the whole middle.
constexpr int kMaxEdits = 1000;
constexpr std::size_t kMaxAlignSteps = 100'000'000;
constexpr std::size_t kUnmatched = SIZE_MAX;

// Myers' shortest edit script between a and b within kMaxEdits; fills matched[i] with the
// position in b of a[i] for every unit the script keeps. False when the bound was reached.
bool AlignMiddle(std::u16string_view a, std::u16string_view b, std::size_t a_base,
                 std::size_t b_base, std::vector<std::size_t>& matched) {
  const int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
  const int max = std::min(n + m, kMaxEdits);
  std::vector<int> v(2 * static_cast<std::size_t>(max) + 3, 0);
  const int offset = max + 1;
  // trace[d] holds v[-(d+1) .. d+1] as it stood before round d.
  std::vector<std::vector<int>> trace;
  std::size_t steps = 0;
  for (int d = 0; d <= max; ++d) {
    trace.emplace_back(v.begin() + (offset - d - 1), v.begin() + (offset + d + 2));
    for (int k = -d; k <= d; k += 2) {
      int x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1]))
                  ? v[offset + k + 1]
                  : v[offset + k - 1] + 1;
      int y = x - k;
      const int start = x;
      while (x < n && y < m && a[x] == b[y]) {
        ++x;
        ++y;
      }
      steps += 1 + static_cast<std::size_t>(x - start);
      v[offset + k] = x;
      if (x < n || y < m)
        continue;
      // Back from the end along the script, recording the kept units.
      for (int e = d; e >= 0; --e) {
        const std::vector<int>& before = trace[static_cast<std::size_t>(e)];
        const auto at = [&](int kk) {
          const int index = kk + e + 1;
          return before[static_cast<std::size_t>(index)];
        };
        const int kk = x - y;
        const int prev_k = (kk == -e || (kk != e && at(kk - 1) < at(kk + 1))) ? kk + 1 : kk - 1;
        const int prev_x = e == 0 ? 0 : at(prev_k);
        const int prev_y = e == 0 ? 0 : prev_x - prev_k;
        while (x > prev_x && y > prev_y) {
          --x;
          --y;
          matched[a_base + static_cast<std::size_t>(x)] = b_base + static_cast<std::size_t>(y);
        }
        x = prev_x;
        y = prev_y;
      }
      return true;
    }
    if (steps > kMaxAlignSteps)
      return false;
  }
  return false;
}

// Position in b of each unit of a that an alignment keeps, kUnmatched for the rest.
std::vector<std::size_t> Align(std::u16string_view a, std::u16string_view b) {
  std::vector<std::size_t> matched(a.size(), kUnmatched);
  std::size_t prefix = 0;
  while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix]) {
    matched[prefix] = prefix;
    ++prefix;
  }
  std::size_t suffix = 0;
  while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
         a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix]) {
    matched[a.size() - 1 - suffix] = b.size() - 1 - suffix;
    ++suffix;
  }
  const std::u16string_view a_mid = a.substr(prefix, a.size() - prefix - suffix);
  const std::u16string_view b_mid = b.substr(prefix, b.size() - prefix - suffix);
  if (!a_mid.empty() && !b_mid.empty()) {
    std::vector<std::size_t> mid(a.size(), kUnmatched);
    if (AlignMiddle(a_mid, b_mid, prefix, prefix, mid)) {
      for (std::size_t i = prefix; i < a.size() - suffix; ++i)
        matched[i] = mid[i];
    }
  }
  return matched;
}

// Whether the unit of `text` next to position `at` on side `step` (-1 before, +1 after) is
// the end of the text, not kana, or left unchanged by the edit.
bool BordersKept(std::u16string_view text, const std::vector<bool>& unchanged, std::size_t at,
                 int step) {
  if ((step < 0 && at == 0) || (step > 0 && at + 1 >= text.size()))
    return true;
  const std::size_t next = step < 0 ? at - 1 : at + 1;
  return !IsKanaLetterOrMark(text[next]) || unchanged[next];
}

// DecideFromMorphemes into `out`, whose storage is reused; over morphemes or segments.
template <typename Word>
void DecideInto(const std::vector<Word>& morphemes, PassportDecisions& out) {
  std::size_t size = 0;
  for (const Word& m : morphemes)
    size += m.reading.size();
  out.reading.clear();
  out.reading.reserve(size);
  out.marks.clear();
  out.marks.reserve(size);
  out.ends.clear();
  out.ends.reserve(morphemes.size());
  for (const Word& m : morphemes)
    AppendDecidedWord(out, m.reading, m.pronunciation, m.partOfSpeech);
}

// A segment the names sources read: a listed name, or a name they read kanji by kanji (a guess
// for unread kanji in ordinary text comes without the layout, and stays ordinary text).
bool FromNamesSources(const Segment& s) {
  return !s.reading.empty() && (s.source == SegmentSource::NamesSource ||
                                (s.source == SegmentSource::Guess && !s.alignment.empty()));
}

// Whether `pieces` lay out reading[0, length) in order, without gaps.
bool CoversReading(const std::vector<AlignedPiece>& pieces, std::size_t length) {
  std::size_t at = 0;
  for (const AlignedPiece& p : pieces) {
    if (p.reading_begin != at || p.reading_end < at)
      return false;
    at = p.reading_end;
  }
  return !pieces.empty() && at == length;
}

// A name the names sources read, laid over its kanji (`pieces` cover the reading).
struct NameOverKanji {
  std::u16string_view surface, reading;
  const std::vector<AlignedPiece>& pieces;
  const KanjiTable& table;
};

// A kanji's reading no source gives it, or one only the names show: the aligner may have drawn
// its bounds where the kanji do not meet (上 のうえ from 井上 い+のうえ, 向 ゅうが from 日向).
bool Unsure(const AlignedPiece& piece) {
  return piece.unknown || piece.learned;
}

// The kanji piece `k` reads (々 stands for the kanji before it); 0 for a kana of the name, whose
// bounds with another kana are no kanji's (さとう).
char32_t KanjiOf(const NameOverKanji& name, std::size_t k) {
  for (std::size_t j = k + 1; j-- > 0;) {
    const std::size_t at = name.pieces[j].surface_begin;
    if (at >= name.surface.size())
      return 0;
    const char32_t c = CodePointAt(name.surface, at).first;
    if (c != U'々')
      return IsKanaAsTyped(c) ? 0 : c;
  }
  return 0;
}

// Whether the kanji of pieces k and k + 1 read the name as well with the bound between them one
// kana later (`later`) or earlier: the kanji that takes the kana reads the longer text by a
// reading KANJIDIC gives it, and the other one reads the rest so or is left silent (久右衛門
// きゅう+えもん, which the aligner lays out as きゅ+う+え+もん). 河内 ご+うち reads as well as
// ごう+ち.
bool BoundMayMove(const NameOverKanji& name, std::size_t k, bool later) {
  const AlignedPiece& a = name.pieces[k];
  const AlignedPiece& b = name.pieces[k + 1];
  const std::size_t bound = later ? b.reading_begin + 1 : a.reading_end - 1;
  if (bound > b.reading_end || bound < a.reading_begin ||
      (later && b.reading_begin == b.reading_end) || (!later && a.reading_begin == a.reading_end))
    return false;
  const char32_t ka = KanjiOf(name, k), kb = KanjiOf(name, k + 1);
  if (ka == 0 || kb == 0)
    return false;
  const std::u16string_view left = name.reading.substr(a.reading_begin, bound - a.reading_begin);
  const std::u16string_view right = name.reading.substr(bound, b.reading_end - bound);
  const bool last = k + 2 == name.pieces.size();
  const bool left_reads = KanjiReadsAs(name.table, ka, left, k == 0, false);
  const bool right_reads = KanjiReadsAs(name.table, kb, right, false, last);
  return later ? left_reads && (right.empty() || right_reads)
               : right_reads && (left.empty() || left_reads);
}

// Whether the pair ending at reading[i], in piece `k`, is long by the kanji; nullopt when the
// kanji leave it open.
std::optional<bool> LongByKanji(const NameOverKanji& name, std::size_t k, std::size_t i) {
  const AlignedPiece& piece = name.pieces[k];
  if (i > piece.reading_begin) {  // inside one kanji
    if (Unsure(piece) || KanjiOf(name, k) == 0)
      return std::nullopt;
    if (i - 1 == piece.reading_begin && k > 0 && BoundMayMove(name, k - 1, true))
      return std::nullopt;
    if (i + 1 == piece.reading_end && k + 1 < name.pieces.size() && BoundMayMove(name, k, false))
      return std::nullopt;
    return true;
  }
  // Across two: `before` is set only after a first kana, so piece k has one before it.
  const AlignedPiece& previous = name.pieces[k - 1];
  if (Unsure(piece) || Unsure(previous) || (KanjiOf(name, k) == 0 && KanjiOf(name, k - 1) == 0))
    return std::nullopt;
  if (BoundMayMove(name, k - 1, true) || BoundMayMove(name, k - 1, false))
    return std::nullopt;
  return false;
}

// One name's marks over its kanji, in marks[begin, begin + reading.size()), which hold the
// decisions taken without the kanji: those stay where the kanji leave a pair open.
void DecideNameOverKanji(const NameOverKanji& name, std::size_t begin, LongVowelMarks& marks) {
  Row before = Row::None;
  std::size_t k = 0;
  for (std::size_t i = 0; i < name.reading.size(); ++i) {
    while (name.pieces[k].reading_end <= i)
      ++k;
    const char16_t kana = KatakanaLetterAsHiragana(name.reading[i]);
    bool is_long = false;
    if (Lengthens(kana, before))
      is_long = LongByKanji(name, k, i).value_or(marks[begin + i]);
    marks[begin + i] = is_long;
    before = is_long ? Row::None : RowOf(kana);
  }
}

// The ends of the units: those of `ends` outside the names, and each name's kanji.
void SplitUnitsAtKanji(const std::vector<Segment>& segments, std::vector<std::size_t>& ends) {
  std::vector<std::size_t> out;
  std::size_t begin = 0;
  auto old = ends.begin();
  for (const Segment& s : segments) {
    const std::size_t end = begin + s.reading.size();
    if (FromNamesSources(s) && CoversReading(s.alignment, s.reading.size())) {
      for (; old != ends.end() && *old <= begin; ++old)
        out.push_back(*old);
      if (begin > 0 && (out.empty() || out.back() != begin))
        out.push_back(begin);
      for (const AlignedPiece& p : s.alignment) {
        if (p.reading_end > p.reading_begin)
          out.push_back(begin + p.reading_end);
      }
      while (old != ends.end() && *old <= end)
        ++old;
    }
    begin = end;
  }
  out.insert(out.end(), old, ends.end());
  ends = std::move(out);
}

bool HasHalfWidthKana(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char16_t c) { return c >= u'\uFF61' && c <= u'\uFF9F'; });
}

}  // namespace

PassportDecisions DecideFromMorphemes(const std::vector<Morpheme>& morphemes) {
  PassportDecisions out;
  DecideInto(morphemes, out);
  return out;
}

PassportDecisions DecideFromKana(const std::u16string& reading) {
  PassportDecisions out;
  AppendKanaRule(reading, 0, reading.size(), out);
  return out;
}

PassportDecisions FollowEdit(const PassportDecisions& previous, const std::u16string& reading) {
  if (previous.reading == reading)
    return previous;
  const std::vector<std::size_t> matched = Align(previous.reading, reading);
  std::vector<bool> matched_new(reading.size(), false);
  for (const std::size_t to : matched) {
    if (to != kUnmatched)
      matched_new[to] = true;
  }
  PassportDecisions out;
  out.reading.reserve(reading.size());
  out.marks.reserve(reading.size());
  std::size_t at = 0;  // in reading: what is decided so far
  std::size_t begin = 0;
  for (const std::size_t end : previous.ends) {
    const std::size_t length = end - begin;
    const std::size_t first = matched[begin];
    bool whole = length > 0 && first != kUnmatched && first >= at &&
                 std::all_of(matched.begin() + static_cast<std::ptrdiff_t>(begin),
                             matched.begin() + static_cast<std::ptrdiff_t>(end),
                             [&, i = first](std::size_t to) mutable { return to == i++; });
    // A unit found only inside changed text (a particle's と inside a new かとう) is a chance
    // match: one of its sides must still border unchanged text, a non-kana or the end.
    if (whole && !(BordersKept(reading, matched_new, first, -1) ||
                   BordersKept(reading, matched_new, first + length - 1, +1)))
      whole = false;
    if (whole) {
      AppendKanaRule(reading, at, first, out);
      out.reading.append(reading, first, length);
      out.marks.insert(out.marks.end(), previous.marks.begin() + static_cast<std::ptrdiff_t>(begin),
                       previous.marks.begin() + static_cast<std::ptrdiff_t>(end));
      out.ends.push_back(out.reading.size());
      at = first + length;
    }
    begin = end;
  }
  AppendKanaRule(reading, at, reading.size(), out);
  return out;
}

void AppendDecisions(PassportDecisions& all, const PassportDecisions& piece) {
  const std::size_t base = all.reading.size();
  all.reading += piece.reading;
  all.marks.insert(all.marks.end(), piece.marks.begin(), piece.marks.end());
  const std::size_t first = all.ends.size();
  all.ends.insert(all.ends.end(), piece.ends.begin(), piece.ends.end());
  if (base > 0) {
    for (std::size_t i = first; i < all.ends.size(); ++i)
      all.ends[i] += base;
  }
}

void AppendDecidedWord(PassportDecisions& out, std::u16string_view reading,
                       std::u16string_view pronunciation, std::u16string_view part_of_speech) {
  if (reading.empty())
    return;
  const std::size_t begin = out.reading.size();
  out.reading += reading;
  out.marks.resize(out.reading.size(), false);
  DecideUnit(out.reading, begin, out.reading.size(), pronunciation, part_of_speech, out.marks);
  out.ends.push_back(out.reading.size());
}

void DecideFromSegments(const std::vector<Segment>& segments, PassportDecisions& out) {
  DecideInto(segments, out);
}

void DecideNamesByKanji(const std::vector<Segment>& segments, NamesSource& sources,
                        PassportDecisions& decisions) {
  // Most pieces hold no name: nothing to decide, and no reading to put together.
  if (std::none_of(segments.begin(), segments.end(), FromNamesSources) ||
      JoinSegmentReadings(segments) != decisions.reading)
    return;
  std::size_t begin = 0;
  for (const Segment& s : segments) {
    if (FromNamesSources(s)) {
      if (CoversReading(s.alignment, s.reading.size()))
        DecideNameOverKanji({s.surface, s.reading, s.alignment, sources.Kanji()}, begin,
                            decisions.marks);
      if (KatakanaLetterAsHiragana(s.reading.back()) == kFinalKeeps)
        decisions.marks[begin + s.reading.size() - 1] = false;
    }
    begin += s.reading.size();
  }
  SplitUnitsAtKanji(segments, decisions.ends);
}

RomajiResult PassportRomaji(const std::u16string& reading, const PassportDecisions* previous,
                            PassportStyle style, const UserDictionary& dictionary) {
  // Half-width voiced letters fold two units into one; the positions are then the folded text's.
  if (HasHalfWidthKana(reading)) {
    const std::u16string kana = KatakanaToHiragana(reading);
    return RomajiConvertPassport(kana, DecideFromKana(kana).marks, style, dictionary);
  }
  if (previous != nullptr && previous->reading == reading)
    return RomajiConvertPassport(reading, previous->marks, style, dictionary);
  const PassportDecisions decisions =
      previous != nullptr ? FollowEdit(*previous, reading) : DecideFromKana(reading);
  return RomajiConvertPassport(reading, decisions.marks, style, dictionary);
}

}  // namespace tsuzurion
