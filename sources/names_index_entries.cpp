// Adding entries while the names index is built: the SKK dictionaries' lines (`よみ /候補;注釈/…/`,
// the note's 姓 and 名 saying the kind of name, every candidate of the full names' list a person)
// and ENAMDICT's (`漢字 [よみ] /(s,p) Romaji/`, its tags saying the kinds and a date a known
// person), each candidate and reading put in the pool and a record of them kept for Finish.

#include "sources/names_index.h"

#include <algorithm>
#include <limits>

#include "text/utf16.h"

namespace tsuzurion {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

bool IsKeyCharacter(char16_t c) {
  return (c >= u'\u3041' && c <= u'\u3096') || c == u'ー';
}

bool IsReading(std::u16string_view text) {
  return !text.empty() && text.size() <= 0xFF &&
         std::all_of(text.begin(), text.end(), IsKeyCharacter);
}

// The kind of name an SKK person-names note states: "姓", "名", "人名 姓"; 人名 alone says neither.
uint16_t SkkNoteTypes(std::u16string_view note) {
  uint16_t types = 0;
  for (size_t i = 0; i < note.size(); ++i) {
    if (note[i] == u'姓')
      types |= kListedSurname;
    else if (note[i] == u'名' && (i == 0 || note[i - 1] != u'人'))
      types |= kListedGiven;
  }
  return types;
}

// ENAMDICT's tag for a kind of name; 0 for the kinds that are not a person's or a place's.
uint16_t EnamdictTagType(std::u16string_view tag) {
  struct Tag {
    std::u16string_view name;
    uint16_t type;
  };
  static constexpr Tag kTags[] = {
      {u"s", kListedSurname},      {u"g", kListedGiven},    {u"f", kListedFemale},
      {u"m", kListedMale},         {u"p", kListedPlace},    {u"st", kListedStation},
      {u"u", kListedUnclassified}, {u"h", kListedFullName},
  };
  for (const Tag& t : kTags) {
    if (t.name == tag)
      return t.type;
  }
  return 0;
}

// The tags of every sense of an entry: "/(s,p) Oya/(g) Hiroshi/".
uint16_t EnamdictTypes(std::u16string_view senses) {
  uint16_t types = 0;
  size_t at = 0;
  while ((at = senses.find(u"/(", at)) != std::u16string_view::npos) {
    at += 2;
    const size_t close = senses.find(u')', at);
    if (close == std::u16string_view::npos)
      break;
    const std::u16string_view tags = senses.substr(at, close - at);
    size_t start = 0;
    while (start <= tags.size()) {
      const size_t comma = std::min(tags.find(u',', start), tags.size());
      types |= EnamdictTagType(tags.substr(start, comma - start));
      start = comma + 1;
    }
    at = close + 1;
  }
  return types;
}

}  // namespace

uint32_t NameIndex::Intern(std::u16string_view text) {
  const size_t at = owned_pool_.size();
  owned_pool_ += text;
  pool_ = owned_pool_;
  return static_cast<uint32_t>(at);
}

void NameIndex::Add(std::u16string_view candidate, uint32_t reading, uint8_t reading_length,
                    uint16_t rank, uint8_t kind, uint16_t types) {
  if (last_candidate_length_ != candidate.size() ||
      pool_.substr(last_candidate_, last_candidate_length_) != candidate) {
    last_candidate_ = Intern(candidate);
    last_candidate_length_ = static_cast<uint32_t>(candidate.size());
  }
  const bool words = kind == kSkkWords;
  const Record record{
      last_candidate_,
      reading,
      static_cast<uint8_t>(types),
      0,
      words ? uint16_t{kUnranked} : rank,
      static_cast<uint8_t>(candidate.size()),
      reading_length,
      kind,
      words ? static_cast<uint8_t>(std::min<int>(rank, kNoWordsRank - 1)) : kNoWordsRank,
      0,
      0,
      0,
      0};
  building_.push_back(Building{record, static_cast<uint32_t>(building_.size()), 0});
  max_candidate_length_ = std::max(max_candidate_length_, candidate.size());
}

