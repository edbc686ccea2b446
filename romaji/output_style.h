// Output styles of finished romaji, applied after the user dictionary and the narrowing: the
// letter case, the order of a family and a given name, and ASCII for the narrowed marks. The
// default style leaves every text as it is.
#pragma once

#include <string>
#include <string_view>

namespace tsuzurion {

enum class LetterCase {
  Upper,  // SATO TARO, as the pipeline writes it
  Title,  // Sato Taro
};

enum class NameOrder {
  FamilyGiven,  // SATO TARO
  GivenFamily,  // TARO SATO
};

struct OutputStyle {
  LetterCase letter_case = LetterCase::Upper;
  NameOrder order = NameOrder::FamilyGiven;
  bool ascii = false;  // the marks the narrowing leaves as half-width katakana marks become ASCII
};

// The names used on the command line ("upper", "title"; "family-given", "given-family"); false
// for any other text.
bool ParseLetterCase(std::u16string_view text, LetterCase& letter_case);
bool ParseNameOrder(std::u16string_view text, NameOrder& order);

// Each word (a run of Latin letters, an apostrophe between letters included) with its first
// letter upper-case and the rest lower-case; everything else as it is.
std::u16string TitleCase(std::u16string text);

// The Japanese marks as ASCII, in their narrowed and their full-width forms: 、 → ","  。 → "."
// 「」『』 → '"'  ・ → " "  ー → "-"  ideographic space → " ". The romaji pipeline has already
// spelled every ー that follows kana, so one left here stands outside romaji.
std::u16string AsciiPunctuation(std::u16string text);

// Case and ASCII of `style` over a narrowed romaji text.
std::u16string ApplyOutputStyle(std::u16string text, const OutputStyle& style);

// A full name's romaji in its two parts.
struct NameParts {
  std::u16string family, given;
};
// Split at its first run of blanks (SATO TARO → SATO, TARO); a text without a blank is one name,
// the family part. Blanks around the name are dropped.
NameParts SplitName(std::u16string_view romaji);

// A family and a given name joined by one blank in `order`; an empty part leaves no blank.
std::u16string OrderedName(std::u16string_view family, std::u16string_view given, NameOrder order);

}  // namespace tsuzurion
