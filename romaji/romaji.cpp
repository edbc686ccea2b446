#include "romaji/romaji.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "romaji/foreign_rules.h"
#include "text/utf16.h"

namespace tsuzurion {

namespace {

constexpr int kBasicFirst = 0, kBasicLast = 49;
constexpr int kVoicedFirst = 51, kVoicedLast = 75;
constexpr int kContractedFirst = 76, kContractedLast = 108;

constexpr char16_t kN = u'ん';
constexpr char16_t kSmallTsu = u'っ';
constexpr char16_t kLongVowel = u'ー';

// The table passes as one scan. All search texts are kana and all replacements ASCII, so no
// replacement can form or break an occurrence: the contracted pass, then the basic and voiced
// passes, amount to trying the contracted pair first and the single kana second at each position.
constexpr char16_t kHiraganaBase = 0x3040;
constexpr std::size_t kHiraganaSpan = 0x60;
constexpr std::array<char16_t, 3> kSmallY = {u'ゃ', u'ゅ', u'ょ'};

struct KanaIndex {
  std::array<std::int16_t, kHiraganaSpan> single{};
  std::array<std::array<std::int16_t, 3>, kHiraganaSpan> contracted{};
};

constexpr KanaIndex BuildKanaIndex() {
  KanaIndex index;
  for (auto& s : index.single)
    s = -1;
  for (auto& row : index.contracted)
    row = {-1, -1, -1};
  auto add_single = [&](int i) {
    auto& slot = index.single[strKana[i][0] - kHiraganaBase];
    if (slot < 0)
      slot = static_cast<std::int16_t>(i);  // the earlier entry already took it
  };
  for (int i = kBasicFirst; i <= kBasicLast; ++i)
    add_single(i);
  for (int i = kVoicedFirst; i <= kVoicedLast; ++i)
    add_single(i);
  for (int i = kContractedFirst; i <= kContractedLast; ++i) {
    const auto kana = strKana[i];
    for (std::size_t y = 0; y < kSmallY.size(); ++y) {
      if (kana[1] == kSmallY[y])
        index.contracted[kana[0] - kHiraganaBase][y] = static_cast<std::int16_t>(i);
    }
  }
  return index;
}

constexpr KanaIndex kKanaIndex = BuildKanaIndex();

// ゃ ゅ ょ sit two apart.
static_assert(kSmallY[1] == kSmallY[0] + 2 && kSmallY[2] == kSmallY[0] + 4);
int SmallYColumn(char16_t c) {
  const unsigned offset = static_cast<unsigned>(c) - kSmallY[0];
  return offset <= 4 && offset % 2 == 0 ? static_cast<int>(offset / 2) : -1;
}

// Each entry's romaji in three units (the longest), padded, so that it is copied in one go.
struct FixedRomaji {
  std::array<char16_t, 3> units{};
  std::size_t size = 0;
};
constexpr std::array<FixedRomaji, kRomajiTableSize> BuildFixedRomaji() {
  std::array<FixedRomaji, kRomajiTableSize> fixed{};
  for (int i = 0; i < kRomajiTableSize; ++i) {
    for (std::size_t k = 0; k < strRomaji[i].size(); ++k)
      fixed[i].units[k] = strRomaji[i][k];
    fixed[i].size = strRomaji[i].size();
  }
  return fixed;
}
constexpr auto kFixedRomaji = BuildFixedRomaji();
static_assert(std::all_of(strRomaji.begin(), strRomaji.end(),
                          [](std::u16string_view r) { return r.size() <= 3; }));

// Table entry that starts at text[i], or -1; sets length to the kana it covers.
int MatchTableAt(const std::u16string& text, std::size_t i, std::size_t& length) {
  const char16_t c = text[i];
  if (c < kHiraganaBase || c >= kHiraganaBase + kHiraganaSpan)
    return -1;
  const std::size_t row = c - kHiraganaBase;
  if (i + 1 < text.size()) {
    const int y = SmallYColumn(text[i + 1]);
    if (y >= 0 && kKanaIndex.contracted[row][y] >= 0) {
      length = 2;
      return kKanaIndex.contracted[row][y];
    }
  }
  length = 1;
  return kKanaIndex.single[row];
}

// How a style spells a marked long vowel after the vowel letter written before it. A style or
// vowel without a row keeps the kana's own spelling.
struct LongVowelSpelling {
  PassportStyle style;
  char16_t vowel;
  std::u16string_view spelling;
};
constexpr std::array<LongVowelSpelling, 4> kLongVowelSpellings = {{
    {PassportStyle::Omit, u'O', u""},
    {PassportStyle::Omit, u'U', u""},
    {PassportStyle::Oh, u'O', u"H"},
    {PassportStyle::Oh, u'U', u""},
}};

const LongVowelSpelling* SpellingAfter(PassportStyle style, char16_t vowel) {
  for (const LongVowelSpelling& s : kLongVowelSpellings) {
    if (s.style == style && s.vowel == vowel)
      return &s;
  }
  return nullptr;
}

bool IsLongVowelKana(char16_t c) {
  return c == u'う' || c == u'お';
}

// The marks of a passport conversion, or none for the default pipeline.
struct MarkedLongVowels {
  const LongVowelMarks* marks = nullptr;
  PassportStyle style = PassportStyle::Keep;
};

// The table passes over `text`, the marked long vowels spelled as `marked` says where there are
// marks (kMarked).
template <bool kMarked>
std::u16string TablePasses(const std::u16string& text, const MarkedLongVowels& marked) {
  // No entry is longer in romaji than three units per kana unit.
  std::u16string out(text.size() * 3, u'\0');
  char16_t* w = out.data();
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size;) {
    if constexpr (kMarked) {
      if ((*marked.marks)[i] && IsLongVowelKana(text[i]) && w != out.data()) {
        if (const LongVowelSpelling* s = SpellingAfter(marked.style, w[-1])) {
          w = std::copy(s->spelling.begin(), s->spelling.end(), w);
          ++i;
          continue;
        }
      }
    }
    std::size_t length = 1;
    const int entry = MatchTableAt(text, i, length);
    if (entry < 0) {
      *w++ = text[i++];
    } else {
      // Every unit read so far gave at most three, so three more fit before the end.
      const FixedRomaji& romaji = kFixedRomaji[static_cast<std::size_t>(entry)];
      w[0] = romaji.units[0];
      w[1] = romaji.units[1];
      w[2] = romaji.units[2];
      w += romaji.size;
      i += length;
    }
  }
  out.resize(static_cast<std::size_t>(w - out.data()));
  return out;
}

std::u16string ApplyTablePasses(const std::u16string& text, const MarkedLongVowels& marked = {}) {
  return marked.marks != nullptr ? TablePasses<true>(text, marked)
                                 : TablePasses<false>(text, marked);
}

// Knuth-Morris-Pratt automaton over the search text. A state is the length of the longest suffix
// of what was read that is a proper prefix of the search text (or the whole of it on a match).
class Matcher {
 public:
  explicit Matcher(std::u16string_view word) : word_(word), fail_(word.size(), 0) {
    for (std::size_t i = 1, k = 0; i < word_.size(); ++i) {
      while (k > 0 && word_[i] != word_[k])
        k = fail_[k - 1];
      if (word_[i] == word_[k])
        ++k;
      fail_[i] = k;
    }
  }
  std::size_t size() const { return word_.size(); }
  char16_t front() const { return word_.front(); }
  // Never called with a full match as state.
  std::size_t Step(std::size_t state, char16_t c) const {
    while (state > 0 && word_[state] != c)
      state = fail_[state - 1];
    return word_[state] == c ? state + 1 : 0;
  }
  // State after reading text whose occurrences have all been removed: only the last size() - 1
  // units matter.
  std::size_t StateAfter(std::u16string_view text) const {
    const std::size_t tail = std::min(text.size(), word_.size() - 1);
    std::size_t state = 0;
    for (char16_t c : text.substr(text.size() - tail))
      state = Step(state, c);
    return state;
  }

