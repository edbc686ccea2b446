// tsuzurion-cli: the window's conversions for the terminal and for scripts (UTF-8 in and out).
//   romaji   a reading on standard input -> romaji (the button that romanizes the reading pane)
//   reading  Japanese text -> its hiragana reading (the upper ▼ button)
//   convert  Japanese text -> romaji (the "一括変換" button); --lines converts each line alone,
//            --csv one column of a CSV file
// Input is read and output written as they go; every write is checked.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/progress.h"
#include "platform/ife_language.h"
#include "platform/replacing_file.h"
#include "reading/names_source.h"

namespace tsuzurion {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNoReading = 1;          // a piece had no reading
inline constexpr int kExitDictionaryStopped = 1;  // a dictionary entry passed a bound
inline constexpr int kExitUsage =
    2;  // bad option, bad input, missing dictionary, read or write error
inline constexpr int kExitServiceUnavailable = 3;  // the reading service could not start

// Said on standard error, as it is, when memory runs out.
inline constexpr char kOutOfMemory[] = "tsuzurion-cli: メモリが足りません (out of memory)\n";

// What the process knows about its terminal and files; tests leave the defaults.
struct CliEnvironment {
  bool err_is_terminal = false;
  std::optional<std::uint64_t> input_size;  // standard input is a regular file this long
  unsigned cores = 0;                       // 0: the machine's
  Clock* clock = nullptr;                   // nullptr: the steady clock
  TerminalWidth terminal_width = {};        // columns of standard error's terminal; empty: 80
  NamesSource* names = nullptr;             // names mode's dictionary; nullptr: the installed one
  size_t line_window = 0;  // reading and convert read a longer line in parts; 0: 16 MiB
  // Makes the file --output writes through; empty: the real one.
  std::function<std::unique_ptr<ReplacingFile>()> make_replacing_file = {};
};

using FactoryMaker = std::function<std::unique_ptr<IFELanguageFactory>()>;

// Runs the tool with `args` (without the program name). The reading service is made only when a
// subcommand needs it.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err, const FactoryMaker& make_factory, const CliEnvironment& env = {});

}  // namespace tsuzurion
