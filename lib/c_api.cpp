// The C interface over the C++ one: handles own C++ objects, and every exception becomes a status
// and, where the caller asks for it, the message in a string of its own.
#include "tsuzurion/tsuzurion.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "tsuzurion/converter.h"

using tsuzurion::api::Error;
using tsuzurion::api::Passport;

// The C header only declares this type, so C callers hold it by pointer and its contents can
// change without affecting them.
struct tsuzurion_converter {
  tsuzurion::api::Converter converter;
};

// Owns the strings that the accessors below point into, which is why those pointers end with the
// result.
struct tsuzurion_result {
  tsuzurion::api::Result result;
};

namespace {

constexpr unsigned kAllFlags =
    TSUZURION_NAMES | TSUZURION_LONG_VOWEL | TSUZURION_N_APOSTROPHE | TSUZURION_GUESS_UNREAD;

// Uses malloc because tsuzurion_string_free releases with free. The extra byte carries the
// terminator; a failed allocation gives null.
char* Copy(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy)
    std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

tsuzurion_status Fail(tsuzurion_status status, const std::string& message, char** error) {
  // If the copy fails, *error is null and the status still reaches the caller.
  if (error)
    *error = Copy(message);
  return status;
}

tsuzurion_status StatusOf(Error::Kind kind) {
  switch (kind) {
    case Error::Kind::Encoding:
      return TSUZURION_ERROR_ENCODING;
    case Error::Kind::Service:
      return TSUZURION_ERROR_SERVICE;
    case Error::Kind::Dictionary:
      return TSUZURION_ERROR_DICTIONARY;
    case Error::Kind::DictionaryStopped:
      return TSUZURION_ERROR_DICTIONARY_STOPPED;
  }
  // Reached only for a value outside the enumerators.
  return TSUZURION_ERROR_ARGUMENT;
}

// Runs `call`, turning what it throws into a status and a message.
template <typename Call>
tsuzurion_status Guarded(char** error, Call&& call) {
  // Each callable passed here stores its output as the last step that can succeed, so after a
  // caught exception the caller's pointer is null.
  try {
    call();
    return TSUZURION_OK;
  } catch (const Error& e) {
    return Fail(StatusOf(e.kind()), e.what(), error);
  } catch (const std::bad_alloc&) {
    return Fail(TSUZURION_ERROR_MEMORY, tsuzurion_status_message(TSUZURION_ERROR_MEMORY), error);
  }
}

// A C caller can pass any integer as the enum, so values without a case become nullopt and are
// refused by ToOptions.
std::optional<Passport> ToPassport(tsuzurion_passport value) {
  switch (value) {
    case TSUZURION_PASSPORT_OFF:
      return Passport::Off;
    case TSUZURION_PASSPORT_OMIT:
      return Passport::Omit;
    case TSUZURION_PASSPORT_OH:
      return Passport::Oh;
    case TSUZURION_PASSPORT_KEEP:
      return Passport::Keep;
  }
  return std::nullopt;
}

// Flags and passport checked into options; nullopt for a value out of range.
std::optional<tsuzurion::api::Options> ToOptions(unsigned flags, tsuzurion_passport passport,
                                                 const char* dictionary) {
  const std::optional<Passport> style = ToPassport(passport);
  // An unknown bit refuses the whole call: the known flags add up to 15, so 16 leaves a bit
  // outside the mask.
  if ((flags & ~kAllFlags) != 0 || !style)
    return std::nullopt;
  tsuzurion::api::Options options;
  // Assigned even when the bit is clear, because Options turns names on by default and flags 0 has
  // to mean off.
  options.names = (flags & TSUZURION_NAMES) != 0;
  options.long_vowel = (flags & TSUZURION_LONG_VOWEL) != 0;
  options.n_apostrophe = (flags & TSUZURION_N_APOSTROPHE) != 0;
  options.guess_unread = (flags & TSUZURION_GUESS_UNREAD) != 0;
  options.passport = *style;
  // Null leaves the option unset; any other pointer sets it, even one to an empty string.
  if (dictionary)
    options.dictionary = dictionary;
  return options;
}

// A C string cannot carry a NUL back, so text holding one is refused rather than cut short.
std::optional<std::string_view> TextOf(const char* text, size_t length) {
  // A null pointer with length 0 is an empty text; with any other length it is refused.
  if (!text)
    return length == 0 ? std::optional<std::string_view>("") : std::nullopt;
  if (std::memchr(text, '\0', length))
    return std::nullopt;
  // The view borrows the caller's bytes, which must stay in place until the conversion is done.
  return std::string_view(text, length);
}

constexpr char kNulMessage[] = "入力に NUL 文字があります (the text holds a NUL byte)";

}  // namespace

