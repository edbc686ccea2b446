#include "reading/segments.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "reading/unread_characters.h"

namespace tsuzurion {
namespace {

PieceSegments OneSegment(std::u16string reading) {
  PieceSegments piece;
  piece.segments.emplace_back().reading = std::move(reading);
  return piece;
}

// MayHoldUnread spares the search for unread characters; it must never miss one. Every code unit
// alone, and an astral kanji, against the search itself.
TEST(SegmentsTest, MayHoldUnreadMissesNoUnreadCharacter) {
  for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
    const std::u16string reading(1, static_cast<char16_t>(unit));
    if (!FindUnreadCharacters(reading).empty()) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(unit));
      SCOPED_TRACE(hex);
      EXPECT_TRUE(MayHoldUnread(OneSegment(reading)));
    }
  }
  EXPECT_TRUE(MayHoldUnread(OneSegment(u"よし\U00020BB7")));
  // The punctuation of nearly every line and the kana hold none.
  EXPECT_FALSE(MayHoldUnread(OneSegment(u"「かな」、カナ。ｶﾅ ABC")));
}

}  // namespace
}  // namespace tsuzurion
