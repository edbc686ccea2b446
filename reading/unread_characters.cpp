#include "reading/unread_characters.h"

#include "text/char_class.h"
#include "text/utf16.h"

namespace tsuzurion {

std::u16string FindUnreadCharacters(std::u16string_view reading) {
  std::u16string found;
  for (std::size_t i = 0; i < reading.size();) {
    const auto [c, units] = CodePointAt(reading, i);
    const std::u16string_view typed = reading.substr(i, units);
    if (IsIdeograph(c) && found.find(typed) == std::u16string::npos)
      found += typed;
    i += units;
  }
  return found;
}

}  // namespace tsuzurion
