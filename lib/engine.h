// The library's one seam to the program's converter: the options become a request, a text
// becomes a result. Everything the public headers must not show (the analyser, the program's
// types) stays behind this header.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tsuzurion/converter.h"

namespace tsuzurion::api {

class Engine {
 public:
  // Loads the user dictionary the options name and makes a first analyser; throws Error when
  // either fails.
  explicit Engine(const Options& options);
  ~Engine();
  // Safe to call from many threads at once: each call borrows an analyser of its own from the
  // engine's pool, making one when none is free.
  Result Convert(const std::u16string& text) const;
  // Texts in UTF-8, already checked: each is decoded only when its turn comes, into storage
  // that the whole batch reuses, as is the converter's own result.
  std::vector<Result> ConvertMany(const std::vector<std::string>& texts) const;
  std::vector<Segment> Segments(const std::u16string& text) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The romaji of a reading with the options' romaji and passport settings and dictionary.
std::string RomanizeReading(const Options& options, const std::u16string& reading);

}  // namespace tsuzurion::api
