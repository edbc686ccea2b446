// The names index: for each written name (a candidate), its readings, each with the sources that
// list it, the kinds of name they list it as and its rank in the SKK lists. Filled from the SKK
// name dictionaries (`よみ /候補;注釈/…/`) and ENAMDICT (`漢字 [よみ] /(s,p) Romaji/`), or viewed
// in place in the binary index cache. Plain C++ only. Its entries are parsed in
// names_index_entries.cpp, its files in parts in names_index_parts.cpp, it is finished in
// names_index_finish.cpp and names_index_people.cpp, and looked up in names_index.cpp.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sources/data_file.h"

namespace tsuzurion {

// Which sources list a reading, as bits.
enum NameFileKind : uint8_t {
  kPersonNames = 1,
  kPlaceNames = 2,
  kEnamdictNames = 4,
  kKanjiReadingsFile = 8,  // KANJIDIC: kanji readings, no names
  kSkkWords = 16,          // SKK's large general list (UTF-8): ranks of names the others list
  kRareKanjiFile = 64,     // SKK's list of JIS X 0213's rarer kanji: readings KANJIDIC lacks
  // Not a source: ENAMDICT gives the dates of the person a full name names (羽生結弦
  // /(h) Yuzuru Hanyu (1994.12.7-)/), so this reading is a known person's own.
  kDatedPerson = 32,
  // SKK's list of the full names of people in the news of 2004-2006 (あいかわしょう
  // /哀川翔;フルネーム,俳優/): weighed as ENAMDICT's full names without dates, since a dated
  // person of today's outranks a namesake of those years.
  kFullNames = 128,
};
inline constexpr uint8_t kNameSources =
    kPersonNames | kPlaceNames | kEnamdictNames | kKanjiReadingsFile | kSkkWords;

// What kind of name a source lists a reading as, as bits.
enum NameType : uint16_t {
  kListedSurname = 1,
  kListedGiven = 2,  // given, sex not stated
  kListedFemale = 4,
  kListedMale = 8,
  kListedPlace = 16,
  kListedStation = 32,
  kListedUnclassified = 64,
  kListedFullName = 128,  // a family name and a given name together
};
inline constexpr uint16_t kListedAnyGiven = kListedGiven | kListedFemale | kListedMale;

// The rank of a reading no SKK list gives.
inline constexpr int kUnranked = 0xFFFF;
inline constexpr uint8_t kNoWordsRank = 0xFF;

struct NameReading {
  std::u16string_view reading;
  int rank = kUnranked;           // 0 = the first candidate of that reading in an SKK list
  uint8_t kinds = 0;              // NameFileKind bits
  uint16_t types = 0;             // NameType bits
  int words_rank = kNoWordsRank;  // its rank in SKK's general list, which ranks names apart
  int people = 0;                 // listed full names whose part it is (at most kMaxPeople)
  // Of them, those whose family part it is and those whose given part (each at most kMaxPeople):
  // many people bear 蒼 あおい as a given name, few as a family name.
  int family_people = 0, given_people = 0;
  // The written names the sources list with the same reading as a family name, a given name
  // (unclassified ones too) and a place (at most kMaxSpellings): a reading written many ways is
  // a common name (りほ: 里帆 莉帆 理穂…), one written one way seldom is (さとほ).
  int family_spellings = 0, given_spellings = 0, place_spellings = 0;
};

// The count of full names a part's reading is taken from stops here.
inline constexpr int kMaxPeople = 255;
// And the count of the written names of one reading.
inline constexpr int kMaxSpellings = 255;

class NameIndex {
 public:
  struct Record {
    uint32_t candidate;    // offset in the pool
    uint32_t reading;      // offset in the pool
    uint8_t types;         // NameType bits
    uint8_t given_people;  // listed full names with this reading of it as their given part
    uint16_t rank;
    uint8_t candidate_length;
    uint8_t reading_length;
    uint8_t kinds;
    uint8_t words_rank;  // the rank in the kSkkWords list, kNoWordsRank when it has none
    // Candidates listed with this reading as a family name, a given name and a place.
    uint8_t family_spellings;
    uint8_t given_spellings;
    uint8_t place_spellings;
    uint8_t family_people;  // and as their family part
  };
  static constexpr size_t kFirstTableSize = 0x10001;

  NameIndex() = default;
  NameIndex(NameIndex&&) noexcept;
  NameIndex& operator=(NameIndex&&) noexcept;
  NameIndex(const NameIndex&) = delete;
  NameIndex& operator=(const NameIndex&) = delete;

