// Names mode in the window: the alternatives of the name under the cursor of the reading pane.
// (A conversion reads names with reading/names_rewriter.h.)
#pragma once

#include <optional>
#include <string>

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

}  // namespace tsuzurion
