/* libtsuzurion's C interface: Japanese text (UTF-8) to its hiragana reading and upper-case
 * Hepburn romaji, for C and for other languages' foreign-function interfaces. A converter is
 * made with its options, used for any number of texts, and freed; each result is freed on its
 * own. Strings handed out are UTF-8 and NUL-terminated; the library owns none the caller holds.
 *
 * Threads: one converter may be used by many threads at once (see tsuzurion/converter.h). */
#ifndef TSUZURION_TSUZURION_H
#define TSUZURION_TSUZURION_H

#include <stddef.h>

#include "tsuzurion/export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What a call returned. tsuzurion_status_message names each in a sentence. */
typedef enum tsuzurion_status {
  TSUZURION_OK = 0,
  TSUZURION_ERROR_ARGUMENT = 1,           /* a null pointer or an option value out of range */
  TSUZURION_ERROR_ENCODING = 2,           /* the text is not valid UTF-8 */
  TSUZURION_ERROR_SERVICE = 3,            /* the analyser could not start */
  TSUZURION_ERROR_DICTIONARY = 4,         /* the user dictionary could not be read */
  TSUZURION_ERROR_DICTIONARY_STOPPED = 5, /* a user dictionary entry passed a bound */
  TSUZURION_ERROR_MEMORY = 6
} tsuzurion_status;

/* Options, or-ed together. */
enum {
  TSUZURION_NAMES = 1,        /* read each text as a name of a person or place */
  TSUZURION_LONG_VOWEL = 2,   /* outside passport mode: ー repeats the letter before it */
  TSUZURION_N_APOSTROPHE = 4, /* outside passport mode: N' before a vowel */
  TSUZURION_GUESS_UNREAD = 8  /* a kanji the analyser leaves unread: a reading from KANJIDIC */
};

typedef enum tsuzurion_passport {
  TSUZURION_PASSPORT_OFF = 0,  /* SATOU, OONO */
  TSUZURION_PASSPORT_OMIT = 1, /* SATO, ONO */
  TSUZURION_PASSPORT_OH = 2,   /* SATOH, OHNO */
  TSUZURION_PASSPORT_KEEP = 3  /* SATOU, OONO, spelled as a passport is */
} tsuzurion_passport;

/* What a conversion found besides its text (names as in tsuzurion_result_status_name; see
 * Status in tsuzurion/converter.h). */
typedef enum tsuzurion_result_status {
  TSUZURION_RESULT_OK = 0,
  TSUZURION_RESULT_UNREAD_KANJI = 1,
  TSUZURION_RESULT_NO_READING = 2,
  TSUZURION_RESULT_CHECK = 3,   /* names mode: a name's reading or split is not clearly ahead */
  TSUZURION_RESULT_GUESSED = 4, /* a name or kanji nothing reads was read kanji by kanji */
  /* Version 1.0's name of TSUZURION_RESULT_CHECK, kept for the programs written against it. */
  TSUZURION_RESULT_ALTERNATIVES = TSUZURION_RESULT_CHECK
} tsuzurion_result_status;

typedef struct tsuzurion_converter tsuzurion_converter;
typedef struct tsuzurion_result tsuzurion_result;

/* A short English sentence for a status code; never NULL. */
TSUZURION_API const char* tsuzurion_status_message(tsuzurion_status status);
/* "ok", "unread-kanji", "no-reading", "check" or "guessed"; never NULL. */
TSUZURION_API const char* tsuzurion_result_status_name(tsuzurion_result_status status);
TSUZURION_API const char* tsuzurion_version(void);

/* Makes a converter into *converter. dictionary: a user dictionary file in user.txt's format, or
 * NULL for none. On failure *converter is NULL and, when error is not NULL, *error holds the
 * program's message, to be freed with tsuzurion_string_free. */
TSUZURION_API tsuzurion_status tsuzurion_converter_new(unsigned flags, tsuzurion_passport passport,
                                                       const char* dictionary,
                                                       tsuzurion_converter** converter,
                                                       char** error);
TSUZURION_API void tsuzurion_converter_free(tsuzurion_converter* converter);

/* Converts `length` bytes of UTF-8 text into *result. Errors as for tsuzurion_converter_new. */
TSUZURION_API tsuzurion_status tsuzurion_convert(const tsuzurion_converter* converter,
                                                 const char* text, size_t length,
                                                 tsuzurion_result** result, char** error);

/* The parts of a result, valid until it is freed. */
TSUZURION_API const char* tsuzurion_result_reading(const tsuzurion_result* result);
TSUZURION_API const char* tsuzurion_result_romaji(const tsuzurion_result* result);
TSUZURION_API tsuzurion_result_status tsuzurion_result_status_of(const tsuzurion_result* result);
TSUZURION_API size_t tsuzurion_result_alternative_count(const tsuzurion_result* result);
/* The index-th other reading, best first; NULL past the end. */
TSUZURION_API const char* tsuzurion_result_alternative(const tsuzurion_result* result,
                                                       size_t index);
TSUZURION_API void tsuzurion_result_free(tsuzurion_result* result);

/* The romaji of a reading (hiragana or katakana) without the analyser, into *romaji (freed with
 * tsuzurion_string_free). Only TSUZURION_LONG_VOWEL and TSUZURION_N_APOSTROPHE count. */
TSUZURION_API tsuzurion_status tsuzurion_romaji(const char* kana, size_t length, unsigned flags,
                                                tsuzurion_passport passport, const char* dictionary,
                                                char** romaji, char** error);

TSUZURION_API void tsuzurion_string_free(char* text);

#ifdef __cplusplus
}
#endif

#endif /* TSUZURION_TSUZURION_H */
