// The C++ interface over the program's converter: options to a request, the result to plain
// UTF-8 values, and a pool of analysers so that one converter serves many threads.
#include "tsuzurion/converter.h"

#include <utility>

#include "lib/engine.h"
#include "text/codec.h"

namespace tsuzurion::api {

Error::Error(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
Error::~Error() = default;

std::string_view StatusName(Status status) {
  switch (status) {
    case Status::Ok:
      return "ok";
    case Status::UnreadKanji:
      return "unread-kanji";
    case Status::NoReading:
      return "no-reading";
    case Status::Check:
      return "check";
    case Status::Guessed:
      return "guessed";
  }
  return "ok";
}

struct Converter::State {
  Options options;
  Engine engine;
  explicit State(const Options& o) : options(o), engine(o) {}
};

namespace {

void CheckText(std::string_view text) {
  if (!IsValidUtf8(text))
    throw Error(Error::Kind::Encoding,
                "入力が正しい UTF-8 ではありません (input is not valid UTF-8)");
}

std::u16string CheckedText(std::string_view text) {
  CheckText(text);
  return Utf8ToUtf16(text);
}

}  // namespace

Converter::Converter(const Options& options) : state_(std::make_unique<State>(options)) {}

Converter::~Converter() = default;
Converter::Converter(Converter&&) noexcept = default;
Converter& Converter::operator=(Converter&&) noexcept = default;

const Options& Converter::options() const {
  return state_->options;
}

Result Converter::Convert(std::string_view text) const {
  return state_->engine.Convert(CheckedText(text));
}

std::vector<Result> Converter::ConvertMany(const std::vector<std::string>& texts) const {
  // Every text is checked before any is converted, so a bad one costs no work.
  for (const std::string& text : texts)
    CheckText(text);
  return state_->engine.ConvertMany(texts);
}

std::vector<Segment> Converter::Segments(std::string_view text) const {
  return state_->engine.Segments(CheckedText(text));
}

std::string Romaji(std::string_view kana, Passport passport, bool long_vowel, bool n_apostrophe,
                   const std::optional<std::string>& dictionary) {
  Options options;
  options.names = false;
  options.passport = passport;
  options.long_vowel = long_vowel;
  options.n_apostrophe = n_apostrophe;
  options.dictionary = dictionary;
  return RomanizeReading(options, CheckedText(kana));
}

const char* Version() {
  return TSUZURION_LIBRARY_VERSION;
}

}  // namespace tsuzurion::api
