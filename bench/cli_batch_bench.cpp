// tsuzurion-cli's batches at scale: convert --lines and --csv over generated name-and-address
// records, with 1 to 8 workers, against the one-line-at-a-time conversion through the window's
// command that the tool used before it streamed.
//
//   cli_batch_bench [benchmark flags]        the benchmarks, on $TSUZURION_BENCH_MB MB (100)
//   cli_batch_bench --generate MB [--csv]    writes MB of the generated lines to standard output
//
// Counters: speedup (over --jobs 1 of the same mode), efficiency (speedup / workers).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/mecab_reading.h"
#include "reading/commands.h"
#include "tests/fakes/pane_host.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

constexpr const char* kFamily[] = {"佐藤", "鈴木", "高橋", "田中", "伊藤",   "渡辺", "山本", "中村",
                                   "小林", "加藤", "吉田", "山田", "佐々木", "山口", "松本", "井上",
                                   "木村", "林",   "斎藤", "清水", "長谷川", "大野"};
constexpr const char* kGiven[] = {"太郎",   "花子",   "一郎",   "陽子", "健太", "美咲", "翔太",
                                  "さくら", "大輔",   "由美",   "拓也", "愛",   "直樹", "恵子",
                                  "亮",     "真由美", "ゆうこ", "勇気", "奈々", "修"};
constexpr const char* kPlace[] = {"東京都千代田区丸の内",       "大阪府大阪市北区梅田",
                                  "北海道札幌市中央区大通西",   "愛知県名古屋市中村区名駅",
                                  "福岡県福岡市博多区博多駅前", "神奈川県横浜市西区みなとみらい",
                                  "京都府京都市左京区下鴨",     "宮城県仙台市青葉区一番町",
                                  "広島県広島市中区紙屋町",     "沖縄県那覇市久茂地"};

// Appends `bytes` worth of lines: "佐藤太郎　東京都千代田区丸の内1丁目2番3号", or as CSV
// (CRLF, every tenth address quoted over two lines; a header first when `header`).
void Generate(std::string& out, std::uint64_t bytes, bool csv, bool header) {
  static std::uint64_t state = 12345;  // goes on from one call to the next
  static std::uint64_t row = 0;
  const auto next = [&](std::uint64_t n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<size_t>((state >> 33) % n);
  };
  if (header)
    out += "番号,氏名,住所\r\n";
  for (const size_t start = out.size(); out.size() - start < bytes;) {
    ++row;
    std::string name =
        std::string(kFamily[next(std::size(kFamily))]) + kGiven[next(std::size(kGiven))];
    std::string address = std::string(kPlace[next(std::size(kPlace))]) +
                          std::to_string(1 + next(9)) + "丁目" + std::to_string(1 + next(30)) +
                          "番" + std::to_string(1 + next(20)) + "号";
    if (csv) {
      out += std::to_string(row) + "," + name + ",";
      out += row % 10 ? address : "\"" + address + "\r\n" + kPlace[next(std::size(kPlace))] + "\"";
      out += "\r\n";
    } else {
      out += name + "　" + address + "\n";
    }
  }
}

std::string InputFile(bool csv) {
  static std::map<bool, std::string> made;
  if (auto found = made.find(csv); found != made.end())
    return found->second;
  const char* mb = std::getenv("TSUZURION_BENCH_MB");
  const std::uint64_t bytes = (mb ? std::strtoull(mb, nullptr, 10) : 100) << 20;
  std::string text;
  text.reserve(bytes + 4096);
  Generate(text, bytes, csv, csv);
  const std::string path =
      (std::filesystem::temp_directory_path() /
       ("tsuzurion-bench-" + std::to_string(getpid()) + (csv ? ".csv" : ".txt")))
          .string();
  std::ofstream(path, std::ios::binary) << text;
  return made[csv] = path;
}

// Counts what is written and keeps none of it.
class CountingBuffer : public std::streambuf {
 public:
  std::uint64_t bytes = 0;

 protected:
  int_type overflow(int_type c) override {
    ++bytes;
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += static_cast<std::uint64_t>(n);
    return n;
  }
};

std::map<std::string, double> g_one_worker;  // seconds of --jobs 1, by mode

void RunBatch(benchmark::State& state, const char* mode) {
  const int jobs = static_cast<int>(state.range(0));
  const std::string path = InputFile(std::string(mode) == "--csv");
  const auto size = std::filesystem::file_size(path);
  double seconds = 0;
  for (auto _ : state) {
    CountingBuffer sink;
    std::ostream out(&sink);
    std::istringstream in;
    std::ostringstream err;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> args = {
        "convert", mode, "--no-dictionary", "--jobs", std::to_string(jobs), "--input", path};
    if (std::string(mode) == "--csv") {
      args.push_back("--column");
      args.push_back("住所");
    }
    const int status = RunCli(args, in, out, err, [] { return MakeMeCabFactory(); });
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status != kExitOk)
      state.SkipWithError(("status " + std::to_string(status) + ": " + err.str()).c_str());
  }
  seconds /= static_cast<double>(state.iterations());
  if (jobs == 1)
    g_one_worker[mode] = seconds;
  if (g_one_worker.count(mode)) {
    state.counters["speedup"] = g_one_worker[mode] / seconds;
    state.counters["efficiency"] = g_one_worker[mode] / seconds / jobs;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_Lines(benchmark::State& state) {
  RunBatch(state, "--lines");
}
void BM_Csv(benchmark::State& state) {
  RunBatch(state, "--csv");
}

// The tool before it streamed: the whole input read first, then each line through the window's
// batch conversion on a host of three panes.
void BM_LinesThroughTheWindowCommand(benchmark::State& state) {
  const std::string path = InputFile(false);
  std::unique_ptr<IFELanguageFactory> factory = MakeMeCabFactory();
  for (auto _ : state) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    const std::u16string text = Utf8ToUtf16(bytes);
    CountingBuffer sink;
    std::ostream out(&sink);
    PaneHost host;
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find(u'\n', start);
      if (end == std::u16string::npos)
        end = text.size();
      const std::u16string line = text.substr(start, end - start);
      start = end + 1;
      host.SetPaneText(Pane::Text1, line);
      BatchConvert(host, *factory);
      out << Utf16ToUtf8(line) << '\t' << Utf16ToUtf8(host.PaneText(Pane::Text2)) << '\t'
          << Utf16ToUtf8(host.PaneText(Pane::Text3)) << '\n';
    }
  }
  state.SetBytesProcessed(
      static_cast<int64_t>(state.iterations() * std::filesystem::file_size(path)));
}

BENCHMARK(BM_LinesThroughTheWindowCommand)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Lines)->DenseRange(1, 8)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Csv)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace tsuzurion

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--generate") == 0) {
    const bool csv = argc >= 4 && std::strcmp(argv[3], "--csv") == 0;
    const std::uint64_t total = std::strtoull(argv[2], nullptr, 10) << 20;
    // In blocks, so that a gigabyte needs no gigabyte of memory.
    std::uint64_t written = 0;
    while (written < total) {
      std::string text;
      tsuzurion::Generate(text, std::min<std::uint64_t>(total - written, 8 << 20), csv,
                          csv && written == 0);
      written += text.size();
      std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    return std::cout.good() ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  for (const bool csv : {false, true}) {
    std::error_code ec;
    std::filesystem::remove(
        std::filesystem::temp_directory_path() /
            ("tsuzurion-bench-" + std::to_string(getpid()) + (csv ? ".csv" : ".txt")),
        ec);
  }
  benchmark::Shutdown();
  return 0;
}
