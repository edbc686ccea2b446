// Passport mode over the segments: which う and お lengthen a vowel, decided from the words of the
// analysis (reading/passport.h) and carried to the final reading. The decisions are taken where
// the rewriters put the basis in the list; where a later rewriter changed a word's reading, the
// changed part takes the kana rule (FollowEdit).
#pragma once

#include "reading/names_source.h"
#include "reading/rewriter.h"

namespace tsuzurion {

// Decides over the piece's segments as they stand: the basis of its decisions (once per piece).
// Where no rewriter needs the piece's words, the basis is taken from them as the analysis reads
// them (HearBasisOf), and the analysis gives the reading alone.
class PassportBasisRewriter : public Rewriter, private WordListener {
 public:
  bool NeedsWords(std::u16string_view /*text*/) const override { return false; }
  void Rewrite(PieceSegments& piece, RewriteContext& context) override;
  // Takes the basis of `piece` from the words told to the listener returned, in order; the piece
  // must outlive the listening.
  WordListener& HearBasisOf(PieceSegments& piece);

 private:
  void Heard(std::u16string_view reading, std::u16string_view pronunciation,
             std::u16string_view part_of_speech) override;

  PassportDecisions* hearing_ = nullptr;
};

// Carries the basis' decisions to the piece's final reading; in names mode the names the names
// sources read are then decided over their kanji.
class PassportDecisionRewriter : public Rewriter {
 public:
  // `names`: names mode's source, which must outlive the rewriter; nullptr outside names mode.
  explicit PassportDecisionRewriter(NamesSource* names = nullptr) : names_(names) {}
  bool NeedsWords(std::u16string_view /*text*/) const override { return false; }
  void Rewrite(PieceSegments& piece, RewriteContext& context) override;

 private:
  NamesSource* names_;
};

}  // namespace tsuzurion
