#include "reading/passport_rewriter.h"

#include <string>

namespace tsuzurion {

void PassportBasisRewriter::Rewrite(PieceSegments& piece, RewriteContext& /*context*/) {
  if (piece.basis_taken)
    return;
  piece.basis_taken = true;
  // Decided now rather than kept: the words as they stand are all the decisions need.
  piece.basis_by_kana = !piece.analysed || piece.segments.empty();
  if (!piece.basis_by_kana)
    DecideFromSegments(piece.segments, piece.decisions);
}

void PassportDecisionRewriter::Rewrite(PieceSegments& piece, RewriteContext& /*context*/) {
  const std::u16string reading = PieceReading(piece);
  if (piece.basis_by_kana)
    piece.decisions = DecideFromKana(reading);
  if (piece.decisions.reading != reading)
    piece.decisions = FollowEdit(piece.decisions, reading);
  if (names_)
    DecideNamesByKanji(piece.segments, *names_, piece.decisions);
}

}  // namespace tsuzurion
