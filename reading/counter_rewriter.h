// Numbers with counters read as a Japanese reader reads them: 一本 いっぽん, 三百 さんびゃく,
// 二十日 はつか, 十月一日 じゅうがつついたち; digits stay as typed and the counter after them takes
// its counter reading (10月 10がつ). A rewriter of the piece's segments.
#pragma once

#include <string_view>
#include <vector>

#include "reading/rewriter.h"

namespace tsuzurion {

// Rewrites the readings of the numbers and counters among `segments` in place; the surfaces stay.
// A number read as a whole is given to its first segment, the others of it read as nothing.
void ReadCounters(std::vector<Segment>& segments);

class CounterRewriter : public Rewriter {
 public:
  // The numbers' parts of speech, where the piece may hold a counter.
  bool NeedsDetail(std::u16string_view text) const override;
  bool NeedsWords(std::u16string_view /*text*/) const override { return false; }
  void Rewrite(PieceSegments& piece, RewriteContext& context) override;
};

}  // namespace tsuzurion
