// tsuzurion-cli: the window's conversions for the terminal and for scripts (UTF-8 in and out).
//   romaji   a reading on standard input -> romaji (the button that romanizes the reading pane)
//   reading  Japanese text -> its hiragana reading (the upper ▼ button)
//   convert  Japanese text -> romaji (the "一括変換" button); --lines converts each line alone
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/ife_language.h"

namespace tsuzurion {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNoReading = 1;           // a piece had no reading
inline constexpr int kExitDictionaryStopped = 1;   // a dictionary entry passed a bound
inline constexpr int kExitUsage = 2;               // bad option, bad input, missing dictionary file
inline constexpr int kExitServiceUnavailable = 3;  // the reading service could not start

using FactoryMaker = std::function<std::unique_ptr<IFELanguageFactory>()>;

// Runs the tool with `args` (without the program name). The reading service is made only when a
// subcommand needs it.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err, const FactoryMaker& make_factory);

}  // namespace tsuzurion
