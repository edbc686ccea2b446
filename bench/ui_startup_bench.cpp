// Start-up of the window program: from fork to the window being mapped, under an Xvfb server of
// the bench's own (no window manager, so the program's window is a direct child of the root).
// Also checks that the MeCab dictionary is not mapped yet when the window appears.
// Usage: ui_startup_bench [path/to/tsuzurion] (default: the one built beside it)
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

std::string g_program;
std::string g_display;

bool DictionaryMapped(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find("sys.dic") != std::string::npos)
      return true;
  }
  return false;
}

void BM_StartToWindowShown(benchmark::State& state) {
  Display* display = XOpenDisplay(g_display.c_str());
  if (display == nullptr) {
    state.SkipWithError("cannot open the display");
    return;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  int dictionary_loaded = 0;
  for (auto _ : state) {
    XSync(display, True);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("DISPLAY", g_display.c_str(), 1);
      setenv("QT_QPA_PLATFORM", "xcb", 1);
      execl(g_program.c_str(), g_program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    XEvent event;
    do {
      XNextEvent(display, &event);
    } while (event.type != MapNotify);
    const auto shown = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    dictionary_loaded += DictionaryMapped(pid) ? 1 : 0;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  state.counters["dictionary_loaded_at_show"] = dictionary_loaded;
  XCloseDisplay(display);
}
BENCHMARK(BM_StartToWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::string program = argc > 1 ? argv[1] : TSUZURION_PROGRAM;
  // A copy in a folder of its own, so no settings file of the user's is read or written.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tsuzurion-startup-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  g_program = (folder / "tsuzurion").string();
  std::filesystem::copy_file(program, g_program, std::filesystem::copy_options::overwrite_existing);

  int fds[2];
  if (pipe(fds) != 0)
    return 1;
  const pid_t server = fork();
  if (server == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
           "1024x768x24", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char number[16] = {};
  const ssize_t got = read(fds[0], number, sizeof number - 1);
  close(fds[0]);
  int status = 0;
  if (got > 0) {
    g_display = ":" + std::string(number, strcspn(number, "\n"));
    benchmark::RunSpecifiedBenchmarks();
  } else {
    fprintf(stderr, "Xvfb did not start\n");
    status = 1;
  }
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  std::filesystem::remove_all(folder);
  benchmark::Shutdown();
  return status;
}