 private:
  std::u16string_view word_;
  std::vector<std::size_t> fail_;
};

// Position of the next c at or after pos, or text.size(). On little-endian machines memchr finds
// the low byte quickly; hits on a high byte or with the wrong high byte are skipped.
std::size_t FindUnit(const std::u16string& text, std::size_t pos, char16_t c) {
  if constexpr (std::endian::native == std::endian::little) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size() * 2;
    const auto low = static_cast<unsigned char>(c & 0xFF);
    for (std::size_t at = pos * 2; at < size;) {
      const void* hit = std::memchr(bytes + at, low, size - at);
      if (hit == nullptr)
        break;
      at = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - bytes);
      if (at % 2 == 0 && text[at / 2] == c)
        return at / 2;
      ++at;
    }
    return text.size();
  } else {
    const std::size_t next = text.find(c, pos);
    return next == std::u16string::npos ? text.size() : next;
  }
}

// In state 0 only the first unit of the search text leads anywhere, so jump to its next copy.
std::size_t SkipToCandidate(const std::u16string& text, std::size_t pos, const Matcher& m) {
  return FindUnit(text, pos, m.front());
}

// Plain left-to-right replacement: each occurrence of the original text replaced once. Stops
// (nullopt) once the result would pass max_length units.
std::optional<std::u16string> ReplaceOnePass(const std::u16string& text, const Matcher& m,
                                             const std::u16string& change, std::size_t max_length) {
  std::u16string out;
  out.reserve(std::min(text.size(), max_length));
  std::size_t pos = 0, copied = 0, state = 0;  // text[copied, pos) is yet to be copied to out
  for (;;) {
    if (state == 0)
      pos = SkipToCandidate(text, pos, m);
    if (pos == text.size())
      break;
    state = m.Step(state, text[pos++]);
    if (state == m.size()) {
      if (out.size() + (pos - m.size() - copied) + change.size() + (text.size() - pos) > max_length)
        return std::nullopt;
      out.append(text, copied, pos - m.size() - copied);
      out += change;
      copied = pos;
      state = 0;
    }
  }
  return out.append(text, copied, text.size() - copied);
}

