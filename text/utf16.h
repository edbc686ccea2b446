// UTF-16 code units and code points: surrogate tests, the code point at or before a position,
// and appending one. Header-only, so the small libraries that link nothing else can use it too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace tsuzurion {

constexpr bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

constexpr bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// The code point at text[i] and the units it takes; an unpaired surrogate comes back as it is.
constexpr std::pair<char32_t, std::size_t> CodePointAt(std::u16string_view text, std::size_t i) {
  const char16_t c = text[i];
  if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
    return {0x10000 + ((char32_t{c} - 0xD800) << 10) + (text[i + 1] - 0xDC00), 2};
  return {c, 1};
}

// The code points of `text`, an unpaired surrogate counted as one.
constexpr std::size_t CodePointCount(std::u16string_view text) {
  std::size_t count = 0;
  for (const char16_t c : text)
    count += IsLowSurrogate(c) ? 0 : 1;
  return count;
}

// The code point that ends just before text[i] (i > 0); an unpaired surrogate comes back as it is.
constexpr char32_t CodePointBefore(std::u16string_view text, std::size_t i) {
  const char16_t c = text[i - 1];
  if (IsLowSurrogate(c) && i >= 2 && IsHighSurrogate(text[i - 2]))
    return 0x10000 + ((char32_t{text[i - 2]} - 0xD800) << 10) + (c - 0xDC00);
  return c;
}

inline void AppendCodePoint(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

}  // namespace tsuzurion
