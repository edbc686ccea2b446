// Throughput of the romanization pipeline on generated readings, with and without a full user
// dictionary, and of the replace-all primitive on restart-heavy input. Reports code units per
// second; the cost per unit should not grow with the length of the reading.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "romaji/romaji.h"

namespace {

using tsuzurion::NarrowConvert;
using tsuzurion::RomajiConvert;
using tsuzurion::RomajiOptions;

// A reading of about `units` code units: hiragana with contracted syllables, ん, っ, ー and a
// line break now and then, roughly in the mix of ordinary text.
std::u16string MakeReading(std::size_t units) {
  static const std::vector<std::u16string> kTokens = {
      u"あ",   u"い",   u"う", u"え", u"お", u"か", u"き", u"く", u"こ", u"さ",   u"し",   u"す",
      u"た",   u"ち",   u"つ", u"て", u"と", u"な", u"に", u"の", u"は", u"ひ",   u"ふ",   u"ま",
      u"み",   u"も",   u"や", u"ゆ", u"よ", u"ら", u"り", u"る", u"れ", u"わ",   u"を",   u"が",
      u"ぎ",   u"じ",   u"だ", u"で", u"ど", u"ば", u"ぶ", u"ぱ", u"ぽ", u"きょ", u"しゃ", u"ちゅ",
      u"りょ", u"じゃ", u"ん", u"ん", u"っ", u"ー", u"う", u"い",
  };
  std::mt19937 rng(42);
  std::u16string text;
  text.reserve(units + 2);
  while (text.size() < units) {
    if (rng() % 40 == 0) {
      text += u"\n";
      continue;
    }
    const std::u16string& t = kTokens[rng() % kTokens.size()];
    if (t == u"っ" && !text.empty() && text.back() == u'っ')
      continue;
    text += t;
  }
  text.resize(units);
  return text;
}

// OU, OO and UU shortened, and 97 name-like entries that spell readings the way a user wants.
tsuzurion::UserDictionary FullDictionary() {
  tsuzurion::UserDictionary dictionary;
  static const char16_t* const kSyllables[] = {u"KA", u"TO", u"SA", u"NA", u"MI",  u"YA",
                                               u"HA", u"TA", u"MO", u"RI", u"SHI", u"KO"};
  dictionary.strUserBefore[0] = u"OU";
  dictionary.strUserAfter[0] = u"O";
  dictionary.strUserBefore[1] = u"OO";
  dictionary.strUserAfter[1] = u"O";
  dictionary.strUserBefore[2] = u"UU";
  dictionary.strUserAfter[2] = u"U";
  std::mt19937 rng(7);
  for (int i = 3; i < tsuzurion::kUserDictionarySize; ++i) {
    std::u16string name;
    for (int n = 0; n < 3; ++n)
      name += kSyllables[rng() % std::size(kSyllables)];
    std::u16string spelled = name;
    for (std::size_t k = 1; k < spelled.size(); ++k)
      spelled[k] += u'a' - u'A';
    dictionary.strUserBefore[i] = name;
    dictionary.strUserAfter[i] = spelled;
  }
  return dictionary;
}

constexpr std::size_t kPoolUnits = std::size_t{4} << 20;

// Each iteration takes the next slice of one long reading, so short readings are not the same
// text over and over (which the branch predictor would learn).
void RunPipeline(benchmark::State& state, bool with_dictionary) {
  const tsuzurion::UserDictionary dictionary =
      with_dictionary ? FullDictionary() : tsuzurion::UserDictionary{};
  const std::size_t units = static_cast<std::size_t>(state.range(0));
  const std::u16string pool = MakeReading(std::max<std::size_t>(units, kPoolUnits));
  std::vector<std::u16string> readings;
  for (std::size_t at = 0; at + units <= pool.size(); at += units) {
    readings.push_back(pool.substr(at, units));
  }
  const RomajiOptions options{.Check1 = 1, .Check2 = 1};
  std::size_t next = 0;
  for (auto _ : state) {
    std::u16string out = NarrowConvert(RomajiConvert(readings[next], options, dictionary));
    benchmark::DoNotOptimize(out.data());
    next = (next + 1) % readings.size();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.counters["ns_per_unit"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RomajiConvertAndNarrow(benchmark::State& state) {
  RunPipeline(state, false);
}
void BM_RomajiConvertAndNarrowWithDictionary(benchmark::State& state) {
  RunPipeline(state, true);
}

// A^n B^n with AB deleted: every replacement reaches back into the text before it.
void BM_StringWordChangeNestedRestarts(benchmark::State& state) {
  const std::size_t half = static_cast<std::size_t>(state.range(0)) / 2;
  const std::u16string text = std::u16string(half, u'A') + std::u16string(half, u'B');
  for (auto _ : state) {
    std::u16string out = tsuzurion::StringWordChange(text, u"AB", u"");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

constexpr int64_t kKi = 1024;

}  // namespace

BENCHMARK(BM_RomajiConvertAndNarrow)
    ->Arg(kKi)
    ->Arg(64 * kKi)
    ->Arg(kKi* kKi)
    ->Arg(4 * kKi * kKi)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RomajiConvertAndNarrowWithDictionary)
    ->Arg(kKi)
    ->Arg(64 * kKi)
    ->Arg(kKi* kKi)
    ->Arg(4 * kKi * kKi)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StringWordChangeNestedRestarts)
    ->Arg(kKi)
    ->Arg(kKi* kKi)
    ->Arg(4 * kKi * kKi)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
