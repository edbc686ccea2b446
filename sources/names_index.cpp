#include "sources/names_index.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

#include "sources/parallel.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

bool IsKeyCharacter(char16_t c) {
  return (c >= u'\u3041' && c <= u'\u3096') || c == u'ー';
}

bool IsReading(std::u16string_view text) {
  return !text.empty() && text.size() <= 0xFF &&
         std::all_of(text.begin(), text.end(), IsKeyCharacter);
}

// The kind of name an SKK person-names note states: "姓", "名", "人名 姓"; 人名 alone says neither.
uint16_t SkkNoteTypes(std::u16string_view note) {
  uint16_t types = 0;
  for (size_t i = 0; i < note.size(); ++i) {
    if (note[i] == u'姓')
      types |= kListedSurname;
    else if (note[i] == u'名' && (i == 0 || note[i - 1] != u'人'))
      types |= kListedGiven;
  }
  return types;
}

// ENAMDICT's tag for a kind of name; 0 for the kinds that are not a person's or a place's.
uint16_t EnamdictTagType(std::u16string_view tag) {
  struct Tag {
    std::u16string_view name;
    uint16_t type;
  };
  static constexpr Tag kTags[] = {
      {u"s", kListedSurname},      {u"g", kListedGiven},    {u"f", kListedFemale},
      {u"m", kListedMale},         {u"p", kListedPlace},    {u"st", kListedStation},
      {u"u", kListedUnclassified}, {u"h", kListedFullName},
  };
  for (const Tag& t : kTags) {
    if (t.name == tag)
      return t.type;
  }
  return 0;
}

// The tags of every sense of an entry: "/(s,p) Oya/(g) Hiroshi/".
uint16_t EnamdictTypes(std::u16string_view senses) {
  uint16_t types = 0;
  size_t at = 0;
  while ((at = senses.find(u"/(", at)) != std::u16string_view::npos) {
    at += 2;
    const size_t close = senses.find(u')', at);
    if (close == std::u16string_view::npos)
      break;
    const std::u16string_view tags = senses.substr(at, close - at);
    size_t start = 0;
    while (start <= tags.size()) {
      const size_t comma = std::min(tags.find(u',', start), tags.size());
      types |= EnamdictTagType(tags.substr(start, comma - start));
      start = comma + 1;
    }
    at = close + 1;
  }
  return types;
}

// FNV-1a over the code units.
uint64_t HashOf(std::u16string_view text) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const char16_t c : text)
    hash = (hash ^ c) * 0x100000001b3ull;
  return hash;
}

char16_t FirstUnit(std::u16string_view text) {
  return text.empty() ? u'\0' : text[0];
}

}  // namespace

NameIndex::NameIndex(NameIndex&& other) noexcept {
  *this = std::move(other);
}

NameIndex& NameIndex::operator=(NameIndex&& other) noexcept {
  const bool owned = other.pool_.data() == other.owned_pool_.data();
  owned_pool_ = std::move(other.owned_pool_);
  building_ = std::move(other.building_);
  owned_records_ = std::move(other.owned_records_);
  owned_first_ = std::move(other.owned_first_);
  last_candidate_ = other.last_candidate_;
  last_candidate_length_ = other.last_candidate_length_;
  max_candidate_length_ = other.max_candidate_length_;
  if (owned) {
    View();
  } else {
    pool_ = other.pool_;
    records_ = other.records_;
    first_ = other.first_;
  }
  other.pool_ = {};
  other.records_ = {};
  other.first_ = {};
  other.max_candidate_length_ = 0;
  return *this;
}

void NameIndex::View() {
  pool_ = owned_pool_;
  records_ = owned_records_;
  first_ = owned_first_;
}

uint32_t NameIndex::Intern(std::u16string_view text) {
  const size_t at = owned_pool_.size();
  owned_pool_ += text;
  pool_ = owned_pool_;
  return static_cast<uint32_t>(at);
}

