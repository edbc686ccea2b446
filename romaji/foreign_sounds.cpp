// Katakana folded to hiragana before the table passes, and the foreign-sound spellings for the
// kana the table leaves behind (small vowels, a leftover small ゃゅょ, ゔ, ゕ ゖ ゎ ゐ ゑ).
#include <algorithm>
#include <array>
#include <string_view>

#include "romaji/foreign_rules.h"
#include "romaji/romaji.h"

namespace tsuzurion {

namespace {

// ヷ ヸ ヹ ヺ have no hiragana and ・ ー ヽ ヾ ヿ are marks.
constexpr char16_t kKatakanaFirst = u'ァ', kKatakanaLast = u'ヶ';

// Hiragana of the half-width letters U+FF66..U+FF9D. The half-width ｰ becomes ー, so that it
// takes the long-vowel rule like the full-width mark.
constexpr char16_t kHalfWidthFirst = u'ｦ';
constexpr std::u16string_view kHalfWidthKana =
    u"をぁぃぅぇぉゃゅょっーあいうえおかきくけこさしすせそたちつてと"
    u"なにぬねのはひふへほまみむめもやゆよらりるれろわん";
static_assert(kHalfWidthKana.size() == 0xFF9D - 0xFF66 + 1);

// A half-width letter followed by a sound mark is one voiced letter where hiragana has one.
struct SoundMark {
  char16_t mark;
  std::u16string_view bases;
  std::u16string_view marked;
};
constexpr std::array<SoundMark, 2> kSoundMarks = {{
    {u'ﾞ', u"うかきくけこさしすせそたちつてとはひふへほ",
     u"ゔがぎぐげござじずぜぞだぢづでどばびぶべぼ"},
    {u'ﾟ', u"はひふへほ", u"ぱぴぷぺぽ"},
}};

// The foreign-sound rules in the order they apply. Every search text ends in a kana the table
// passes leave alone and every replacement is ASCII, so no replacement forms or breaks a match:
// one scan that, at each kana, takes the first rule ending there gives the passes in turn.
struct ForeignRule {
  std::u16string_view search;
  std::u16string_view romaji;
};
// clang-format off
constexpr std::array<ForeignRule, 17> kForeignRules = {{
    // ぢ took JI in the table; with a small ゃゅょ it takes the じゃ row's spelling.
    {u"JIゃ", u"JA"}, {u"JIゅ", u"JU"}, {u"JIょ", u"JO"},
    {u"ゃ", u"YA"},   {u"ゅ", u"YU"},   {u"ょ", u"YO"},
    {u"ぁ", u"A"},    {u"ぃ", u"I"},    {u"ぅ", u"U"},    {u"ぇ", u"E"},    {u"ぉ", u"O"},
    {u"ゔ", u"BU"},   {u"ゕ", u"KA"},   {u"ゖ", u"KE"},   {u"ゎ", u"WA"},   {u"ゐ", u"I"},
    {u"ゑ", u"E"},
}};
// clang-format on

// The one-pass pipeline passes a 0 for a unit before the start of the text.
static_assert(std::all_of(kForeignRules.begin(), kForeignRules.end(), [](const ForeignRule& r) {
  return r.search.size() - 1 <= kForeignRuleLookBehind && r.search.find(u'\0') == r.search.npos;
}));

constexpr char16_t kRuleKanaFirst = u'ぁ', kRuleKanaLast = u'ゖ';

bool IsHalfWidthLetter(char16_t c) {
  return c >= kHalfWidthFirst && c < kHalfWidthFirst + kHalfWidthKana.size();
}

bool IsKatakanaLetter(char16_t c) {
  return (c >= kKatakanaFirst && c <= kKatakanaLast) || IsHalfWidthLetter(c);
}

bool IsRuleKana(char16_t c) {
  return c >= kRuleKanaFirst && c <= kRuleKanaLast;
}

// The kana a rule ends in, by their offset from kRuleKanaFirst: most readings hold none of them
// (ん and っ are for later rules), and the scan starts at the first.
constexpr std::array<bool, kRuleKanaLast - kRuleKanaFirst + 1> BuildRuleEnds() {
  std::array<bool, kRuleKanaLast - kRuleKanaFirst + 1> ends{};
  for (const ForeignRule& r : kForeignRules)
    ends[r.search.back() - kRuleKanaFirst] = true;
  return ends;
}
constexpr auto kRuleEnds = BuildRuleEnds();

bool EndsARule(char16_t c) {
  return IsRuleKana(c) && kRuleEnds[c - kRuleKanaFirst];
}

char16_t HalfWidthToHiragana(char16_t c) {
  return kHalfWidthKana[c - kHalfWidthFirst];
}

// The voiced letter for base + mark, or 0 when there is none.
char16_t WithSoundMark(char16_t base, char16_t mark) {
  for (const SoundMark& m : kSoundMarks) {
    const std::size_t at = m.bases.find(base);
    if (m.mark == mark && at != std::u16string_view::npos)
      return m.marked[at];
  }
  return 0;
}

bool EndsWith(const std::u16string& text, std::size_t end, std::u16string_view search) {
  return end >= search.size() &&
         std::u16string_view(text).substr(end - search.size(), search.size()) == search;
}

}  // namespace

bool HasKatakanaLetter(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return IsKatakanaLetter(c); });
}

