#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/mecab_reading.h"
#include "platform/replacing_file.h"

namespace {

// A standard stream the caller closed is held by /dev/null opened the other way round, so that
// no file opened later takes its number and its reads or writes fail as they would when closed.
void HoldClosedStandardStreams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) != -1)
      continue;
    const int held = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (held != -1 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
}

// An interrupted run leaves no new --output file behind: the old one stays as it was.
void EndOnSignal(int signal_number) {
  tsuzurion::RemovePendingReplacement();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void RemoveNewOutputOnSignals() {
  struct sigaction action {};
  action.sa_handler = EndOnSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP})
    sigaction(signal_number, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  HoldClosedStandardStreams();
  RemoveNewOutputOnSignals();
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  tsuzurion::CliEnvironment env;
  env.err_is_terminal = isatty(STDERR_FILENO) == 1;
  env.terminal_width = [] {
    winsize size{};
    return ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? unsigned{size.ws_col} : 0u;
  };
  struct stat st {};
  if (fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode)) {
    const off_t at = lseek(STDIN_FILENO, 0, SEEK_CUR);
    env.input_size = static_cast<std::uint64_t>(st.st_size - (at > 0 ? at : 0));
  }
  try {
    return tsuzurion::RunCli(
        args, std::cin, std::cout, std::cerr, [] { return tsuzurion::MakeMeCabFactory(); }, env);
  } catch (const std::bad_alloc&) {
    // Said without allocating; a pending --output file goes, as on a signal.
    tsuzurion::RemovePendingReplacement();
    std::fputs(tsuzurion::kOutOfMemory, stderr);
    return tsuzurion::kExitUsage;
  }
}
