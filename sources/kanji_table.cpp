/*
 * Collects the kana readings of kanji from dictionary text, counts how often names use them, and
 * packs them into one array searched by kanji. The parsers and Count fill building_; Finish sorts
 * it into records over a shared pool of reading text and empties it, and lookups see just those
 * records. KANJIDIC must be read before the rare kanji, and Reopen must come before more counting
 * on a finished table, or Finish would drop the old records. AddCounts and SetNameSpellings
 * rebuild the packed form directly. pool_ and records_ are views, over the table's own buffers or,
 * after FromParts, the caller's memory.
 */
#include "sources/kanji_table.h"

#include <algorithm>
#include <limits>

#include "sources/data_file.h"
#include "text/char_class.h"
#include "text/utf16.h"

namespace tsuzurion {
namespace {

// A kun reading's letters: hiragana and ー.
bool IsHiraganaReading(char16_t c) {
  return IsHiragana(c) || c == u'ー';
}

// An on reading's letters: katakana up to ヶ (ヷ..ヺ have no hiragana to fold to) and ー.
bool IsKatakanaReading(char16_t c) {
  return (IsKatakana(c) && c <= u'ヶ') || c == u'ー';
}

// The kanji takes one or two code units and the reading follows with no separator; Finish gets the
// kanji back by cutting the reading's length off the end.
std::u16string KeyOf(char32_t kanji, std::u16string_view reading) {
  std::u16string key;
  AppendCodePoint(key, kanji);
  key += reading;
  return key;
}

// The code point of a one-character text, or 0 (also for an unpaired surrogate).
char32_t SingleCodePoint(std::u16string_view text) {
  if (text.empty())
    return 0;
  const auto [c, units] = CodePointAt(text, 0);
  // Text left over after the first code point means a second character. A lone surrogate also
  // decodes as one unit, so it is told apart by its value.
  if (units != text.size() || (units == 1 && (IsHighSurrogate(text[0]) || IsLowSurrogate(text[0]))))
    return 0;
  return c;
}

// Empty text fails, where std::all_of alone would pass it. A token such as ".る", with nothing
// before its dot, is turned down through this.
bool AllOf(std::u16string_view text, bool (*is)(char16_t)) {
  return !text.empty() && std::all_of(text.begin(), text.end(), is);
}

// A reading without the hyphens that mark it a prefix or a suffix (-か, か-).
std::u16string_view WithoutHyphens(std::u16string_view token) {
  while (!token.empty() && token.front() == u'-')
    token.remove_prefix(1);
  while (!token.empty() && token.back() == u'-')
    token.remove_suffix(1);
  return token;
}

}  // namespace

// Equal flags mean either a kanji in the middle (both false) or a name of a single kanji (both
// true); neither is counted as a first or a last kanji.
NameEnd NameEndOf(bool first, bool last) {
  if (first == last)
    return NameEnd::Elsewhere;
  return first ? NameEnd::First : NameEnd::Last;
}

std::u16string ToHiragana(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) {
    // ァ..ヶ lie 0x60 above ぁ..ゖ: ア U+30A2 becomes あ U+3042. ー is outside the range and stays as it
    // is.
    if (c >= u'\u30A1' && c <= u'\u30F6')
      c = static_cast<char16_t>(c - 0x60);
  }
  return out;
}

KanjiTable::KanjiTable(KanjiTable&& other) noexcept {
  *this = std::move(other);
}

KanjiTable& KanjiTable::operator=(KanjiTable&& other) noexcept {
  // This must be asked before the buffers move. A short string keeps its text inside the object,
  // so moving it changes the address, and a view copied from `other` would point into the old
  // object; views over owned buffers are therefore taken anew below.
  const bool owned = other.pool_.data() == other.owned_pool_.data();
  building_ = std::move(other.building_);
  kanjidic_kanji_ = std::move(other.kanjidic_kanji_);
  owned_pool_ = std::move(other.owned_pool_);
  owned_records_ = std::move(other.owned_records_);
  if (owned) {
    pool_ = owned_pool_;
    records_ = owned_records_;
  } else {
    pool_ = other.pool_;
    records_ = other.records_;
  }
  // The buffers now belong to this table, so the source must not go on viewing them.
  other.pool_ = {};
  other.records_ = {};
  return *this;
}

