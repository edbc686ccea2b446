/*
 * Turns EUC-JIS-2004 dictionary bytes into an index from a written name to its readings.
 * AddNamesFile reads the bytes, DecodeEucJis2004 makes them UTF-16, and AddDictionary appends the
 * text to pool_, where AddLine turns lines into records that hold offsets, not copies. Finish must
 * run after the last dictionary: it sorts and merges the records and builds first_, which
 * RecordsOf needs to serve Lookup and Contains.
 */
#include "reading/names_dictionary.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <fstream>
#include <limits>

namespace tsuzurion {
namespace {

// Marks undecodable input inside the text itself: DecodeEucJis2004 writes it, and AddLine drops a
// line that holds it.
constexpr char16_t kReplacement = u'\uFFFD';

bool IsKeyCharacter(char16_t c) {
  return (c >= u'\u3041' && c <= u'\u3096') || c == u'ー';
}

}  // namespace

std::u16string DecodeEucJis2004(std::string_view bytes) {
  // The byte order is named because plain "UTF-16" may put a byte order mark before the text.
  const char* target = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
  iconv_t cd = iconv_open(target, "EUC-JISX0213");
  // Without a converter even the line breaks become U+FFFD, so AddLine sees one bad line and takes
  // nothing.
  if (cd == reinterpret_cast<iconv_t>(-1))
    return std::u16string(bytes.size(), kReplacement);
  // Two code points at most for one character of the source (a kana with a combining mark).
  std::u16string out(bytes.size() + 2, u'\0');
  char* in_at = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size();
  char* out_at = reinterpret_cast<char*>(out.data());
  size_t out_left = out.size() * sizeof(char16_t);
  while (in_left > 0) {
    if (iconv(cd, &in_at, &in_left, &out_at, &out_left) != static_cast<size_t>(-1))
      break;
    if (errno == E2BIG) {
      // resize may move the buffer, so the write position is kept as a byte count and rebuilt.
      // iconv has left in_at at the first unconverted byte, so the loop simply calls it again.
      const size_t used = out.size() * sizeof(char16_t) - out_left;
      out.resize(out.size() * 2);
      out_at = reinterpret_cast<char*>(out.data()) + used;
      out_left = out.size() * sizeof(char16_t) - used;
      continue;
    }
    // A byte that does not start a character, or a sequence cut at the end.
    if (out_left < sizeof(char16_t)) {
      const size_t used = out.size() * sizeof(char16_t) - out_left;
      out.resize(out.size() * 2);
      out_at = reinterpret_cast<char*>(out.data()) + used;
      out_left = out.size() * sizeof(char16_t) - used;
    }
    *reinterpret_cast<char16_t*>(out_at) = kReplacement;
    out_at += sizeof(char16_t);
    out_left -= sizeof(char16_t);
    // Skips a single byte, so one damaged character may leave several marks.
    ++in_at;
    --in_left;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  out.resize(static_cast<size_t>(out_at - reinterpret_cast<char*>(out.data())) / sizeof(char16_t));
  return out;
}

size_t NameIndex::AddDictionary(std::u16string text, NameFileKind kind) {
  const size_t base = pool_.size();
  // Records store offsets as uint32_t, so a text that would push the pool past that range is
  // refused whole.
  if (base + text.size() > std::numeric_limits<uint32_t>::max())
    return 0;
  pool_ += text;
  size_t taken = 0;
  size_t at = base;
  while (at < pool_.size()) {
    size_t end = pool_.find(u'\n', at);
    if (end == std::u16string::npos)
      end = pool_.size();
    size_t line_end = end;
    if (line_end > at && pool_[line_end - 1] == u'\r')
      --line_end;
    AddLine(at, line_end, kind, taken);
    at = end + 1;
  }
  // No record points into the new text, so the pool can drop it.
  if (taken == 0)
    pool_.resize(base);
  return taken;
}

void NameIndex::AddLine(size_t begin, size_t end, NameFileKind kind, size_t& taken) {
  const std::u16string_view line = std::u16string_view(pool_).substr(begin, end - begin);
  if (line.empty() || line[0] == u';' || line.find(kReplacement) != std::u16string_view::npos)
    return;
  const size_t space = line.find(u' ');
  // The key starts the line, so the position of the space is also the key's length, which must fit
  // the uint8_t reading_length.
  if (space == 0 || space == std::u16string_view::npos || space > 0xFF)
    return;
  const std::u16string_view key = line.substr(0, space);
  if (!std::all_of(key.begin(), key.end(), IsKeyCharacter))
    return;
  if (space + 1 >= line.size() || line[space + 1] != u'/')
    return;
  uint16_t rank = 0;
  size_t at = space + 2;  // just after the opening '/'
  // In あい /愛;注/藍/ the space is at 2 and the first candidate at 4: 愛;注 is cut to 愛 with rank 0,
  // then 藍 at 8 gets rank 1. A skipped candidate uses up no rank.
  while (at < line.size()) {
    size_t slash = line.find(u'/', at);
    if (slash == std::u16string_view::npos)
      break;  // a candidate without its closing '/' is cut
    std::u16string_view candidate = line.substr(at, slash - at);
    const size_t candidate_at = at;
    at = slash + 1;
    candidate = candidate.substr(0, candidate.find(u';'));
    if (candidate.empty() || candidate[0] == u'(' ||
        candidate.find(u'#') != std::u16string_view::npos || candidate.size() > 0xFF)
      continue;
    records_.push_back(
        Record{static_cast<uint32_t>(begin + candidate_at), static_cast<uint32_t>(begin), rank,
               static_cast<uint8_t>(candidate.size()), static_cast<uint8_t>(key.size()), kind});
    max_candidate_length_ = std::max(max_candidate_length_, candidate.size());
    ++taken;
    // Stops before the rank would wrap round to 0.
    if (rank == std::numeric_limits<uint16_t>::max())
      break;
    ++rank;
  }
}

void NameIndex::Finish() {
  // Stable, so a tie of ranks keeps the order in which dictionaries were added.
  std::stable_sort(records_.begin(), records_.end(), [this](const Record& a, const Record& b) {
    const int order = CandidateOf(a).compare(CandidateOf(b));
    return order != 0 ? order < 0 : a.rank < b.rank;
  });
  // The same reading of a candidate twice (in both files, or listed twice) keeps its best rank.
  std::vector<Record> kept;
  kept.reserve(records_.size());
  size_t group = 0;
  for (const Record& r : records_) {
    // group is where the current candidate starts in kept, so the search below compares only its
    // own readings. Ranks ascend within a group, so a repeat adds nothing but its kinds.
    if (kept.empty() || CandidateOf(kept.back()) != CandidateOf(r))
      group = kept.size();
    const auto seen = std::find_if(kept.begin() + static_cast<std::ptrdiff_t>(group), kept.end(),
                                   [&](const Record& k) { return ReadingOf(k) == ReadingOf(r); });
    if (seen == kept.end())
      kept.push_back(r);
    else
      seen->kinds |= r.kinds;
  }
  kept.shrink_to_fit();
  records_ = std::move(kept);
  pool_.shrink_to_fit();
  // Counts go one slot up, so the running sum leaves in first_[c] the number of records whose
  // first unit is below c. With two records under 愛 and one under 藍, the slots for 愛 and 藍 hold 0
  // and 2, and the slot after 藍 holds 3.
  first_.assign(0x10001, 0);
  for (const Record& r : records_)
    ++first_[pool_[r.candidate] + 1u];
  for (size_t c = 1; c < first_.size(); ++c)
    first_[c] += first_[c - 1];
}

std::span<const NameIndex::Record> NameIndex::RecordsOf(std::u16string_view candidate) const {
  if (candidate.empty() || first_.empty())
    return {};
  const auto begin = records_.begin() + first_[candidate[0]];
  const auto end = records_.begin() + first_[candidate[0] + 1u];
  // equal_range calls the comparison with the record on either side, hence the two branches.
  const auto range = std::equal_range(begin, end, candidate, [this](const auto& a, const auto& b) {
    if constexpr (std::is_same_v<std::decay_t<decltype(a)>, Record>)
      return CandidateOf(a) < b;
    else
      return a < CandidateOf(b);
  });
  return std::span<const Record>(records_.data() + (range.first - records_.begin()),
                                 static_cast<size_t>(range.second - range.first));
}

// The readings returned are views into pool_, so a later AddDictionary or Finish may leave them
// dangling.
std::vector<NameReading> NameIndex::Lookup(std::u16string_view candidate) const {
  std::vector<NameReading> readings;
  for (const Record& r : RecordsOf(candidate))
    readings.push_back(NameReading{ReadingOf(r), r.rank, r.kinds});
  return readings;
}

bool NameIndex::Contains(std::u16string_view candidate) const {
  return !RecordsOf(candidate).empty();
}

size_t NameIndex::MemoryBytes() const {
  return pool_.capacity() * sizeof(char16_t) + records_.capacity() * sizeof(Record) +
         first_.capacity() * sizeof(uint32_t);
}

NamesFileStatus AddNamesFile(const std::string& path, NameFileKind kind, NameIndex& index) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    return NamesFileStatus::Missing;
  std::string bytes;
  char block[1 << 16];
  // The last, short block sets the fail state but still has a count, so gcount keeps its bytes.
  while (file.read(block, sizeof block) || file.gcount() > 0)
    bytes.append(block, static_cast<size_t>(file.gcount()));
  // End of file also sets the fail state; bad() singles out a real read error.
  if (file.bad())
    return NamesFileStatus::Unreadable;
  if (index.AddDictionary(DecodeEucJis2004(bytes), kind) == 0)
    return NamesFileStatus::NoEntries;
  return NamesFileStatus::Read;
}

}  // namespace tsuzurion
