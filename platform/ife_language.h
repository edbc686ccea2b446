// The reading service: an IFELanguage object gives the hiragana reading of a piece of Japanese
// text. A factory stands in for creating the object; the default one runs MeCab with IPADIC
// (platform/mecab_reading.h), and tests pass fakes. The MeCab service also analyses text into
// morphemes (platform/morpheme.h).
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/morpheme.h"

namespace tsuzurion {

enum class FeStatus { Ok, Failed };

class IFELanguage {
 public:
  virtual ~IFELanguage() = default;
  virtual FeStatus Open() = 0;
  virtual FeStatus Close() = 0;
  // Reads a piece of text aloud: its hiragana reading.
  // From position `start` (1 = the first code unit) for `length` code units (-1 = to the end).
  // An empty reading means the service has none for the piece.
  virtual FeStatus GetPhonetic(const std::u16string& piece, int start, int length,
                               std::u16string& reading) = 0;
  // The morphemes behind the readings, valid as long as this object; nullptr when the service
  // offers none.
  virtual MorphemeAnalyzer* Morphemes() { return nullptr; }
};

// The code units of `piece` that GetPhonetic's `start` and `length` name (empty past the end);
// nullopt when they are out of range (start below 1, length below -1).
inline std::optional<std::u16string_view> PieceRange(const std::u16string& piece, int start,
                                                     int length) {
  if (start < 1 || length < -1)
    return std::nullopt;
  const size_t from = std::min(static_cast<size_t>(start - 1), piece.size());
  return std::u16string_view(piece).substr(
      from, length == -1 ? std::u16string_view::npos : static_cast<size_t>(length));
}

class IFELanguageFactory {
 public:
  virtual ~IFELanguageFactory() = default;
  // A new object, or nullptr when the service cannot start; `error` then holds one clear
  // Japanese sentence naming what is missing.
  virtual std::unique_ptr<IFELanguage> Create(std::u16string& error) = 0;
};

}  // namespace tsuzurion