size_t NameIndex::AddDictionary(std::u16string_view text, NameFileKind kind) {
  if (owned_pool_.size() + text.size() > std::numeric_limits<uint32_t>::max() / 2)
    return 0;
  size_t taken = 0;
  ForEachLine(text, [&](std::u16string_view line) { AddSkkLine(line, kind, taken); });
  return taken;
}

void NameIndex::AddSkkLine(std::u16string_view line, NameFileKind kind, size_t& taken) {
  if (line.empty() || line[0] == u';' || line.find(kReplacement) != std::u16string_view::npos)
    return;
  const size_t space = line.find(u' ');
  if (space == 0 || space == std::u16string_view::npos)
    return;
  const std::u16string_view key = line.substr(0, space);
  if (!IsReading(key) || space + 1 >= line.size() || line[space + 1] != u'/')
    return;
  uint32_t reading = 0;
  bool interned = false;
  uint16_t rank = 0;
  size_t at = space + 2;  // just after the opening '/'
  while (at < line.size()) {
    const size_t slash = line.find(u'/', at);
    if (slash == std::u16string_view::npos)
      break;  // a candidate without its closing '/' is cut
    const std::u16string_view entry = line.substr(at, slash - at);
    at = slash + 1;
    const size_t semicolon = std::min(entry.find(u';'), entry.size());
    const std::u16string_view candidate = entry.substr(0, semicolon);
    if (candidate.empty() || candidate[0] == u'(' ||
        candidate.find(u'#') != std::u16string_view::npos || candidate.size() > 0xFF)
      continue;
    if (!interned) {
      reading = Intern(key);
      interned = true;
    }
    const uint16_t types = kind == kPlaceNames  ? uint16_t{kListedPlace}
                           : kind == kFullNames ? uint16_t{kListedFullName}
                                                : SkkNoteTypes(entry.substr(semicolon));
    // The list of rarer kanji reads single kanji; only what its notes call a name is one.
    if (kind == kRareKanjiFile && (types == 0 || CodePointCount(candidate) < 2))
      continue;
    // A spelling of a full name is one person's; its place among the others ranks nothing.
    const uint16_t place = kind == kFullNames ? uint16_t{kUnranked} : rank;
    Add(candidate, reading, static_cast<uint8_t>(key.size()), place, kind, types);
    ++taken;
    if (rank == std::numeric_limits<uint16_t>::max() - 1)
      break;
    ++rank;
  }
}

size_t NameIndex::AddEnamdict(std::u16string_view text) {
  if (owned_pool_.size() + text.size() > std::numeric_limits<uint32_t>::max() / 2)
    return 0;
  size_t taken = 0;
  ForEachLine(text, [&](std::u16string_view line) { AddEnamdictLine(line, taken); });
  return taken;
}

void NameIndex::AddEnamdictLine(std::u16string_view line, size_t& taken) {
  if (line.find(kReplacement) != std::u16string_view::npos)
    return;
  const size_t space = line.find(u' ');
  if (space == 0 || space == std::u16string_view::npos || space > 0xFF)
    return;
  const std::u16string_view candidate = line.substr(0, space);
  if (line.substr(space).rfind(u" [", 0) != 0)
    return;  // a name written in kana only: it reads as it is written
  const size_t close = line.find(u']', space + 2);
  if (close == std::u16string_view::npos)
    return;
  const std::u16string_view reading = line.substr(space + 2, close - space - 2);
  if (!IsReading(reading) || std::all_of(candidate.begin(), candidate.end(), IsKeyCharacter))
    return;
  const uint16_t types = EnamdictTypes(line.substr(close + 1));
  if (types == 0)
    return;
  const uint32_t at = Intern(reading);
  const std::u16string_view senses = line.substr(close + 1);
  const bool dated =
      (types & kListedFullName) &&
      std::any_of(senses.begin(), senses.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
  Add(candidate, at, static_cast<uint8_t>(reading.size()), kUnranked,
      static_cast<uint8_t>(kEnamdictNames | (dated ? kDatedPerson : 0)), types);
  ++taken;
}

}  // namespace tsuzurion
