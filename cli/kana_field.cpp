/*
 * Compares and converts kana text, mapping katakana and hiragana onto each other and dropping
 * blanks where they must not count.
 */
#include "cli/kana_field.h"

#include "romaji/romaji.h"
#include "text/char_class.h"

namespace tsuzurion {
namespace {

constexpr bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\u3000';
}

std::u16string WithoutBlanks(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (!IsBlank(c))
      out.push_back(c);
  }
  return out;
}

}  // namespace

std::u16string KanaFieldReading(std::u16string_view field) {
  return KatakanaToHiragana(std::u16string(field));
}

bool IsBlankField(std::u16string_view field) {
  for (char16_t c : field) {
    if (!IsBlank(c))
      return false;
  }
  // An empty field counts as blank too.
  return true;
}

bool SameKana(std::u16string_view a, std::u16string_view b) {
  return KatakanaToHiragana(WithoutBlanks(a)) == KatakanaToHiragana(WithoutBlanks(b));
}

std::u16string ReadingAsKatakana(std::u16string_view reading) {
  std::u16string out(reading);
  for (char16_t& c : out) {
    // Katakana lies 0x60 above hiragana in Unicode: あ U+3042 becomes ア U+30A2, and ゝ U+309D
    // becomes ヽ U+30FD.
    if (IsHiragana(c) || c == u'ゝ' || c == u'ゞ')
      c = static_cast<char16_t>(c + 0x60);
  }
  return out;
}

}  // namespace tsuzurion
