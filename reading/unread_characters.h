// Characters a reading still holds as typed because the service had no reading for them.
#pragma once

#include <string>
#include <string_view>

namespace tsuzurion {

// The kanji and other ideographs (々 included) left in `reading`, each once, in the order they
// first appear; empty when everything was read.
std::u16string FindUnreadCharacters(std::u16string_view reading);

}  // namespace tsuzurion
