// Names mode: the start-up of the names sources (the first build of the binary index cache and a
// start that maps it), 10,000 names through `convert --lines` with and without --names in one
// run, and the cost of a one-line conversion with --names over the same without it, in time and
// peak memory, as separate processes of tsuzurion-cli.
//
//   names_bench [benchmark flags]
//
// The names are made at run time from the short lists below (family names, given names and
// places of our own), paired, some with a blank between them. Each benchmark uses a cache folder
// of its own under the temporary folder, so the user's cache is neither read nor written.
// Counters: vs_plain (the names run's time over the plain run's), over_plain_ms and
// over_plain_MiB (a one-line names process over a plain one: median wall time, peak RSS).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/mecab_reading.h"
#include "reading/names_source.h"

extern char** environ;

namespace tsuzurion {
namespace {

constexpr size_t kNames = 10000;

constexpr const char* kFamily[] = {
    "佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村", "小林",   "加藤",
    "吉田", "山田", "山口", "松本", "井上", "木村", "斎藤", "清水", "長谷川", "大谷",
    "石川", "前田", "藤田", "岡田", "後藤", "近藤", "村上", "遠藤", "青木",   "坂本",
    "福田", "太田", "西村", "藤井", "金子", "三浦", "原田", "中野", "小野",   "竹内"};
constexpr const char* kGiven[] = {"陽翔", "蓮",     "湊",   "蒼",   "樹",   "大和", "悠真", "結翔",
                                  "朝陽", "律",     "翔平", "大翔", "颯太", "陽菜", "凛",   "結菜",
                                  "葵",   "紬",     "芽依", "澪",   "陽葵", "杏",   "莉子", "結衣",
                                  "美咲", "さくら", "花子", "太郎", "健一", "直美", "由美", "誠",
                                  "裕子", "浩二",   "明美", "和也", "智子", "英一", "有奈", "歌蓮"};
constexpr const char* kPlace[] = {
    "札幌",   "函館", "仙台",   "盛岡",   "新潟",   "金沢",   "長野",     "静岡",  "浜松", "岐阜",
    "奈良",   "神戸", "姫路",   "岡山",   "広島",   "松江",   "高知",     "松山",  "博多", "熊本",
    "鹿児島", "那覇", "関ヶ原", "木ノ下", "歌ヶ浜", "日本橋", "御茶ノ水", "八王子"};

// The 10,000 lines: full names with and without a blank, given and family names alone, places.
std::string MakeInput() {
  std::string lines;
  uint64_t state = 20240601;
  const auto next = [&state](size_t n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<size_t>((state >> 33) % n);
  };
  for (size_t i = 0; i < kNames; ++i) {
    const std::string family = kFamily[next(std::size(kFamily))];
    const std::string given = kGiven[next(std::size(kGiven))];
    switch (i % 5) {
      case 0:
        lines += family + " " + given;  // as a form asks for it
        break;
      case 1:
        lines += family + given;
        break;
      case 2:
        lines += given;
        break;
      case 3:
        lines += family;
        break;
      default:
        lines += kPlace[next(std::size(kPlace))];
    }
    lines += '\n';
  }
  return lines;
}

// A folder of its own under the temporary folder, removed with the object.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              ("tsuzurion-" + name + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

std::string g_input;
double g_plain_seconds = 0;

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

// The first start: every source parsed, the statistics learned, the cache written.
void BM_NamesFirstBuild(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const ScratchFolder cache("names-build");
    FileNamesSource source(DefaultNamesFiles(), cache.path());
    state.ResumeTiming();
    benchmark::DoNotOptimize(source.Index().Size());
    if (source.FromCache())
      state.SkipWithError("the index came from a cache");
  }
}

// Later starts: the cache checked and mapped.
void BM_NamesCachedStart(benchmark::State& state) {
  const ScratchFolder cache("names-cached");
  FileNamesSource(DefaultNamesFiles(), cache.path()).Index();
  for (auto _ : state) {
    FileNamesSource source(DefaultNamesFiles(), cache.path());
    benchmark::DoNotOptimize(source.Index().Size());
    if (!source.FromCache())
      state.SkipWithError("the cache was not used");
  }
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

struct ProcessRun {
  double milliseconds = 0;
  double peak_mib = 0;
  bool ok = false;
};

// tsuzurion-cli run on one line with the cache folder `cache`: its wall time and peak RSS. The
// peak is /usr/bin/time's account of it: a process spawned from this one would count this
// one's memory in its peak (the high-water mark survives the exec), one that /usr/bin/time
// forks counts only that small program's, alike with and without --names.
ProcessRun RunOneLine(bool names, const std::string& cache) {
  const std::string report = cache + ".time";
  std::vector<std::string> args = {"/usr/bin/time",  "-f",          "%M",      "-o",
                                   report,           TSUZURION_CLI, "convert", "--lines",
                                   "--no-dictionary"};
  if (names)
    args.push_back("--names");
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text = {"XDG_CACHE_HOME=" + cache};
  for (char** e = environ; *e != nullptr; ++e) {
    if (!std::string_view(*e).starts_with("XDG_CACHE_HOME="))
      env_text.emplace_back(*e);
  }
  std::vector<char*> env;
  for (std::string& e : env_text)
    env.push_back(e.data());
  env.push_back(nullptr);

  int in[2];
  if (pipe(in) != 0)
    return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  if (spawned == 0) {
    static constexpr char kLine[] = "大谷翔平\n";
    [[maybe_unused]] const ssize_t n = write(in[1], kLine, sizeof kLine - 1);
  }
  close(in[1]);
  if (spawned != 0)
    return {};
  int status = 0;
  if (waitpid(pid, &status, 0) != pid)
    return {};
  ProcessRun run;
  run.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  double kib = 0;
  std::ifstream(report) >> kib;
  std::filesystem::remove(report);
  run.peak_mib = kib / 1024.0;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && kib > 0;
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// One line through the CLI with --names (the cache built before) against the same line without
// it, run in turn so that both see the same load of the machine. The time is the names runs'.
void BM_OneLineProcess(benchmark::State& state) {
  const ScratchFolder cache("names-process");
  const ProcessRun first = RunOneLine(true, cache.path());  // builds the cache
  std::vector<double> plain_ms, names_ms, plain_mib, names_mib;
  for (auto _ : state) {
    state.PauseTiming();
    const ProcessRun plain = RunOneLine(false, cache.path());
    state.ResumeTiming();
    const ProcessRun names = RunOneLine(true, cache.path());
    if (!plain.ok || !names.ok) {
      state.SkipWithError("tsuzurion-cli failed");
      break;
    }
    plain_ms.push_back(plain.milliseconds);
    names_ms.push_back(names.milliseconds);
    plain_mib.push_back(plain.peak_mib);
    names_mib.push_back(names.peak_mib);
  }
  state.counters["first_build_ms"] = first.milliseconds;
  state.counters["first_build_peak_MiB"] = first.peak_mib;
  state.counters["plain_ms"] = Median(plain_ms);
  state.counters["names_ms"] = Median(names_ms);
  state.counters["over_plain_ms"] = Median(names_ms) - Median(plain_ms);
  state.counters["plain_peak_MiB"] = Median(plain_mib);
  state.counters["names_peak_MiB"] = Median(names_mib);
  state.counters["over_plain_MiB"] = Median(names_mib) - Median(plain_mib);
}

BENCHMARK(BM_NamesFirstBuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NamesCachedStart)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LinesPlain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LinesNames)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OneLineProcess)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();

}  // namespace
}  // namespace tsuzurion

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  tsuzurion::g_input = tsuzurion::MakeInput();
  // The 10,000-name runs use the default source, and so the default cache: keep it out of the
  // user's.
  const tsuzurion::ScratchFolder cache("names-default");
  setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