KanjiTable::Building& KanjiTable::Entry(char32_t kanji, std::u16string_view reading) {
  auto [at, added] = building_.try_emplace(KeyOf(kanji, reading));
  // The order is given once, when the pair is first seen, so a later source adding the same
  // reading extends its kinds or counts without moving it. It starts at 1, as the new entry is
  // already in the size.
  if (added) {
    at->second.reading = reading;
    at->second.order = static_cast<uint32_t>(building_.size());
  }
  return at->second;
}

size_t KanjiTable::AddKanjidic(std::u16string_view text) {
  size_t taken = 0;
  ForEachLine(text, [&](std::u16string_view line) { AddKanjidicLine(line, taken); });
  return taken;
}

void KanjiTable::AddKanjidicLine(std::u16string_view line, size_t& taken) {
  // A U+FFFD marks text that did not decode, and the whole line is dropped rather than risk a
  // wrong kanji or reading.
  if (line.empty() || line[0] == u'#' || line.find(u'\uFFFD') != std::u16string_view::npos)
    return;
  size_t at = line.find(u' ');
  const char32_t kanji = SingleCodePoint(line.substr(0, at));
  if (kanji == 0 || at == std::u16string_view::npos)
    return;
  // Zero, before any tag, leaves the kind to the token's script: katakana on, hiragana kun.
  uint8_t kind_after_tag = 0;  // the kind of the readings after T1 (names) or T2 (skipped)
  bool any = false;
  while (at < line.size()) {
    while (at < line.size() && line[at] == u' ')
      ++at;
    if (at < line.size() && line[at] == u'{')
      break;  // the meanings
    const size_t end = std::min(line.find(u' ', at), line.size());
    const std::u16string_view token = line.substr(at, end - at);
    at = end;
    if (token == u"T1") {
      kind_after_tag = kNameReading;
      continue;
    }
    if (token == u"T2") {
      kind_after_tag = 0xFF;
      continue;
    }
    // Codes, stroke counts and other fields need no list of their own: they are not kana, so
    // AddReading refuses them, as it does the empty token that trailing spaces leave.
    if (kind_after_tag != 0xFF && AddReading(kanji, WithoutHyphens(token), kind_after_tag))
      any = true;
  }
  if (any) {
    // AddRareKanjiLine skips the kanji in this set, and Finish empties it, so both sources belong
    // before Finish.
    kanjidic_kanji_.insert(kanji);
    ++taken;
  }
}

size_t KanjiTable::AddRareKanji(std::u16string_view text) {
  std::vector<RareReading> found;
  ForEachLine(text, [&](std::u16string_view line) { AddRareKanjiLine(line, found); });
  // A kanji alone on its line, or early on it, is read so more often than one far down a line of
  // homophones (𩸽: ほっけ alone, はえ ninth among 鰷 魦…).
  std::stable_sort(found.begin(), found.end(),
                   [](const RareReading& a, const RareReading& b) { return a.rank < b.rank; });
  // New readings are numbered as they arrive, so the sorted order here becomes their order within
  // the kanji. The kun flag makes them ordinary readings; the rare flag lets InKanjidic tell them
  // apart.
  for (const RareReading& r : found)
    Entry(r.kanji, r.reading).kinds |= kKunReading | kRareKanjiReading;
  return found.size();
}

// A line's key is the reading (an entry with okurigana ends in a letter and is skipped); each
// candidate that is one kanji KANJIDIC did not read takes it, its note after ';' aside.
void KanjiTable::AddRareKanjiLine(std::u16string_view line, std::vector<RareReading>& found) {
  if (line.empty() || line[0] == u';' || line.find(u'\uFFFD') != std::u16string_view::npos)
    return;
  const size_t space = line.find(u" /");
  // The position of the space is also the reading's length, which a record stores in one byte.
  if (space == std::u16string_view::npos || space > 0xFF)
    return;
  const std::u16string_view reading = line.substr(0, space);
  if (!AllOf(reading, IsHiraganaReading))
    return;
  size_t rank = 0;
  // In "ほっけ /𩸽/" the space is at 3, so the candidates start at 5; 𩸽 takes two units and its slash
  // is at 7. The rank also advances past candidates that are not taken, so it is the place on the
  // line.
  for (size_t at = space + 2; at < line.size(); ++rank) {
    const size_t slash = line.find(u'/', at);
    if (slash == std::u16string_view::npos)
      break;  // a candidate without its closing '/' is cut
    const std::u16string_view entry = line.substr(at, slash - at);
    at = slash + 1;
    // A note is cut at ';', or the entry is used whole when there is none. A word of several
    // characters gives 0 and is passed over.
    const char32_t kanji = SingleCodePoint(entry.substr(0, entry.find(u';')));
    if (kanji != 0 && IsKanji(kanji) && !kanjidic_kanji_.contains(kanji))
      found.push_back({kanji, reading, rank});
  }
}

