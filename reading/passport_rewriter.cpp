#include "reading/passport_rewriter.h"

#include <string>

namespace tsuzurion {
namespace {

// Whether the piece's reading is `reading`, told without putting it together: most pieces read as
// their basis was decided.
bool ReadsAs(const PieceSegments& piece, std::u16string_view reading) {
  if (piece.segments.empty())
    return piece.text == reading;
  for (const Segment& s : piece.segments) {
    if (!reading.starts_with(s.reading))
      return false;
    reading.remove_prefix(s.reading.size());
  }
  return reading.empty();
}

}  // namespace

void PassportBasisRewriter::Rewrite(PieceSegments& piece, RewriteContext& /*context*/) {
  if (piece.basis_taken)
    return;
  piece.basis_taken = true;
  // Decided now rather than kept: the words as they stand are all the decisions need.
  piece.basis_by_kana = !piece.analysed || piece.segments.empty();
  if (!piece.basis_by_kana)
    DecideFromSegments(piece.segments, piece.decisions);
}

WordListener& PassportBasisRewriter::HearBasisOf(PieceSegments& piece) {
  piece.basis_taken = true;
  piece.basis_by_kana = false;
  piece.decisions.reading.clear();
  piece.decisions.marks.clear();
  piece.decisions.ends.clear();
  hearing_ = &piece.decisions;
  return *this;
}

void PassportBasisRewriter::Heard(std::u16string_view reading, std::u16string_view pronunciation,
                                  std::u16string_view part_of_speech) {
  AppendDecidedWord(*hearing_, reading, pronunciation, part_of_speech);
}

void PassportDecisionRewriter::Rewrite(PieceSegments& piece, RewriteContext& /*context*/) {
  if (piece.basis_by_kana)
    piece.decisions = DecideFromKana(PieceReading(piece));
  else if (!ReadsAs(piece, piece.decisions.reading))
    piece.decisions = FollowEdit(piece.decisions, PieceReading(piece));
  if (names_)
    DecideNamesByKanji(piece.segments, *names_, piece.decisions);
}

}  // namespace tsuzurion
