// The readings of single kanji: KANJIDIC's on, kun and name readings (`翔 6646 U7fd4 … ショウ
// かけ.る T1 か {soar}`), the readings SKK's list of JIS X 0213's rarer kanji gives those KANJIDIC
// lacks (`なぎ /彅/𡵢/`), and how often the names of the names index take each reading as a
// family name, a given name or a place (and there as a name's first or last kanji), learned when
// the sources are loaded; beside them, how many written names the index lists with each whole
// reading, for readings guessed kanji by kanji. Viewed in place in the binary index cache once
// built.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tsuzurion {

enum KanjiReadingKind : uint8_t {
  kOnReading = 1,
  kKunReading = 2,
  kNameReading = 4,        // KANJIDIC's readings for names only (T1)
  kLearnedReading = 8,     // a reading only the names show
  kRareKanjiReading = 16,  // with kKunReading: SKK's list of rarer kanji gives it, not KANJIDIC
};

// Where in a name a kanji reading was counted.
enum class NamePlace : uint8_t { Family, Given, Place };
inline constexpr size_t kNamePlaces = 3;

// Where the kanji stands among a name's characters: a kanji takes other readings first and last
// (翔: と far more often last than first). Alone it is the name, whose readings the sources
// list once each, so the names of one kanji tell nothing of it alone: those and the kanji inside
// a name are counted in the total only.
enum class NameEnd : uint8_t { First, Last, Elsewhere };
inline constexpr size_t kNameEnds = 2;  // the counted ones
NameEnd NameEndOf(bool first, bool last);

// The counts of a reading: its total at each place, then at each place its counts at the name's
// ends (CountSlot).
inline constexpr size_t kCountSlots = kNamePlaces * (1 + kNameEnds);
constexpr size_t CountSlot(NamePlace place, NameEnd end) {
  return kNamePlaces + static_cast<size_t>(place) * kNameEnds + static_cast<size_t>(end);
}

struct KanjiReading {
  std::u16string_view reading;  // hiragana, unvoiced as listed
  uint8_t kinds = 0;
  uint32_t counts[kCountSlots] = {};
  uint32_t Count(NamePlace place) const { return counts[static_cast<size_t>(place)]; }
  // At one end of names.
  uint32_t Count(NamePlace place, NameEnd end) const { return counts[CountSlot(place, end)]; }
};

class KanjiTable {
 public:
  struct Record {
    uint32_t kanji;
    uint32_t reading;  // offset in the pool
    uint8_t reading_length;
    uint8_t kinds;
    uint16_t unused = 0;
    uint32_t counts[kCountSlots];  // as KanjiReading's
  };

  // The key of the records of NameSpellings, past every code point: they sort after the kanji,
  // by their reading.
  static constexpr char32_t kNameSpellingsKey = 0x110000;

  KanjiTable() = default;
  KanjiTable(KanjiTable&&) noexcept;
  KanjiTable& operator=(KanjiTable&&) noexcept;

  // Adds the entries of a KANJIDIC text; returns the number of kanji taken.
  size_t AddKanjidic(std::u16string_view text);
  // Adds the readings of an SKK list of single kanji (`よみ /字/字;注釈/…/`) to the kanji no
  // KANJIDIC line added before gave any, as kun readings (the list does not tell on from kun),
  // a kanji's readings ordered by its place on their lines; returns the number taken.
  size_t AddRareKanji(std::u16string_view text);
  // Counts `reading` for `kanji` at `place` and `end`, adding the reading if it is new.
  void Count(char32_t kanji, std::u16string_view reading, NamePlace place, uint32_t times = 1,
             NameEnd end = NameEnd::Elsewhere);
  // Orders what was added; ReadingsOf answers only after it.
  void Finish();
  // Takes the finished readings back to add counts to them; Finish again after.
  void Reopen();
  // Adds counts to a finished table at once, as Reopen, Count and Finish would: `listed[i]` to
  // its i-th record (none when empty), and readings it does not list, each after the others of
  // its kanji in the order given.
  using Counts = std::array<uint32_t, kCountSlots>;
  struct NewReading {
    char32_t kanji;
    std::u16string reading;
    Counts counts;
  };
  void AddCounts(std::span<const Counts> listed, std::span<const NewReading> learned);

