// Full-width to half-width folding: the Japanese-locale half-width mapping, taken from the
// Unicode <wide> and <narrow> compatibility decompositions, with voiced katakana split into the
// base letter and a half-width sound mark.
#include <algorithm>
#include <array>
#include <string_view>

#include "romaji/romaji.h"

namespace tsuzurion {

namespace {

constexpr char16_t kKatakanaBase = 0x30A0;

// clang-format off
// Half-width forms of U+30A0..U+30FF, one or two units; empty where there is none
// (ヮ ヰ ヱ ヵ ヶ ヸ ヹ ヽ ヾ ヿ and ゠).
constexpr std::array<std::u16string_view, 0x60> kKatakanaNarrow = {
    u"", u"ｧ", u"ｱ", u"ｨ", u"ｲ", u"ｩ", u"ｳ", u"ｪ",              // U+30A0
    u"ｴ", u"ｫ", u"ｵ", u"ｶ", u"ｶﾞ", u"ｷ", u"ｷﾞ", u"ｸ",           // U+30A8
    u"ｸﾞ", u"ｹ", u"ｹﾞ", u"ｺ", u"ｺﾞ", u"ｻ", u"ｻﾞ", u"ｼ",         // U+30B0
    u"ｼﾞ", u"ｽ", u"ｽﾞ", u"ｾ", u"ｾﾞ", u"ｿ", u"ｿﾞ", u"ﾀ",         // U+30B8
    u"ﾀﾞ", u"ﾁ", u"ﾁﾞ", u"ｯ", u"ﾂ", u"ﾂﾞ", u"ﾃ", u"ﾃﾞ",         // U+30C0
    u"ﾄ", u"ﾄﾞ", u"ﾅ", u"ﾆ", u"ﾇ", u"ﾈ", u"ﾉ", u"ﾊ",            // U+30C8
    u"ﾊﾞ", u"ﾊﾟ", u"ﾋ", u"ﾋﾞ", u"ﾋﾟ", u"ﾌ", u"ﾌﾞ", u"ﾌﾟ",       // U+30D0
    u"ﾍ", u"ﾍﾞ", u"ﾍﾟ", u"ﾎ", u"ﾎﾞ", u"ﾎﾟ", u"ﾏ", u"ﾐ",         // U+30D8
    u"ﾑ", u"ﾒ", u"ﾓ", u"ｬ", u"ﾔ", u"ｭ", u"ﾕ", u"ｮ",             // U+30E0
    u"ﾖ", u"ﾗ", u"ﾘ", u"ﾙ", u"ﾚ", u"ﾛ", u"", u"ﾜ",              // U+30E8
    u"", u"", u"ｦ", u"ﾝ", u"ｳﾞ", u"", u"", u"ﾜﾞ",               // U+30F0
    u"", u"", u"ｦﾞ", u"･", u"ｰ", u"", u"", u"",                 // U+30F8
};
// clang-format on

// A run of consecutive code units mapped onto consecutive code units.
struct NarrowRange {
  char16_t first;
  char16_t last;
  char16_t target;
};

// Everything outside the katakana block, sorted by first.
constexpr NarrowRange kNarrowRanges[] = {
    {0x2190, 0x2193, 0xFFE9},  // ← ↑ → ↓
    {0x2502, 0x2502, 0xFFE8},  // │
    {0x25A0, 0x25A0, 0xFFED},  // ■
    {0x25CB, 0x25CB, 0xFFEE},  // ○
    {0x3000, 0x3000, 0x0020},  // ideographic space
    {0x3001, 0x3001, 0xFF64},  // 、
    {0x3002, 0x3002, 0xFF61},  // 。
    {0x300C, 0x300D, 0xFF62},  // 「 」
    {0x3099, 0x309A, 0xFF9E},  // combining sound marks
    {0x309B, 0x309C, 0xFF9E},  // spacing sound marks ゛ ゜
    {0x3131, 0x314E, 0xFFA1},  // Hangul consonants
    {0x314F, 0x3154, 0xFFC2},  // Hangul vowels, in the half-width block's rows
    {0x3155, 0x315A, 0xFFCA}, {0x315B, 0x3160, 0xFFD2},
    {0x3161, 0x3163, 0xFFDA}, {0x3164, 0x3164, 0xFFA0},  // Hangul filler
    {0xFF01, 0xFF5E, 0x0021},                            // full-width ASCII
    {0xFF5F, 0xFF60, 0x2985},                            // ｟ ｠
    {0xFFE0, 0xFFE1, 0x00A2},                            // ￠ ￡
    {0xFFE2, 0xFFE2, 0x00AC},                            // ￢
    {0xFFE3, 0xFFE3, 0x00AF},                            // ￣
    {0xFFE4, 0xFFE4, 0x00A6},                            // ￤
    {0xFFE5, 0xFFE5, 0x00A5},                            // ￥
    {0xFFE6, 0xFFE6, 0x20A9},                            // ￦
};

char16_t NarrowOutsideKatakana(char16_t c) {
  if (c < kNarrowRanges[0].first)
    return c;  // ASCII and romaji stay as they are
  const auto* it = std::upper_bound(std::begin(kNarrowRanges), std::end(kNarrowRanges), c,
                                    [](char16_t v, const NarrowRange& r) { return v < r.first; });
  if (it == std::begin(kNarrowRanges))
    return c;
  --it;
  return c <= it->last ? static_cast<char16_t>(it->target + (c - it->first)) : c;
}

// Past this many units a result gives back the room it did not use.
constexpr std::size_t kKeptSlack = std::size_t{1} << 16;

}  // namespace

// Folds full-width letters, digits, marks and katakana to their half-width forms.
std::u16string NarrowConvert(const std::u16string& text) {
  // No unit narrows to more than two.
  std::u16string out(text.size() * 2, u'\0');
  char16_t* w = out.data();
  const char16_t* const end = text.data() + text.size();
  for (const char16_t* p = text.data(); p < end;) {
    // ASCII and romaji stay as they are, copied a run at a time.
    const char16_t* const run = p;
    while (p < end && *p < kNarrowRanges[0].first)
      ++p;
    w = std::copy(run, p, w);
    if (p == end)
      break;
    const char16_t c = *p++;
    if (c >= kKatakanaBase && c < kKatakanaBase + kKatakanaNarrow.size()) {
      const std::u16string_view narrow = kKatakanaNarrow[c - kKatakanaBase];
      if (narrow.empty())
        *w++ = c;
      else
        w = std::copy(narrow.begin(), narrow.end(), w);
    } else {
      *w++ = NarrowOutsideKatakana(c);
    }
  }
  out.resize(static_cast<std::size_t>(w - out.data()));
  if (out.size() > kKeptSlack)
    out.shrink_to_fit();  // a long text does not keep its room for the katakana it had none of
  return out;
}

}  // namespace tsuzurion