struct RestartBounds {
  std::size_t max_length;
  std::size_t steps_per_line;
  std::size_t& steps_left;  // of the whole dictionary step; the steps taken are taken off
};

// The restart rule as a stack machine. Units move one by one from the remaining input to the
// output, which never holds an occurrence; when the output ends in one (the leftmost occurrence of
// the whole text, the pattern having a fixed length), it is cut off and the replacement goes back
// to the front of the input to be rescanned with the output's tail. A line break read from the
// text with nothing pending ends a line's steps: when the search text holds none, nothing before
// it can take part in a later match, so each line's steps are those it takes alone.
ReplaceResult ReplaceWithRestart(const std::u16string& text, const Matcher& m,
                                 const std::u16string& change, const RestartBounds& bounds,
                                 bool lines_apart) {
  std::u16string out;
  out.reserve(std::min(text.size(), bounds.max_length));
  std::u16string pending;  // reversed: back() is the next unit to read
  // Units taken from text stay in text[copied, pos) until a replacement needs them in out; while
  // pending holds units, that range is empty.
  std::size_t pos = 0, copied = 0, state = 0, line_steps = 0, steps = 0;
  const bool grows = change.size() > m.size();
  for (;;) {
    char16_t c;
    if (!pending.empty()) {
      c = pending.back();
      pending.pop_back();
      out.push_back(c);
    } else {
      if (state == 0)
        pos = SkipToCandidate(text, pos, m);
      if (pos == text.size())
        break;
      c = text[pos++];
      if (c == u'\n' && lines_apart)
        line_steps = 0;
    }
    ++line_steps;
    if (++steps > bounds.steps_left || line_steps > bounds.steps_per_line) {
      bounds.steps_left = 0;
      return {text, ReplaceStatus::TooManySteps};
    }
    state = m.Step(state, c);
    if (state == m.size()) {
      out.append(text, copied, pos - copied);
      copied = pos;
      out.resize(out.size() - m.size());
      if (grows &&
          out.size() + pending.size() + change.size() + (text.size() - pos) > bounds.max_length)
        return {text, ReplaceStatus::TooLong};
      pending.append(change.rbegin(), change.rend());
      state = m.StateAfter(out);
      line_steps += m.size();
      steps += m.size();
    }
  }
  bounds.steps_left -= std::min(steps, bounds.steps_left);
  return {out.append(text, copied, text.size() - copied), ReplaceStatus::Done};
}

