// Names mode in the window: the readings of the name under the cursor of the reading pane, with
// the sources that list each one and the kind of name they list it as.
// (A conversion reads names with reading/names_rewriter.h.)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ife_language.h"
#include "reading/names_reader.h"
#include "reading/names_source.h"

namespace tsuzurion {

// The name under `position` (code units into `readings`, the reading pane) and the readings it
// may take instead. The line of `readings` holding the position is matched with the same line of
// `input` read as a name; nullopt when that line is no name, its reading was edited beyond the
// name's readings, or the service cannot start.
std::optional<NameSpan> NameChoicesAt(const std::u16string& input, const std::u16string& readings,
                                      size_t position, IFELanguageFactory& factory,
                                      NamesSource& source);

// One reading of a name as the menu offers it.
struct NameReadingChoice {
  std::u16string reading;
  uint8_t sources = 0;    // NameFileKind bits: the names sources that list it for this name
  uint16_t types = 0;     // NameType bits: the kinds of name they list it as
  bool guessed = false;   // no source lists it: built kanji by kanji
  bool analyser = false;  // without the names sources: a name of the analyser's dictionary
  bool current = false;   // the reading the pane holds now
};

// A name under the cursor with all its readings, best first, the one in the pane among them.
struct NameReadingChoices {
  size_t start = 0;  // where its reading sits in the reading pane
  size_t length = 0;
  std::u16string surface;
  NameRole role = NameRole::Any;  // Family or Given within a full name
  std::vector<NameReadingChoice> readings;
};

// As NameChoicesAt, with what the sources say of each reading; nullopt where NameChoicesAt is.
std::optional<NameReadingChoices> NameReadingsAt(const std::u16string& input,
                                                 const std::u16string& readings, size_t position,
                                                 IFELanguageFactory& factory, NamesSource& source);

// "SKK 人名・ENAMDICT（姓・地名）", "推測（漢字ごと）": who says what of a reading, for the menu.
std::u16string ChoiceSourcesLabel(const NameReadingChoice& choice);
// The menu's title for the name: "日向の読み", "佐藤（姓）の読み".
std::u16string ChoicesTitle(const NameReadingChoices& choices);

}  // namespace tsuzurion