void NameIndex::Add(std::u16string_view candidate, uint32_t reading, uint8_t reading_length,
                    uint16_t rank, uint8_t kind, uint16_t types) {
  if (last_candidate_length_ != candidate.size() ||
      pool_.substr(last_candidate_, last_candidate_length_) != candidate) {
    last_candidate_ = Intern(candidate);
    last_candidate_length_ = static_cast<uint32_t>(candidate.size());
  }
  const bool words = kind == kSkkWords;
  const Record record{
      last_candidate_,
      reading,
      static_cast<uint8_t>(types),
      0,
      words ? uint16_t{kUnranked} : rank,
      static_cast<uint8_t>(candidate.size()),
      reading_length,
      kind,
      words ? static_cast<uint8_t>(std::min<int>(rank, kNoWordsRank - 1)) : kNoWordsRank};
  building_.push_back(Building{record, static_cast<uint32_t>(building_.size()), 0});
  max_candidate_length_ = std::max(max_candidate_length_, candidate.size());
}

size_t NameIndex::AddDictionary(std::u16string_view text, NameFileKind kind) {
  if (owned_pool_.size() + text.size() > std::numeric_limits<uint32_t>::max() / 2)
    return 0;
  size_t taken = 0;
  ForEachLine(text, [&](std::u16string_view line) { AddSkkLine(line, kind, taken); });
  return taken;
}

void NameIndex::AddSkkLine(std::u16string_view line, NameFileKind kind, size_t& taken) {
  if (line.empty() || line[0] == u';' || line.find(kReplacement) != std::u16string_view::npos)
    return;
  const size_t space = line.find(u' ');
  if (space == 0 || space == std::u16string_view::npos)
    return;
  const std::u16string_view key = line.substr(0, space);
  if (!IsReading(key) || space + 1 >= line.size() || line[space + 1] != u'/')
    return;
  uint32_t reading = 0;
  bool interned = false;
  uint16_t rank = 0;
  size_t at = space + 2;  // just after the opening '/'
  while (at < line.size()) {
    const size_t slash = line.find(u'/', at);
    if (slash == std::u16string_view::npos)
      break;  // a candidate without its closing '/' is cut
    const std::u16string_view entry = line.substr(at, slash - at);
    at = slash + 1;
    const size_t semicolon = std::min(entry.find(u';'), entry.size());
    const std::u16string_view candidate = entry.substr(0, semicolon);
    if (candidate.empty() || candidate[0] == u'(' ||
        candidate.find(u'#') != std::u16string_view::npos || candidate.size() > 0xFF)
      continue;
    if (!interned) {
      reading = Intern(key);
      interned = true;
    }
    const uint16_t types =
        kind == kPlaceNames ? uint16_t{kListedPlace} : SkkNoteTypes(entry.substr(semicolon));
    Add(candidate, reading, static_cast<uint8_t>(key.size()), rank, kind, types);
    ++taken;
    if (rank == std::numeric_limits<uint16_t>::max() - 1)
      break;
    ++rank;
  }
}

size_t NameIndex::AddEnamdict(std::u16string_view text) {
  if (owned_pool_.size() + text.size() > std::numeric_limits<uint32_t>::max() / 2)
    return 0;
  size_t taken = 0;
  ForEachLine(text, [&](std::u16string_view line) { AddEnamdictLine(line, taken); });
  return taken;
}