std::size_t GrowthLimit(std::size_t length) {
  return length > (SIZE_MAX - kDictionaryGrowthAllowance) / kDictionaryGrowthFactor
             ? SIZE_MAX
             : kDictionaryGrowthFactor * length + kDictionaryGrowthAllowance;
}

bool IsOneOf(char16_t c, std::u16string_view set) {
  return set.find(c) != std::u16string_view::npos;
}

// Copies text[pos, next marker) to out and returns the marker's position (or the end).
std::size_t CopyUpTo(const std::u16string& text, std::size_t pos, char16_t marker,
                     std::u16string& out) {
  const std::size_t next = FindUnit(text, pos, marker);
  out.append(text, pos, next - pos);
  return next;
}

// Replace-all within max_length units and the steps left.
ReplaceResult ReplaceWithin(const std::u16string& text, const std::u16string& word,
                            const std::u16string& change, std::size_t max_length,
                            std::size_t& steps_left) {
  if (word.empty())
    return {text, ReplaceStatus::Done};
  const Matcher matcher(word);
  // Every replacement leaves a new occurrence behind: the restart rule would never end.
  if (change.find(word) != std::u16string::npos) {
    if (auto out = ReplaceOnePass(text, matcher, change, max_length))
      return {*std::move(out), ReplaceStatus::Done};
    return {text, ReplaceStatus::TooLong};
  }
  // Every replacement shortens the text, so the machine ends within linear work.
  std::size_t unbounded = SIZE_MAX;
  const bool shrinks = change.size() < word.size();
  const RestartBounds bounds{max_length, shrinks ? SIZE_MAX : kReplaceStepsPerLine,
                             shrinks ? unbounded : steps_left};
  const bool lines_apart = word.find(u'\n') == std::u16string::npos;
  return ReplaceWithRestart(text, matcher, change, bounds, lines_apart);
}

// Every entry in slot order over the whole text, each within the growth bound of the text as it
// came to the dictionary.
std::optional<DictionaryStop> ApplyEntries(std::u16string& text, const UserDictionary& dictionary,
                                           std::size_t& steps_left) {
  const std::size_t max_length = GrowthLimit(text.size());
  for (std::size_t i = 0; i < dictionary.strUserBefore.size(); ++i) {
    if (dictionary.strUserBefore[i].empty())
      continue;
    ReplaceResult r = ReplaceWithin(text, dictionary.strUserBefore[i], dictionary.strUserAfter[i],
                                    max_length, steps_left);
    if (r.status != ReplaceStatus::Done)
      return DictionaryStop{static_cast<int>(i), r.status};
    text = std::move(r.text);
  }
  return std::nullopt;
}

// Lines per block of the dictionary step: about this many units, ended at a line break.
constexpr std::size_t kDictionaryBlockUnits = 4096;

// A match never spans a line break unless the search text holds one, and no replacement removes
// one, so blocks of whole lines go through the entries independently with the same result; a
// block stays in the processor's cache for all hundred entries.
std::optional<DictionaryStop> ApplyUserDictionary(std::u16string& text,
                                                  const UserDictionary& dictionary) {
  if (&dictionary == &kNoUserDictionary ||
      std::all_of(dictionary.strUserBefore.begin(), dictionary.strUserBefore.end(),
                  [](const std::u16string& s) { return s.empty(); }))
    return std::nullopt;  // no entry: nothing to replace
  const bool spans_lines =
      std::any_of(dictionary.strUserBefore.begin(), dictionary.strUserBefore.end(),
                  [](const std::u16string& s) { return s.find(u'\n') != std::u16string::npos; });
  std::size_t steps_left = kDictionarySteps;
  if (spans_lines || text.size() <= kDictionaryBlockUnits)
    return ApplyEntries(text, dictionary, steps_left);
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(u'\n', start + kDictionaryBlockUnits);
    end = end == std::u16string::npos ? text.size() : end + 1;
    std::u16string block = text.substr(start, end - start);
    if (auto stop = ApplyEntries(block, dictionary, steps_left))
      return stop;
    out += block;
    start = end;
  }
  text = std::move(out);
  return std::nullopt;
}

}  // namespace

ReplaceResult StringWordChangeWithin(const std::u16string& strSearchString,
                                     const std::u16string& strSearchWord,
                                     const std::u16string& strChangeWord, std::size_t max_length) {
  std::size_t steps_left = kDictionarySteps;
  return ReplaceWithin(strSearchString, strSearchWord, strChangeWord, max_length, steps_left);
}

