#include "text/codec.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

#include "text/utf16.h"

namespace tsuzurion {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

// Length of the well-formed UTF-8 sequence at `i`, or 0 when it is ill-formed.
size_t Utf8SequenceLength(std::string_view s, size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  size_t len;
  char32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > s.size())
    return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80)
      return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return len;
}

// The code point of the well-formed three-byte sequence at `i` (most of Japanese text), or 0.
char32_t ThreeByteAt(std::string_view s, size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if ((b0 & 0xF0) != 0xE0 || i + 2 >= s.size())
    return 0;
  const auto b1 = static_cast<unsigned char>(s[i + 1]);
  const auto b2 = static_cast<unsigned char>(s[i + 2]);
  if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80)
    return 0;
  const char32_t cp = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
  return cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF) ? cp : 0;
}

// Writes the UTF-8 form of `cp` at `out` and returns the position after it.
char* PutUtf8(char* out, char32_t cp) {
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (cp >> 18));
    *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// One iconv descriptor per call; conversions here are small and rare (start-up files).
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok())
      iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Appends the UTF-16LE code units in [begin, end).
void AppendUtf16Le(const char* begin, const char* end, std::u16string& out) {
  for (const char* p = begin; p + 1 < end; p += 2) {
    out.push_back(static_cast<char16_t>(static_cast<unsigned char>(p[0]) |
                                        (static_cast<unsigned char>(p[1]) << 8)));
  }
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  char32_t cp;
  for (size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    if (ThreeByteAt(bytes, i) != 0) {
      i += 3;
      continue;
    }
    const size_t len = Utf8SequenceLength(bytes, i, cp);
    if (len == 0)
      return false;
    i += len;
  }
  return true;
}

std::string_view WithoutCutUtf8Tail(std::string_view bytes) {
  for (size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto b = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((b & 0xC0) == 0x80)
      continue;
    const size_t needed = b >= 0xC2 && b <= 0xDF   ? 2
                          : b >= 0xE0 && b <= 0xEF ? 3
                          : b >= 0xF0 && b <= 0xF4 ? 4
                                                   : 0;
    return needed > back ? bytes.substr(0, bytes.size() - back) : bytes;
  }
  return bytes;
}

namespace {

enum class IllFormed { Replace, Stop };

// Decodes `bytes` into `out`; an ill-formed sequence becomes U+FFFD, or (Stop) ends the decoding
// with false. Three-byte sequences, most of Japanese text, take the first test after ASCII.
bool DecodeUtf8(std::string_view bytes, std::u16string& out, IllFormed ill_formed) {
  // Every code unit comes from at least one byte (a surrogate pair from four).
  out.resize(bytes.size());
  char16_t* w = out.data();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* const end = p + bytes.size();
  while (p < end) {
    const unsigned b0 = *p;
    if (b0 < 0x80) {
      *w++ = static_cast<char16_t>(b0);
      ++p;
      continue;
    }
    if ((b0 & 0xF0) == 0xE0 && end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
      const unsigned cp = ((b0 & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
      if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
        *w++ = static_cast<char16_t>(cp);
        p += 3;
        continue;
      }
    }
    char32_t cp;
    const size_t i = static_cast<size_t>(p - reinterpret_cast<const unsigned char*>(bytes.data()));
    const size_t len = Utf8SequenceLength(bytes, i, cp);
    if (len == 0) {
      if (ill_formed == IllFormed::Stop) {
        out.clear();
        return false;
      }
      *w++ = kReplacement;
      ++p;
    } else if (cp < 0x10000) {
      *w++ = static_cast<char16_t>(cp);
      p += len;
    } else {
      *w++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      *w++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      p += len;
    }
  }
  out.resize(static_cast<size_t>(w - out.data()));
  return true;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  Utf8ToUtf16Into(bytes, out);
  return out;
}

void Utf8ToUtf16Into(std::string_view bytes, std::u16string& out) {
  DecodeUtf8(bytes, out, IllFormed::Replace);
}

bool DecodeValidUtf8(std::string_view bytes, std::u16string& out) {
  return DecodeUtf8(bytes, out, IllFormed::Stop);
}

namespace {

bool IsSurrogatePairAt(std::u16string_view text, size_t i) {
  return text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
         text[i + 1] <= 0xDFFF;
}

// Writes the UTF-8 form of `text` at `out` (a lone surrogate as U+FFFD) and returns the position
// after it. The tests go in the order of what Japanese text and romaji hold most: ASCII, then the
// three-byte characters that are no surrogates.
char* PutUtf8Text(std::u16string_view text, char* out) {
  const char16_t* p = text.data();
  const char16_t* const end = p + text.size();
  while (p < end) {
    const char32_t c = *p++;
    if (c < 0x80) {
      *out++ = static_cast<char>(c);
    } else if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) {
      out[0] = static_cast<char>(0xE0 | (c >> 12));
      out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out[2] = static_cast<char>(0x80 | (c & 0x3F));
      out += 3;
    } else if (c < 0x800) {
      out[0] = static_cast<char>(0xC0 | (c >> 6));
      out[1] = static_cast<char>(0x80 | (c & 0x3F));
      out += 2;
    } else if (c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF) {
      out = PutUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00));
    } else {
      out = PutUtf8(out, kReplacement);
    }
  }
  return out;
}

// The bytes Utf16ToUtf8 makes of `text` (a lone surrogate's U+FFFD takes three).
size_t Utf8Length(std::u16string_view text) {
  size_t bytes = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] < 0x80) {
      bytes += 1;
    } else if (text[i] < 0x800) {
      bytes += 2;
    } else if (IsSurrogatePairAt(text, i)) {
      bytes += 4;
      ++i;
    } else {
      bytes += 3;
    }
  }
  return bytes;
}

}  // namespace

