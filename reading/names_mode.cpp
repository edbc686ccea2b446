/*
 * Finds the name under a position in the reading pane and describes the readings it can take.
 * ReadNameAt pairs the pane's line with the input line of the same number, reads that line as a
 * name and lets NameSpanAt match the result against the pane. NameChoicesAt returns just the span,
 * while NameReadingsAt also looks up who lists each reading. ChoiceSourcesLabel and ChoicesTitle
 * turn those results into menu text.
 */
#include "reading/names_mode.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

namespace tsuzurion {
namespace {

// Where the line starting at `start` ends, before its line break.
size_t LineEnd(std::u16string_view text, size_t start) {
  // For "あ\r\nい" and start 0 this gives 1. The check against start keeps an empty line from
  // looking at the break before it.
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
  // A position on a line break belongs to the line it ends, and one past the text to the last
  // line. In "さとう\nひなた" position 5 gives number 1 and start 4.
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
    // Fewer lines than asked for gives an empty view, which ReadNameAt treats like an empty line.
    if (start == std::u16string_view::npos)
      return {};
    ++start;
  }
  return text.substr(start, LineEnd(text, start) - start);
}

// The line under `position` read as a name, and the name there.
struct NameAt {
  std::vector<NamePart> parts;
  // After ReadNameAt its start counts from the beginning of the pane, not of the line; its part is
  // an index into parts.
  NameSpan span;
};

std::optional<NameAt> ReadNameAt(const std::u16string& input, const std::u16string& readings,
                                 size_t position, IFELanguageFactory& factory,
                                 NamesSource& source) {
  size_t number = 0;
  const auto [start, length] = LineAt(readings, position, number);
  const std::u16string_view line = LineNumbered(input, number);
  // Tested before the service is created, so a line of prose does not start one.
  if (line.empty() || PlainlyNotAName(line))
    return std::nullopt;
  std::u16string error;
  const std::unique_ptr<IFELanguage> service = factory.Create(error);
  if (!service)
    return std::nullopt;
  // With the kanji table passed, ReadName ranks the readings by it and the index; if the index is
  // empty, the analyser's best paths decide instead.
  std::optional<std::vector<NamePart>> parts = ReadName(line, source.Index(), service->Morphemes(),
                                                        NameAlternatives::Ranked, &source.Kanji());
  if (!parts)
    return std::nullopt;
  // Also nullopt when the name has no reading besides the one in the pane, so such a name gets no
  // menu.
  std::optional<NameSpan> span =
      NameSpanAt(*parts, std::u16string_view(readings).substr(start, length), position - start);
  if (!span)
    return std::nullopt;
  // NameSpanAt counts from the start of the line; callers cut from the whole pane.
  span->start += start;
  return NameAt{std::move(*parts), std::move(*span)};
}

NameReadingChoice ChoiceOf(std::u16string reading, const std::vector<NameReading>& listed,
                           const NameIndex& index) {
  NameReadingChoice choice;
  const auto found = std::find_if(listed.begin(), listed.end(),
                                  [&](const NameReading& r) { return r.reading == reading; });
  // A listed reading carries its sources and types; an unlisted one is the analyser's if the index
  // is empty, otherwise a guess. At most one of the three outcomes is set.
  if (found != listed.end()) {
    choice.sources = found->kinds;
    choice.types = found->types;
  } else if (index.Empty()) {
    choice.analyser = true;
  } else {
    // The ranking offers the readings the sources list and, past them, its guesses.
    choice.guessed = true;
  }
  // Moved only now, since the search above compares against it.
  choice.reading = std::move(reading);
  return choice;
}

void AppendJoined(std::u16string& label, std::u16string_view item, bool& first) {
  if (!first)
    label += u'・';
  label += item;
  first = false;
}

}  // namespace

