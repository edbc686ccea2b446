// Literal versions of the replacement rules and the 109-pass pipeline: search again from the
// start after every replacement. Quadratic, and only for small texts; they stop after a step or
// length cap and then report that the rule did not finish (nullopt).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "romaji/romaji.h"

namespace tsuzurion::testing {

struct LiteralLimits {
  std::size_t max_steps = 5000;
  std::size_t max_length = 4000;
};

std::optional<std::u16string> LiteralStringWordChange(std::u16string text,
                                                      const std::u16string& word,
                                                      const std::u16string& change,
                                                      LiteralLimits limits = {});
std::u16string LiteralRuleN(std::u16string text, const RomajiOptions& options);
std::optional<std::u16string> LiteralRuleSmallTsu(std::u16string text, LiteralLimits limits = {});
std::u16string LiteralRuleLongVowel(std::u16string text, const RomajiOptions& options);
std::u16string LiteralKatakanaToHiragana(std::u16string text);
std::u16string LiteralForeignSounds(std::u16string text);

// Katakana to hiragana, then steps 1 to 7 (with the foreign-sound spellings after the table
// passes) over strKana/strRomaji and the dictionary arrays, each step literal.
std::optional<std::u16string> LiteralRomajiConvert(std::u16string text,
                                                   const RomajiOptions& options,
                                                   const UserDictionary& dictionary,
                                                   LiteralLimits limits = {});

// Each occurrence of the original text replaced once, scanning left to right.
std::u16string OnePassReplace(const std::u16string& text, const std::u16string& word,
                              const std::u16string& change);

}  // namespace tsuzurion::testing
