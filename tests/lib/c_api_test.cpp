// The C interface: a converter made, used and freed; every failure a status and a message.
#include "tsuzurion/tsuzurion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The folder is a macro that the build must define. File names are joined to it with their own
// slash, as in "/growing.txt".
const std::string kData = TSUZURION_TEST_DATA_DIR;

// Takes a message string from the library and frees it.
std::string Taken(char* text) {
  // Building a std::string from a null pointer is undefined, so no message becomes an empty
  // string. The copy is made before the free, which ends the life of the buffer.
  std::string copy = text ? text : "";
  tsuzurion_string_free(text);
  return copy;
}

TEST(LibraryCApi, ConvertsAndFrees) {
  struct Case {
    unsigned flags;
    tsuzurion_passport passport;
    const char* text;
    const char* reading;
    const char* romaji;
    tsuzurion_result_status status;
  };
  // Flags and passport style act together on one text. 描線 with no flags comes back as its kanji
  // with the status for unread kanji, while TSUZURION_GUESS_UNREAD turns it into びょうせん and BYOUSEN
  // and the status says that the reading is a guess.
  const Case kCases[] = {
      {TSUZURION_NAMES, TSUZURION_PASSPORT_OMIT, "井上陽子", "いのうえ ようこ", "INOUE YOKO",
       TSUZURION_RESULT_OK},
      {TSUZURION_NAMES, TSUZURION_PASSPORT_OMIT, "陽菜", "ひな", "HINA", TSUZURION_RESULT_CHECK},
      {0, TSUZURION_PASSPORT_OFF, "東京都", "とうきょうと", "TOUKYOUTO", TSUZURION_RESULT_OK},
      {0, TSUZURION_PASSPORT_OH, "大野", "おおの", "OHNO", TSUZURION_RESULT_OK},
      {TSUZURION_LONG_VOWEL | TSUZURION_N_APOSTROPHE, TSUZURION_PASSPORT_OFF, "キンエンラーメン",
       "きんえんらーめん", "KIN'ENRAAMEN", TSUZURION_RESULT_OK},
      {0, TSUZURION_PASSPORT_OFF, "丂", "丂", "丂", TSUZURION_RESULT_UNREAD_KANJI},
      {0, TSUZURION_PASSPORT_OFF, "描線", "描線", "描線", TSUZURION_RESULT_UNREAD_KANJI},
      {TSUZURION_GUESS_UNREAD, TSUZURION_PASSPORT_OFF, "描線", "びょうせん", "BYOUSEN",
       TSUZURION_RESULT_GUESSED},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    // Flags and passport style are given when a converter is made, so each case makes its own.
    tsuzurion_converter* converter = nullptr;
    char* error = nullptr;
    ASSERT_EQ(tsuzurion_converter_new(c.flags, c.passport, nullptr, &converter, &error),
              TSUZURION_OK);
    // The pointer started as null, so this shows that success leaves no message behind for the
    // caller to free.
    EXPECT_EQ(error, nullptr);
    tsuzurion_result* result = nullptr;
    // The length counts bytes of UTF-8, not characters: 東京都 is passed as 9.
    ASSERT_EQ(tsuzurion_convert(converter, c.text, std::strlen(c.text), &result, &error),
              TSUZURION_OK);
    // The strings are compared while the result still exists and are not freed one by one, unlike
    // the messages that go through Taken.
    EXPECT_STREQ(tsuzurion_result_reading(result), c.reading);
    EXPECT_STREQ(tsuzurion_result_romaji(result), c.romaji);
    EXPECT_EQ(tsuzurion_result_status_of(result), c.status);
    tsuzurion_result_free(result);
    tsuzurion_converter_free(converter);
  }
}

TEST(LibraryCApi, AlternativesAreListedBestFirst) {
  tsuzurion_converter* converter = nullptr;
  // The null in the last place shows that a caller who wants no message may leave it out and go by
  // the status alone.
  ASSERT_EQ(tsuzurion_converter_new(TSUZURION_NAMES, TSUZURION_PASSPORT_OFF, nullptr, &converter,
                                    nullptr),
            TSUZURION_OK);
  tsuzurion_result* result = nullptr;
  const std::string text = "本町";
  ASSERT_EQ(tsuzurion_convert(converter, text.data(), text.size(), &result, nullptr), TSUZURION_OK);
  // Stops the test here if the list is too short, since the checks below index into it.
  ASSERT_GE(tsuzurion_result_alternative_count(result), 2u);
  EXPECT_STREQ(tsuzurion_result_alternative(result, 0), "ほんちょう");
  // The count itself is the first index past the end, and must give NULL instead of reading beyond
  // the list.
  EXPECT_EQ(tsuzurion_result_alternative(result, tsuzurion_result_alternative_count(result)),
            nullptr);
  EXPECT_STREQ(tsuzurion_result_status_name(tsuzurion_result_status_of(result)), "check");
  tsuzurion_result_free(result);
  tsuzurion_converter_free(converter);
}

