// The ordered rewriters of one conversion, built from its request: counters, variant kanji,
// names, guesses for unread kanji, passport decisions (々 is read by the analysis itself, which
// must keep the kanji and its mark one word). A new rule is a Rewriter in a file of its own, added
// here in its place.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "reading/converter.h"
#include "reading/passport_rewriter.h"
#include "reading/piece_analysis.h"
#include "reading/rewriter.h"

namespace tsuzurion {

class RewriterList : private RewriteContext {
 public:
  RewriterList(const ConvertRequest& request, const ConverterSources& sources);
  // Whether this list was built for a request with the same rules as `request`.
  bool Serves(const ConvertRequest& request) const;

  // Analyses `text` once with `analyser` and runs the rewriters over its segments, in order;
  // false when the analysis gives no reading.
  bool Run(std::u16string_view text, PieceAnalyser& analyser, PieceSegments& piece);
  // Run over the analysis of `text` already in piece.segments (the window of a long line, cut
  // where the piece ends).
  void RunOnAnalysis(std::u16string_view text, PieceAnalyser& analyser, PieceSegments& piece);
  // How much the analysis of `text` must give for these rewriters, when its morphemes are kept (a
  // window of a long line): the passport basis then reads their pronunciations.
  AnalysisDetail DetailFor(std::u16string_view text) const;

 private:
  bool Reanalyse(std::u16string_view text, PieceSegments& piece) override;
  bool AnalyseWords(PieceSegments& piece) override;
  MorphemeAnalyzer* Analyzer() override { return analyser_->Analyzer(); }
  AnalysisDetail DetailFor(std::u16string_view text, std::size_t rewriters) const;
  bool AnalyseAndRewrite(std::u16string_view text, std::size_t rewriters, PieceSegments& piece);
  void Rewrite(std::size_t rewriters, PieceSegments& piece);
  void AddBasis();
  // Whether the passport basis is among the first `rewriters`.
  bool BasisAmong(std::size_t rewriters) const { return basis_ && basis_at_ < rewriters; }

  bool names_;
  bool ranked_;
  bool guess_;
  bool passport_;
  bool spaced_;
  bool segments_;
  std::vector<std::unique_ptr<Rewriter>> rewriters_;
  PassportBasisRewriter* basis_ = nullptr;  // in rewriters_, in passport mode
  std::size_t basis_at_ = 0;
  bool words_forced_ = false;  // while AnalyseWords runs: every analysis gives the words
  PieceAnalyser* analyser_ = nullptr;
  std::size_t running_ = 0;  // the rewriter at work
};

}  // namespace tsuzurion
