// The ranking of a name's readings: the readings the sources list for the kind of name it is
// (family, given, place), each scored by the evidence at hand: whether a source lists it as that
// kind, its place in the SKK lists, how many sources agree, how many people and how many written
// names the sources know by it, how likely its kanji take those readings in names (learned from
// the sources), and where the analyser's best paths put it. A
// name no source lists gets readings guessed kanji by kanji. Also the split of a full name written
// without a blank into its family name and given name.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/morpheme.h"
#include "sources/kanji_alignment.h"
#include "sources/names_index.h"

namespace tsuzurion {

enum class NameRole { Family, Given, Place, Any };

// Which kinds of evidence the ranking uses; all by default. The evaluation turns them off one at a
// time to measure what each adds.
struct RankingEvidence {
  bool kind = true;        // a source lists the reading as this kind of name
  bool skk_order = true;   // the reading's place among an SKK reading's candidates
  bool agreement = true;   // how many sources list it
  bool people = true;      // how many listed full names take it for their part
  bool spellings = true;   // how many written names the sources list with the same reading
  bool kanji = true;       // the learned per-kanji reading statistics
  bool analyser = true;    // the analyser's best paths
  bool guesses = true;     // readings built kanji by kanji for names no source lists
  bool full_names = true;  // a full name listed whole decides its own split
  bool operator==(const RankingEvidence&) const = default;
};

struct RankedReading {
  std::u16string reading;
  double score = 0;
  double people_score = 0;           // the part of the score the people counts gave
  bool guessed = false;              // no source lists it: built kanji by kanji
  bool place_only = false;           // listed as a place, as no person's name
  std::vector<AlignedPiece> pieces;  // the kanji alignment, when one was found
};

class NameRankingMemo;

// What a ranking needs: the sources, and the analyser (may be null). `memo` keeps what one
// ranking made for the next ones; without it each ranking makes its own.
struct NameEvidence {
  const NameIndex& index;
  const KanjiTable& kanji;
  MorphemeAnalyzer* analyzer = nullptr;
  RankingEvidence use;
  NameRankingMemo* memo = nullptr;
};

// What the rankings of a run of names keep for the names after them (a converter's lines, or the
// splits of one line): the kanji's readings in names, and the readings of the names ranked
// lately, which lists of names ask for again and again (佐藤, 翔). It serves one evidence at a
// time and starts afresh when asked with another; past a few thousand names it forgets them.
// One thread at a time.
class NameRankingMemo {
 public:
  NameRankingMemo();
  ~NameRankingMemo();
  NameRankingMemo(const NameRankingMemo&) = delete;
  NameRankingMemo& operator=(const NameRankingMemo&) = delete;

  // Starts afresh unless what it keeps was made under `evidence`.
  void Serve(const NameEvidence& evidence);
  NameAligner& Aligner(NamePlace place) { return aligners_->At(place); }
  // The readings kept for `name` as a `role`, or null.
  const std::vector<RankedReading>* Find(std::u16string_view name, NameRole role);
  void Keep(std::u16string_view name, NameRole role, const std::vector<RankedReading>& ranked);

 private:
  static constexpr size_t kMaxNames = 4096;
  const NameIndex* index_ = nullptr;
  const KanjiTable* kanji_ = nullptr;
  MorphemeAnalyzer* analyzer_ = nullptr;
  RankingEvidence use_;
  std::unique_ptr<NameAligners> aligners_;
  std::u16string key_;
  std::unordered_map<std::u16string, std::vector<RankedReading>> rankings_;
};

// More kanji than a name no source lists may hold: such a family name or given name is rarely
// more than three, and a longer run of kanji is a place with its district (札幌市中央区) or a
// word, not a name to read kanji by kanji. Kana read as written, however many.
inline constexpr size_t kMaxGuessedName = 4;

// How many readings built kanji by kanji are weighed for a name no source lists, and what a
// reading's written names add to its score per kanji there (NameAligner::Guess's weight), the
// `spellings` the sources list with the same reading as that kind of name: a guess that reads as
// a common name (湊斗 みなと, a reading of 港斗 湊人…) is likelier than one no name has (みなとと).
inline constexpr size_t kGuessesWeighed = 16;
double GuessWeight(uint32_t spellings);
// The weight that orders the guesses RankReadings keeps: a share of GuessWeight.
double GuessOrderWeight(uint32_t spellings);

// The readings of `name` as a `role`, best first: the listed ones, then (when none fits the role or
// none is listed, and it is no longer than kMaxGuessedName) guesses. Empty when nothing reads it.
std::vector<RankedReading> RankReadings(std::u16string_view name, NameRole role,
                                        const NameEvidence& evidence);

// A full name's two parts, each with its readings, best first.
struct FullName {
  size_t split = 0;  // code units of the family name
  std::vector<RankedReading> family, given;
  double score = 0;
  double margin = 0;  // how far the best split's score is ahead of the next one
};

// The likeliest split of `field` into a family name and a given name, or nullopt when it reads
// better as one name or word (佐藤, 陽翔, 大谷, 子牛: the one-name reading and the analyser's
// reading of the whole weigh against the split) or cannot be split (one character).
std::optional<FullName> SplitFullName(std::u16string_view field, const NameEvidence& evidence);

// A full name typed with a blank between its parts: `family` ranked as a family name, `given` as
// a given name, and when the two together are a full name the sources list whole with that
// split, the readings it gives them first (羽生 結弦 はにゅう ゆづる). A part nothing reads has no
// readings.
FullName RankTypedFullName(std::u16string_view family, std::u16string_view given,
                           const NameEvidence& evidence);

// The analyser's reading of `field` when its first path is words of its dictionary and none of
// them a name (子牛 こ+うし): the field reads as an ordinary word, not as a name.
std::optional<std::u16string> OrdinaryWordsReading(std::u16string_view field,
                                                   MorphemeAnalyzer* analyzer);
// The same, unless the kanji's readings in names (as a `place`) read the field far better as a
// name than the analyser's words do (蓮斗 れんと, not はちす+と); nothing without the analyser.
std::optional<std::u16string> OrdinaryWordsReading(std::u16string_view field,
                                                   const NameEvidence& evidence, NamePlace place);

// How far a best reading (or split) must be ahead of the next to count as clear; a name less
// clearly ahead is one to check. Chosen on held-out full names (bench/names_ranking_eval 10
// margins) where the rows it marks are as far under 30% of all as the wrong ones they hold are
// over 70%: 28% of the rows, 72% of the wrong.
inline constexpr double kClearLead = 4.7;

}  // namespace tsuzurion
