/*
 * Reads results off a piece's segments and readies segments for a new analysis. StartSegments
 * works on Morpheme parts already written, since it derives each source from them. The readers
 * then join the segments' readings, test them for possible ideographs, or swap in one alternative
 * at a time; they leave the piece unchanged.
 */
#include "reading/segments.h"

#include <algorithm>
#include <utility>

#include "text/char_class.h"
#include "text/utf16.h"

namespace tsuzurion {
namespace {

bool IsLineBreak(const Segment& s) {
  return s.between && (s.surface == u"\n" || s.surface == u"\r\n" || s.surface == u"\r");
}

SegmentSource SourceOf(const Morpheme& m) {
  // Tested before known, so text between words is AsTyped whatever its known flag holds.
  if (m.between)
    return SegmentSource::AsTyped;
  return m.known ? SegmentSource::Dictionary : SegmentSource::Unknown;
}

}  // namespace

std::u16string JoinSegmentReadings(const std::vector<Segment>& segments) {
  std::size_t size = 0;
  for (const Segment& s : segments)
    size += s.reading.size();
  std::u16string reading;
  reading.reserve(size);
  for (const Segment& s : segments)
    reading += s.reading;
  return reading;
}

std::u16string PieceReading(const PieceSegments& piece) {
  if (piece.segments.empty())
    return std::u16string(piece.text);
  return JoinSegmentReadings(piece.segments);
}

namespace {

// An ideograph, or a high surrogate, which may start one. Most of a reading is kana, and the
// punctuation of the CJK symbols (U+3000..U+303F, 。、「」) is in nearly every piece: both are
// ruled out by their ranges before the test of the ideographs' own.
bool MayBeIdeograph(char16_t unit) {
  // 々 (U+3005) falls between the two ranges skipped here, so it still reaches IsIdeograph.
  if (unit < 0x2E80 || (unit >= 0x3040 && unit < 0x3400))
    return false;
  // The low surrogate is not examined, so an emoji also gives true: the answer means "may", not
  // "does".
  return IsIdeograph(unit) || IsHighSurrogate(unit);
}

bool AnyMayBeIdeograph(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t unit) { return MayBeIdeograph(unit); });
}

}  // namespace

bool MayHoldUnread(const PieceSegments& piece) {
  if (piece.segments.empty())
    return AnyMayBeIdeograph(piece.text);
  return std::any_of(piece.segments.begin(), piece.segments.end(),
                     [](const Segment& s) { return AnyMayBeIdeograph(s.reading); });
}

std::vector<std::u16string> PieceAlternatives(const PieceSegments& piece, size_t limit) {
  std::vector<std::u16string> lines;
  const std::vector<Segment>& all = piece.segments;
  const bool any =
      std::any_of(all.begin(), all.end(), [](const Segment& s) { return !s.alternatives.empty(); });
  if (!any)
    return lines;
  // Trailing breaks are cut from every line built below; one followed by another segment stays.
  std::size_t count = all.size();
  while (count > 0 && IsLineBreak(all[count - 1]))
    --count;
  for (std::size_t i = 0; i < count; ++i) {
    for (const std::u16string& alternative : all[i].alternatives) {
      if (lines.size() == limit)
        return lines;
      std::u16string line;
      // Readings か, き with alternatives さ for the first and し, す for the second give さき, かし, かす.
      for (std::size_t j = 0; j < count; ++j)
        line += j == i ? alternative : all[j].reading;
      // Changes in different segments can spell the same line; a repeat does not use up the limit.
      if (std::find(lines.begin(), lines.end(), line) == lines.end())
        lines.push_back(std::move(line));
    }
  }
  return lines;
}

void StartSegments(std::vector<Segment>& segments) {
  for (Segment& s : segments) {
    s.source = SourceOf(s);
    s.alternatives.clear();
    s.alignment.clear();
    s.name_blank = false;
    s.uncertain = false;
  }
}

}  // namespace tsuzurion
