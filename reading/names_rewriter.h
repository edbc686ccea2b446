// Names mode as a rewriter: a piece whose line is a name is read the way the names dictionaries
// register it (reading/names_reader.h); its segments become the parts of the name, each with its
// other readings. A variant kanji no KANJIDIC line covers is read in its standard form (髙橋
// as 高橋), as the sources list the name. Every other piece keeps its segments.
#pragma once

#include "reading/names_reader.h"
#include "reading/names_source.h"
#include "reading/rewriter.h"
#include "reading/variant_kanji.h"

namespace tsuzurion {

class NamesRewriter : public Rewriter {
 public:
  // `source` and `variants` must outlive the rewriter; the source loads on the first piece that
  // may be a name, the variants on the first name that holds a kanji KANJIDIC does not cover.
  NamesRewriter(NamesSource& source, VariantSource& variants, NameAlternatives order)
      : source_(source), variants_(variants), order_(order) {}
  // Only a piece that may be a name is read by its words.
  bool NeedsWords(std::u16string_view text) const override;
  void Rewrite(PieceSegments& piece, RewriteContext& context) override;

 private:
  // `line` with the kanji KANJIDIC does not cover in their standard forms, where they have one.
  std::u16string InListedForm(std::u16string_view line);

  NamesSource& source_;
  VariantSource& variants_;
  NameAlternatives order_;
  // What the ranking of names made, kept from one piece to the next.
  NameRankingMemo memo_;
};

}  // namespace tsuzurion