std::optional<NameSpan> NameChoicesAt(const std::u16string& input, const std::u16string& readings,
                                      size_t position, IFELanguageFactory& factory,
                                      NamesSource& source) {
  std::optional<NameAt> at = ReadNameAt(input, readings, position, factory, source);
  if (!at)
    return std::nullopt;
  return std::move(at->span);
}

std::optional<NameReadingChoices> NameReadingsAt(const std::u16string& input,
                                                 const std::u16string& readings, size_t position,
                                                 IFELanguageFactory& factory, NamesSource& source) {
  std::optional<NameAt> at = ReadNameAt(input, readings, position, factory, source);
  if (!at)
    return std::nullopt;
  // NameSpanAt picks an existing part that is not blank, so the index is in range.
  const NamePart& part = at->parts[at->span.part];
  const NameIndex& index = source.Index();
  const std::vector<NameReading> listed = index.Lookup(part.surface);
  const std::u16string_view current =
      std::u16string_view(readings).substr(at->span.start, at->span.length);
  NameReadingChoices choices{at->span.start, at->span.length, part.surface, part.role, {}};
  const auto add = [&](const std::u16string& reading) {
    choices.readings.push_back(ChoiceOf(reading, listed, index));
    // The pane's text was matched with one of this part's readings, so one of those added below is
    // marked.
    choices.readings.back().current = reading == current;
  };
  add(part.reading);
  for (const std::u16string& alternative : part.alternatives)
    add(alternative);
  return choices;
}

std::u16string ChoiceSourcesLabel(const NameReadingChoice& choice) {
  // Guessed and analyser readings have no source bits, so they are answered before the tables are
  // used.
  if (choice.guessed)
    return u"推測（漢字ごと）";
  if (choice.analyser)
    return u"MeCab";
  struct Named {
    unsigned bit;
    std::u16string_view name;
  };
  // SKK's general list only ranks the readings the others list: it is no source of names here.
  static constexpr Named kSources[] = {{kPersonNames, u"SKK 人名"},
                                       {kPlaceNames, u"SKK 地名"},
                                       {kFullNames, u"SKK 氏名"},
                                       {kEnamdictNames, u"ENAMDICT"}};
  static constexpr Named kTypes[] = {
      {kListedSurname, u"姓"},    {kListedGiven, u"名"},          {kListedFemale, u"女性名"},
      {kListedMale, u"男性名"},   {kListedPlace, u"地名"},        {kListedStation, u"駅名"},
      {kListedFullName, u"氏名"}, {kListedUnclassified, u"人名"},
  };
  std::u16string label;
  bool first = true;
  // The table's order is the label's order, and a source bit without a row adds no text.
  for (const Named& source : kSources) {
    if (choice.sources & source.bit)
      AppendJoined(label, source.name, first);
  }
  std::u16string types;
  first = true;
  // 女性名 and 男性名 say 名 already, and SKK 地名 alone says 地名.
  uint16_t types_shown = choice.types;
  // A reading listed as both given and female shows 女性名 alone.
  if (types_shown & (kListedFemale | kListedMale))
    types_shown &= ~kListedGiven;
  // An exact comparison, not a bit test: if another source lists the reading too, 地名 stays among
  // the types.
  if (choice.sources == kPlaceNames)
    types_shown &= ~kListedPlace;
  for (const Named& type : kTypes) {
    if (types_shown & type.bit)
      AppendJoined(types, type.name, first);
  }
  // The types are joined apart from the sources so that the brackets appear only when there is
  // something to put in them.
  if (!types.empty())
    label += u"（" + types + u"）";
  return label;
}

std::u16string ChoicesTitle(const NameReadingChoices& choices) {
  std::u16string title = choices.surface;
  // Any other role adds nothing, leaving the surface alone before の読み.
  if (choices.role == NameRole::Family)
    title += u"（姓）";
  else if (choices.role == NameRole::Given)
    title += u"（名）";
  return title + u"の読み";
}

}  // namespace tsuzurion
