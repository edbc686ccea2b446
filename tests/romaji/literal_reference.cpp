/*
 * Applies each kana replacement rule in its plainest form, one replacement at a time over the
 * whole text. LiteralRomajiConvert chains the rules: katakana folding, the table passes, foreign
 * sounds, then ん, っ, ー and the dictionary slots. Each step reads the finished text of the one
 * before, so their order is part of the result. The looping rules search from the start again and
 * so see what they wrote themselves, whereas OnePassReplace skips past its own output.
 */
#include "literal_reference.h"

namespace tsuzurion::testing {

namespace {

bool IsOneOf(char16_t c, std::u16string_view set) {
  return set.find(c) != std::u16string_view::npos;
}

// Half-width letters and their full-width katakana, in the half-width block's order.
constexpr std::u16string_view kHalfWidth =
    u"ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝ";
// Paired with kHalfWidth by position, so a letter added to one string must be added at the same
// index in the other.
constexpr std::u16string_view kFullWidth =
    u"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモ"
    u"ヤユヨラリルレロワン";
// Voiced katakana that have a hiragana, with their base letter.
constexpr std::u16string_view kVoiced = u"ヴガギグゲゴザジズゼゾダヂヅデドバビブベボ";
constexpr std::u16string_view kVoicedBase = u"ウカキクケコサシスセソタチツテトハヒフヘホ";
constexpr std::u16string_view kSemiVoiced = u"パピプペポ";
constexpr std::u16string_view kSemiVoicedBase = u"ハヒフヘホ";

// The letter must be in kFullWidth, since the failed search would otherwise be used as an index.
std::u16string HalfWidthOf(char16_t katakana) {
  return std::u16string(1, kHalfWidth[kFullWidth.find(katakana)]);
}

bool IsHigh(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// The first whole character of text, a surrogate pair counting as one.
std::u16string FirstCharacter(const std::u16string& text) {
  return text.substr(0, text.size() >= 2 && IsHigh(text[0]) && IsLow(text[1]) ? 2 : 1);
}

// The text must not be empty; LiteralRuleLongVowel rules that out with its line_start test.
std::u16string LastCharacter(const std::u16string& text) {
  const std::size_t n = text.size();
  return n >= 2 && IsLow(text[n - 1]) && IsHigh(text[n - 2]) ? text.substr(n - 2)
                                                             : text.substr(n - 1);
}

}  // namespace

std::u16string LiteralKatakanaToHiragana(std::u16string text) {
  // Half-width letter and sound mark first, then single half-width letters, then full-width.
  for (std::size_t i = 0; i < kVoiced.size(); ++i) {
    // Letter and mark must be joined before the single letters are widened: once ｶ is カ, the pair
    // ｶﾞ is no longer found and the mark stays behind.
    text = OnePassReplace(text, HalfWidthOf(kVoicedBase[i]) + u"ﾞ", std::u16string(1, kVoiced[i]));
  }
  for (std::size_t i = 0; i < kSemiVoiced.size(); ++i) {
    text = OnePassReplace(text, HalfWidthOf(kSemiVoicedBase[i]) + u"ﾟ",
                          std::u16string(1, kSemiVoiced[i]));
  }
  for (std::size_t i = 0; i < kHalfWidth.size(); ++i) {
    text = OnePassReplace(text, std::u16string(1, kHalfWidth[i]), std::u16string(1, kFullWidth[i]));
  }
  for (char16_t& c : text) {
    // Both kana blocks keep the same order over this range, so one offset fits. ー and ヷ lie
    // outside it and stay.
    if (c >= u'ァ' && c <= u'ヶ')
      c = static_cast<char16_t>(c - (u'ァ' - u'ぁ'));
  }
  return text;
}

std::u16string LiteralForeignSounds(std::u16string text) {
  // The JI rows must come before the lone small kana: ぢゃ arrives as JIゃ and becomes JA, but with ゃ
  // first it would be JIYA.
  const std::pair<std::u16string, std::u16string> kRules[] = {
      {u"JIゃ", u"JA"}, {u"JIゅ", u"JU"}, {u"JIょ", u"JO"}, {u"ゃ", u"YA"}, {u"ゅ", u"YU"},
      {u"ょ", u"YO"},   {u"ぁ", u"A"},    {u"ぃ", u"I"},    {u"ぅ", u"U"},  {u"ぇ", u"E"},
      {u"ぉ", u"O"},    {u"ゔ", u"BU"},   {u"ゕ", u"KA"},   {u"ゖ", u"KE"}, {u"ゎ", u"WA"},
      {u"ゐ", u"I"},    {u"ゑ", u"E"},
  };
  for (const auto& [search, change] : kRules)
    text = *LiteralStringWordChange(text, search, change);
  return text;
}

// Replacements can build new matches: AB to BA turns AAB into ABA and then BAA. A change that
// contains its own word, such as A to AA, never runs out and ends in nullopt.
std::optional<std::u16string> LiteralStringWordChange(std::u16string text,
                                                      const std::u16string& word,
                                                      const std::u16string& change,
                                                      LiteralLimits limits) {
  // The search that finds nothing more also costs a step, so a text needing exactly max_steps
  // replacements still gives nullopt.
  for (std::size_t step = 0; step < limits.max_steps; ++step) {
    const std::size_t p = text.find(word);
    if (p == std::u16string::npos)
      return text;
    text = text.substr(0, p) + change + text.substr(p + word.size());
    if (text.size() > limits.max_length)
      return std::nullopt;
  }
  return std::nullopt;
}

std::u16string LiteralRuleN(std::u16string text, const RomajiOptions& options) {
  // Needs no cap, as each turn removes one ん and writes none.
  for (;;) {
    const std::size_t p = text.find(u'ん');
    if (p == std::u16string::npos)
      return text;
    const std::u16string right = text.substr(p + 1);
    std::u16string x = u"N";
    // The table passes have already spelled the next kana, so a Latin letter is tested here: しんぶん
    // is SHIんBUん by now and becomes SHIMBUN.
    if (!right.empty() && IsOneOf(right[0], u"BMP")) {
      x = u"M";
    } else if (!right.empty() && IsOneOf(right[0], u"AIUEO")) {
      x = options.Check2 == 1 ? u"N'" : u"N";
    }
    text = text.substr(0, p) + x + right;
  }
}

std::optional<std::u16string> LiteralRuleSmallTsu(std::u16string text, LiteralLimits limits) {
  for (std::size_t step = 0; step < limits.max_steps; ++step) {
    const std::size_t p = text.find(u'っ');
    if (p == std::u16string::npos)
      return text;
    const std::u16string left = text.substr(0, p);
    const std::u16string right = text.substr(p + 1);
    // With nothing on its line to double, the っ is dropped: あっ gives A.
    if (right.empty() || right[0] == u'\r' || right[0] == u'\n') {
      text = left + right;
    } else if (right[0] == u'C') {
      text = left + u"T" + right;
    } else {
      // Before another っ this copies a っ and leaves the text as it was, so the loop runs to the
      // cap and returns nullopt.
      text = left + FirstCharacter(right) + right;
    }
  }
  return std::nullopt;
}

std::u16string LiteralRuleLongVowel(std::u16string text, const RomajiOptions& options) {
  const bool on = options.Check1 == 1;
  for (;;) {
    const std::size_t p = text.find(u'ー');
    if (p == std::u16string::npos)
      return text;
    const std::u16string left = text.substr(0, p);
    const std::u16string right = text.substr(p + 1);
    const bool line_start = left.empty() || left.back() == u'\r' || left.back() == u'\n';
    // The copied character is never a ー, because p is the first one. A run therefore repeats the
    // vowel: KAーー becomes KAAー, then KAAA.
    text = (!on || line_start) ? left + right : left + LastCharacter(left) + right;
  }
}

std::optional<std::u16string> LiteralRomajiConvert(std::u16string text,
                                                   const RomajiOptions& options,
                                                   const UserDictionary& dictionary,
                                                   LiteralLimits limits) {
  auto pass = [&](int first, int last) {
    for (int i = first; i <= last; ++i) {
      text =
          *LiteralStringWordChange(text, std::u16string(strKana[i]), std::u16string(strRomaji[i]));
    }
  };
  text = LiteralKatakanaToHiragana(text);
  // Rows 76 to 108 run before the lower ones, and row 50 is in none of the three ranges.
  pass(76, 108);
  pass(0, 49);
  pass(51, 75);
  text = LiteralForeignSounds(text);
  // Runs after the foreign sounds, so that んゔ is んBU and gives MBU, and before the っ rule, so that
  // しんっぱい gives SHINPPAI and not SHIMPPAI.
  text = LiteralRuleN(text, options);
  auto tsu = LiteralRuleSmallTsu(text, limits);
  if (!tsu)
    return std::nullopt;
  text = LiteralRuleLongVowel(*tsu, options);
  for (std::size_t i = 0; i < dictionary.strUserBefore.size(); ++i) {
    // An empty word matches at position 0 every time and would only use up the steps.
    if (dictionary.strUserBefore[i].empty())
      continue;
    auto next = LiteralStringWordChange(text, dictionary.strUserBefore[i],
                                        dictionary.strUserAfter[i], limits);
    if (!next)
      return std::nullopt;
    text = *next;
  }
  return text;
}

std::u16string OnePassReplace(const std::u16string& text, const std::u16string& word,
                              const std::u16string& change) {
  std::u16string out;
  std::size_t pos = 0;
  // The search resumes behind the match in the source text, so A to AA finishes. The word must not
  // be empty, or pos would never advance.
  for (std::size_t p; (p = text.find(word, pos)) != std::u16string::npos; pos = p + word.size()) {
    out += text.substr(pos, p - pos) + change;
  }
  return out + text.substr(pos);
}

}  // namespace tsuzurion::testing