// Replaces every search word in the text, as the user dictionary step does, within its bound.
std::u16string StringWordChange(const std::u16string& strSearchString,
                                const std::u16string& strSearchWord,
                                const std::u16string& strChangeWord) {
  return StringWordChangeWithin(strSearchString, strSearchWord, strChangeWord,
                                GrowthLimit(strSearchString.size()))
      .text;
}

// ん: M before B, M or P, N' before a vowel when Check2 is on, else N.
std::u16string StringWordChange2(const std::u16string& strSearchString,
                                 const RomajiOptions& options) {
  // Replacements hold no ん, so each ん sees the unit that followed it in the original text.
  const std::u16string& text = strSearchString;
  std::u16string out;
  out.reserve(text.size() + text.size() / 4);
  for (std::size_t i = CopyUpTo(text, 0, kN, out); i < text.size();
       i = CopyUpTo(text, i, kN, out)) {
    const char16_t next = ++i < text.size() ? text[i] : u'\0';
    if (next != u'\0' && IsOneOf(next, u"BMP")) {
      out.push_back(u'M');
    } else if (next != u'\0' && IsOneOf(next, u"AIUEO") && options.NApostrophe()) {
      out += u"N'";
    } else {
      out.push_back(u'N');
    }
  }
  return out;
}

// っ: doubles the letter after it (T before C); dropped at the end.
std::u16string StringWordChange3(const std::u16string& strSearchString) {
  const std::u16string& text = strSearchString;
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = CopyUpTo(text, 0, kSmallTsu, out); i < text.size();
       i = CopyUpTo(text, i, kSmallTsu, out)) {
    std::size_t end = i;
    while (end < text.size() && text[end] == kSmallTsu)
      ++end;
    if (end == text.size())
      break;  // dropped at the end of the text
    const char16_t next = text[end];
    if (next == u'\r' || next == u'\n') {
      // Dropped at the end of a line too: a copied break would add a line.
    } else if (IsHighSurrogate(next) && end + 1 < text.size() && IsLowSurrogate(text[end + 1])) {
      for (std::size_t k = i; k < end; ++k)
        out.append(text, end, 2);
    } else {
      out.append(end - i, next == u'C' ? u'T' : next);
    }
    i = end;
  }
  return out;
}

// ー: repeats the letter before it when Check1 is on; dropped otherwise.
std::u16string StringWordChange4(const std::u16string& strSearchString,
                                 const RomajiOptions& options) {
  const std::u16string& text = strSearchString;
  const bool repeat = options.LongVowelRepeats();
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = CopyUpTo(text, 0, kLongVowel, out); i < text.size();
       i = CopyUpTo(text, i + 1, kLongVowel, out)) {
    // At the start of a line, as at the start of the text, there is nothing to repeat: a copied
    // line break would add a line.
    if (!repeat || out.empty() || out.back() == u'\r' || out.back() == u'\n')
      continue;
    const std::size_t size = out.size();
    const char16_t last = out[size - 1];
    if (size >= 2 && IsLowSurrogate(last) && IsHighSurrogate(out[size - 2])) {
      const char16_t high = out[size - 2];
      out.push_back(high);
    }
    out.push_back(last);
  }
  return out;
}

