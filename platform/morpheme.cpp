#include "platform/morpheme.h"

namespace tsuzurion {

NameKind Morpheme::Name() const {
  const std::u16string_view pos = partOfSpeech;
  if (pos.starts_with(u"名詞,固有名詞,人名,姓"))
    return NameKind::Surname;
  if (pos.starts_with(u"名詞,固有名詞,人名,名"))
    return NameKind::GivenName;
  if (pos.starts_with(u"名詞,固有名詞,人名"))
    return NameKind::Person;
  if (pos.starts_with(u"名詞,固有名詞,地域"))
    return NameKind::Place;
  return NameKind::None;
}

std::u16string JoinReadings(const std::vector<Morpheme>& morphemes) {
  size_t size = 0;
  for (const Morpheme& m : morphemes)
    size += m.reading.size();
  std::u16string reading;
  reading.reserve(size);
  for (const Morpheme& m : morphemes)
    reading += m.reading;
  return reading;
}

}  // namespace tsuzurion
