// The reading service the window and the command line use: the analyser's readings with numbers
// and their counters read as counters (reading/counter_reading.h), and the variant kanji the
// analyser leaves unread read in their standard form (reading/variant_reading.h).
#pragma once

#include <memory>

#include "platform/ife_language.h"
#include "reading/variant_kanji.h"

namespace tsuzurion {

// `analyser` is the MeCab service or a stand-in; `variants` must outlive the factory.
std::unique_ptr<IFELanguageFactory> MakeReadingFactory(std::unique_ptr<IFELanguageFactory> analyser,
                                                       VariantSource& variants);

}  // namespace tsuzurion
