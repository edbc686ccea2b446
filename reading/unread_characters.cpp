#include "reading/unread_characters.h"

#include "text/char_class.h"
#include "text/utf16.h"

namespace tsuzurion {

std::u16string FindUnreadCharacters(std::u16string_view reading) {
  std::u16string found;
  for (std::size_t i = 0; i < reading.size();) {
    if (const char16_t unit = reading[i]; unit < 0x2E80 || (unit >= 0x3040 && unit < 0x3400)) {
      ++i;  // letters, digits, marks and kana: no ideograph below U+2E80 or among the kana
      continue;
    }
    const auto [c, units] = CodePointAt(reading, i);
    const std::u16string_view typed = reading.substr(i, units);
    if (IsIdeograph(c) && found.find(typed) == std::u16string::npos)
      found += typed;
    i += units;
  }
  return found;
}

}  // namespace tsuzurion
