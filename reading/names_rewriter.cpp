#include "reading/names_rewriter.h"

#include <optional>
#include <utility>
#include <vector>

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

bool NamesRewriter::NeedsWords(std::u16string_view text) const {
  return LineThatMayBeAName(text).has_value();
}

void NamesRewriter::Rewrite(PieceSegments& piece, RewriteContext& context) {
  const std::u16string_view text = piece.text;
  const std::optional<std::u16string_view> may_be_name = LineThatMayBeAName(text);
  if (!may_be_name)
    return;
  const std::u16string_view line = *may_be_name;
  const std::size_t body = line.size();
  const NameIndex& index = source_.Index();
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