// Returns whether the token gave a reading. On readings are folded to hiragana, so カ and か of one
// kanji share an entry that carries both kinds.
bool KanjiTable::AddReading(char32_t kanji, std::u16string_view token, uint8_t kind_after_tag) {
  if (token.empty())
    return false;
  std::u16string reading;
  uint8_t kind = 0;
  if (AllOf(token, IsKatakanaReading)) {
    reading = ToHiragana(token);
    kind = kind_after_tag ? kind_after_tag : uint8_t{kOnReading};
  } else {
    const size_t dot = token.find(u'.');
    const std::u16string_view stem = token.substr(0, dot);
    if (!AllOf(stem, IsHiraganaReading))
      return false;
    kind = kind_after_tag ? kind_after_tag : uint8_t{kKunReading};
    // A dot parts the stem from its okurigana: あ.ける gives both あける and あ. If the joined form is
    // not all hiragana, the stem is still taken.
    if (dot != std::u16string_view::npos) {
      std::u16string whole(stem);
      whole += token.substr(dot + 1);
      if (AllOf(whole, IsHiraganaReading))
        Entry(kanji, whole).kinds |= kind;
    }
    reading = stem;
  }
  if (reading.size() > 0xFF)
    return false;
  Entry(kanji, reading).kinds |= kind;
  return true;
}

void KanjiTable::Count(char32_t kanji, std::u16string_view reading, NamePlace place, uint32_t times,
                       NameEnd end) {
  if (reading.empty() || reading.size() > 0xFF)
    return;
  Building& entry = Entry(kanji, reading);
  // No kinds yet means the entry was made just now, so no dictionary gave this reading.
  if (entry.kinds == 0)
    entry.kinds = kLearnedReading;
  // The place's own slot takes the full number, and a first or last kanji is counted once more in
  // its end slot. The place slot thus includes the ends and must not be summed with them.
  entry.counts[static_cast<size_t>(place)] += times;
  if (end != NameEnd::Elsewhere)
    entry.counts[CountSlot(place, end)] += times;
}

void KanjiTable::Finish() {
  struct Sorted {
    char32_t kanji;
    const Building* entry;
  };
  std::vector<Sorted> sorted;
  sorted.reserve(building_.size());
  for (const auto& [key, entry] : building_) {
    sorted.push_back(
        {SingleCodePoint(std::u16string_view(key).substr(0, key.size() - entry.reading.size())),
         &entry});
  }
  // RecordsOf needs the records ordered by kanji; within a kanji the order of arrival is kept, so
  // the result does not depend on how building_ iterates.
  std::sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
    return a.kanji != b.kanji ? a.kanji < b.kanji : a.entry->order < b.entry->order;
  });
  owned_pool_.clear();
  owned_records_.clear();
  owned_records_.reserve(sorted.size());
  for (const Sorted& s : sorted) {
    Record r{s.kanji,
             static_cast<uint32_t>(owned_pool_.size()),
             static_cast<uint8_t>(s.entry->reading.size()),
             s.entry->kinds,
             0,
             {}};
    std::copy(std::begin(s.entry->counts), std::end(s.entry->counts), r.counts);
    owned_pool_ += s.entry->reading;
    owned_records_.push_back(r);
  }
  building_.clear();
  kanjidic_kanji_.clear();
  // The views are taken after the last append, since growing the buffers could have moved them.
  pool_ = owned_pool_;
  records_ = owned_records_;
}

