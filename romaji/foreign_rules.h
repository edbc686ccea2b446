// Internal to romaji/: the foreign-sound rules looked up one kana at a time, for the pipeline's one
// pass over the table's output, and whether KatakanaToHiragana has anything to fold.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tsuzurion {

// The longest run of table output a foreign-sound rule takes in before its kana ("JI" of JIゃ).
inline constexpr std::size_t kForeignRuleLookBehind = 2;

struct ForeignSpelling {
  std::size_t taken;  // units of the table's output before the kana that the rule replaces too
  std::u16string_view romaji;
};

// The rule ForeignSoundChange applies at `kana` when the table's output before it ends in `before`
// (its last kForeignRuleLookBehind units, or all of them if fewer), or nullopt.
std::optional<ForeignSpelling> ForeignSpellingAt(std::u16string_view before, char16_t kana);

// Whether `text` holds a letter KatakanaToHiragana folds; without one it returns the text as it is.
bool HasKatakanaLetter(std::u16string_view text);

}  // namespace tsuzurion