TEST(LibraryCApi, StatusNamesAreTheStatusColumnsOfTheCommandLine) {
  // Version 1.0's name still compiles, as the other name of TSUZURION_RESULT_CHECK.
  static_assert(TSUZURION_RESULT_ALTERNATIVES == TSUZURION_RESULT_CHECK);
  struct Case {
    tsuzurion_result_status status;
    const char* name;
  };
  const Case kCases[] = {
      {TSUZURION_RESULT_OK, "ok"},
      {TSUZURION_RESULT_UNREAD_KANJI, "unread-kanji"},
      {TSUZURION_RESULT_NO_READING, "no-reading"},
      {TSUZURION_RESULT_CHECK, "check"},
      {TSUZURION_RESULT_GUESSED, "guessed"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(tsuzurion_result_status_name(c.status), c.name);
  }
}

TEST(LibraryCApi, FailuresAreStatusesWithMessages) {
  tsuzurion_converter* converter = nullptr;
  ASSERT_EQ(tsuzurion_converter_new(0, TSUZURION_PASSPORT_OFF, nullptr, &converter, nullptr),
            TSUZURION_OK);
  const std::string missing = kData + "/no-such-file.txt";
  const std::string growing = kData + "/growing.txt";
  tsuzurion_converter* stopping = nullptr;
  // The growing dictionary loads without error. Its failure shows only when a text is converted,
  // so this converter has to be made successfully before the cases use it.
  ASSERT_EQ(tsuzurion_converter_new(0, TSUZURION_PASSPORT_OFF, growing.c_str(), &stopping, nullptr),
            TSUZURION_OK);
  struct Case {
    const char* what;
    // Wrapping each call as a function of the error place lets calls with different parameters
    // share one loop.
    std::function<tsuzurion_status(char**)> call;
    tsuzurion_status status;
    // Only a part of the message is compared, so the wording around it can change without breaking
    // the case.
    std::string message_part;
  };
  const Case kCases[] = {
      {"unknown flag",
       [](char** e) {
         tsuzurion_converter* c = nullptr;
         // 64 has to stay a value that no flag uses. A new flag with that bit would need another
         // number here.
         return tsuzurion_converter_new(64, TSUZURION_PASSPORT_OFF, nullptr, &c, e);
       },
       TSUZURION_ERROR_ARGUMENT, "out of range"},
      {"unknown passport style",
       [](char** e) {
         tsuzurion_converter* c = nullptr;
         return tsuzurion_converter_new(0, static_cast<tsuzurion_passport>(9), nullptr, &c, e);
       },
       TSUZURION_ERROR_ARGUMENT, "out of range"},
      {"no place for the converter",
       [](char** e) {
         return tsuzurion_converter_new(0, TSUZURION_PASSPORT_OFF, nullptr, nullptr, e);
       },
       TSUZURION_ERROR_ARGUMENT, "NULL"},
      {"missing dictionary",
       [&](char** e) {
         tsuzurion_converter* c = nullptr;
         return tsuzurion_converter_new(0, TSUZURION_PASSPORT_OFF, missing.c_str(), &c, e);
       },
       TSUZURION_ERROR_DICTIONARY, "no-such-file.txt"},
      {"invalid UTF-8",
       [&](char** e) {
         tsuzurion_result* r = nullptr;
         // The byte E3 opens a sequence of three bytes and only two are given, so the character is
         // cut short.
         return tsuzurion_convert(converter, "\xe3\x81", 2, &r, e);
       },
       TSUZURION_ERROR_ENCODING, "UTF-8"},
      // A C string could not carry the rest of the text back.
      {"a NUL inside the text",
       [&](char** e) {
         tsuzurion_result* r = nullptr;
         // The length is written out as 3 + 1 + 3 bytes, because strlen would stop at the NUL and
         // pass only さ.
         return tsuzurion_convert(converter, "さ\0と", 7, &r, e);
       },
       TSUZURION_ERROR_ENCODING, "NUL"},
      {"no text",
       [&](char** e) {
         tsuzurion_result* r = nullptr;
         // The length is not zero, so the call claims a text that the null pointer cannot supply.
         return tsuzurion_convert(converter, nullptr, 3, &r, e);
       },
       TSUZURION_ERROR_ARGUMENT, "NULL"},
      {"dictionary entry stops",
       [&](char** e) {
         tsuzurion_result* r = nullptr;
         // Six kana of three bytes each make the 18.
         return tsuzurion_convert(stopping, "さかなやさん", 18, &r, e);
       },
       TSUZURION_ERROR_DICTIONARY_STOPPED, "\"A\""},
      {"romaji of invalid UTF-8",
       [](char** e) {
         char* romaji = nullptr;
         return tsuzurion_romaji("\xff", 1, 0, TSUZURION_PASSPORT_OFF, nullptr, &romaji, e);
       },
       TSUZURION_ERROR_ENCODING, "UTF-8"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    char* error = nullptr;
    EXPECT_EQ(c.call(&error), c.status);
    // Taken also frees the message, so the loop must not touch error after this.
    const std::string message = Taken(error);
    EXPECT_NE(message.find(c.message_part), std::string::npos) << message;
    // Each status used above needs a general text of its own, apart from the message of the single
    // call.
    EXPECT_STRNE(tsuzurion_status_message(c.status), "unknown status");
  }
  // The cases hold both converters by reference, so they are freed only after the last call.
  tsuzurion_converter_free(stopping);
  tsuzurion_converter_free(converter);
}

TEST(LibraryCApi, RomanizesAReading) {
  char* romaji = nullptr;
  const std::string kana = "さとう";
  // The reading alone would be SATOU; the OMIT style drops the U of the long vowel.
  ASSERT_EQ(tsuzurion_romaji(kana.data(), kana.size(), 0, TSUZURION_PASSPORT_OMIT, nullptr, &romaji,
                             nullptr),
            TSUZURION_OK);
  EXPECT_EQ(Taken(romaji), "SATO");
  // Freeing nothing is allowed, as free() allows it.
  tsuzurion_converter_free(nullptr);
  tsuzurion_result_free(nullptr);
  tsuzurion_string_free(nullptr);
  // Has to be changed together with the version that the library reports.
  EXPECT_STREQ(tsuzurion_version(), "1.0.0");
}

}  // namespace
