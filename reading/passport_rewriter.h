// Passport mode over the segments: which う and お lengthen a vowel, decided from the words of the
// analysis (reading/passport.h) and carried to the final reading. The decisions are taken where
// the rewriters put the basis in the list; where a later rewriter changed a word's reading, the
// changed part takes the kana rule (FollowEdit).
#pragma once

#include "reading/names_source.h"
#include "reading/rewriter.h"

namespace tsuzurion {

// Decides over the piece's segments as they stand: the basis of its decisions (once per piece).
class PassportBasisRewriter : public Rewriter {
 public:
  bool NeedsDetail(std::u16string_view /*text*/) const override { return true; }
  void Rewrite(PieceSegments& piece, RewriteContext& context) override;
};

// Carries the basis' decisions to the piece's final reading; in names mode the names the names
// sources read are then decided over their kanji.
class PassportDecisionRewriter : public Rewriter {
 public:
  // `names`: names mode's source, which must outlive the rewriter; nullptr outside names mode.
  explicit PassportDecisionRewriter(NamesSource* names = nullptr) : names_(names) {}
  void Rewrite(PieceSegments& piece, RewriteContext& context) override;

 private:
  NamesSource* names_;
};

}  // namespace tsuzurion
