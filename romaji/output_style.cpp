/*
 * Restyles finished romaji and takes full names apart and joins them again. ApplyOutputStyle
 * chains the mark replacement and the casing, both of which swap one unit for one unit, so the
 * length of a text never changes. It does not read the style's name order: that takes effect only
 * through OrderedName, which can join the parts SplitName returns. Nothing here keeps state
 * between calls.
 */
#include "romaji/output_style.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tsuzurion {
namespace {

struct AsciiMark {
  char16_t mark;
  char16_t ascii;
};

// Sorted by mark.
constexpr AsciiMark kAsciiMarks[] = {
    {u'\u3000', u' '},  // ideographic space (the narrowing already makes it a blank)
    {u'、', u','},     {u'。', u'.'}, {u'「', u'"'}, {u'」', u'"'}, {u'『', u'"'},
    {u'』', u'"'},     {u'・', u' '}, {u'ー', u'-'}, {u'｡', u'.'},  {u'｢', u'"'},
    {u'｣', u'"'},      {u'､', u','},  {u'･', u' '},  {u'ｰ', u'-'},
};

// AsciiPunctuation finds marks by binary search, so an entry added out of order has to stop the
// build.
static_assert(std::is_sorted(std::begin(kAsciiMarks), std::end(kAsciiMarks),
                             [](const AsciiMark& a, const AsciiMark& b) {
                               return a.mark < b.mark;
                             }));

constexpr bool IsLatinLetter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
constexpr char16_t Upper(char16_t c) {
  return c >= u'a' && c <= u'z' ? c - 0x20 : c;
}
constexpr char16_t Lower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? c + 0x20 : c;
}
constexpr bool IsApostrophe(char16_t c) {
  return c == u'\'' || c == u'’';
}

}  // namespace

// Matches exact lower-case names only; on false, letter_case keeps the value the caller gave it.
bool ParseLetterCase(std::u16string_view text, LetterCase& letter_case) {
  if (text == u"upper")
    letter_case = LetterCase::Upper;
  else if (text == u"title")
    letter_case = LetterCase::Title;
  else
    return false;
  return true;
}

bool ParseNameOrder(std::u16string_view text, NameOrder& order) {
  if (text == u"family-given")
    order = NameOrder::FamilyGiven;
  else if (text == u"given-family")
    order = NameOrder::GivenFamily;
  else
    return false;
  return true;
}

std::u16string TitleCase(std::u16string text) {
  bool in_word = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsLatinLetter(c)) {
      text[i] = in_word ? Lower(c) : Upper(c);
      in_word = true;
    } else {
      // SHIN'ICHI is one word: Shin'ichi.
      in_word = in_word && IsApostrophe(c) && i + 1 < text.size() && IsLatinLetter(text[i + 1]);
    }
  }
  return text;
}

std::u16string AsciiPunctuation(std::u16string text) {
  for (char16_t& c : text) {
    const auto* it = std::lower_bound(std::begin(kAsciiMarks), std::end(kAsciiMarks), c,
                                      [](const AsciiMark& m, char16_t v) { return m.mark < v; });
    // lower_bound gives the first mark not below c, which may be a different mark or the end.
    if (it != std::end(kAsciiMarks) && it->mark == c)
      c = it->ascii;
  }
  return text;
}

std::u16string ApplyOutputStyle(std::u16string text, const OutputStyle& style) {
  if (style.ascii)
    text = AsciiPunctuation(std::move(text));
  // Upper needs no step, so lower-case letters already in the text stay lower-case.
  if (style.letter_case == LetterCase::Title)
    text = TitleCase(std::move(text));
  return text;
}

NameParts SplitName(std::u16string_view romaji) {
  constexpr std::u16string_view kBlanks = u" \t";
  const size_t start = romaji.find_first_not_of(kBlanks);
  if (start == std::u16string_view::npos)
    return {};
  // With the trailing blanks cut here, a blank found below always has a name after it, so the
  // second substr cannot start at npos.
  romaji = romaji.substr(start, romaji.find_last_not_of(kBlanks) - start + 1);
  const size_t gap = romaji.find_first_of(kBlanks);
  if (gap == std::u16string_view::npos)
    return {std::u16string(romaji), {}};
  // Only the first run of blanks splits: "A  B C" gives "A" and "B C".
  return {std::u16string(romaji.substr(0, gap)),
          std::u16string(romaji.substr(romaji.find_first_not_of(kBlanks, gap)))};
}

std::u16string OrderedName(std::u16string_view family, std::u16string_view given, NameOrder order) {
  std::u16string_view first = family, second = given;
  if (order == NameOrder::GivenFamily)
    std::swap(first, second);
  std::u16string name(first);
  if (!first.empty() && !second.empty())
    name += u' ';
  name += second;
  return name;
}

}  // namespace tsuzurion