  // Adds the entries of one SKK dictionary text. Comment lines, keys that are not all hiragana or
  // ー, candidates that start with '(' or hold '#', and lines that are not entries are skipped; a
  // candidate's ";…" note is dropped, except that 姓 and 名 in it say the kind of name; every
  // candidate of a kFullNames list is a full name. Returns the number of candidates taken.
  size_t AddDictionary(std::u16string_view text, NameFileKind kind);
  // Adds the entries of an ENAMDICT text that have a kana reading and are some kind of name of a
  // person or a place (companies, products and works are left out). Returns the number taken.
  size_t AddEnamdict(std::u16string_view text);
  // Sorts what was added; Lookup answers only after it. Linear in the records after one sort. A
  // reading only kSkkWords lists is dropped: that list ranks names, it adds none. Then counts,
  // for each reading of a family name and a given name, the listed full names made of it (大谷
  // おおたに in 大谷育江 おおたにいくえ), as their family part and as their given part: how many
  // people the sources know by that reading; and
  // for each reading, how many candidates it is listed for as each kind of name.
  void Finish();
  // Takes what `part` added and has not finished, as if it had been added here after what was
  // added before: so parts of a file, or files, parsed on their own threads make the same index.
  // False, taking nothing, when the two together would not fit one index.
  bool Absorb(NameIndex&& part);
  // Absorb for each of `parts` in turn, the copying done on several threads; whether each was
  // taken. The parts are left empty.
  std::vector<bool> Absorb(std::span<NameIndex> parts);

  // The readings of `candidate`, lowest rank first (the first added first on a tie); empty when
  // it is not a candidate.
  std::vector<NameReading> Lookup(std::u16string_view candidate) const;
  bool Contains(std::u16string_view candidate) const;
  // Length in code units of the longest candidate.
  size_t MaxCandidateLength() const { return max_candidate_length_; }
  bool Empty() const { return records_.empty(); }
  size_t Size() const { return records_.size(); }
  // Bytes held in memory (a mapped cache counts nothing).
  size_t MemoryBytes() const;

  // Every record, in order, for the statistics.
  std::span<const Record> Records() const { return records_; }
  // A record's texts; empty when its offsets lie outside the pool (a damaged cache).
  std::u16string_view CandidateOf(const Record& r) const {
    return TextAt(r.candidate, r.candidate_length);
  }
  std::u16string_view ReadingOf(const Record& r) const {
    return TextAt(r.reading, r.reading_length);
  }

  // The finished index's parts, for the cache, and an index over parts kept elsewhere (a mapped
  // cache file) that must outlive it. FromParts looks at no record: it checks the sizes and the
  // ends of the first table, and each lookup checks the offsets it follows, so a damaged part
  // never leads outside the parts (false when the sizes do not fit; the index is then empty).
  std::u16string_view Pool() const { return pool_; }
  std::span<const uint32_t> FirstTable() const { return first_; }
  bool FromParts(std::u16string_view pool, std::span<const Record> records,
                 std::span<const uint32_t> first, size_t max_candidate_length);

 private:
  struct Building {
    Record record;
    uint32_t order;
    uint64_t key;  // the candidate's second to fifth code units, for sorting
  };
  std::vector<uint32_t> BucketBuilding();
  std::vector<size_t> SortBuilding();
  void FinishRun(std::span<Building> sorted, std::vector<Record>& out, size_t& longest) const;
  std::span<const Record> RecordsOf(std::u16string_view candidate) const;
  std::u16string_view TextAt(uint32_t at, uint8_t length) const {
    return size_t{at} + length <= pool_.size() ? pool_.substr(at, length) : std::u16string_view();
  }
  void CompactPool();
  std::vector<uint32_t> FirstOfEachReading() const;
  uint32_t Intern(std::u16string_view text);
  void Add(std::u16string_view candidate, uint32_t reading, uint8_t reading_length, uint16_t rank,
           uint8_t kind, uint16_t types);
  void AddSkkLine(std::u16string_view line, NameFileKind kind, size_t& taken);
  void AddEnamdictLine(std::u16string_view line, size_t& taken);
  void View();
  void CountPeople();
  void CountSpellings();

  // Owned storage while building and after Finish; empty for an index over parts.
  std::u16string owned_pool_;
  std::vector<Building> building_;
  std::vector<Record> owned_records_;
  std::vector<uint32_t> owned_first_;
  // The last candidate interned, so the readings of one candidate share its text.
  uint32_t last_candidate_ = 0;
  uint32_t last_candidate_length_ = 0;

  std::u16string_view pool_;
  std::span<const Record> records_;
  // By the first code unit of the candidate: where its records start (kFirstTableSize entries
  // once finished), so a lookup searches only the records of one first character.
  std::span<const uint32_t> first_;
  size_t max_candidate_length_ = 0;
};
static_assert(sizeof(NameIndex::Record) == 20);

enum class NamesFileStatus { Read, Missing, Unreadable, NoEntries };

// How many parts a names file of `bytes` is parsed in, each on a thread of its own.
size_t NamesFileParts(size_t bytes);
// Decodes `bytes`, a names file of `kind` or a part of it cut after a line feed, and adds its
// entries to `index` as that kind's reader does; the number of entries taken.
size_t AddNamesText(std::string_view bytes, NameFileKind kind, NameIndex& index);

// Reads the SKK file (EUC-JIS-2004) at `path` into `index`. A line with bytes that do not decode
// is skipped; a file that cannot be opened is Missing, one that is not a regular file, too large
// or cannot be read through is Unreadable, one without a single entry NoEntries.
NamesFileStatus AddNamesFile(const std::string& path, NameFileKind kind, NameIndex& index);
// The same for an SKK file in UTF-8.
NamesFileStatus AddUtf8NamesFile(const std::string& path, NameFileKind kind, NameIndex& index);
// The same for an ENAMDICT file (EUC-JP).
NamesFileStatus AddEnamdictFile(const std::string& path, NameIndex& index);

}  // namespace tsuzurion
