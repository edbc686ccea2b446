// Names mode: loading the name dictionaries, and 10,000 names through `convert --lines` with and
// without --names in one run.
//
//   names_bench [benchmark flags]
//
// The names are made at run time from the installed personal-names dictionary: family and given
// names of its own, paired, some with a blank between them, some places of the places dictionary
// among them. The names run is reported against the plain run as `vs_plain`.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/mecab_reading.h"
#include "reading/names_source.h"
#include "sources/names_index.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

constexpr size_t kNames = 10000;

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Candidates of the dictionary at `path` whose note says `note` (姓, 名), or every kanji candidate
// when `note` is empty.
std::vector<std::u16string> Candidates(const std::string& path, std::u16string_view note,
                                       size_t limit) {
  const std::u16string text = DecodeEucJis2004(ReadFile(path));
  std::vector<std::u16string> found;
  size_t at = 0;
  while (at < text.size() && found.size() < limit) {
    size_t end = text.find(u'\n', at);
    if (end == std::u16string::npos)
      end = text.size();
    const std::u16string_view line = std::u16string_view(text).substr(at, end - at);
    at = end + 1;
    if (line.empty() || line[0] == u';')
      continue;
    size_t slash = line.find(u'/');
    while (slash != std::u16string_view::npos && found.size() < limit) {
      const size_t next = line.find(u'/', slash + 1);
      if (next == std::u16string_view::npos)
        break;
      const std::u16string_view entry = line.substr(slash + 1, next - slash - 1);
      slash = next;
      const size_t semi = entry.find(u';');
      const std::u16string_view candidate = entry.substr(0, semi);
      const bool kanji = !candidate.empty() && candidate[0] >= 0x4E00 && candidate[0] <= 0x9FFF;
      const bool noted = note.empty() || (semi != std::u16string_view::npos &&
                                          entry.substr(semi + 1).starts_with(note));
      if (kanji && noted && candidate.size() >= 2 && candidate.size() <= 4)
        found.emplace_back(candidate);
    }
  }
  return found;
}

std::string g_input;  // the 10,000 names, one a line
double g_plain_seconds = 0;

std::string MakeInput() {
  const std::vector<NamesFile> files = DefaultNamesFiles();
  const std::vector<std::u16string> family = Candidates(files[0].path, u"姓", 3000);
  const std::vector<std::u16string> given = Candidates(files[0].path, u"名", 3000);
  const std::vector<std::u16string> places = Candidates(files[1].path, u"", 20000);
  if (family.empty() || given.empty() || places.empty())
    return {};
  std::u16string lines;
  for (size_t i = 0; i < kNames; ++i) {
    const std::u16string& f = family[(i * 7919) % family.size()];
    const std::u16string& g = given[(i * 104729) % given.size()];
    switch (i % 5) {
      case 0:
        lines += f + u" " + g;  // as a form asks for it
        break;
      case 1:
        lines += f + g;
        break;
      case 2:
        lines += g;
        break;
      case 3:
        lines += f;
        break;
      default:
        lines += places[(i * 15485863) % places.size()];
    }
    lines += u'\n';
  }
  return Utf16ToUtf8(lines);
}

int Convert(bool names, std::string& out) {
  std::vector<std::string> args = {"convert", "--lines", "--no-dictionary", "--jobs", "1"};
  if (names)
    args.push_back("--names");
  std::istringstream in(g_input);
  std::ostringstream output, err;
  const int status = RunCli(args, in, output, err, [] { return MakeMeCabFactory(); });
  out = output.str();
  return status;
}

void BM_NamesLoad(benchmark::State& state) {
  double growth = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    const double before = ResidentMiB();
    FileNamesSource source(DefaultNamesFiles());
    benchmark::DoNotOptimize(source.Index().Size());
    growth = std::max(growth, ResidentMiB() - before);
    bytes = source.Index().MemoryBytes();
  }
  state.counters["index_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  state.counters["rss_growth_MiB"] = growth;
}

void BM_LinesPlain(benchmark::State& state) {
  std::string out;
  Convert(false, out);  // MeCab's dictionary loaded before the clock runs
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state)
    benchmark::DoNotOptimize(Convert(false, out));
  g_plain_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(state.iterations());
  state.counters["names"] = kNames;
}

void BM_LinesNames(benchmark::State& state) {
  std::string out;
  DefaultNamesSource().Index();  // the index is loaded once per process, before the clock runs
  Convert(true, out);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state)
    benchmark::DoNotOptimize(Convert(true, out));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(state.iterations());
  state.counters["names"] = kNames;
  if (g_plain_seconds > 0)
    state.counters["vs_plain"] = seconds / g_plain_seconds;
}

BENCHMARK(BM_NamesLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LinesPlain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LinesNames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tsuzurion

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  tsuzurion::g_input = tsuzurion::MakeInput();
  if (tsuzurion::g_input.empty()) {
    std::cerr << "names_bench: the name dictionaries of skkdic-extra are not installed\n";
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
