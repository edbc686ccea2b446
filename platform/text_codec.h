// Text codecs at the program's edges: UTF-8 <-> UTF-16, code page 932 via iconv, and the
// "system code page" rule used for user.txt and the settings file (valid UTF-8 is read as UTF-8,
// anything else as code page 932).
#pragma once

#include <string>
#include <string_view>

namespace tsuzurion {

// True when `bytes` is well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// `bytes` without a UTF-8 sequence cut short at its end (a lead byte followed by fewer
// continuation bytes than it needs): for text cut off at a byte count.
std::string_view WithoutCutUtf8Tail(std::string_view bytes);

// Decodes UTF-8; each ill-formed sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view bytes);

// Encodes UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// Decodes code page 932 (Windows Shift_JIS with the NEC and IBM extensions) through iconv.
// A byte sequence that is invalid there becomes U+FFFD and decoding goes on.
std::u16string DecodeCp932(std::string_view bytes);

// Encodes as code page 932; characters it cannot hold become '?'.
std::string EncodeCp932(std::u16string_view text);

// Code page 932 without replacement, for text every character of which must survive (CSV
// batches). Keeps its iconv descriptors for many calls; one object per thread.
class Cp932Codec {
 public:
  Cp932Codec();
  ~Cp932Codec();
  Cp932Codec(const Cp932Codec&) = delete;
  Cp932Codec& operator=(const Cp932Codec&) = delete;
  // False when `bytes` holds a sequence that is not code page 932 (or no converter exists).
  bool Decode(std::string_view bytes, std::u16string& text);
  // False when `text` holds a character that code page 932 cannot hold.
  bool Encode(std::u16string_view text, std::string& bytes);

 private:
  void* decoder_;
  void* encoder_;
};

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The rule below on the opening bytes of a text: true when they read as UTF-8 after an optional
// byte-order mark. When more bytes follow (`whole` false), a sequence cut at the end does not
// count against UTF-8.
bool OpeningIsUtf8(std::string_view opening, bool whole);

// Bytes of a file in the system code page: a leading UTF-8 byte-order mark is skipped and the rest
// is read as UTF-8 when it is valid UTF-8 throughout, otherwise the whole is read as code page 932.
std::u16string DecodeSystemText(std::string_view bytes);

// Text in the system code page of this platform (UTF-8).
std::string EncodeSystemText(std::u16string_view text);

}  // namespace tsuzurion
