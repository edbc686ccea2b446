// Passport mode: which う and お of a reading lengthen the vowel before them, decided per morpheme
// (from the dictionary's pronunciation where it gives one, else by the kana rule, never across
// morphemes), and the carrying of those decisions to a reading the user has since edited.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/morpheme.h"
#include "romaji/romaji.h"

namespace tsuzurion {

class NamesSource;
struct Segment;

// Passport mode as a conversion takes it: off, or on with a style.
struct PassportSetting {
  bool on = false;
  PassportStyle style = PassportStyle::Omit;
};

// The long-vowel decisions over a reading, unit by unit: a unit is a morpheme's reading, or a run
// of kana where no morphemes were known. marks has one entry per code unit of reading; ends holds
// the end of every unit in order (units cover the reading without gaps).
struct PassportDecisions {
  std::u16string reading;
  LongVowelMarks marks;
  std::vector<std::size_t> ends;
  bool operator==(const PassportDecisions&) const = default;
};

// The decisions over the readings of `morphemes` put together. Where a morpheme's reading and
// pronunciation have the same length, a う after an O- or U-row kana, or an お after an O-row
// kana, is long where the pronunciation has ー; without a usable pronunciation the kana rule
// decides. A name's final お stays written (高遠 たかとお, 妹尾 せのお).
PassportDecisions DecideFromMorphemes(const std::vector<Morpheme>& morphemes);

// The kana rule over a typed reading (full-width katakana counts as its hiragana): in each run of
// kana a pair counts as long, except a run-final お.
PassportDecisions DecideFromKana(const std::u16string& reading);

// `previous` carried to `reading`, an edit of previous.reading: a unit the edit left whole keeps
// its marks; the rest of the text takes the kana rule, run by run. Texts that differ too much to
// align within a bounded effort take the kana rule throughout.
PassportDecisions FollowEdit(const PassportDecisions& previous, const std::u16string& reading);

// `piece` appended to `all`.
void AppendDecisions(PassportDecisions& all, const PassportDecisions& piece);

// One morpheme's reading, pronunciation and part of speech (as DecideFromMorphemes reads them)
// decided and appended to `out` as the next unit; nothing for an empty reading.
void AppendDecidedWord(PassportDecisions& out, std::u16string_view reading,
                       std::u16string_view pronunciation, std::u16string_view part_of_speech);

// DecideFromMorphemes over the segments of a piece, into `out` (whose storage is reused).
void DecideFromSegments(const std::vector<Segment>& segments, PassportDecisions& out);

// Names mode: the names of `segments` that the names sources read (their readings together are
// decisions.reading) decided afresh over their kanji. A pair inside one kanji's reading is long
// (大加瀬 おお|か|せ, 邦央 くに|おう), a pair across two kanji is not (小浦 こ|うら, 安海
// やす|うみ), and a name's final お stays written (妹尾 せの|お, 高遠 たか|とお). A pair that
// touches a kanji read in a way no source gives it keeps the decision it had, and so does every
// pair of a name without an alignment. Each kanji becomes a unit of its own.
void DecideNamesByKanji(const std::vector<Segment>& segments, NamesSource& sources,
                        PassportDecisions& decisions);

// The romaji of a reading in passport mode, its decisions carried over from `previous` (nullptr:
// the kana rule alone). Katakana is romanized as hiragana.
RomajiResult PassportRomaji(const std::u16string& reading, const PassportDecisions* previous,
                            PassportStyle style,
                            const UserDictionary& dictionary = kNoUserDictionary);

}  // namespace tsuzurion
