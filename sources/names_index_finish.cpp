// Finishing the names index: the added records sorted by candidate in buckets of its first code
// unit, the same reading of a candidate merged into one record, readings that only SKK's general
// list gives dropped, the pool compacted to the texts the records read, and the table of where
// each first code unit's records start. Each step runs on several threads.

#include "sources/names_index.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

#include "sources/parallel.h"

namespace tsuzurion {
namespace {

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
  CountSpellings();
}

// The records put in buckets of the candidate's first code unit, keeping their order, each with
// the key of its next four code units: each run of records counts its buckets and moves its
// records to their places on its own thread. Returns where each bucket starts, and the end.
std::vector<uint32_t> NameIndex::BucketBuilding() {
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
  return starts;
}

// By candidate, then reading, then the order added: the buckets are sorted on several threads,
// each comparison first on the key held in the record, so most names are decided without reading
// the pool. Returns the bounds of runs of whole buckets of about equal size, more runs than
// threads so that they even out.
std::vector<size_t> NameIndex::SortBuilding() {
  const std::vector<uint32_t> starts = BucketBuilding();
  const size_t count = building_.size();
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

}  // namespace tsuzurion
