#include "reading/names_rewriter.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "text/char_class.h"
#include "text/utf16.h"

namespace tsuzurion {
namespace {

// The piece's line break: "\n", "\r\n" or "\r" at its end, else nothing.
std::size_t LineBreakLength(std::u16string_view text) {
  if (text.ends_with(u"\r\n"))
    return 2;
  return text.ends_with(u'\n') || text.ends_with(u'\r') ? 1 : 0;
}

Segment SegmentOf(NamePart&& part) {
  Segment s;
  s.surface = std::move(part.surface);
  s.reading = std::move(part.reading);
  s.alternatives = std::move(part.alternatives);
  s.alignment = std::move(part.pieces);
  s.name_blank = part.blank;
  s.uncertain = part.uncertain;
  s.between = part.blank;
  if (part.blank)
    s.source = SegmentSource::AsTyped;
  else
    s.source = part.guessed ? SegmentSource::Guess : SegmentSource::NamesSource;
  return s;
}

// The piece without its line break, when it may be a name.
std::optional<std::u16string_view> LineThatMayBeAName(std::u16string_view text) {
  const std::u16string_view line = text.substr(0, text.size() - LineBreakLength(text));
  if (line.empty() || PlainlyNotAName(line))
    return std::nullopt;
  return line;
}

}  // namespace

// Only the kanji KANJIDIC lacks are folded: the sources list names in the forms it covers, old
// ones too (渡邊, 龍馬), and the variants are loaded only for a name that needs them.
std::u16string NamesRewriter::InListedForm(std::u16string_view line) {
  const KanjiTable& kanji = source_.Kanji();
  if (kanji.Empty())
    return std::u16string(line);  // without KANJIDIC nothing tells which kanji to fold
  std::u16string unread;
  for (size_t at = 0; at < line.size();) {
    const auto [c, units] = CodePointAt(line, at);
    if (IsKanji(c) && !kanji.InKanjidic(c))
      unread += line.substr(at, units);
    at += units;
  }
  return unread.empty() ? std::u16string(line) : FoldVariants(line, variants_.Table(), unread);
}

bool NamesRewriter::NeedsWords(std::u16string_view text) const {
  return LineThatMayBeAName(text).has_value();
}

void NamesRewriter::Rewrite(PieceSegments& piece, RewriteContext& context) {
  const std::u16string_view text = piece.text;
  const std::optional<std::u16string_view> may_be_name = LineThatMayBeAName(text);
  if (!may_be_name)
    return;
  const std::size_t body = may_be_name->size();
  const NameIndex& index = source_.Index();
  // The parts' surfaces are the names as read, in standard forms, as the variant rule leaves
  // the words of other pieces.
  const std::u16string line = InListedForm(*may_be_name);
  std::optional<std::vector<NamePart>> parts =
      ReadName(line, index, context.Analyzer(), order_, &source_.Kanji(), &memo_);
  if (!parts)
    return;
  piece.segments.clear();
  for (NamePart& part : *parts)
    piece.segments.push_back(SegmentOf(std::move(part)));
  if (body < text.size()) {
    Segment& end = piece.segments.emplace_back();
    end.surface = end.reading = text.substr(body);
    end.between = true;
  }
}

}  // namespace tsuzurion
