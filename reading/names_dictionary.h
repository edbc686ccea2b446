// The names dictionary: SKK dictionary files of personal and place names (`よみ /候補;注釈/…/`),
// read into an index from each candidate to its readings, with the candidate's rank in each
// reading's list. Plain C++ and iconv only, so its tests link nothing else.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tsuzurion {

// What a dictionary holds, as bits: a reading found in both has both.
enum NameFileKind : uint8_t { kPersonNames = 1, kPlaceNames = 2 };

struct NameReading {
  std::u16string_view reading;
  int rank = 0;       // 0 = the first candidate of that reading
  uint8_t kinds = 0;  // NameFileKind bits of the dictionaries that register it
};

class NameIndex {
 public:
  // Adds the entries of one dictionary text. Comment lines, keys that are not all hiragana or ー,
  // candidates that start with '(' or hold '#', and lines that are not entries are skipped; a
  // candidate's ";…" note is dropped. Returns the number of candidates taken.
  size_t AddDictionary(std::u16string text, NameFileKind kind);
  // Sorts what was added; Lookup answers only after it.
  void Finish();

  // The readings of `candidate`, lowest rank first (the first dictionary added first on a tie);
  // empty when it is not a candidate.
  std::vector<NameReading> Lookup(std::u16string_view candidate) const;
  bool Contains(std::u16string_view candidate) const;
  // Length in code units of the longest candidate.
  size_t MaxCandidateLength() const { return max_candidate_length_; }
  bool Empty() const { return records_.empty(); }
  size_t Size() const { return records_.size(); }
  // Bytes held: the texts and the records.
  size_t MemoryBytes() const;

 private:
  struct Record {
    uint32_t candidate;  // offset in pool_
    uint32_t reading;    // offset in pool_
    uint16_t rank;
    uint8_t candidate_length;
    uint8_t reading_length;
    uint8_t kinds;
  };
  std::u16string_view CandidateOf(const Record& r) const {
    return std::u16string_view(pool_).substr(r.candidate, r.candidate_length);
  }
  std::u16string_view ReadingOf(const Record& r) const {
    return std::u16string_view(pool_).substr(r.reading, r.reading_length);
  }
  std::span<const Record> RecordsOf(std::u16string_view candidate) const;
  void AddLine(size_t begin, size_t end, NameFileKind kind, size_t& taken);

  std::u16string pool_;  // the dictionary texts themselves; records point into them
  std::vector<Record> records_;
  // By the first code unit of the candidate: where its records start (65,537 entries once
  // finished), so a lookup searches only the records of one first character.
  std::vector<uint32_t> first_;
  size_t max_candidate_length_ = 0;
};

enum class NamesFileStatus { Read, Missing, Unreadable, NoEntries };

// Reads the EUC-JIS-2004 file at `path` into `index`. A line with bytes that are not EUC-JIS-2004
// is skipped; a file that cannot be opened is Missing, one that cannot be read through is
// Unreadable, one without a single entry NoEntries.
NamesFileStatus AddNamesFile(const std::string& path, NameFileKind kind, NameIndex& index);

// `bytes` decoded from EUC-JIS-2004; a byte that does not decode becomes U+FFFD.
std::u16string DecodeEucJis2004(std::string_view bytes);

}  // namespace tsuzurion