  // The written names listed with a whole name's reading, at each place (at most 255 each).
  struct NameSpellings {
    std::u16string_view reading;
    Counts counts;
  };
  // Puts `spellings` in the table after every kanji's readings, in place of any put before.
  void SetNameSpellings(std::vector<NameSpellings> spellings);
  // How many written names the sources list with `reading` at `place`; 0 for one they do not.
  uint32_t SpellingsOf(std::u16string_view reading, NamePlace place) const;

  // The readings of `kanji`, KANJIDIC's first, in its order, then the learned ones.
  std::span<const Record> RecordsOf(char32_t kanji) const;
  std::vector<KanjiReading> ReadingsOf(char32_t kanji) const;
  // Empty when the record's offsets lie outside the pool (a damaged cache).
  std::u16string_view ReadingOf(const Record& r) const {
    return size_t{r.reading} + r.reading_length <= pool_.size()
               ? pool_.substr(r.reading, r.reading_length)
               : std::u16string_view();
  }
  // All readings `kanji` was counted with at `place`, learned ones included.
  uint32_t Total(char32_t kanji, NamePlace place) const;
  bool Contains(char32_t kanji) const {
    return kanji < kNameSpellingsKey && !RecordsOf(kanji).empty();
  }
  // KANJIDIC gives `kanji` a reading.
  bool InKanjidic(char32_t kanji) const;
  bool Empty() const { return records_.empty(); }
  size_t Size() const { return records_.size(); }
  size_t MemoryBytes() const;

  std::u16string_view Pool() const { return pool_; }
  std::span<const Record> Records() const { return records_; }
  // A table over parts kept elsewhere (a mapped cache). No record is looked at here: a lookup
  // checks the offsets it follows, and records out of order only make lookups miss.
  bool FromParts(std::u16string_view pool, std::span<const Record> records);

 private:
  struct Building {
    std::u16string reading;
    uint8_t kinds = 0;
    uint32_t order = 0;
    uint32_t counts[kCountSlots] = {};
  };
  void AddKanjidicLine(std::u16string_view line, size_t& taken);
  struct RareReading {
    char32_t kanji;
    std::u16string_view reading;
    size_t rank;  // the kanji's place among its line's candidates
  };
  void AddRareKanjiLine(std::u16string_view line, std::vector<RareReading>& found);
  // One reading of a line (its prefix or suffix hyphens taken off): an on reading in katakana, a
  // kun reading with its okurigana after a dot (kept both with and without it); the tag before it,
  // T1, makes it a name's. False when it is neither.
  bool AddReading(char32_t kanji, std::u16string_view token, uint8_t kind_after_tag);
  Building& Entry(char32_t kanji, std::u16string_view reading);

  std::unordered_map<std::u16string, Building> building_;  // key: kanji, then reading
  std::unordered_set<char32_t> kanjidic_kanji_;            // the kanji KANJIDIC gave readings
  std::u16string owned_pool_;
  std::vector<Record> owned_records_;
  std::u16string_view pool_;
  std::span<const Record> records_;
};
static_assert(sizeof(KanjiTable::Record) == 48);

enum class KanjiFileStatus { Read, Missing, Unreadable, NoEntries };
// Reads the KANJIDIC file (EUC-JP) at `path` into `table`.
KanjiFileStatus AddKanjidicFile(const std::string& path, KanjiTable& table);
// Reads SKK's list of rarer kanji (SKK-JISYO.JIS3_4, EUC-JIS-2004) at `path` into `table`, after
// KANJIDIC.
KanjiFileStatus AddRareKanjiFile(const std::string& path, KanjiTable& table);

// Katakana as hiragana; everything else as it is.
std::u16string ToHiragana(std::u16string_view text);

}  // namespace tsuzurion
