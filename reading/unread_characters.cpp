#include "reading/unread_characters.h"

#include "reading/variant_kanji.h"

namespace tsuzurion {

std::u16string FindUnreadCharacters(std::u16string_view reading) {
  std::u16string found;
  for (std::size_t i = 0; i < reading.size();) {
    std::size_t units = 1;
    char32_t c = reading[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < reading.size() && reading[i + 1] >= 0xDC00 &&
        reading[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (reading[i + 1] - 0xDC00);
      units = 2;
    }
    const std::u16string_view typed = reading.substr(i, units);
    if (IsIdeograph(c) && found.find(typed) == std::u16string::npos)
      found += typed;
    i += units;
  }
  return found;
}

}  // namespace tsuzurion
