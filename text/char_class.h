// Character classes of Japanese text on code points: kanji, the marks that stand with them
// (々 〆 〇), ideographs in the wider sense (radicals and the Suzhou numerals too), hiragana,
// katakana and the kana marks. One definition each, for every folder.
#pragma once

namespace tsuzurion {

// A CJK unified ideograph (with extension A and the supplementary planes 2 and 3) or a
// compatibility ideograph: a kanji.
constexpr bool IsKanji(char32_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// 々 (repeat the kanji before), 〆 (shime) and 〇 (zero): written among kanji and read like them.
constexpr bool IsKanjiMark(char32_t c) {
  return c >= 0x3005 && c <= 0x3007;
}

// A character that a name's reading is aligned on as a kanji, one kanji's reading each: a kanji,
// 々 or 〆. 〇 is not among them: as a kanji it would take an unknown reading, and names are not
// written with it.
constexpr bool IsNameKanji(char32_t c) {
  return IsKanji(c) || c == U'々' || c == U'〆';
}

// A kanji, a kanji mark, a Kangxi or supplementary radical, or a Suzhou numeral: a character that
// needs a reading and has none as typed.
constexpr bool IsIdeograph(char32_t c) {
  return IsKanji(c) || IsKanjiMark(c) || (c >= 0x2E80 && c <= 0x2FDF) ||
         (c >= 0x3021 && c <= 0x3029) || (c >= 0x3038 && c <= 0x303A);
}

// The hiragana letters ぁ..ゖ, without the marks.
constexpr bool IsHiragana(char32_t c) {
  return c >= 0x3041 && c <= 0x3096;
}

// The katakana letters ァ..ヺ, without the marks.
constexpr bool IsKatakana(char32_t c) {
  return c >= 0x30A1 && c <= 0x30FA;
}

// ゝ ゞ ヽ ヾ: repeat the kana before.
constexpr bool IsKanaIterationMark(char32_t c) {
  return c == U'ゝ' || c == U'ゞ' || c == U'ヽ' || c == U'ヾ';
}

// Any kana that is read: the letters, ー, the iteration marks, the digraphs ゟ and ヿ and the small
// katakana for Ainu (ㇰ..ㇿ). Not the separate voicing marks, not ・.
constexpr bool IsKana(char32_t c) {
  return IsHiragana(c) || IsKatakana(c) || c == U'ー' || IsKanaIterationMark(c) || c == U'ゟ' ||
         c == U'ヿ' || (c >= 0x31F0 && c <= 0x31FF);
}

// The half-width katakana ｦ..ﾟ, the half-width ｰ and sound marks among them.
constexpr bool IsHalfWidthKatakana(char32_t c) {
  return c >= 0xFF66 && c <= 0xFF9F;
}

// Kana as typed, before any folding: IsKana's, the separate voicing marks (゛ ゜ and their
// combining forms) and the half-width katakana.
constexpr bool IsKanaAsTyped(char32_t c) {
  return IsKana(c) || (c >= 0x3099 && c <= 0x309C) || IsHalfWidthKatakana(c);
}

// The script a character is written in, for runs of one script: the kanji marks go with the
// kanji, the iteration marks and the half-width katakana with their kana; ー and the voicing
// marks, which take the script of what they follow, and everything else are in none.
enum class Script { None, Kanji, Hiragana, Katakana };

constexpr Script ScriptOf(char32_t c) {
  if (IsKanji(c) || IsKanjiMark(c))
    return Script::Kanji;
  if (IsHiragana(c) || c == U'ゝ' || c == U'ゞ')
    return Script::Hiragana;
  if (IsKatakana(c) || c == U'ヽ' || c == U'ヾ' ||
      (IsHalfWidthKatakana(c) && c != U'ｰ' && c < 0xFF9E))
    return Script::Katakana;
  return Script::None;
}

}  // namespace tsuzurion
