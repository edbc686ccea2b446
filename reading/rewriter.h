// A rewriter edits the segments of one piece after its analysis: each rule of the conversion (々 is
// the analyser's own, then counters, variant kanji, names, passport decisions) is one rewriter in
// a file of its own, and the converter runs them in order (reading/rewriters.h).
#pragma once

#include <string_view>

#include "platform/morpheme.h"
#include "reading/segments.h"

namespace tsuzurion {

// What a rewriter may ask of the conversion besides the piece.
class RewriteContext {
 public:
  virtual ~RewriteContext() = default;
  // Analyses `text` (an edit of the piece) and puts it through the rewriters before the one
  // asking; on success the result replaces the piece's segments. False, leaving the piece as it
  // was, when the analysis gives no reading.
  virtual bool Reanalyse(std::u16string_view text, PieceSegments& piece) = 0;
  // The piece, analysed as its reading alone (piece.analysed false), analysed again into its words
  // and put through the rewriters before the one asking, as if no rewriter had let the words go;
  // false, leaving the piece as it was, when that gives no reading.
  virtual bool AnalyseWords(PieceSegments& piece) = 0;
  // The analyser behind the piece's analysis, for rewriters that read parts of it in other ways
  // (names mode's best paths); nullptr when the service offers none.
  virtual MorphemeAnalyzer* Analyzer() = 0;
};

class Rewriter {
 public:
  virtual ~Rewriter() = default;
  // Whether this rewriter needs the parts of speech and pronunciations of `text`'s words.
  virtual bool NeedsDetail(std::u16string_view /*text*/) const { return false; }
  // Whether this rewriter reads or edits the words of `text`; one that reads only the piece's
  // reading (and asks for its words by NeedsDetail where it needs them) lets the analysis give the
  // reading alone, in one segment.
  virtual bool NeedsWords(std::u16string_view /*text*/) const { return true; }
  virtual void Rewrite(PieceSegments& piece, RewriteContext& context) = 0;
};

}  // namespace tsuzurion