std::u16string KatakanaToHiragana(std::u16string text) {
  // In place: a letter never takes more units than it had.
  auto w = std::find_if(text.begin(), text.end(), [](char16_t c) { return IsKatakanaLetter(c); });
  for (auto r = w; r != text.end(); ++r) {
    const char16_t c = *r;
    if (c >= kKatakanaFirst && c <= kKatakanaLast) {
      *w++ = KatakanaLetterAsHiragana(c);
    } else if (IsHalfWidthLetter(c)) {
      const char16_t base = HalfWidthToHiragana(c);
      const char16_t marked = r + 1 != text.end() ? WithSoundMark(base, r[1]) : 0;
      *w++ = marked != 0 ? marked : base;
      r += marked != 0 ? 1 : 0;
    } else {
      *w++ = c;
    }
  }
  text.erase(w, text.end());
  return text;
}

std::optional<ForeignSpelling> ForeignSpellingAt(std::u16string_view before, char16_t kana) {
  if (!EndsARule(kana))
    return std::nullopt;
  for (const ForeignRule& r : kForeignRules) {
    const std::size_t taken = r.search.size() - 1;
    if (r.search.back() == kana && before.size() >= taken &&
        before.substr(before.size() - taken) == r.search.substr(0, taken))
      return ForeignSpelling{taken, r.romaji};
  }
  return std::nullopt;
}

std::u16string ForeignSoundChange(std::u16string text) {
  const auto first =
      std::find_if(text.begin(), text.end(), [](char16_t c) { return EndsARule(c); });
  if (first == text.end())
    return text;
  // No replacement is longer than twice what it replaces.
  std::u16string out(text.size() * 2, u'\0');
  char16_t* w = std::copy(text.begin(), first, out.data());
  for (std::size_t i = static_cast<std::size_t>(first - text.begin()); i < text.size(); ++i) {
    const char16_t c = text[i];
    const ForeignRule* rule = nullptr;
    if (EndsARule(c)) {
      for (const ForeignRule& r : kForeignRules) {
        if (r.search.back() == c && EndsWith(text, i + 1, r.search)) {
          rule = &r;
          break;
        }
      }
    }
    if (rule == nullptr) {
      *w++ = c;
      continue;
    }
    w -= rule->search.size() - 1;  // the units before the kana were ASCII, copied as they were
    w = std::copy(rule->romaji.begin(), rule->romaji.end(), w);
  }
  out.resize(static_cast<std::size_t>(w - out.data()));
  return out;
}

}  // namespace tsuzurion
