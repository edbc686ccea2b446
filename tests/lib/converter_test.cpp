// The C++ interface as a program sees it: options to results, the statuses, the errors.
#include "tsuzurion/converter.h"

#include <gtest/gtest.h>

#include <string>

namespace tsuzurion::api {
namespace {

Options Plain() {
  Options options;
  options.names = false;
  options.passport = Passport::Off;
  return options;
}

Options With(Passport passport, bool names = false) {
  Options options = Plain();
  options.passport = passport;
  options.names = names;
  return options;
}

const std::string kData = TSUZURION_TEST_DATA_DIR;

TEST(LibraryConverter, ConvertsAsTheCommandLineDoes) {
  Options long_vowel = Plain();
  long_vowel.long_vowel = true;
  Options apostrophe = Plain();
  apostrophe.n_apostrophe = true;
  Options passport_dictionary = With(Passport::Omit);
  passport_dictionary.dictionary = kData + "/passport.txt";
  Options guess = Plain();
  guess.guess_unread = true;
  Options guess_passport = With(Passport::Omit);
  guess_passport.guess_unread = true;
  struct Case {
    Options options;
    std::string text, reading, romaji;
    Status status;
  };
  const Case kCases[] = {
      // Names mode marks only the names whose reading is not clearly ahead of the next.
      {Options{}, "井上陽子", "いのうえ ようこ", "INOUE YOKO", Status::Ok},
      {Plain(), "東京都に行きました", "とうきょうとにいきました", "TOUKYOUTONIIKIMASHITA",
       Status::Ok},
      {With(Passport::Omit), "東京都に行きました", "とうきょうとにいきました",
       "TOKYOTONIIKIMASHITA", Status::Ok},
      {With(Passport::Omit), "大野", "おおの", "ONO", Status::Ok},
      {With(Passport::Oh), "大野", "おおの", "OHNO", Status::Ok},
      {With(Passport::Keep), "大野", "おおの", "OONO", Status::Ok},
      // A name's final お is written even where a pair of O kana would be long.
      {With(Passport::Omit), "妹尾", "せのお", "SENOO", Status::Ok},
      {With(Passport::Omit, true), "陽菜", "ひな", "HINA", Status::Check},
      // Names mode reads 本町 as a place name; the ordinary reading is an alternative.
      {With(Passport::Off, true), "本町", "ほんまち", "HOMMACHI", Status::Check},
      {Plain(), "ラーメン", "らーめん", "RAMEN", Status::Ok},
      {long_vowel, "ラーメン", "らーめん", "RAAMEN", Status::Ok},
      {apostrophe, "きんえん", "きんえん", "KIN'EN", Status::Ok},
      // Passport spelling forces its own options whatever the caller set.
      {[] {
         Options o = With(Passport::Omit);
         o.long_vowel = o.n_apostrophe = true;
         return o;
       }(),
       "きんえん", "きんえん", "KINEN", Status::Ok},
      {Plain(), "丂", "丂", "丂", Status::UnreadKanji},
      // The analyser leaves 描線 unread; with the option KANJIDIC reads it, as --guess-unread.
      {Plain(), "描線", "描線", "描線", Status::UnreadKanji},
      {guess, "描線", "びょうせん", "BYOUSEN", Status::Guessed},
      {guess_passport, "描線", "びょうせん", "BYOSEN", Status::Guessed},
      // Nothing to guess from (neither KANJIDIC nor the list of rarer kanji reads 丆): the option
      // leaves the kanji as the plain conversion does.
      {guess, "丆", "丆", "丆", Status::UnreadKanji},
      {Plain(), "", "", "", Status::Ok},
      // The user dictionary runs after the passport decisions, on the romaji.
      {passport_dictionary, "河野", "こうの", "KOHNO", Status::Ok},
      {With(Passport::Omit), "河野", "こうの", "KONO", Status::Ok},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const Result result = Converter(c.options).Convert(c.text);
    EXPECT_EQ(result.reading, c.reading);
    EXPECT_EQ(result.romaji, c.romaji);
    EXPECT_EQ(StatusName(result.status), StatusName(c.status));
  }
}

TEST(LibraryConverter, StatusesAreTheStatusColumnsOfTheCommandLine) {
  // Version 1.0's name still compiles, as the other name of Check.
  static_assert(Status::Alternatives == Status::Check);
  struct Case {
    Status status;
    std::string_view name;
  };
  const Case kCases[] = {
      {Status::Ok, "ok"},
      {Status::UnreadKanji, "unread-kanji"},
      {Status::NoReading, "no-reading"},
      {Status::Check, "check"},
      {Status::Guessed, "guessed"},
      {Status::Alternatives, "check"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StatusName(c.status), c.name);
  }
  // A name no source lists is read kanji by kanji, and says so; outside names mode its kanji
  // stay unread.
  const Result guessed = Converter(With(Passport::Off, true)).Convert("描線");
  EXPECT_EQ(guessed.status, Status::Guessed);
  EXPECT_EQ(guessed.romaji.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
}

TEST(LibraryConverter, AlternativesAndSegmentsDescribeTheText) {
  const Result name = Converter(With(Passport::Off, true)).Convert("本町");
  ASSERT_FALSE(name.alternatives.empty());
  EXPECT_EQ(name.alternatives.front(), "ほんちょう");
  const Result text = Converter(Plain()).Convert("東京都に行きました");
  std::string surfaces;
  for (const Segment& segment : text.segments)
    surfaces += segment.surface;
  EXPECT_EQ(surfaces, "東京都に行きました");
  ASSERT_GT(text.segments.size(), 1u);
  EXPECT_TRUE(text.segments.front().known);
  EXPECT_FALSE(text.segments.front().part_of_speech.empty());

  // Without them in the result, the same words come when asked for.
  Options without = Plain();
  without.segments = false;
  const Converter lean(without);
  EXPECT_TRUE(lean.Convert("東京都に行きました").segments.empty());
  const std::vector<Segment> asked = lean.Segments("東京都に行きました");
  ASSERT_EQ(asked.size(), text.segments.size());
  for (size_t i = 0; i < asked.size(); ++i) {
    EXPECT_EQ(asked[i].surface, text.segments[i].surface);
    EXPECT_EQ(asked[i].reading, text.segments[i].reading);
  }
}

TEST(LibraryConverter, ConvertManyKeepsTheOrder) {
  const Converter converter;
  const std::vector<std::string> names = {"佐藤", "大野", "井上"};
  const std::vector<Result> results = converter.ConvertMany(names);
  ASSERT_EQ(results.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(results[i].romaji, converter.Convert(names[i]).romaji);
  }
  EXPECT_TRUE(converter.ConvertMany({}).empty());
}

TEST(LibraryConverter, RomanizesAReadingWithoutTheAnalyser) {
  struct Case {
    std::string kana;
    Passport passport;
    bool long_vowel;
    std::string romaji;
  };
  const Case kCases[] = {
      {"さとう", Passport::Off, false, "SATOU"},
      {"さとう", Passport::Omit, false, "SATO"},
      {"おおの", Passport::Oh, false, "OHNO"},
      {"せのお", Passport::Omit, false, "SENOO"},
      {"らーめん", Passport::Off, true, "RAAMEN"},
      {"サトウ", Passport::Omit, false, "SATO"},  // katakana as its hiragana
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kana);
    EXPECT_EQ(Romaji(c.kana, c.passport, c.long_vowel), c.romaji);
  }
}

TEST(LibraryConverter, ErrorsCarryTheProgramsMessage) {
  struct Case {
    const char* what;
    std::function<void()> call;
    Error::Kind kind;
    std::string message_part;
  };
  const Case kCases[] = {
      {"invalid UTF-8", [] { Converter(Plain()).Convert("\xff\xfe"); }, Error::Kind::Encoding,
       "UTF-8"},
      {"invalid UTF-8 in a list",
       [] {
         Converter(Plain()).ConvertMany({"佐藤", "\xc3"});
       },
       Error::Kind::Encoding, "UTF-8"},
      {"missing dictionary",
       [] {
         Options o = Plain();
         o.dictionary = kData + "/no-such-file.txt";
         Converter converter(o);
       },
       Error::Kind::Dictionary, "no-such-file.txt"},
      {"dictionary is a folder",
       [] {
         Options o = Plain();
         o.dictionary = kData;
         Converter converter(o);
       },
       Error::Kind::Dictionary, "not a regular file"},
      // One entry that would grow the text past the dictionary step's bound.
      {"dictionary stops",
       [] {
         Options o = Plain();
         o.dictionary = kData + "/growing.txt";
         Converter(o).Convert("さかなやさん");
       },
       Error::Kind::DictionaryStopped, "\"A\""},
      {"romaji of invalid UTF-8", [] { Romaji("\x80"); }, Error::Kind::Encoding, "UTF-8"},
      // The part before the NUL names a readable dictionary, which must not be read instead.
      {"dictionary path with a NUL",
       [] {
         Options o = Plain();
         o.dictionary = kData + "/passport.txt" + std::string(1, '\0') + ".other";
         Converter converter(o);
       },
       Error::Kind::Dictionary, "NUL"},
      {"romaji's dictionary path with a NUL",
       [] {
         Romaji("さとう", Passport::Off, false, false,
                kData + "/passport.txt" + std::string(1, '\0'));
       },
       Error::Kind::Dictionary, "NUL"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), c.kind);
      EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
    }
  }
}

TEST(LibraryConverter, AMovedConverterStillConverts) {
  Converter first(Plain());
  Converter second = std::move(first);
  EXPECT_EQ(second.Convert("佐藤").romaji, "SATOU");
  EXPECT_EQ(second.options().passport, Passport::Off);
}

}  // namespace
}  // namespace tsuzurion::api