void Utf16ToUtf8Into(std::u16string_view text, std::string& out) {
  // No code unit takes more than three bytes (a surrogate pair takes four).
  out.resize(text.size() * 3);
  out.resize(static_cast<size_t>(PutUtf8Text(text, out.data()) - out.data()));
}

std::string Utf16ToUtf8(std::u16string_view text) {
  // Sized exactly, so that a short result stays inside the string (no allocation) and a long one
  // holds no spare capacity.
  std::string out(Utf8Length(text), '\0');
  out.resize(static_cast<size_t>(PutUtf8Text(text, out.data()) - out.data()));
  return out;
}

std::u16string DecodeReplacing(std::string_view bytes, const char* encoding) {
  std::u16string out;
  Iconv conv("UTF-16LE", encoding);
  if (!conv.ok()) {
    for (unsigned char b : bytes)
      out.push_back(b < 0x80 ? b : kReplacement);
    return out;
  }
  // Refilled on E2BIG; this size holds most texts in one pass.
  std::string buffer(bytes.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size();
  while (in_left > 0) {
    char* dst = buffer.data();
    size_t dst_left = buffer.size();
    const size_t rc = iconv(conv.get(), &in, &in_left, &dst, &dst_left);
    AppendUtf16Le(buffer.data(), dst, out);
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      // EILSEQ or EINVAL: one byte that starts no valid character.
      out.push_back(kReplacement);
      ++in;
      --in_left;
      iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

std::u16string DecodeCp932(std::string_view bytes) {
  return DecodeReplacing(bytes, "CP932");
}

std::string EncodeCp932(std::u16string_view text) {
  std::string out;
  Iconv conv("CP932", "UTF-16LE");
  if (!conv.ok())
    return Utf16ToUtf8(text);
  for (size_t i = 0; i < text.size();) {
    const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size();
    const size_t units = pair ? 2 : 1;
    char src[4];
    for (size_t k = 0; k < units; ++k) {
      src[2 * k] = static_cast<char>(text[i + k] & 0xFF);
      src[2 * k + 1] = static_cast<char>(text[i + k] >> 8);
    }
    char dst[8];
    char* in = src;
    size_t in_left = units * 2;
    char* o = dst;
    size_t o_left = sizeof dst;
    if (iconv(conv.get(), &in, &in_left, &o, &o_left) == static_cast<size_t>(-1)) {
      out.push_back('?');
      iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
    } else {
      out.append(dst, o);
    }
    i += units;
  }
  return out;
}

namespace {

const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

// Runs `cd` over all of `in`, appending to `out`; false at an invalid or cut sequence.
bool ConvertAll(iconv_t cd, std::string_view in, std::string& out) {
  if (cd == kNoIconv)
    return false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char buffer[4096];
  while (src_left > 0) {
    char* dst = buffer;
    size_t dst_left = sizeof buffer;
    const size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(buffer, dst);
    if (rc == static_cast<size_t>(-1) && errno != E2BIG)
      return false;
  }
  char* dst = buffer;
  size_t dst_left = sizeof buffer;
  const bool flushed = iconv(cd, nullptr, nullptr, &dst, &dst_left) != static_cast<size_t>(-1);
  out.append(buffer, dst);
  return flushed;
}

}  // namespace

StrictCodec::StrictCodec(const char* encoding)
    : decoder_(iconv_open("UTF-16LE", encoding)), encoder_(iconv_open(encoding, "UTF-16LE")) {}

StrictCodec::~StrictCodec() {
  if (static_cast<iconv_t>(decoder_) != kNoIconv)
    iconv_close(static_cast<iconv_t>(decoder_));
  if (static_cast<iconv_t>(encoder_) != kNoIconv)
    iconv_close(static_cast<iconv_t>(encoder_));
}

bool StrictCodec::ok() const {
  return static_cast<iconv_t>(decoder_) != kNoIconv && static_cast<iconv_t>(encoder_) != kNoIconv;
}

bool StrictCodec::Decode(std::string_view bytes, std::u16string& text) {
  text.clear();
  std::string units;
  if (!ConvertAll(static_cast<iconv_t>(decoder_), bytes, units))
    return false;
  AppendUtf16Le(units.data(), units.data() + units.size(), text);
  return true;
}

bool StrictCodec::Encode(std::u16string_view text, std::string& bytes) {
  bytes.clear();
  std::string units(text.size() * 2, '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    units[2 * i] = static_cast<char>(text[i] & 0xFF);
    units[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return ConvertAll(static_cast<iconv_t>(encoder_), units, bytes);
}

bool OpeningIsUtf8(std::string_view opening, bool whole) {
  if (opening.starts_with(kUtf8ByteOrderMark))
    opening.remove_prefix(kUtf8ByteOrderMark.size());
  return IsValidUtf8(whole ? opening : WithoutCutUtf8Tail(opening));
}

std::u16string DecodeSystemText(std::string_view bytes) {
  if (!OpeningIsUtf8(bytes, true))
    return DecodeCp932(bytes);
  std::string_view body = bytes;
  if (body.starts_with(kUtf8ByteOrderMark))
    body.remove_prefix(kUtf8ByteOrderMark.size());
  return Utf8ToUtf16(body);
}

std::string EncodeSystemText(std::u16string_view text) {
  return Utf16ToUtf8(text);
}

}  // namespace tsuzurion
