// The names dictionary reader: two dictionary texts (UTF-8, split at the first NUL; the first a
// person-names file, the second a place-names file) into an index, against a plain parse of the
// SKK line format; and the EUC-JIS-2004 decoder on the raw bytes.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "sources/names_index.h"
#include "text/codec.h"

namespace {

using tsuzurion::NameFileKind;

struct Expected {
  std::u16string reading;
  int rank;
  std::uint8_t kinds;
};

bool Hiragana(const std::u16string& key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char16_t c) {
    return (c >= u'\u3041' && c <= u'\u3096') || c == u'ー';
  });
}

// `よみ /候補;注釈/…/`: per candidate, every reading in the order met.
void Parse(const std::u16string& text, NameFileKind kind,
           std::map<std::u16string, std::vector<Expected>>& out) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = std::min(text.find(u'\n', start), text.size());
    std::u16string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == u'\r')
      line.pop_back();
    if (line.empty() || line[0] == u';' || line.find(u'\uFFFD') != std::u16string::npos)
      continue;
    const std::size_t space = line.find(u' ');
    if (space == std::u16string::npos || space > 255 || !Hiragana(line.substr(0, space)) ||
        space + 1 >= line.size() || line[space + 1] != u'/')
      continue;
    const std::u16string key = line.substr(0, space);
    int rank = 0;
    std::size_t at = space + 2;
    for (std::size_t slash; (slash = line.find(u'/', at)) != std::u16string::npos; at = slash + 1) {
      std::u16string candidate = line.substr(at, slash - at);
      candidate = candidate.substr(0, candidate.find(u';'));
      if (candidate.empty() || candidate[0] == u'(' ||
          candidate.find(u'#') != std::u16string::npos || candidate.size() > 255)
        continue;
      out[candidate].push_back({key, rank, static_cast<std::uint8_t>(kind)});
      if (rank == 65535)
        break;
      ++rank;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = std::min(bytes.find('\0'), bytes.size());
  const std::u16string person = tsuzurion::Utf8ToUtf16(bytes.substr(0, nul));
  const std::u16string place =
      tsuzurion::Utf8ToUtf16(nul < bytes.size() ? bytes.substr(nul + 1) : std::string_view());

  tsuzurion::NameIndex index;
  index.AddDictionary(person, tsuzurion::kPersonNames);
  index.AddDictionary(place, tsuzurion::kPlaceNames);
  index.Finish();

  std::map<std::u16string, std::vector<Expected>> expected;
  Parse(person, tsuzurion::kPersonNames, expected);
  Parse(place, tsuzurion::kPlaceNames, expected);
  std::size_t records = 0, longest = 0;
  for (auto& [candidate, readings] : expected) {
    // A reading met twice is one, at its first place with its best rank; then by rank.
    std::vector<Expected> kept;
    for (const Expected& e : readings) {
      auto seen = std::find_if(kept.begin(), kept.end(),
                               [&](const Expected& k) { return k.reading == e.reading; });
      if (seen == kept.end()) {
        kept.push_back(e);
      } else {
        seen->kinds |= e.kinds;
        seen->rank = std::min(seen->rank, e.rank);
      }
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Expected& a, const Expected& b) { return a.rank < b.rank; });
    const std::vector<tsuzurion::NameReading> got = index.Lookup(candidate);
    FUZZ_CHECK(index.Contains(candidate));
    FUZZ_CHECK(got.size() == kept.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      FUZZ_CHECK(got[i].reading == kept[i].reading);
      FUZZ_CHECK(got[i].rank == kept[i].rank);
      FUZZ_CHECK(got[i].kinds == kept[i].kinds);
    }
    records += kept.size();
    longest = std::max(longest, candidate.size());
  }
  FUZZ_CHECK(index.Size() == records);
  FUZZ_CHECK(index.MaxCandidateLength() == longest);
  FUZZ_CHECK(!index.Contains(u"\uFFFD"));

  // The decoder: at most two units for each byte, no lone surrogate.
  const std::u16string decoded = tsuzurion::DecodeEucJis2004(bytes);
  FUZZ_CHECK(decoded.size() <= 2 * bytes.size() + 2);
  FUZZ_CHECK(tsuzurion::Utf8ToUtf16(tsuzurion::Utf16ToUtf8(decoded)) == decoded);
  return 0;
}