// Turns the packed records back into entries, in their order, so that more can be counted. Counts
// add to what building_ already holds. Lookups find nothing until Finish runs again.
void KanjiTable::Reopen() {
  for (const Record& r : records_) {
    Building& entry = Entry(r.kanji, ReadingOf(r));
    entry.kinds |= r.kinds;
    for (size_t slot = 0; slot < kCountSlots; ++slot)
      entry.counts[slot] += r.counts[slot];
  }
  owned_records_.clear();
  records_ = {};
}

// `listed` is either empty or holds one set of counts for each record, in the order of records_. A
// learned reading is not compared with the listed ones, so one already in the table would get a
// second record.
void KanjiTable::AddCounts(std::span<const Counts> listed, std::span<const NewReading> learned) {
  std::vector<const NewReading*> added;
  for (const NewReading& n : learned) {
    if (!n.reading.empty() && n.reading.size() <= 0xFF)
      added.push_back(&n);
  }
  std::stable_sort(added.begin(), added.end(),
                   [](const NewReading* a, const NewReading* b) { return a->kanji < b->kanji; });
  std::u16string pool;
  pool.reserve(pool_.size());
  std::vector<Record> records;
  records.reserve(records_.size() + added.size());
  // Offsets are given anew because the readings are copied into a fresh pool; the old pool stays
  // in place until the loop has read it.
  const auto put = [&](Record r, std::u16string_view reading) {
    r.reading = static_cast<uint32_t>(pool.size());
    r.reading_length = static_cast<uint8_t>(reading.size());
    pool += reading;
    records.push_back(r);
  };
  // The new readings of the kanji before `kanji`: after the listed ones of their own kanji.
  size_t next = 0;
  const auto put_added_before = [&](char32_t kanji) {
    for (; next < added.size() && added[next]->kanji < kanji; ++next) {
      Record r{added[next]->kanji, 0, 0, kLearnedReading, 0, {}};
      std::copy(added[next]->counts.begin(), added[next]->counts.end(), r.counts);
      put(r, added[next]->reading);
    }
  };
  for (size_t i = 0; i < records_.size(); ++i) {
    Record r = records_[i];
    // With records for kanji A, A, C and new readings for A and B, nothing is put before either A;
    // on reaching C, both new ones go in, giving A, A, A, B, C.
    put_added_before(r.kanji);
    for (size_t slot = 0; slot < kCountSlots && !listed.empty(); ++slot)
      r.counts[slot] += listed[i][slot];
    put(r, ReadingOf(records_[i]));
  }
  // No code point reaches this limit, so it flushes the new readings left after the last record.
  put_added_before(std::numeric_limits<char32_t>::max());
  building_.clear();
  owned_pool_ = std::move(pool);
  owned_records_ = std::move(records);
  pool_ = owned_pool_;
  records_ = owned_records_;
}

void KanjiTable::SetNameSpellings(std::vector<NameSpellings> spellings) {
  std::sort(spellings.begin(), spellings.end(),
            [](const NameSpellings& a, const NameSpellings& b) { return a.reading < b.reading; });
  // Records from this key onward are replaced, so earlier spellings do not pile up. The key has to
  // sort after the kanji, or their records would be cut off too.
  const auto kept = std::lower_bound(records_.begin(), records_.end(), kNameSpellingsKey,
                                     [](const Record& r, char32_t k) { return r.kanji < k; });
  // The old pool is copied whole and new text goes after it, so the kept records' offsets still
  // hold.
  std::u16string pool(pool_);
  std::vector<Record> records(records_.begin(), kept);
  std::u16string_view last;
  for (const NameSpellings& s : spellings) {
    // Sorting put equal readings side by side, so comparing with the last one kept is enough to
    // leave one record for each.
    if (s.reading.empty() || s.reading.size() > 0xFF || s.reading == last)
      continue;
    last = s.reading;
    Record r{kNameSpellingsKey,
             static_cast<uint32_t>(pool.size()),
             static_cast<uint8_t>(s.reading.size()),
             0,
             0,
             {}};
    std::copy(s.counts.begin(), s.counts.end(), r.counts);
    pool += s.reading;
    records.push_back(r);
  }
  building_.clear();
  owned_pool_ = std::move(pool);
  owned_records_ = std::move(records);
  pool_ = owned_pool_;
  records_ = owned_records_;
}

