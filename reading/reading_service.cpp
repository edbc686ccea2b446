#include "reading/reading_service.h"

#include "reading/counter_reading.h"
#include "reading/variant_reading.h"

namespace tsuzurion {

// Folding re-reads a piece through the counters, so a folded piece keeps its counter readings.
std::unique_ptr<IFELanguageFactory> MakeReadingFactory(std::unique_ptr<IFELanguageFactory> analyser,
                                                       VariantSource& variants) {
  return MakeVariantFoldingFactory(MakeCounterReadingFactory(std::move(analyser)), variants);
}

}  // namespace tsuzurion
