// A stand-in variant-kanji source for tests: the pairs (variant, standard) given, counting the
// calls for the table.
#pragma once

#include <utility>
#include <vector>

#include "reading/variant_kanji.h"

namespace tsuzurion {

class FakeVariantSource : public VariantSource {
 public:
  explicit FakeVariantSource(const std::vector<std::pair<char32_t, char32_t>>& pairs) {
    for (const auto& [variant, standard] : pairs)
      table_.Offer(variant, standard, 0);
    table_.Resolve();
  }
  const VariantTable& Table() override {
    ++calls;
    return table_;
  }
  int calls = 0;

 private:
  VariantTable table_;
};

}  // namespace tsuzurion
