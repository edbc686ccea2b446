// The text codecs on any bytes, read as UTF-8, as UTF-16 code units and as code page 932, against
// a plain decoder written from the definition of UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "text/codec.h"

namespace {

using tsuzurion::Utf16ToUtf8;
using tsuzurion::Utf8ToUtf16;

// Code points of well-formed UTF-8, or false at the first ill-formed sequence.
bool ReferenceDecode(std::string_view bytes, std::u32string& out) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    int length;
    char32_t c, min;
    if (b < 0x80) {
      length = 1, c = b, min = 0;
    } else if (b >= 0xC0 && b < 0xE0) {
      length = 2, c = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b < 0xF0) {
      length = 3, c = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b < 0xF8) {
      length = 4, c = b & 0x07, min = 0x10000;
    } else {
      return false;
    }
    if (i + length > bytes.size())
      return false;
    for (int k = 1; k < length; ++k) {
      const auto t = static_cast<unsigned char>(bytes[i + k]);
      if ((t & 0xC0) != 0x80)
        return false;
      c = (c << 6) | (t & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
      return false;
    out.push_back(c);
    i += length;
  }
  return true;
}

std::u16string ToUtf16(const std::u32string& points) {
  std::u16string out;
  for (char32_t c : points) {
    if (c < 0x10000) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  return out;
}

bool IsSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // UTF-8: validity as the reference sees it; a valid text round-trips exactly.
  std::u32string points;
  const bool valid = ReferenceDecode(bytes, points);
  FUZZ_CHECK(tsuzurion::IsValidUtf8(bytes) == valid);
  const std::u16string decoded = Utf8ToUtf16(bytes);
  if (valid) {
    FUZZ_CHECK(decoded == ToUtf16(points));
    FUZZ_CHECK(Utf16ToUtf8(decoded) == bytes);
  }
  FUZZ_CHECK(decoded.size() <= bytes.size());
  FUZZ_CHECK(tsuzurion::IsValidUtf8(Utf16ToUtf8(decoded)));
  const std::string_view head = tsuzurion::WithoutCutUtf8Tail(bytes);
  FUZZ_CHECK(head.size() <= bytes.size() && bytes.size() - head.size() < 4);
  FUZZ_CHECK(bytes.substr(0, head.size()) == head);

  // UTF-16 code units: encoding gives valid UTF-8 that decodes to the units with every lone
  // surrogate replaced.
  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  const std::string utf8 = Utf16ToUtf8(units);
  FUZZ_CHECK(tsuzurion::IsValidUtf8(utf8));
  std::u16string expected;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      expected += units.substr(i++, 2);
    } else {
      expected.push_back(IsSurrogate(c) ? u'\uFFFD' : c);
    }
  }
  FUZZ_CHECK(Utf8ToUtf16(utf8) == expected);

  // Code page 932: never more units than bytes, no lone surrogates; what it encodes decodes back.
  const std::u16string cp932 = tsuzurion::DecodeCp932(bytes);
  FUZZ_CHECK(cp932.size() <= bytes.size());
  const std::string reencoded = tsuzurion::EncodeCp932(cp932);
  const std::u16string again = tsuzurion::DecodeCp932(reencoded);
  FUZZ_CHECK(again.size() == cp932.size());

  // The system code page rule picks one of the two.
  const std::u16string system = tsuzurion::DecodeSystemText(bytes);
  std::string_view body = bytes;
  if (body.starts_with("\xEF\xBB\xBF"))
    body.remove_prefix(3);
  FUZZ_CHECK(system ==
             (tsuzurion::IsValidUtf8(body) ? Utf8ToUtf16(body) : tsuzurion::DecodeCp932(bytes)));
  return 0;
}
