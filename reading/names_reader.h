// Names mode's choice of reading for one line: the line is split into the names of the names
// dictionary and each name takes the best analyser path whose reading the dictionary registers
// for it, or else the dictionary's first reading. Lines that are plainly not names are left to
// the ordinary reading.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/morpheme.h"
#include "reading/name_ranking.h"
#include "sources/kanji_table.h"
#include "sources/names_index.h"

namespace tsuzurion {

// One part of a line read as a name: a name with its reading and the other plausible readings,
// best first; or the blank the user typed between names, whose reading is itself.
struct NamePart {
  std::u16string surface;
  std::u16string reading;
  std::vector<std::u16string> alternatives;
  bool blank = false;
  bool guessed = false;           // no source lists it: read kanji by kanji
  bool uncertain = false;         // its best reading, or the split before it, is not clearly ahead
  NameRole role = NameRole::Any;  // Family or Given for the two parts of a split full name
  std::vector<AlignedPiece> pieces =
      {};  // the reading over the name's kanji, where one was aligned
};

inline constexpr int kNameBestPaths = 20;
// Longer than any full name or place name a form asks for, blanks not counted.
inline constexpr size_t kMaxNameLength = 16;
// Readings of a whole line offered besides the chosen one.
inline constexpr size_t kMaxLineAlternatives = 10;

enum class NameAlternatives {
  Ranked,  // the other readings in the order of the analyser's best paths
  Listed,  // the same reading, the other readings possibly in the dictionary's order (faster)
};

// Longer than a name, or kana other than ノ, ヶ and の between kanji.
bool PlainlyNotAName(std::u16string_view line);

// The parts of `line` read as a name, or nullopt when the line reads as ordinary text: plainly
// not a name, or not wholly covered by the names of `index` (nor, with `kanji`, readable kanji by
// kanji). Each field is one name or, when it reads as a family name and a given name written
// without a blank, those two parts with a blank part between them. Readings are ranked by the
// evidence of name_ranking.h. With an empty index (no dictionary) the analyser alone decides: a
// part is a name when one of its best paths is a name of the analyser's dictionary. `analyzer`
// may be null. `memo` keeps what the ranking made for the lines after this one.
std::optional<std::vector<NamePart>> ReadName(
    std::u16string_view line, const NameIndex& index, MorphemeAnalyzer* analyzer,
    NameAlternatives alternatives = NameAlternatives::Ranked, const KanjiTable* kanji = nullptr,
    NameRankingMemo* memo = nullptr);

std::u16string JoinNameReadings(const std::vector<NamePart>& parts);

// How sure a line's reading is, the least sure part deciding; ordered from sure to unsure.
enum class NameDoubt {
  None,
  Check,    // a part's best reading, or the split, is not clearly ahead of the next
  Guessed,  // a part's reading was built kanji by kanji: no source lists it
};

// Other readings of the whole line, one part changed at a time, best first, at most `limit`.
std::vector<std::u16string> LineAlternatives(const std::vector<NamePart>& parts,
                                             size_t limit = kMaxLineAlternatives);

// Where a name's reading sits in `reading_line` (the line's reading, perhaps with a name's
// reading already replaced by one of its alternatives), for the name under `column`.
struct NameSpan {
  size_t start = 0;
  size_t length = 0;
  std::vector<std::u16string> options;  // the readings it may take instead, best first
  size_t part = 0;                      // which of the parts it is
};
std::optional<NameSpan> NameSpanAt(const std::vector<NamePart>& parts,
                                   std::u16string_view reading_line, size_t column);

}  // namespace tsuzurion
