// A name's reading laid over its kanji: which kana each kanji reads, with the sound changes of
// compounds (a voiced first kana after the first kanji, っ before the next); the reading statistics
// learned from the names index by aligning every person's and place's name with KANJIDIC's
// readings; and a reading guessed kanji by kanji where no source lists the name.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sources/kanji_table.h"
#include "sources/names_index.h"

namespace tsuzurion {

// One character of the written name (a kanji, 々, or a kana) and the part of the reading it
// reads.
struct AlignedPiece {
  size_t surface_begin = 0, surface_end = 0;  // code units in the written name
  size_t reading_begin = 0, reading_end = 0;  // code units in the reading
  std::u16string base;   // the kanji's reading as listed, before any sound change
  bool unknown = false;  // a reading no source gives for that kanji
  bool learned = false;  // a reading only the sources' names show, not KANJIDIC
};

struct Alignment {
  std::vector<AlignedPiece> pieces;
  double score = 0;  // log-likelihood of the kanji readings; higher is likelier
};

// The likeliest alignment of `reading` (hiragana) to `surface`, or nullopt when none fits. With
// `allow_unknown`, at most one kanji may take a reading no source gives it (of one to four kana).
std::optional<Alignment> AlignReading(std::u16string_view surface, std::u16string_view reading,
                                      const KanjiTable& table, NamePlace place,
                                      bool allow_unknown = false);

// Counts, for each kanji of each person's and place's name in `index`, the reading it takes there
// (family names, given names and places apart, and at each the name's first and last kanji
// apart). Full names are left out. Then keeps each
// reading's written names (KanjiTable::SpellingsOf).
void LearnKanjiStatistics(const NameIndex& index, KanjiTable& table);

struct GuessedReading {
  std::u16string reading;
  double score = 0;
  double weight = 0;  // what NameAligner::Guess's `weigh` added to its score per character
  std::vector<AlignedPiece> pieces;
};
// Up to `limit` readings of `surface` built kanji by kanji, likeliest first; empty when a
// character of it has no reading in `table`.
std::vector<GuessedReading> GuessReadings(std::u16string_view surface, const KanjiTable& table,
                                          NamePlace place, size_t limit = 5);

class KanjiOptionsMemo;
// AlignReading and GuessReadings for many names of one place: each kanji's readings, with their
// sound changes, are made once and kept for the aligner's life (the candidates of one name, and
// the names after it, share them; past a few thousand kanji they are made afresh). One thread
// at a time; `table` must outlive it.
class NameAligner {
 public:
  NameAligner(const KanjiTable& table, NamePlace place);
  ~NameAligner();
  NameAligner(const NameAligner&) = delete;
  NameAligner& operator=(const NameAligner&) = delete;

  std::optional<Alignment> Align(std::u16string_view surface, std::u16string_view reading,
                                 bool allow_unknown = false);
  // GuessReadings over the kept options.
  std::vector<GuessedReading> Guess(std::u16string_view surface, size_t limit = 5);
  // Guess with the `weighed` likeliest readings ordered again, each by its score per character
  // plus `weigh` of it (evidence about the whole reading); the `limit` first so. Each guess's
  // score is still its own.
  using ReadingWeight = std::function<double(std::u16string_view reading)>;
  std::vector<GuessedReading> Guess(std::u16string_view surface, size_t limit, size_t weighed,
                                    const ReadingWeight& weigh);
  // Whether Guess finds any reading of `surface`, told without building one: every character has
  // a reading.
  bool CanGuess(std::u16string_view surface);
  const KanjiTable& Table() const;

 private:
  std::unique_ptr<KanjiOptionsMemo> memo_;
};

// A NameAligner for each place over one table, for a run of names (a converter's lines).
class NameAligners {
 public:
  explicit NameAligners(const KanjiTable& table);
  NameAligner& At(NamePlace place) { return *aligners_[static_cast<size_t>(place)]; }
  const KanjiTable& Table() const { return table_; }

 private:
  const KanjiTable& table_;
  std::unique_ptr<NameAligner> aligners_[kNamePlaces];
};

// Whether `kanji` reads `text` in a name by a reading KANJIDIC gives it, with the sound changes
// of its place in the name (`first`, `last`).
bool KanjiReadsAs(const KanjiTable& table, char32_t kanji, std::u16string_view text, bool first,
                  bool last);

// ヶ ヵ ケ between kanji read が in a name; ノ の.
bool IsNameLinkKana(char16_t c);

}  // namespace tsuzurion
