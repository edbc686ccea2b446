// Blanks between the words of an analysis, where a reader puts them: endings, auxiliaries and
// suffixes stay with the word they belong to (東京都 に 行きました), marks stay against the word
// they follow, and a prefix against the word it opens.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/morpheme.h"

namespace tsuzurion {

struct Segment;

// The offsets into JoinReadings(morphemes) where a word begins after another (0 never counts).
std::vector<std::size_t> WordBreaks(const std::vector<Morpheme>& morphemes);
std::vector<std::size_t> WordBreaks(const std::vector<Segment>& segments);

// `reading` with a blank at each word break of `analysis`. Where a rewriter changed the
// analysis' reading (a counter, a variant kanji), only the breaks in the stretches both readings
// share at their start and at their end are kept.
std::u16string SpacedReading(std::u16string_view reading, const std::vector<Morpheme>& analysis);
std::u16string SpacedReading(std::u16string_view reading, const std::vector<Segment>& segments);

}  // namespace tsuzurion
