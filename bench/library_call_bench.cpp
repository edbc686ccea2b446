// The library's cost per call over the converter's own: one short name converted through
// tsuzurion::api::Converter::Convert (UTF-8 in and out, an analyser borrowed from the pool, the
// result as UTF-8 values) against the same name through reading/converter.h directly, in one run.
//
//   library_call_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/mecab_reading.h"
#include "reading/converter.h"
#include "romaji/romaji.h"
#include "tsuzurion/converter.h"

namespace tsuzurion {
namespace {

constexpr char kName[] = "佐藤";

void Direct(benchmark::State& state, bool names) {
  const std::unique_ptr<IFELanguageFactory> factory = MakeMeCabFactory();
  Converter converter(ConverterSources(*factory, DefaultNamesSource()));
  ConvertRequest request;
  request.names = names;
  request.passport = names;
  request.ranked_alternatives = true;
  for (auto _ : state)
    benchmark::DoNotOptimize(converter.Convert(u"佐藤", request));
}

void Library(benchmark::State& state, bool names) {
  api::Options options;
  options.names = names;
  options.passport = names ? api::Passport::Omit : api::Passport::Off;
  options.segments = false;
  const api::Converter converter(options);
  for (auto _ : state)
    benchmark::DoNotOptimize(converter.Convert(kName));
}

void BM_DirectPlain(benchmark::State& state) {
  Direct(state, false);
}
void BM_LibraryPlain(benchmark::State& state) {
  Library(state, false);
}
void BM_DirectNamesPassport(benchmark::State& state) {
  Direct(state, true);
}
void BM_LibraryNamesPassport(benchmark::State& state) {
  Library(state, true);
}
BENCHMARK(BM_DirectPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibraryPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectNamesPassport)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibraryNamesPassport)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tsuzurion

BENCHMARK_MAIN();