void NameIndex::AddEnamdictLine(std::u16string_view line, size_t& taken) {
  if (line.find(kReplacement) != std::u16string_view::npos)
    return;
  const size_t space = line.find(u' ');
  if (space == 0 || space == std::u16string_view::npos || space > 0xFF)
    return;
  const std::u16string_view candidate = line.substr(0, space);
  if (line.substr(space).rfind(u" [", 0) != 0)
    return;  // a name written in kana only: it reads as it is written
  const size_t close = line.find(u']', space + 2);
  if (close == std::u16string_view::npos)
    return;
  const std::u16string_view reading = line.substr(space + 2, close - space - 2);
  if (!IsReading(reading) || std::all_of(candidate.begin(), candidate.end(), IsKeyCharacter))
    return;
  const uint16_t types = EnamdictTypes(line.substr(close + 1));
  if (types == 0)
    return;
  const uint32_t at = Intern(reading);
  const std::u16string_view senses = line.substr(close + 1);
  const bool dated =
      (types & kListedFullName) &&
      std::any_of(senses.begin(), senses.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
  Add(candidate, at, static_cast<uint8_t>(reading.size()), kUnranked,
      static_cast<uint8_t>(kEnamdictNames | (dated ? kDatedPerson : 0)), types);
  ++taken;
}

bool NameIndex::Absorb(NameIndex&& part) {
  if (owned_pool_.size() + part.owned_pool_.size() > std::numeric_limits<uint32_t>::max() / 2 ||
      building_.size() + part.building_.size() > std::numeric_limits<uint32_t>::max())
    return false;
  const auto shift = static_cast<uint32_t>(owned_pool_.size());
  const auto order = static_cast<uint32_t>(building_.size());
  owned_pool_ += part.owned_pool_;
  pool_ = owned_pool_;
  building_.reserve(building_.size() + part.building_.size());
  for (Building b : part.building_) {
    b.record.candidate += shift;
    b.record.reading += shift;
    b.order += order;
    building_.push_back(b);
  }
  max_candidate_length_ = std::max(max_candidate_length_, part.max_candidate_length_);
  part = NameIndex();
  return true;
}

std::vector<bool> NameIndex::Absorb(std::span<NameIndex> parts) {
  // Where each part's texts and records go, decided in turn as Absorb would.
  std::vector<bool> taken(parts.size(), false);
  std::vector<size_t> pool_at(parts.size()), building_at(parts.size());
  size_t pool_size = owned_pool_.size(), building_size = building_.size();
  for (size_t p = 0; p < parts.size(); ++p) {
    const NameIndex& part = parts[p];
    if (pool_size + part.owned_pool_.size() > std::numeric_limits<uint32_t>::max() / 2 ||
        building_size + part.building_.size() > std::numeric_limits<uint32_t>::max())
      continue;
    taken[p] = true;
    pool_at[p] = pool_size;
    building_at[p] = building_size;
    pool_size += part.owned_pool_.size();
    building_size += part.building_.size();
    max_candidate_length_ = std::max(max_candidate_length_, part.max_candidate_length_);
  }
  owned_pool_.resize(pool_size);
  building_.resize(building_size);
  ForEachPart(parts.size(), [&](size_t p) {
    if (!taken[p])
      return;
    NameIndex& part = parts[p];
    std::copy(part.owned_pool_.begin(), part.owned_pool_.end(),
              owned_pool_.begin() + static_cast<std::ptrdiff_t>(pool_at[p]));
    const auto shift = static_cast<uint32_t>(pool_at[p]);
    const auto order = static_cast<uint32_t>(building_at[p]);
    Building* out = building_.data() + building_at[p];
    for (Building b : part.building_) {
      b.record.candidate += shift;
      b.record.reading += shift;
      b.order += order;
      *out++ = b;
    }
    part = NameIndex();
  });
  pool_ = owned_pool_;
  return taken;
}

// By candidate, then reading, then the order added. The records are first put in buckets of the
// candidate's first code unit, keeping their order: each run of records counts its buckets and
// moves its records to their places on its own thread. The buckets are then sorted on several
// threads, each comparison first on the next four code units held in the record: most names are
// decided there without reading the pool. Returns the bounds of runs of whole buckets of about
// equal size, more runs than threads so that they even out.
std::vector<size_t> NameIndex::SortBuilding() {
  const size_t count = building_.size();
  const size_t runs = std::min(PartsFor(count), BuildThreads());
  const auto begin_of = [&](size_t run) { return PartBegin(count, runs, run); };
  // counts[run * kFirstTableSize + c]: the run's records of bucket c, then where they go.
  std::vector<uint32_t> counts(runs * kFirstTableSize, 0);
  ForEachPart(runs, [&](size_t run) {
    uint32_t* of_run = counts.data() + run * kFirstTableSize;
    for (size_t i = begin_of(run); i < begin_of(run + 1); ++i) {
      Building& b = building_[i];
      const std::u16string_view candidate = CandidateOf(b.record);
      b.key = 0;
      for (size_t k = 1; k < 5; ++k)
        b.key = (b.key << 16) | (k < candidate.size() ? candidate[k] : 0u);
      ++of_run[FirstUnit(candidate)];
    }
  });
  std::vector<uint32_t> starts(kFirstTableSize + 1, 0);
  uint32_t at = 0;
  for (size_t c = 0; c < kFirstTableSize; ++c) {
    starts[c] = at;
    for (size_t run = 0; run < runs; ++run)
      at += std::exchange(counts[run * kFirstTableSize + c], at);
  }
  starts[kFirstTableSize] = at;
  std::vector<Building> bucketed(count);
  ForEachPart(runs, [&](size_t run) {
    uint32_t* next = counts.data() + run * kFirstTableSize;
    for (size_t i = begin_of(run); i < begin_of(run + 1); ++i)
      bucketed[next[FirstUnit(CandidateOf(building_[i].record))]++] = building_[i];
  });
  building_ = std::move(bucketed);
  const auto before = [this](const Building& a, const Building& b) {
    if (a.key != b.key)
      return a.key < b.key;
    if (const int c = CandidateOf(a.record).compare(CandidateOf(b.record)); c != 0)
      return c < 0;
    if (const int r = ReadingOf(a.record).compare(ReadingOf(b.record)); r != 0)
      return r < 0;
    return a.order < b.order;
  };
  const size_t sort_runs = PartsFor(count);
  std::vector<size_t> cuts = {0};
  for (size_t c = 0; c + 1 < starts.size(); ++c) {
    if (starts[c + 1] - starts[cuts.back()] >= count / sort_runs + 1)
      cuts.push_back(c + 1);
  }
  cuts.push_back(starts.size() - 1);
  ForEachPart(cuts.size() - 1, [&](size_t run) {
    for (size_t c = cuts[run]; c < cuts[run + 1]; ++c)
      std::sort(building_.begin() + starts[c], building_.begin() + starts[c + 1], before);
  });
  for (size_t& cut : cuts)
    cut = starts[cut];
  return cuts;
}

void NameIndex::Finish() {
  pool_ = owned_pool_;
  const std::vector<size_t> cuts = SortBuilding();
  // Each run of whole buckets is made into records on its own thread; the runs are then joined.
  std::vector<std::vector<Record>> made(cuts.size() - 1);
  std::vector<size_t> longest(made.size(), 0);
  ForEachPart(made.size(), [&](size_t run) {
    FinishRun(std::span(building_).subspan(cuts[run], cuts[run + 1] - cuts[run]), made[run],
              longest[run]);
  });
  building_ = {};
  owned_records_.clear();
  size_t total = 0;
  for (const std::vector<Record>& run : made)
    total += run.size();
  owned_records_.reserve(total);
  for (std::vector<Record>& run : made) {
    owned_records_.insert(owned_records_.end(), run.begin(), run.end());
    run = {};
  }
  max_candidate_length_ = *std::max_element(longest.begin(), longest.end());
  CompactPool();
  owned_first_.assign(kFirstTableSize, 0);
  for (const Record& r : owned_records_)
    ++owned_first_[owned_pool_[r.candidate] + 1u];
  for (size_t c = 1; c < owned_first_.size(); ++c)
    owned_first_[c] += owned_first_[c - 1];
  View();
  CountPeople();
}

// The records of a sorted run of whole buckets, into `out`, and the longest candidate kept.
void NameIndex::FinishRun(std::span<Building> sorted, std::vector<Record>& out,
                          size_t& longest) const {
  const auto key = [this](const Record& r) { return std::pair(CandidateOf(r), ReadingOf(r)); };
  // The same reading of a candidate twice (in two files, or listed twice) is one reading with
  // every source and kind, its best rank and its first place.
  std::vector<Building> kept;
  kept.reserve(sorted.size());
  for (const Building& b : sorted) {
    if (!kept.empty() && key(kept.back().record) == key(b.record)) {
      Record& k = kept.back().record;
      k.kinds |= b.record.kinds;
      k.types |= b.record.types;
      k.rank = std::min(k.rank, b.record.rank);
      k.words_rank = std::min(k.words_rank, b.record.words_rank);
      continue;
    }
    kept.push_back(b);
  }
  out.reserve(kept.size());
  for (size_t begin = 0; begin < kept.size();) {
    size_t end = begin;
    uint8_t kinds = 0;
    while (end < kept.size() && CandidateOf(kept[end].record) == CandidateOf(kept[begin].record))
      kinds |= kept[end++].record.kinds;
    // A candidate's readings by rank, then in the order added.
    std::sort(
        kept.begin() + static_cast<std::ptrdiff_t>(begin),
        kept.begin() + static_cast<std::ptrdiff_t>(end), [](const Building& a, const Building& b) {
          return a.record.rank != b.record.rank ? a.record.rank < b.record.rank : a.order < b.order;
        });
    for (size_t i = begin; kinds != kSkkWords && i < end; ++i) {
      if (kept[i].record.kinds == kSkkWords)
        continue;  // a reading only the general list gives: a word, not a name
      out.push_back(kept[i].record);
      longest = std::max<size_t>(longest, kept[i].record.candidate_length);
    }
    begin = end;
  }
}

// The pool rebuilt with only the texts the kept records read, in their order: each candidate once
// and each reading once, so the cache file is small and one lookup's texts lie close together.
// Every step runs on several threads: the readings are told apart in shards of their hashes, the
// texts' places are summed in runs of records, and each run copies its texts.
void NameIndex::CompactPool() {
  const std::vector<uint32_t> first = FirstOfEachReading();
  const size_t count = owned_records_.size();
  const size_t runs = PartsFor(count);
  const auto begin_of = [&](size_t run) { return PartBegin(count, runs, run); };
  const auto starts_candidate = [&](size_t i) {
    return i == 0 || CandidateOf(owned_records_[i]) != CandidateOf(owned_records_[i - 1]);
  };
  // Where each run's texts start in the new pool.
  std::vector<size_t> run_at(runs + 1, 0);
  ForEachPart(runs, [&](size_t run) {
    size_t size = 0;
    for (size_t i = begin_of(run); i < begin_of(run + 1); ++i) {
      const Record& r = owned_records_[i];
      size +=
          (starts_candidate(i) ? r.candidate_length : 0) + (first[i] == i ? r.reading_length : 0);
    }
    run_at[run + 1] = size;
  });
  for (size_t run = 0; run < runs; ++run)
    run_at[run + 1] += run_at[run];
  std::u16string pool(run_at[runs], u'\0');
  // A record's candidate's place when it starts one (kLater when it does not), its reading's when
  // it is the reading's first.
  constexpr uint32_t kLater = std::numeric_limits<uint32_t>::max();
  std::vector<uint32_t> candidate_at(count, kLater), reading_at(count);
  ForEachPart(runs, [&](size_t run) {
    size_t at = run_at[run];
    const auto put = [&](std::u16string_view text) {
      std::copy(text.begin(), text.end(), pool.begin() + static_cast<std::ptrdiff_t>(at));
      const auto placed = static_cast<uint32_t>(at);
      at += text.size();
      return placed;
    };
    for (size_t i = begin_of(run); i < begin_of(run + 1); ++i) {
      const Record& r = owned_records_[i];
      if (starts_candidate(i))
        candidate_at[i] = put(CandidateOf(r));
      if (first[i] == i)
        reading_at[i] = put(ReadingOf(r));
    }
  });
  for (size_t i = 0; i < count; ++i) {
    Record& r = owned_records_[i];
    r.candidate = candidate_at[i] != kLater ? candidate_at[i] : owned_records_[i - 1].candidate;
    r.reading = reading_at[first[i]];
  }
  owned_pool_ = std::move(pool);
  pool_ = owned_pool_;
}

// For each record, the first record with the same reading. The readings fall into shards by
// their hash; each shard, on its own thread, keeps the first record of each of its readings in an
// open-addressing table of its own, walking the records in order.
std::vector<uint32_t> NameIndex::FirstOfEachReading() const {
  const size_t count = owned_records_.size();
  const size_t runs = PartsFor(count), shards = runs;
  // Each record's hash and shard, and how many records of each shard each run holds.
  std::vector<uint64_t> hashes(count);
  std::vector<uint8_t> shard_of(count);
  std::vector<size_t> members(runs * shards, 0);
  ForEachPart(runs, [&](size_t run) {
    for (size_t i = PartBegin(count, runs, run); i < PartBegin(count, runs, run + 1); ++i) {
      hashes[i] = HashOf(ReadingOf(owned_records_[i]));
      shard_of[i] = static_cast<uint8_t>((hashes[i] >> 40) % shards);
      ++members[run * shards + shard_of[i]];
    }
  });
  std::vector<uint32_t> first(count);
  ForEachPart(shards, [&](size_t shard) {
    size_t held_here = 0;
    for (size_t run = 0; run < runs; ++run)
      held_here += members[run * shards + shard];
    constexpr uint32_t kFree = std::numeric_limits<uint32_t>::max();
    std::vector<uint32_t> table(std::bit_ceil(held_here * 2 + 1), kFree);
    const size_t mask = table.size() - 1;
    for (size_t i = 0; i < count; ++i) {
      if (shard_of[i] != shard)
        continue;
      const std::u16string_view reading = ReadingOf(owned_records_[i]);
      for (size_t slot = hashes[i] & mask;; slot = (slot + 1) & mask) {
        const uint32_t held = table[slot];
        if (held == kFree) {
          table[slot] = static_cast<uint32_t>(i);
          first[i] = static_cast<uint32_t>(i);
          break;
        }
        if (hashes[held] == hashes[i] && ReadingOf(owned_records_[held]) == reading) {
          first[i] = held;
          break;
        }
      }
    }
  });
  return first;
}

// A full name counts for the one split whose parts have readings that make up its reading, a
// family name's then a given name's; a full name that splits so in two ways counts for none.
void NameIndex::CountPeople() {
  const auto find = [this](std::u16string_view part, std::u16string_view reading,
                           uint16_t type) -> size_t {
    const std::span<const Record> of = RecordsOf(part);
    for (const Record& r : of) {
      if ((r.types & type) && ReadingOf(r) == reading)
        return static_cast<size_t>(&r - records_.data());
    }
    return records_.size();
  };
  // The full names are looked at in runs on several threads; the counts are added after.
  const size_t runs = PartsFor(owned_records_.size());
  std::vector<std::vector<std::pair<size_t, size_t>>> counted(runs);
  ForEachPart(runs, [&](size_t run) {
    const size_t begin = PartBegin(owned_records_.size(), runs, run);
    const size_t end = PartBegin(owned_records_.size(), runs, run + 1);
    for (size_t i = begin; i < end; ++i) {
      const Record& r = owned_records_[i];
      if (!(r.types & kListedFullName))
        continue;
      const std::u16string_view name = CandidateOf(r), reading = ReadingOf(r);
      std::pair<size_t, size_t> found{records_.size(), records_.size()};
      int ways = 0;
      const auto split = [&](uint16_t family_types, uint16_t given_types) {
        ways = 0;
        for (size_t k = 1; k < name.size() && ways < 2; ++k) {
          for (const Record& f : RecordsOf(name.substr(0, k))) {
            const std::u16string_view family = ReadingOf(f);
            if (!(f.types & family_types) || !reading.starts_with(family) ||
                family.size() == reading.size())
              continue;
            const size_t given = find(name.substr(k), reading.substr(family.size()), given_types);
            if (given == records_.size())
              continue;
            found = {static_cast<size_t>(&f - records_.data()), given};
            ++ways;
          }
        }
      };
      split(kListedSurname, kListedAnyGiven);
      // Many given names are listed unclassified (晴翔 はると): a part listed so counts when no
      // part listed as its kind does.
      if (ways == 0)
        split(kListedSurname | kListedUnclassified, kListedAnyGiven | kListedUnclassified);
      if (ways == 1)
        counted[run].push_back(found);
    }
  });
  for (const auto& run : counted) {
    for (const auto& [family, given] : run) {
      for (const size_t i : {family, given}) {
        uint8_t& people = owned_records_[i].people;
        people = static_cast<uint8_t>(std::min<int>(people + 1, kMaxPeople));
      }
    }
  }
}

bool NameIndex::FromParts(std::u16string_view pool, std::span<const Record> records,
                          std::span<const uint32_t> first, size_t max_candidate_length) {
  *this = NameIndex();
  if (first.size() != kFirstTableSize || first[0] != 0 || first.back() != records.size() ||
      max_candidate_length > 0xFF)
    return false;
  pool_ = pool;
  records_ = records;
  first_ = first;
  max_candidate_length_ = max_candidate_length;
  return true;
}

std::span<const NameIndex::Record> NameIndex::RecordsOf(std::u16string_view candidate) const {
  if (candidate.empty() || first_.empty())
    return {};
  // A damaged table gives no records rather than a range outside them.
  const uint32_t from = first_[candidate[0]], to = first_[candidate[0] + 1u];
  if (from > to || to > records_.size())
    return {};
  const auto begin = records_.begin() + from;
  const auto end = records_.begin() + to;
  const auto low = std::lower_bound(
      begin, end, candidate,
      [this](const Record& r, std::u16string_view c) { return CandidateOf(r) < c; });
  const auto high = std::upper_bound(
      low, end, candidate,
      [this](std::u16string_view c, const Record& r) { return c < CandidateOf(r); });
  // Offsets, not &*low: an empty index has no element to point at.
  return records_.subspan(static_cast<size_t>(low - records_.begin()),
                          static_cast<size_t>(high - low));
}

std::vector<NameReading> NameIndex::Lookup(std::u16string_view candidate) const {
  std::vector<NameReading> readings;
  for (const Record& r : RecordsOf(candidate)) {
    const std::u16string_view reading = ReadingOf(r);
    if (!reading.empty())  // empty only in a damaged cache
      readings.push_back(NameReading{reading, r.rank, r.kinds, r.types, r.words_rank, r.people});
  }
  return readings;
}

bool NameIndex::Contains(std::u16string_view candidate) const {
  const std::span<const Record> records = RecordsOf(candidate);
  return std::any_of(records.begin(), records.end(),
                     [this](const Record& r) { return !ReadingOf(r).empty(); });
}

size_t NameIndex::MemoryBytes() const {
  return owned_pool_.capacity() * sizeof(char16_t) + owned_records_.capacity() * sizeof(Record) +
         owned_first_.capacity() * sizeof(uint32_t) + building_.capacity() * sizeof(Building);
}

size_t NamesFileParts(size_t bytes) {
  // Parts of about a megabyte: many more than threads for ENAMDICT, so that they even out.
  constexpr size_t kBytesPerPart = size_t{1} << 20;
  return std::clamp<size_t>(bytes / kBytesPerPart, 1, BuildThreads() * 4);
}

size_t AddNamesText(std::string_view bytes, NameFileKind kind, NameIndex& index) {
  switch (kind) {
    case kEnamdictNames:
      return index.AddEnamdict(DecodeEuc(bytes, EucEncoding::Jp));
    case kSkkWords:
      return index.AddDictionary(Utf8ToUtf16(bytes), kind);
    default:
      return index.AddDictionary(DecodeEucJis2004(bytes), kind);
  }
}

namespace {

// Reads the names file at `path` in parts, each decoded and parsed on its own thread, and takes
// them in their order, which makes the index that parsing it whole makes.
NamesFileStatus AddFileInParts(const std::string& path, NameFileKind kind, NameIndex& index) {
  const DataFile file = ReadDataFile(path);
  switch (file.status) {
    case DataFileStatus::Read:
      break;
    case DataFileStatus::Missing:
    case DataFileStatus::CannotOpen:
      return NamesFileStatus::Missing;
    default:
      return NamesFileStatus::Unreadable;
  }
  const std::vector<std::string_view> texts =
      CutAfterLines(file.bytes, NamesFileParts(file.bytes.size()));
  std::vector<NameIndex> parsed(texts.size());
  std::vector<size_t> taken(texts.size(), 0);
  ForEachPart(texts.size(), [&](size_t i) { taken[i] = AddNamesText(texts[i], kind, parsed[i]); });
  const std::vector<bool> absorbed = index.Absorb(parsed);
  size_t total = 0;
  for (size_t i = 0; i < texts.size(); ++i)
    total += absorbed[i] ? taken[i] : 0;
  return total == 0 ? NamesFileStatus::NoEntries : NamesFileStatus::Read;
}

}  // namespace

NamesFileStatus AddNamesFile(const std::string& path, NameFileKind kind, NameIndex& index) {
  return AddFileInParts(path, kind, index);
}

NamesFileStatus AddUtf8NamesFile(const std::string& path, NameFileKind kind, NameIndex& index) {
  return AddFileInParts(path, kind, index);
}

NamesFileStatus AddEnamdictFile(const std::string& path, NameIndex& index) {
  return AddFileInParts(path, kEnamdictNames, index);
}

}  // namespace tsuzurion
