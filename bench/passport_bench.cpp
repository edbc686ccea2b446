// Passport mode against plain conversion in the same run: the batch conversion of a Japanese
// text, and 10,000 names converted line by line as convert --lines does.
//
//   passport_bench [benchmark flags] [corpus.txt]
//
// The corpus is the argument, else $TSUZURION_BENCH_CORPUS, else ../shared/corpus/ja_1mb.txt
// beside the source tree; without it the corpus benchmarks are skipped and the names still run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_corpus.h"
#include "platform/mecab_reading.h"
#include "reading/commands.h"
#include "tests/fakes/pane_host.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

std::u16string g_corpus;

std::unique_ptr<IFELanguageFactory> LoadedFactory(benchmark::State& state) {
  std::unique_ptr<IFELanguageFactory> factory = MakeMeCabFactory();
  std::u16string error;
  if (!factory->Create(error)) {
    state.SkipWithError(Utf16ToUtf8(error).c_str());
    return nullptr;
  }
  return factory;
}

PassportSetting SettingOf(const benchmark::State& state) {
  return {state.range(0) != 0, PassportStyle::Omit};
}

// The window's batch conversion of the whole corpus (the panes, the decisions kept).
void BM_Corpus(benchmark::State& state) {
  std::unique_ptr<IFELanguageFactory> factory = LoadedFactory(state);
  if (!factory)
    return;
  for (auto _ : state) {
    PaneHost host(g_corpus);
    host.passport = SettingOf(state);
    host.keep_decisions = true;
    if (BatchConvert(host, *factory) != CommandOutcome::Done) {
      state.SkipWithError("a piece had no reading");
      return;
    }
    benchmark::DoNotOptimize(host.PaneText(Pane::Text3));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_corpus.size() * 2));
}

// Surnames and given names of the passport tables' kinds, put together at random.
std::vector<std::u16string> Names(std::size_t count) {
  const std::u16string surnames[] = {
      u"佐藤", u"鈴木", u"高橋",   u"田中", u"伊藤", u"渡辺", u"山本", u"中村", u"小林", u"加藤",
      u"吉田", u"山田", u"佐々木", u"山口", u"松本", u"井上", u"木村", u"林",   u"斉藤", u"清水",
      u"大野", u"妹尾", u"松浦",   u"横尾", u"河野", u"工藤", u"近藤", u"遠藤", u"太田", u"大内",
  };
  const std::u16string given[] = {
      u"優子", u"洋子", u"太郎", u"翔太", u"陽菜", u"大輔", u"健一", u"恵子", u"裕子", u"浩二",
      u"雄一", u"和夫", u"幸子", u"正雄", u"悠人", u"美咲", u"蓮",   u"結衣", u"康夫", u"純一",
  };
  std::mt19937 rng(12);
  std::vector<std::u16string> names;
  for (std::size_t i = 0; i < count; ++i)
    names.push_back(surnames[rng() % std::size(surnames)] + u"　" +
                    given[rng() % std::size(given)]);
  return names;
}

// Each name read and romanized alone, as convert --lines does with one worker.
void BM_Names(benchmark::State& state) {
  std::unique_ptr<IFELanguageFactory> factory = LoadedFactory(state);
  if (!factory)
    return;
  Converter converter(*factory);
  const std::vector<std::u16string> names = Names(10'000);
  ConvertRequest request;
  request.passport = SettingOf(state).on;
  ConvertResult result;
  for (auto _ : state) {
    for (const std::u16string& name : names) {
      converter.Convert(name, request, result);
      benchmark::DoNotOptimize(result.romaji);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}

// Argument 0: plain conversion; 1: passport mode. The corpus benchmark is registered in main,
// only when there is a corpus.
BENCHMARK(BM_Names)->ArgName("passport")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tsuzurion

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (const std::optional<std::string> bytes =
          tsuzurion::ReadCorpus(argc, argv, "passport_bench")) {
    tsuzurion::g_corpus = tsuzurion::Utf8ToUtf16(*bytes);
    benchmark::RegisterBenchmark("BM_Corpus", tsuzurion::BM_Corpus)
        ->ArgName("passport")
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
