// One user.txt line (UTF-8 bytes): GetUserBefore, GetUserAfter and ParseUserLine against a plain
// reading of the line format.
#include <cstdint>
#include <string>

#include "dictionary/dictionary.h"
#include "fuzz_check.h"
#include "text/codec.h"

namespace {

using tsuzurion::UserLineKind;

// before is filled for an Entry only, while after can hold text for other kinds as well.
struct Reference {
  UserLineKind kind;
  std::u16string before, after;
};

// "before"="after", blanks after the closing quote ignored.
Reference Parse(const std::u16string& line) {
  // Only the tail is cut, so an index found in line is also valid in trimmed.
  std::u16string trimmed = line;
  while (!trimmed.empty() && (trimmed.back() == u' ' || trimmed.back() == u'\t'))
    trimmed.pop_back();
  const std::size_t sep = line.find(u"\"=\"");  // index of the quote that ends the before text
  Reference r{UserLineKind::NotQuoted, {}, {}};
  // The separator takes three units and the closing quote a fourth. In "a"="b" sep is 2 and the
  // length 7, so one unit is taken from index 5. Without the length test, the separator's own last
  // quote could pass for the closing one and the count would wrap below zero.
  if (sep != std::u16string::npos && trimmed.size() >= sep + 4 && trimmed.back() == u'"')
    r.after = trimmed.substr(sep + 3, trimmed.size() - sep - 4);
  // This comes after r.after is set: x"="y" is NotQuoted and still has the after text "y".
  if (line.empty() || line[0] != u'"')
    return r;
  if (sep == std::u16string::npos) {
    r.kind = UserLineKind::NoSeparator;
  } else if (sep <= 1) {
    // At sep 0 the opening quote is itself part of the separator, as in "="x"; at sep 1 nothing
    // stands between the quotes.
    r.kind = UserLineKind::EmptyBefore;
  } else if (trimmed.size() < sep + 4 || trimmed.back() != u'"') {
    r.kind = UserLineKind::NoClosingQuote;
  } else {
    r.kind = UserLineKind::Entry;
    r.before = line.substr(1, sep - 1);
  }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string line =
      tsuzurion::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  const Reference expected = Parse(line);
  const tsuzurion::UserLine parsed = tsuzurion::ParseUserLine(line);
  FUZZ_CHECK(parsed.kind == expected.kind);
  FUZZ_CHECK(parsed.before == expected.before);
  FUZZ_CHECK(parsed.after == expected.after);
  FUZZ_CHECK(tsuzurion::GetUserAfter(line) == expected.after);
  // For other kinds the result of GetUserBefore is not compared.
  if (expected.kind == UserLineKind::Entry)
    FUZZ_CHECK(tsuzurion::GetUserBefore(line) == expected.before);
  return 0;
}
