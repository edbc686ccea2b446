#include "reading/rewriters.h"

#include <algorithm>
#include <utility>

#include "reading/counter_rewriter.h"
#include "reading/guess_rewriter.h"
#include "reading/names_rewriter.h"
#include "reading/passport_rewriter.h"
#include "reading/variant_rewriter.h"

namespace tsuzurion {

// Names mode decides the long vowels from the analysis as the analyser gave it; otherwise from the
// counters' readings, so that only what the variant kanji changed takes the kana rule.
RewriterList::RewriterList(const ConvertRequest& request, const ConverterSources& sources)
    : names_(request.names),
      ranked_(request.ranked_alternatives),
      guess_(request.guess_unread || request.names),
      passport_(request.passport),
      spaced_(request.spaced),
      segments_(request.segments) {
  if (passport_ && names_)
    AddBasis();
  rewriters_.push_back(std::make_unique<CounterRewriter>());
  if (passport_ && !names_)
    AddBasis();
  rewriters_.push_back(std::make_unique<VariantRewriter>(sources.variants));
  if (names_) {
    rewriters_.push_back(std::make_unique<NamesRewriter>(
        sources.names, sources.variants,
        ranked_ ? NameAlternatives::Ranked : NameAlternatives::Listed));
  }
  if (guess_)
    rewriters_.push_back(std::make_unique<GuessRewriter>(sources.names));
  if (passport_)
    rewriters_.push_back(
        std::make_unique<PassportDecisionRewriter>(names_ ? &sources.names : nullptr));
}

void RewriterList::AddBasis() {
  auto basis = std::make_unique<PassportBasisRewriter>();
  basis_ = basis.get();
  basis_at_ = rewriters_.size();
  rewriters_.push_back(std::move(basis));
}

bool RewriterList::Serves(const ConvertRequest& request) const {
  return request.names == names_ && request.passport == passport_ && request.spaced == spaced_ &&
         request.segments == segments_ && (!names_ || request.ranked_alternatives == ranked_) &&
         (request.guess_unread || request.names) == guess_;
}

bool RewriterList::Run(std::u16string_view text, PieceAnalyser& analyser, PieceSegments& piece) {
  analyser_ = &analyser;
  piece.basis_taken = false;
  return AnalyseAndRewrite(text, rewriters_.size(), piece);
}

AnalysisDetail RewriterList::DetailFor(std::u16string_view text) const {
  const AnalysisDetail detail = DetailFor(text, rewriters_.size());
  return detail == AnalysisDetail::WholeReading && basis_ ? AnalysisDetail::Full : detail;
}

// The blanks of --spaced come from the parts of speech; segments asked for carry them. The
// passport basis reads the words' pronunciations: from the segments where they are kept, else as
// the reading is made.
AnalysisDetail RewriterList::DetailFor(std::u16string_view text, std::size_t rewriters) const {
  if ((spaced_ && !names_) || segments_)
    return AnalysisDetail::Full;
  for (std::size_t i = 0; i < rewriters; ++i) {
    if (rewriters_[i]->NeedsDetail(text))
      return AnalysisDetail::Full;
  }
  // A text analysed again goes on to the rewriters after the one asking, which may read its words.
  const bool words = words_forced_ ||
                     std::any_of(rewriters_.begin(), rewriters_.end(),
                                 [&](const auto& rewriter) { return rewriter->NeedsWords(text); });
  if (!words)
    return AnalysisDetail::WholeReading;
  return BasisAmong(rewriters) ? AnalysisDetail::Full : AnalysisDetail::Readings;
}

bool RewriterList::AnalyseAndRewrite(std::u16string_view text, std::size_t rewriters,
                                     PieceSegments& piece) {
  const AnalysisDetail detail = DetailFor(text, rewriters);
  WordListener* words = nullptr;
  if (detail == AnalysisDetail::WholeReading && BasisAmong(rewriters) && !piece.basis_taken &&
      analyser_->Analyzer())
    words = &basis_->HearBasisOf(piece);
  if (!analyser_->Analyse(text, detail, piece, words))
    return false;
  Rewrite(rewriters, piece);
  return true;
}

void RewriterList::RunOnAnalysis(std::u16string_view text, PieceAnalyser& analyser,
                                 PieceSegments& piece) {
  analyser_ = &analyser;
  piece.basis_taken = false;
  piece.text = text;
  piece.analysed = true;
  StartSegments(piece.segments);
  Rewrite(rewriters_.size(), piece);
}

void RewriterList::Rewrite(std::size_t rewriters, PieceSegments& piece) {
  const std::size_t outer = running_;
  for (std::size_t i = 0; i < rewriters; ++i) {
    running_ = i;
    rewriters_[i]->Rewrite(piece, *this);
  }
  running_ = outer;
}

bool RewriterList::Reanalyse(std::u16string_view text, PieceSegments& piece) {
  PieceSegments again;
  again.basis_taken = true;  // the basis stays the first analysis'
  if (!AnalyseAndRewrite(text, running_, again) || PieceReading(again).empty())
    return false;
  piece.segments = std::move(again.segments);
  piece.analysed = again.analysed;
  return true;
}

bool RewriterList::AnalyseWords(PieceSegments& piece) {
  const bool outer = words_forced_;
  words_forced_ = true;
  PieceSegments again;
  again.basis_taken = true;  // the basis stays the first analysis'
  const bool read = AnalyseAndRewrite(piece.text, running_, again) && !PieceReading(again).empty();
  words_forced_ = outer;
  if (!read)
    return false;
  piece.segments = std::move(again.segments);
  piece.analysed = again.analysed;
  return true;
}

}  // namespace tsuzurion
