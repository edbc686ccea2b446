// A reading service that reads variant and compatibility kanji in their standard form
// (髙橋 → たかはし): it wraps another service and re-reads a piece with the standard forms of the
// characters that service left unread. Readings of everything else stay exactly as they were.
#pragma once

#include <memory>

#include "platform/ife_language.h"
#include "reading/variant_kanji.h"

namespace tsuzurion {

// `source` must outlive the factory and every object it makes.
std::unique_ptr<IFELanguageFactory> MakeVariantFoldingFactory(
    std::unique_ptr<IFELanguageFactory> inner, VariantSource& source);

}  // namespace tsuzurion
