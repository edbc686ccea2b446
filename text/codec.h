// Text codecs at the program's edges: UTF-8 <-> UTF-16, the legacy Japanese encodings through
// iconv (code page 932, EUC-JP, EUC-JIS-2004; the only place that calls iconv), and the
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
// The same into `out`, reusing its storage.
void Utf8ToUtf16Into(std::string_view bytes, std::u16string& out);
// Decodes well-formed UTF-8 into `out` (reusing its storage), as IsValidUtf8 and Utf8ToUtf16 would
// in one pass; false, with `out` empty, at the first ill-formed sequence.
bool DecodeValidUtf8(std::string_view bytes, std::u16string& out);

// Encodes UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// The same into `out`, reusing its storage (which may keep room to spare).
void Utf16ToUtf8Into(std::u16string_view text, std::string& out);

// Decodes `bytes` from `encoding` (an iconv name: "CP932", "EUC-JP", "EUC-JISX0213"). A byte
// that starts no valid character there, or a sequence cut at the end, becomes U+FFFD and decoding
// goes on. Without a converter for `encoding`, ASCII is kept and every other byte is U+FFFD.
std::u16string DecodeReplacing(std::string_view bytes, const char* encoding);

// Decodes code page 932 (Windows Shift_JIS with the NEC and IBM extensions), replacing as above.
std::u16string DecodeCp932(std::string_view bytes);

// Encodes as code page 932; characters it cannot hold become '?'.
std::string EncodeCp932(std::u16string_view text);

// One encoding without replacement, for text every character of which must survive. Keeps its
// iconv descriptors for many calls; one object per thread.
class StrictCodec {
 public:
  explicit StrictCodec(const char* encoding);
  ~StrictCodec();
  StrictCodec(const StrictCodec&) = delete;
  StrictCodec& operator=(const StrictCodec&) = delete;
  // False when no converter for the encoding exists.
  bool ok() const;
  // False when `bytes` holds a sequence that is not in the encoding (or no converter exists).
  bool Decode(std::string_view bytes, std::u16string& text);
  // False when `text` holds a character that the encoding cannot hold.
  bool Encode(std::u16string_view text, std::string& bytes);

 private:
  void* decoder_;
  void* encoder_;
};

// Code page 932 without replacement (CSV batches).
class Cp932Codec : public StrictCodec {
 public:
  Cp932Codec() : StrictCodec("CP932") {}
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
