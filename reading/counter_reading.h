// Numbers with counters read as a Japanese reader reads them: 一本 いっぽん, 三百 さんびゃく,
// 二十日 はつか, 十月一日 じゅうがつついたち; digits stay as typed and the counter after them takes
// its counter reading (10月 10がつ). A reading service over another one applies it to each piece.
#pragma once

#include <memory>
#include <vector>

#include "platform/ife_language.h"
#include "platform/morpheme.h"

namespace tsuzurion {

// Rewrites the readings of the numbers and counters among `morphemes` in place; the surfaces stay.
// A number read as a whole is given to its first morpheme, the others of it read as nothing.
void ReadCounters(std::vector<Morpheme>& morphemes);

// Objects that read a piece through `inner`'s morphemes with ReadCounters; a piece without a
// number, or a service that offers no morphemes, is read by `inner` itself.
std::unique_ptr<IFELanguageFactory> MakeCounterReadingFactory(
    std::unique_ptr<IFELanguageFactory> inner);

}  // namespace tsuzurion
