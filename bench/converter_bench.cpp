// The converter's targets on the shared corpus: names and passport mode against plain conversion,
// plain conversion against MeCab on the same lines (its parse alone, and the parse with the text
// output the `mecab` command writes), and one very long line against the same text in ordinary
// lines.
//
//   converter_bench [benchmark flags] [corpus.txt]
//
// The corpus is the argument, else $TSUZURION_BENCH_CORPUS, else ../shared/corpus/ja_1mb.txt
// beside the source tree. Compare the rates (bytes per second) of the pairs.
#include <benchmark/benchmark.h>
#include <mecab.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_corpus.h"
#include "platform/mecab_reading.h"
#include "reading/converter.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

std::string g_corpus;  // UTF-8

ConvertRequest Request(bool names, bool passport, bool romanize = true) {
  ConvertRequest request;
  request.names = names;
  request.passport = passport;
  request.romanize = romanize;
  return request;
}

// Converts `text` with `request` on every iteration; the dictionaries load before the timing.
void Run(benchmark::State& state, const std::u16string& text, const ConvertRequest& request) {
  const std::unique_ptr<IFELanguageFactory> factory = MakeMeCabFactory();
  Converter converter(*factory);
  if (std::u16string error; !converter.Start(error)) {
    state.SkipWithError(Utf16ToUtf8(error).c_str());
    return;
  }
  // Loads the names sources and, with a kanji the analyser leaves unread, the variant tables.
  converter.Convert(u"佐藤\n東京\n閾", request);
  for (auto _ : state) {
    const ConvertResult result = converter.Convert(text, request);
    benchmark::DoNotOptimize(result.romaji.data());
    benchmark::DoNotOptimize(result.reading.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size() * sizeof(char16_t)));
}

void BM_Convert(benchmark::State& state) {
  Run(state, Utf8ToUtf16(g_corpus), Request(false, false));
}
void BM_ConvertNamesPassport(benchmark::State& state) {
  Run(state, Utf8ToUtf16(g_corpus), Request(true, true));
}

// The corpus ten times over, in its lines or as one line with its line breaks replaced by 。.
std::u16string TenTimes(bool one_line) {
  std::u16string text = Utf8ToUtf16(g_corpus);
  if (one_line) {
    std::erase(text, u'\r');
    for (char16_t& c : text) {
      if (c == u'\n')
        c = u'。';
    }
  }
  std::u16string out;
  out.reserve(text.size() * 10);
  for (int i = 0; i < 10; ++i)
    out += text;
  return out;
}
void BM_ReadingInLines(benchmark::State& state) {
  Run(state, TenTimes(false), Request(false, false, false));
}
void BM_ReadingOfOneLine(benchmark::State& state) {
  Run(state, TenTimes(true), Request(false, false, false));
}

// A tagger and a lattice over the dictionary, or null after the benchmark is skipped.
struct BareMeCab {
  std::unique_ptr<MeCab::Model> model;
  std::unique_ptr<MeCab::Tagger> tagger;
  std::unique_ptr<MeCab::Lattice> lattice;
};
std::optional<BareMeCab> OpenMeCab(benchmark::State& state) {
  std::vector<std::string> args = {"bench", "-r", "/dev/null", "-d", DefaultMeCabDictionaryDir()};
  std::vector<char*> argv;
  argv.reserve(args.size());
  for (std::string& arg : args)
    argv.push_back(arg.data());
  BareMeCab mecab;
  mecab.model.reset(MeCab::createModel(static_cast<int>(argv.size()), argv.data()));
  if (!mecab.model) {
    state.SkipWithError(MeCab::getLastError());
    return std::nullopt;
  }
  mecab.tagger.reset(mecab.model->createTagger());
  mecab.lattice.reset(mecab.model->createLattice());
  return mecab;
}

std::vector<std::string> CorpusLines() {
  std::vector<std::string> lines;
  std::istringstream in(g_corpus);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

void SetCorpusBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(Utf8ToUtf16(g_corpus).size() * sizeof(char16_t)));
}

// MeCab's parse alone over the corpus' lines, with nothing done with the result.
void BM_BareMeCab(benchmark::State& state) {
  std::optional<BareMeCab> mecab = OpenMeCab(state);
  if (!mecab)
    return;
  const std::vector<std::string> lines = CorpusLines();
  for (auto _ : state) {
    for (const std::string& line : lines) {
      mecab->lattice->set_sentence(line.data(), line.size());
      mecab->tagger->parse(mecab->lattice.get());
      benchmark::DoNotOptimize(mecab->lattice->bos_node());
    }
  }
  SetCorpusBytes(state);
}

// What the `mecab` command does with each line: the parse, and its text output (a word a line,
// its surface and features, then EOS) written to a string.
void BM_MeCabText(benchmark::State& state) {
  std::optional<BareMeCab> mecab = OpenMeCab(state);
  if (!mecab)
    return;
  const std::vector<std::string> lines = CorpusLines();
  for (auto _ : state) {
    for (const std::string& line : lines) {
      mecab->lattice->set_sentence(line.data(), line.size());
      mecab->tagger->parse(mecab->lattice.get());
      benchmark::DoNotOptimize(mecab->lattice->toString());
    }
  }
  SetCorpusBytes(state);
}

BENCHMARK(BM_BareMeCab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeCabText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertNamesPassport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadingInLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadingOfOneLine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tsuzurion

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::optional<std::string> corpus = tsuzurion::ReadCorpus(argc, argv, "converter_bench");
  if (!corpus)
    return 0;
  tsuzurion::g_corpus = std::move(*corpus);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
