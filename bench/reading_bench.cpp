// Batch conversion of a Japanese text against MeCab's own parse of the same text.
//
//   reading_bench [benchmark flags] [corpus.txt]
//
// The corpus is the argument, else $TSUZURION_BENCH_CORPUS, else ../shared/corpus/ja_1mb.txt
// beside the source tree. Peak resident memory (getrusage) is reported as a counter.
#include <benchmark/benchmark.h>
#include <mecab.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_corpus.h"
#include "platform/mecab_reading.h"
#include "reading/commands.h"
#include "tests/fakes/pane_host.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

std::string g_corpus;  // UTF-8

double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

void ReportMemory(benchmark::State& state) {
  state.counters["peak_rss_MiB"] = PeakRssMiB();
  state.counters["text_MiB"] = static_cast<double>(g_corpus.size()) / (1024.0 * 1024.0);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_corpus.size()));
}

void BM_BatchConvert(benchmark::State& state) {
  std::unique_ptr<IFELanguageFactory> factory = MakeMeCabFactory();
  const std::u16string text = Utf8ToUtf16(g_corpus);
  {
    // Load the dictionary outside the timing, as the window does on the first click.
    std::u16string error;
    if (!factory->Create(error)) {
      state.SkipWithError(Utf16ToUtf8(error).c_str());
      return;
    }
  }
  state.counters["rss_loaded_MiB"] = PeakRssMiB();  // dictionary and text, before converting
  for (auto _ : state) {
    PaneHost host(text);
    if (BatchConvert(host, *factory) != CommandOutcome::Done) {
      state.SkipWithError("a piece had no reading");
      return;
    }
    benchmark::DoNotOptimize(host.PaneText(Pane::Text3));
  }
  ReportMemory(state);
}

// Batch conversion of one line of a million Latin letters, digits or symbols, which the analyser
// leaves as they are: per byte no dearer than the corpus (BM_BatchConvert).
void BM_BatchConvertPlainRun(benchmark::State& state) {
  static constexpr char16_t kPlain[] = u"x1!";
  std::unique_ptr<IFELanguageFactory> factory = MakeMeCabFactory();
  if (std::u16string error; !factory->Create(error)) {
    state.SkipWithError(Utf16ToUtf8(error).c_str());
    return;
  }
  const std::u16string line(1'000'000, kPlain[state.range(0)]);
  for (auto _ : state) {
    PaneHost host(line);
    if (BatchConvert(host, *factory) != CommandOutcome::Done) {
      state.SkipWithError("a piece had no reading");
      return;
    }
    benchmark::DoNotOptimize(host.PaneText(Pane::Text3));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}

// Reading only of the corpus ten times over as one line, with no line break: the windows of a
// long line. Run it alone (--benchmark_filter=LongLine) for a peak memory of its own.
void BM_ReadingOfOneLongLine(benchmark::State& state) {
  std::unique_ptr<IFELanguageFactory> factory = MakeMeCabFactory();
  std::u16string line;
  {
    std::u16string error;
    if (!factory->Create(error)) {
      state.SkipWithError(Utf16ToUtf8(error).c_str());
      return;
    }
    std::u16string text = Utf8ToUtf16(g_corpus);
    std::erase(text, u'\n');
    std::erase(text, u'\r');
    line.reserve(text.size() * 10);
    for (int i = 0; i < 10; ++i)
      line += text;
  }
  state.counters["rss_loaded_MiB"] = PeakRssMiB();
  for (auto _ : state) {
    PaneHost host(line);
    if (ReadingOnly(host, *factory) != CommandOutcome::Done) {
      state.SkipWithError("a piece had no reading");
      return;
    }
    benchmark::DoNotOptimize(host.PaneText(Pane::Text2));
  }
  state.counters["peak_rss_MiB"] = PeakRssMiB();
  state.counters["line_MiB"] =
      static_cast<double>(line.size() * sizeof(char16_t)) / (1024.0 * 1024.0);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_corpus.size() * 10));
}

enum class Parse { Lines, LinesToText };

// The text in lines, as the batch conversion reads it.
std::vector<std::string> Sentences() {
  std::vector<std::string> sentences;
  std::istringstream in(g_corpus);
  for (std::string line; std::getline(in, line);)
    sentences.push_back(line);
  return sentences;
}

// MeCab alone, with nothing done with the result: the analysis alone over lines, or MeCab's
// text output over lines.
void MeCabParse(benchmark::State& state, Parse parse) {
  std::vector<std::string> args = {"bench", "-r", "/dev/null", "-d", DefaultMeCabDictionaryDir()};
  std::vector<char*> argv;
  argv.reserve(args.size());
  for (std::string& arg : args)
    argv.push_back(arg.data());
  std::unique_ptr<MeCab::Model> model(
      MeCab::createModel(static_cast<int>(argv.size()), argv.data()));
  if (!model) {
    state.SkipWithError(MeCab::getLastError());
    return;
  }
  std::unique_ptr<MeCab::Tagger> tagger(model->createTagger());
  std::unique_ptr<MeCab::Lattice> lattice(model->createLattice());
  const std::vector<std::string> lines = Sentences();
  for (auto _ : state) {
    for (const std::string& line : lines) {
      if (parse == Parse::LinesToText) {
        benchmark::DoNotOptimize(tagger->parse(line.data(), line.size()));
        continue;
      }
      lattice->set_sentence(line.data(), line.size());
      tagger->parse(lattice.get());
      benchmark::DoNotOptimize(lattice->bos_node());
    }
  }
  ReportMemory(state);
}

void BM_MeCabParseLines(benchmark::State& state) {
  MeCabParse(state, Parse::Lines);
}
void BM_MeCabParseLinesToText(benchmark::State& state) {
  MeCabParse(state, Parse::LinesToText);
}

// The batch conversion runs first, so that its peak memory is its own.
BENCHMARK(BM_BatchConvert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchConvertPlainRun)->Unit(benchmark::kMillisecond)->DenseRange(0, 2);
BENCHMARK(BM_MeCabParseLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadingOfOneLongLine)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MeCabParseLinesToText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tsuzurion

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::optional<std::string> corpus = tsuzurion::ReadCorpus(argc, argv, "reading_bench");
  if (!corpus)
    return 0;
  tsuzurion::g_corpus = std::move(*corpus);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
