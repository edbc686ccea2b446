// What the ranking of a name's readings (name_ranking.cpp) and the split of a full name
// (name_split.cpp) share: the score a guess starts from, the margin of a split nothing rivals,
// and the helpers both look at a name with. Internal to reading/.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "reading/name_ranking.h"

namespace tsuzurion::name_ranking {

inline constexpr double kGuessBase = -6.0;
// The margin of a split nothing rivals.
inline constexpr double kNoRival = 100.0;

NamePlace PlaceOf(NameRole role);
size_t KanjiIn(std::u16string_view text);
// The kanji an alignment's score is spread over, for a score per kanji: its pieces, at least one.
size_t KanjiCount(const std::vector<AlignedPiece>& pieces);
// The evidence's aligner for `place`, or else one made in `own`.
NameAligner& AlignerOf(const NameEvidence& evidence, NamePlace place,
                       std::optional<NameAligner>& own);
// A reading that is not a whole full name's: what RankReadings ranks of the listed ones.
bool ListsPartReading(const std::vector<NameReading>& listed);
// Whether a name no source lists may be read kanji by kanji.
bool MayGuess(std::u16string_view name, const NameEvidence& evidence);

}  // namespace tsuzurion::name_ranking
