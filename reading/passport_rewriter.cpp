#include "reading/passport_rewriter.h"

#include <string>

namespace tsuzurion {

void PassportBasisRewriter::Rewrite(PieceSegments& piece, RewriteContext& /*context*/) {
  if (piece.basis_taken)
    return;
  piece.basis_taken = true;
  if (piece.analysed)
    piece.decision_basis = piece.segments;
  else
    piece.decision_basis.clear();
}

void PassportDecisionRewriter::Rewrite(PieceSegments& piece, RewriteContext& /*context*/) {
  const std::u16string reading = PieceReading(piece);
  if (piece.decision_basis.empty())
    piece.decisions = DecideFromKana(reading);
  else
    DecideFromSegments(piece.decision_basis, piece.decisions);
  if (piece.decisions.reading != reading)
    piece.decisions = FollowEdit(piece.decisions, reading);
  if (names_)
    DecideNamesByKanji(piece.segments, *names_, piece.decisions);
}

}  // namespace tsuzurion
