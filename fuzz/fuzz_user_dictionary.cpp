// A whole user.txt through the loader, against a whole-file parse: decide the encoding on all of
// it, split it into lines, decode and parse every line, fill the slots as the loader does.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "fuzz_check.h"
#include "romaji/romaji.h"
#include "text/codec.h"

namespace {

// Needed twice: once to judge the encoding without the mark, once to take it off the first line.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// CR, LF and CR LF each end one line, and a break at the very end adds no empty line: "a\r\n\nb\n"
// gives "a", "" and "b".
std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = start;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
      ++end;
    lines.emplace_back(bytes.substr(start, end - start));
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
        bytes[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20))
    return 0;  // past the encoding probe the rule is a different one
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = tsuzurion::fuzz::ScratchFolder() + "/user.txt";
  // The temporary stream closes here, so the loader below sees the whole input.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());

  std::string_view body = bytes;
  if (body.starts_with(kBom))
    body.remove_prefix(kBom.size());
  // One answer holds for the whole file: a single invalid byte makes every line decode as CP932.
  const bool utf8 = tsuzurion::IsValidUtf8(body);
  std::array<std::u16string, tsuzurion::kUserDictionarySize> before, after;
  std::size_t k = 0;
  std::vector<std::string> lines = SplitLines(bytes);
  // The lines were split from the full bytes, mark included, so it has to come off again before
  // parsing.
  if (!lines.empty() && std::string_view(lines[0]).starts_with(kBom))
    lines[0].erase(0, kBom.size());
  for (const std::string& raw : lines) {
    if (k == before.size())
      break;
    const std::u16string line = utf8 ? tsuzurion::Utf8ToUtf16(raw) : tsuzurion::DecodeCp932(raw);
    const tsuzurion::UserLine parsed = tsuzurion::ParseUserLine(line);
    const bool entry = parsed.kind == tsuzurion::UserLineKind::Entry;
    // Every line writes slot k, but only an entry moves k on. A last line such as x"="y" therefore
    // leaves "y" in the after text of a slot whose before text is empty, and the next line, if
    // there is one, overwrites it.
    before[k] = entry ? parsed.before : u"";
    after[k] = parsed.after;
    if (entry)
      ++k;
  }

  tsuzurion::UserDictionary loaded;
  const tsuzurion::DictionaryRead read = tsuzurion::LoadUserDictionaryFrom(path, loaded);
  FUZZ_CHECK(read.status == tsuzurion::DictionaryFileStatus::Read);
  FUZZ_CHECK(read.utf8 == utf8);
  // Whole arrays are compared, so unused slots must be empty and leftovers of a last non-entry
  // line must match too.
  FUZZ_CHECK(loaded.strUserBefore == before);
  FUZZ_CHECK(loaded.strUserAfter == after);
  return 0;
}
