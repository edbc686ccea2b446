// Names mode as a rewriter: a piece whose line is a name is read the way the names dictionaries
// register it (reading/names_reader.h); its segments become the parts of the name, each with its
// other readings. Every other piece keeps its segments.
#pragma once

#include "reading/names_reader.h"
#include "reading/names_source.h"
#include "reading/rewriter.h"

namespace tsuzurion {

class NamesRewriter : public Rewriter {
 public:
  // `source` must outlive the rewriter; it loads on the first piece that may be a name.
  NamesRewriter(NamesSource& source, NameAlternatives order) : source_(source), order_(order) {}
  // Only a piece that may be a name is read by its words.
  bool NeedsWords(std::u16string_view text) const override;
  void Rewrite(PieceSegments& piece, RewriteContext& context) override;

 private:
  NamesSource& source_;
  NameAlternatives order_;
  // What the ranking of names made, kept from one piece to the next.
  NameRankingMemo memo_;
};

}  // namespace tsuzurion
