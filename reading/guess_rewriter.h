// Guessed readings for kanji nothing reads: after the other rewriters, the kanji a segment's
// reading still holds as typed are read kanji by kanji from KANJIDIC's on, kun and name readings,
// ranked by how often the sources' names take each, with the sound changes of compounds. Such a
// segment's source is SegmentSource::Guess. On in names mode and by the request's guess_unread.
#pragma once

#include <string>
#include <string_view>

#include "reading/names_source.h"
#include "reading/rewriter.h"
#include "sources/kanji_table.h"

namespace tsuzurion {

// Where a run of unread kanji stands: a compound's kanji take their on readings first; a kanji
// standing alone between kana takes a kun reading that is a word by itself (鑢 やすり) first.
enum class GuessContext { Compound, Alone };

// The likeliest reading of `run` (kanji written together, 々 repeating the one before) built from
// `table`: each kanji's reading, then the sound changes between them (学校 がく+こう → がっこう,
// 鉄砲 てつ+ほう → てっぽう, a kun second part voiced: 蟇蛙 ひきがえる). Empty when a character has
// no reading in `table`. `following`: the kana after the run, whose first may begin a kun reading's
// inflection (援けに: たす.ける → たす).
std::u16string GuessWordReading(std::u16string_view run, const KanjiTable& table,
                                GuessContext context, std::u16string_view following = {});

class GuessRewriter : public Rewriter {
 public:
  // `source` must outlive the rewriter; its kanji readings load on the first unread kanji.
  explicit GuessRewriter(NamesSource& source) : source_(source) {}
  // The words are asked for (RewriteContext::AnalyseWords) only where a kanji is left unread.
  bool NeedsWords(std::u16string_view /*text*/) const override { return false; }
  void Rewrite(PieceSegments& piece, RewriteContext& context) override;

 private:
  NamesSource& source_;
};

}  // namespace tsuzurion
