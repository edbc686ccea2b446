#include "reading/names_mode.h"

#include <memory>
#include <string_view>
#include <utility>

namespace tsuzurion {
namespace {

// Where the line starting at `start` ends, before its line break.
size_t LineEnd(std::u16string_view text, size_t start) {
  size_t end = text.find(u'\n', start);
  if (end == std::u16string_view::npos)
    end = text.size();
  if (end > start && text[end - 1] == u'\r')
    --end;
  return end;
}

// The line of `text` holding `position`: its start and length, without the line break.
std::pair<size_t, size_t> LineAt(std::u16string_view text, size_t position, size_t& number) {
  number = 0;
  size_t start = 0;
  for (size_t i = 0; i < position && i < text.size(); ++i) {
    if (text[i] == u'\n') {
      ++number;
      start = i + 1;
    }
  }
  return {start, LineEnd(text, start) - start};
}

std::u16string_view LineNumbered(std::u16string_view text, size_t number) {
  size_t start = 0;
  for (; number > 0; --number) {
    start = text.find(u'\n', start);
    if (start == std::u16string_view::npos)
      return {};
    ++start;
  }
  return text.substr(start, LineEnd(text, start) - start);
}

}  // namespace

std::optional<NameSpan> NameChoicesAt(const std::u16string& input, const std::u16string& readings,
                                      size_t position, IFELanguageFactory& factory,
                                      NamesSource& source) {
  size_t number = 0;
  const auto [start, length] = LineAt(readings, position, number);
  const std::u16string_view line = LineNumbered(input, number);
  if (line.empty() || PlainlyNotAName(line))
    return std::nullopt;
  std::u16string error;
  const std::unique_ptr<IFELanguage> service = factory.Create(error);
  if (!service)
    return std::nullopt;
  const std::optional<std::vector<NamePart>> parts = ReadName(
      line, source.Index(), service->Morphemes(), NameAlternatives::Ranked, &source.Kanji());
  if (!parts)
    return std::nullopt;
  std::optional<NameSpan> span =
      NameSpanAt(*parts, std::u16string_view(readings).substr(start, length), position - start);
  if (span)
    span->start += start;
  return span;
}

}  // namespace tsuzurion
