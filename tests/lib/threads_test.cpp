// One converter shared by many threads at once gives every thread the results one thread alone
// gets. Under the tsan preset ThreadSanitizer checks the sharing itself.
#include "tsuzurion/converter.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace tsuzurion::api {
namespace {

// Includes an empty text and a kanji that stays unread, so the comparison covers more than plain
// successes. The threads only read this list.
const std::vector<std::string> kTexts = {
    "井上陽子", "佐藤太郎", "大野", "妹尾", "本町", "東京都に行きました", "陽菜", "丂",
    "河野",     "高遠",     "松浦", "日向", "",     "ラーメン",
};

std::vector<std::string> Romaji(const std::vector<Result>& results) {
  std::vector<std::string> romaji;
  romaji.reserve(results.size());
  // Joins romaji, reading and status into one string, so a difference in any of them makes the
  // comparison fail.
  for (const Result& r : results)
    romaji.push_back(r.romaji + "\t" + r.reading + "\t" + std::string(StatusName(r.status)));
  return romaji;
}

TEST(LibraryThreads, OneConverterServesManyThreadsAtOnce) {
  struct Case {
    const char* what;
    bool names;
    Passport passport;
  };
  const Case kCases[] = {
      {"names, passport", true, Passport::Omit},
      {"plain", false, Passport::Off},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Options options;
    options.names = c.names;
    options.passport = c.passport;
    const Converter converter(options);
    // Taken before any other thread starts, as the measure for all of them.
    const std::vector<std::string> alone = Romaji(converter.ConvertMany(kTexts));
    constexpr int kThreads = 6;
    // Sized before the threads start: each one assigns only its own element, so the results need
    // no lock.
    std::vector<std::vector<std::string>> seen(kThreads);
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
      // The thread number is captured by value because the loop goes on changing t. The rest is
      // captured by reference and outlives the threads, which are joined below.
      threads.emplace_back([&, t] {
        // Each round replaces the one before, so the comparison sees the last; the repeats keep
        // the threads working side by side for longer.
        for (int round = 0; round < 3; ++round) {
          // Half the threads convert one text a call, the others a list.
          if (t % 2 == 0) {
            std::vector<Result> results;
            results.reserve(kTexts.size());
            for (const std::string& text : kTexts)
              results.push_back(converter.Convert(text));
            seen[t] = Romaji(results);
          } else {
            seen[t] = Romaji(converter.ConvertMany(kTexts));
          }
        }
      });
    }
    // Joining comes before the comparison, since only then are the threads' writes finished and
    // visible here.
    for (std::thread& thread : threads)
      thread.join();
    for (int t = 0; t < kThreads; ++t)
      EXPECT_EQ(seen[t], alone) << "thread " << t;
  }
}

TEST(LibraryThreads, ConvertersKeepTheirOwnDictionariesSideBySide) {
  Options with_dictionary;
  with_dictionary.dictionary = std::string(TSUZURION_TEST_DATA_DIR) + "/passport.txt";
  const Converter plain, exceptions(with_dictionary);
  std::vector<std::string> seen(6);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < seen.size(); ++t) {
    threads.emplace_back([&, t] {
      // Odd threads use the dictionary and must see KOHNO, even ones KONO. An entry leaking from
      // one converter to the other would show in the joined string.
      const Converter& converter = t % 2 ? exceptions : plain;
      for (int round = 0; round < 20; ++round)
        seen[t] += converter.Convert("河野").romaji + " ";
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  for (size_t t = 0; t < seen.size(); ++t) {
    std::string expected;
    for (int round = 0; round < 20; ++round)
      expected += t % 2 ? "KOHNO " : "KONO ";
    EXPECT_EQ(seen[t], expected) << "thread " << t;
  }
}

TEST(LibraryThreads, ConvertersAreMadeFromManyThreads) {
  std::vector<std::string> romaji(4);
  std::vector<std::thread> threads;
  // Each thread makes, uses and drops its own converter, so construction itself runs at the same
  // time.
  for (size_t t = 0; t < romaji.size(); ++t)
    threads.emplace_back([&, t] { romaji[t] = Converter().Convert("大野").romaji; });
  for (std::thread& thread : threads)
    thread.join();
  for (const std::string& r : romaji)
    EXPECT_EQ(r, "ONO");
}

}  // namespace
}  // namespace tsuzurion::api