namespace {

// The pipeline after the foreign sounds.
RomajiResult FinishContextRules(std::u16string foreign, const RomajiOptions& options,
                                const UserDictionary& dictionary) {
  RomajiResult result{StringWordChange2(foreign, options), std::nullopt};
  result.text = StringWordChange3(result.text);
  result.text = StringWordChange4(result.text, options);
  result.stop = ApplyUserDictionary(result.text, dictionary);
  if (result.stop)
    result.text.clear();
  return result;
}

// The pipeline after the table passes.
RomajiResult FinishRomaji(std::u16string table_output, const RomajiOptions& options,
                          const UserDictionary& dictionary) {
  return FinishContextRules(ForeignSoundChange(std::move(table_output)), options, dictionary);
}

// The table passes and ForeignSoundChange in one scan of `kana` into `out`. A rule ends at a kana
// the table leaves as it is, and looks back at the table's output, whose last two units are kept
// apart from `out`, where earlier rules have changed it (a 0 stands for a unit before the start,
// which no rule's text holds).
void TableAndForeignSounds(std::u16string_view kana, std::u16string& out) {
  // A table entry gives at most three units a kana unit, a rule at most two.
  out.resize(kana.size() * 3);
  char16_t* const begin = out.data();
  char16_t* w = begin;
  std::array<char16_t, kForeignRuleLookBehind> tail{};
  static_assert(kForeignRuleLookBehind == 2);
  const std::size_t size = kana.size();
  for (std::size_t i = 0; i < size;) {
    const char16_t c = kana[i];
    const std::size_t row = static_cast<std::size_t>(c) - kHiraganaBase;
    if (row >= kHiraganaSpan) {  // not hiragana (unsigned: below it too)
      *w++ = c;
      tail = {tail[1], c};
      ++i;
      continue;
    }
    int entry = -1;
    std::size_t length = 1;
    if (i + 1 < size) {
      const int y = SmallYColumn(kana[i + 1]);
      if (y >= 0 && kKanaIndex.contracted[row][y] >= 0) {
        entry = kKanaIndex.contracted[row][y];
        length = 2;
      }
    }
    if (entry < 0)
      entry = kKanaIndex.single[row];
    if (entry >= 0) {
      const FixedRomaji& romaji = kFixedRomaji[static_cast<std::size_t>(entry)];
      w[0] = romaji.units[0];
      w[1] = romaji.units[1];
      w[2] = romaji.units[2];
      w += romaji.size;
      tail = {romaji.size >= 2 ? w[-2] : tail[1], w[-1]};
      i += length;
      continue;
    }
    if (const std::optional<ForeignSpelling> rule =
            ForeignSpellingAt(std::u16string_view(tail.data(), tail.size()), c)) {
      // The units taken back were ASCII that the table wrote and no rule changed.
      w -= rule->taken;
      w = std::copy(rule->romaji.begin(), rule->romaji.end(), w);
    } else {
      *w++ = c;
    }
    tail = {tail[1], c};
    ++i;
  }
  out.resize(static_cast<std::size_t>(w - begin));
}

}  // namespace

RomajiResult RomajiConvertChecked(const std::u16string& text, const RomajiOptions& options,
                                  const UserDictionary& dictionary) {
  // Readings are mostly hiragana already: the text is then read as it is, not copied.
  const bool katakana = HasKatakanaLetter(text);
  const std::u16string folded = katakana ? KatakanaToHiragana(text) : std::u16string();
  std::u16string foreign;
  TableAndForeignSounds(katakana ? folded : text, foreign);
  return FinishContextRules(std::move(foreign), options, dictionary);
}

RomajiResult RomajiConvertPassport(const std::u16string& text, const LongVowelMarks& marks,
                                   PassportStyle style, const UserDictionary& dictionary) {
  const std::u16string kana = KatakanaToHiragana(text);
  const MarkedLongVowels marked{kana.size() == marks.size() ? &marks : nullptr, style};
  return FinishRomaji(ApplyTablePasses(kana, marked), kPassportRomajiOptions, dictionary);
}

// Romanizes a reading: the table, the ん, っ and ー rules, then the user dictionary.
std::u16string RomajiConvert(const std::u16string& text, const RomajiOptions& options,
                             const UserDictionary& dictionary) {
  return RomajiConvertChecked(text, options, dictionary).text;
}

bool ParsePassportStyle(std::u16string_view text, PassportStyle& style) {
  std::u16string lower(text);
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'Z')
      c = static_cast<char16_t>(c - u'A' + u'a');
  }
  constexpr std::array<PassportStyle, 3> kStyles = {PassportStyle::Omit, PassportStyle::Oh,
                                                    PassportStyle::Keep};
  for (const PassportStyle s : kStyles) {
    if (lower == PassportStyleName(s)) {
      style = s;
      return true;
    }
  }
  return false;
}

std::u16string PassportStyleName(PassportStyle style) {
  switch (style) {
    case PassportStyle::Omit:
      return u"omit";
    case PassportStyle::Oh:
      return u"oh";
    case PassportStyle::Keep:
      return u"keep";
  }
  return u"omit";
}

}  // namespace tsuzurion
