// Kana typed into a file (a フリガナ column): katakana or hiragana, full- or half-width, with
// blanks. As a reading, compared with a guessed reading, and the reading written as katakana.
#pragma once

#include <string>
#include <string_view>

namespace tsuzurion {

// The field as a reading: katakana letters (full- and half-width) as hiragana, everything else
// (blanks included) as it is.
std::u16string KanaFieldReading(std::u16string_view field);

// The field holds nothing but blanks.
bool IsBlankField(std::u16string_view field);

// Two kana texts say the same: blanks and the kana's forms (katakana or hiragana, full- or
// half-width) do not count.
bool SameKana(std::u16string_view a, std::u16string_view b);

// A hiragana reading as full-width katakana (ゝ ゞ as ヽ ヾ); everything else as it is.
std::u16string ReadingAsKatakana(std::u16string_view reading);

}  // namespace tsuzurion
