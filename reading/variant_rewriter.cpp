#include "reading/variant_rewriter.h"

#include <string>

#include "reading/unread_characters.h"

namespace tsuzurion {

// Folding only what was left unread keeps every reading the analyser already gets right (a kanji
// it knows in its old form, 渡邊, 龍馬) and costs a second analysis only where it helps: the text
// it analyses is another text.
void VariantRewriter::Rewrite(PieceSegments& piece, RewriteContext& context) {
  if (!MayHoldUnread(piece))
    return;
  const std::u16string reading = PieceReading(piece);
  if (reading.empty())
    return;
  const std::u16string unread = FindUnreadCharacters(reading);
  if (unread.empty())
    return;
  const std::u16string folded = FoldVariants(piece.text, source_.Table(), unread);
  if (folded == piece.text)
    return;
  if (!context.Reanalyse(folded, piece))
    return;
  // The words that hold a standard form put in for a variant read by this rule.
  const std::u16string standards = FoldVariants(unread, source_.Table());
  for (Segment& s : piece.segments) {
    if (!s.between && s.surface.find_first_of(standards) != std::u16string::npos)
      s.source = SegmentSource::Rule;
  }
}

}  // namespace tsuzurion
