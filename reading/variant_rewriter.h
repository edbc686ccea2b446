// Variant and compatibility kanji read in their standard form (髙橋 → たかはし): where the
// analysis left characters of a piece unread, the piece is analysed again with the standard forms
// of those characters. Readings of everything else stay exactly as they were.
#pragma once

#include "reading/rewriter.h"
#include "reading/variant_kanji.h"

namespace tsuzurion {

class VariantRewriter : public Rewriter {
 public:
  // `source` must outlive the rewriter; its table is read only once a piece needs it.
  explicit VariantRewriter(VariantSource& source) : source_(source) {}
  // The unread characters are found in the piece's reading; a piece analysed again is analysed
  // as the rewriters before and after this one need it.
  bool NeedsWords(std::u16string_view /*text*/) const override { return false; }
  void Rewrite(PieceSegments& piece, RewriteContext& context) override;

 private:
  VariantSource& source_;
};

}  // namespace tsuzurion