extern "C" {

// The strings are literals, so callers must not free them. The last return covers numbers outside
// the enum and keeps the result from being null.
const char* tsuzurion_status_message(tsuzurion_status status) {
  switch (status) {
    case TSUZURION_OK:
      return "success";
    case TSUZURION_ERROR_ARGUMENT:
      return "a null pointer or an option value out of range";
    case TSUZURION_ERROR_ENCODING:
      return "the text is not valid UTF-8";
    case TSUZURION_ERROR_SERVICE:
      return "the reading service could not start";
    case TSUZURION_ERROR_DICTIONARY:
      return "the user dictionary could not be read";
    case TSUZURION_ERROR_DICTIONARY_STOPPED:
      return "a user dictionary entry passed a bound";
    case TSUZURION_ERROR_MEMORY:
      return "out of memory";
  }
  return "unknown status";
}

// Statuses are cast between the two enums by number, here and in tsuzurion_result_status_of, so
// both must keep the same values. A new status needs the same number on each side.
static_assert(TSUZURION_RESULT_CHECK == static_cast<int>(tsuzurion::api::Status::Check) &&
              TSUZURION_RESULT_GUESSED == static_cast<int>(tsuzurion::api::Status::Guessed));

const char* tsuzurion_result_status_name(tsuzurion_result_status status) {
  switch (status) {
    case TSUZURION_RESULT_OK:
    case TSUZURION_RESULT_UNREAD_KANJI:
    case TSUZURION_RESULT_NO_READING:
    case TSUZURION_RESULT_CHECK:
    case TSUZURION_RESULT_GUESSED:
      // data() is handed out as a C string, so StatusName has to return views of NUL-terminated
      // text that outlives the call. TSUZURION_RESULT_ALTERNATIVES shares the number of CHECK and
      // cannot have a case of its own.
      return tsuzurion::api::StatusName(static_cast<tsuzurion::api::Status>(status)).data();
  }
  return "ok";
}

const char* tsuzurion_version(void) {
  return tsuzurion::api::Version();
}

tsuzurion_status tsuzurion_converter_new(unsigned flags, tsuzurion_passport passport,
                                         const char* dictionary, tsuzurion_converter** converter,
                                         char** error) {
  // Cleared before anything can fail, so a caller that starts with an uninitialised pointer may
  // test or free it whatever the outcome.
  if (error)
    *error = nullptr;
  if (!converter)
    return Fail(TSUZURION_ERROR_ARGUMENT, "converter is NULL", error);
  *converter = nullptr;
  const std::optional<tsuzurion::api::Options> options = ToOptions(flags, passport, dictionary);
  if (!options)
    return Fail(TSUZURION_ERROR_ARGUMENT, tsuzurion_status_message(TSUZURION_ERROR_ARGUMENT),
                error);
  // The assignment happens only after construction succeeds; if the constructor throws, *converter
  // keeps the null set above.
  return Guarded(
      error, [&] { *converter = new tsuzurion_converter{tsuzurion::api::Converter(*options)}; });
}

void tsuzurion_converter_free(tsuzurion_converter* converter) {
  // Deleting null does nothing, so a handle from a failed tsuzurion_converter_new may be passed.
  delete converter;
}

tsuzurion_status tsuzurion_convert(const tsuzurion_converter* converter, const char* text,
                                   size_t length, tsuzurion_result** result, char** error) {
  if (error)
    *error = nullptr;
  if (!converter || !result)
    return Fail(TSUZURION_ERROR_ARGUMENT, "converter or result is NULL", error);
  *result = nullptr;
  const std::optional<std::string_view> view = TextOf(text, length);
  // TextOf gives nullopt for two reasons, told apart by the pointer: a non-null text held a NUL
  // byte, a null one came with a length.
  if (!view)
    return text ? Fail(TSUZURION_ERROR_ENCODING, kNulMessage, error)
                : Fail(TSUZURION_ERROR_ARGUMENT, "text is NULL", error);
  return Guarded(error, [&] {
    // Held by the unique_ptr until Convert returns, so an exception frees the half-made result and
    // *result stays null.
    auto made = std::make_unique<tsuzurion_result>();
    made->result = converter->converter.Convert(*view);
    *result = made.release();
  });
}

const char* tsuzurion_result_reading(const tsuzurion_result* result) {
  return result ? result->result.reading.c_str() : nullptr;
}

const char* tsuzurion_result_romaji(const tsuzurion_result* result) {
  return result ? result->result.romaji.c_str() : nullptr;
}

tsuzurion_result_status tsuzurion_result_status_of(const tsuzurion_result* result) {
  // The cast relies on the matching numbers asserted above. A null result reads as OK, so check
  // what tsuzurion_convert returned first.
  return result ? static_cast<tsuzurion_result_status>(result->result.status) : TSUZURION_RESULT_OK;
}

size_t tsuzurion_result_alternative_count(const tsuzurion_result* result) {
  // Null counts as zero, so a loop up to this count does nothing for it.
  return result ? result->result.alternatives.size() : 0;
}

const char* tsuzurion_result_alternative(const tsuzurion_result* result, size_t index) {
  // The index is unsigned, so this one comparison covers the range; with no alternatives even
  // index 0 gives null.
  if (!result || index >= result->result.alternatives.size())
    return nullptr;
  return result->result.alternatives[index].c_str();
}

void tsuzurion_result_free(tsuzurion_result* result) {
  // Every string obtained from this result's accessors becomes invalid here.
  delete result;
}

tsuzurion_status tsuzurion_romaji(const char* kana, size_t length, unsigned flags,
                                  tsuzurion_passport passport, const char* dictionary,
                                  char** romaji, char** error) {
  if (error)
    *error = nullptr;
  if (!romaji)
    return Fail(TSUZURION_ERROR_ARGUMENT, "romaji is NULL", error);
  *romaji = nullptr;
  // Shares the checks of tsuzurion_converter_new: the names and guess flags are accepted but not
  // passed on, while an unknown bit is an error.
  const std::optional<tsuzurion::api::Options> options = ToOptions(flags, passport, dictionary);
  if (!options)
    return Fail(TSUZURION_ERROR_ARGUMENT, tsuzurion_status_message(TSUZURION_ERROR_ARGUMENT),
                error);
  const std::optional<std::string_view> view = TextOf(kana, length);
  if (!view)
    return kana ? Fail(TSUZURION_ERROR_ENCODING, kNulMessage, error)
                : Fail(TSUZURION_ERROR_ARGUMENT, "kana is NULL", error);
  return Guarded(error, [&] {
    const std::string converted = tsuzurion::api::Romaji(
        *view, options->passport, options->long_vowel, options->n_apostrophe, options->dictionary);
    *romaji = Copy(converted);
    // Copy reports failure by null; throwing turns that into TSUZURION_ERROR_MEMORY through
    // Guarded.
    if (!*romaji)
      throw std::bad_alloc();
  });
}

void tsuzurion_string_free(char* text) {
  // For strings made by Copy, that is messages and romaji. Converters and results are made with
  // new and have their own free functions.
  std::free(text);
}

}  // extern "C"