// The records under this key are sorted by reading, which allows a second binary search inside
// them. A reading that is not there gives 0.
uint32_t KanjiTable::SpellingsOf(std::u16string_view reading, NamePlace place) const {
  const std::span<const Record> names = RecordsOf(kNameSpellingsKey);
  const auto at = std::lower_bound(
      names.begin(), names.end(), reading,
      [&](const Record& r, std::u16string_view wanted) { return ReadingOf(r) < wanted; });
  return at != names.end() && ReadingOf(*at) == reading ? at->counts[static_cast<size_t>(place)]
                                                        : 0;
}

bool KanjiTable::FromParts(std::u16string_view pool, std::span<const Record> records) {
  *this = KanjiTable();
  // Nothing is copied: the memory must outlive the table's use of it, and the records must already
  // be sorted by kanji, with the spellings sorted by reading.
  pool_ = pool;
  records_ = records;
  return true;
}

// Gives an empty span for a kanji without records. The span points into the table, so rebuilding
// the table invalidates it.
std::span<const KanjiTable::Record> KanjiTable::RecordsOf(char32_t kanji) const {
  const auto low = std::lower_bound(records_.begin(), records_.end(), kanji,
                                    [](const Record& r, char32_t k) { return r.kanji < k; });
  const auto high = std::upper_bound(low, records_.end(), kanji,
                                     [](char32_t k, const Record& r) { return k < r.kanji; });
  return std::span<const Record>(records_.data() + (low - records_.begin()),
                                 static_cast<size_t>(high - low));
}

std::vector<KanjiReading> KanjiTable::ReadingsOf(char32_t kanji) const {
  std::vector<KanjiReading> readings;
  for (const Record& r : RecordsOf(kanji)) {
    if (ReadingOf(r).empty())
      continue;  // a damaged cache's record
    KanjiReading reading{ReadingOf(r), r.kinds, {}};
    std::copy(std::begin(r.counts), std::end(r.counts), reading.counts);
    readings.push_back(reading);
  }
  return readings;
}

bool KanjiTable::InKanjidic(char32_t kanji) const {
  const std::span<const Record> records = RecordsOf(kanji);
  return std::any_of(records.begin(), records.end(), [](const Record& r) {
    // Rare kanji carry the kun flag as well, so they have to be ruled out by their own flag; a
    // reading learned from names alone has none of the three.
    return (r.kinds & (kOnReading | kKunReading | kNameReading)) && !(r.kinds & kRareKanjiReading);
  });
}

uint32_t KanjiTable::Total(char32_t kanji, NamePlace place) const {
  uint32_t total = 0;
  for (const Record& r : RecordsOf(kanji))
    total += r.counts[static_cast<size_t>(place)];
  return total;
}

// Borrowed memory counts as nothing here, and entries still in building_ are left out.
size_t KanjiTable::MemoryBytes() const {
  return owned_pool_.capacity() * sizeof(char16_t) + owned_records_.capacity() * sizeof(Record);
}

namespace {

// Reads the file at `path` and hands its bytes to `add`, which returns the number of kanji taken.
template <typename Add>
KanjiFileStatus AddKanjiFile(const std::string& path, Add add) {
  const DataFile file = ReadDataFile(path);
  // A file that exists but cannot be opened is reported as missing; Unreadable is for the other
  // failures.
  if (file.status == DataFileStatus::Missing || file.status == DataFileStatus::CannotOpen)
    return KanjiFileStatus::Missing;
  if (file.status != DataFileStatus::Read)
    return KanjiFileStatus::Unreadable;
  return add(file.bytes) == 0 ? KanjiFileStatus::NoEntries : KanjiFileStatus::Read;
}

}  // namespace

// Fills the table but does not finish it: the caller runs Finish once the sources are in.
KanjiFileStatus AddKanjidicFile(const std::string& path, KanjiTable& table) {
  return AddKanjiFile(path, [&](const auto& bytes) {
    return table.AddKanjidic(DecodeEuc(bytes, EucEncoding::Jp));
  });
}

// Call this after AddKanjidicFile; on a table without KANJIDIC's kanji, common ones would be taken
// as rare.
KanjiFileStatus AddRareKanjiFile(const std::string& path, KanjiTable& table) {
  return AddKanjiFile(
      path, [&](const auto& bytes) { return table.AddRareKanji(DecodeEucJis2004(bytes)); });
}

}  // namespace tsuzurion
