#include "reading/names_mode.h"

#include <algorithm>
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

NamesReadingService::NamesReadingService(std::unique_ptr<IFELanguage> inner, NamesSource& source,
                                         NameAlternatives alternatives)
    : inner_(std::move(inner)), source_(source), order_(alternatives) {}

// Runs of lines that are no names go to the service together, so ordinary text is read as the
// service reads it.
FeStatus NamesReadingService::GetPhonetic(const std::u16string& piece, int start, int length,
                                          std::u16string& reading) {
  const size_t from = start > 0 ? static_cast<size_t>(start - 1) : 0;
  const std::u16string text =
      length < 0 ? piece.substr(std::min(from, piece.size()))
                 : piece.substr(std::min(from, piece.size()), static_cast<size_t>(length));
  const NameIndex* index = nullptr;
  reading.clear();
  std::u16string ordinary;
  const auto flush = [&] {
    if (ordinary.empty())
      return true;
    std::u16string part;
    if (inner_->GetPhonetic(ordinary, 1, -1, part) != FeStatus::Ok || part.empty())
      return false;
    reading += part;
    ordinary.clear();
    return true;
  };
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(u'\n', at);
    end = end == std::u16string::npos ? text.size() : end + 1;
    size_t body = end;
    if (body > at && text[body - 1] == u'\n')
      --body;
    if (body > at && text[body - 1] == u'\r')
      --body;
    const std::u16string_view line = std::u16string_view(text).substr(at, body - at);
    const std::u16string_view line_end = std::u16string_view(text).substr(body, end - body);
    at = end;
    std::optional<std::vector<NamePart>> parts;
    if (!line.empty() && !PlainlyNotAName(line)) {
      if (!index)
        index = &source_.Index();
      parts = ReadName(line, *index, inner_->Morphemes(), order_, &source_.Kanji());
    }
    if (!parts) {
      ordinary.append(line).append(line_end);
      continue;
    }
    if (!flush()) {
      reading.clear();
      return FeStatus::Ok;
    }
    reading += JoinNameReadings(*parts);
    reading.append(line_end);
    for (std::u16string& alternative : LineAlternatives(*parts))
      alternatives_.push_back(std::move(alternative));
  }
  if (!flush())
    reading.clear();
  return FeStatus::Ok;
}

NamesReadingFactory::NamesReadingFactory(IFELanguageFactory& inner, NamesSource& source,
                                         NameAlternatives alternatives)
    : inner_(inner), source_(source), alternatives_(alternatives) {}

std::unique_ptr<IFELanguage> NamesReadingFactory::Create(std::u16string& error) {
  std::unique_ptr<IFELanguage> inner = inner_.Create(error);
  if (!inner)
    return nullptr;
  return std::make_unique<NamesReadingService>(std::move(inner), source_, alternatives_);
}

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
