// The command-line tool in process. Input: the first line holds the arguments, separated by
// blanks, where @dir, @dev, @missing and @file stand for a folder, /dev/null, a missing file and
// a file holding the rest of the input; the rest is standard input. The reading service reads
// kana as itself, and a piece holding × as having no reading. Checks: the status is one the tool
// documents, standard output is UTF-8 (or, with --csv, all UTF-8 or all CP932), and a dictionary
// named but unusable always ends in status 2.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "fuzz_check.h"
#include "platform/executable_path.h"
#include "tests/fakes/fake_analysis.h"
#include "text/codec.h"

using namespace tsuzurion;

namespace {

// `name` as a file of the scratch folder, whatever folders it names.
std::string InScratch(const std::string& folder, std::string name) {
  std::replace(name.begin(), name.end(), '/', '_');
  return folder + "/out-" + name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 8192)
    return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t line_end = std::min(bytes.find('\n'), bytes.size());
  const std::string rest = line_end < bytes.size() ? bytes.substr(line_end + 1) : "";
  const std::string& folder = fuzz::ScratchFolder();
  std::filesystem::create_directories(folder + "/dir");
  OverrideExecutablePath(folder + "/tsuzurion-cli");  // no user.txt beside it
  std::vector<std::string> args;
  bool unusable_dictionary = false, help = false;
  std::istringstream words(bytes.substr(0, line_end));
  for (std::string word; words >> word;) {
    // A file the input names for the tool to write is made in the scratch folder.
    if (!args.empty() && args.back() == "--output" && word[0] != '@')
      word = InScratch(folder, word);
    else if (word.rfind("--output=", 0) == 0 && word.size() > 9)
      word = "--output=" + InScratch(folder, word.substr(9));
    const bool unusable = word == "@dir" || word == "@dev" || word == "@missing";
    if (word == "@dir")
      word = folder + "/dir";
    else if (word == "@dev")
      word = "/dev/null";
    else if (word == "@missing")
      word = folder + "/missing.txt";
    else if (word == "@file") {
      word = folder + "/file.txt";
      std::ofstream(word, std::ios::binary | std::ios::trunc) << rest;
    }
    if (!args.empty() && args.back() == "--dictionary")
      unusable_dictionary = unusable;  // the last one named counts
    else if (word.rfind("--dictionary=", 0) == 0)
      unusable_dictionary = false;
    help = help || word == "--help" || word == "-h" || word == "--version" || word == "--paths";
    args.push_back(word);
    if (args.size() > 16)
      break;
  }
  std::istringstream in(rest);
  std::ostringstream out, err;
  const int status = RunCli(args, in, out, err, [] { return std::make_unique<EchoFactory>(); });
  FUZZ_CHECK(status >= 0 && status <= 3);
  const auto given = [&](const char* word) {
    return std::find(args.begin(), args.end(), word) != args.end();
  };
  if (!given("--csv")) {
    FUZZ_CHECK(IsValidUtf8(out.str()));
  } else if (!given("--on-error=keep") && !given("keep")) {
    // One encoding throughout, never a mix; kept records may carry the input's own bad bytes.
    std::u16string decoded;
    FUZZ_CHECK(IsValidUtf8(out.str()) || Cp932Codec().Decode(out.str(), decoded));
  }
  const bool converts =
      !args.empty() && (args[0] == "romaji" || args[0] == "reading" || args[0] == "convert");
  if (converts && unusable_dictionary && !help)
    FUZZ_CHECK(status == kExitUsage);
  if (status != kExitOk && !args.empty() && args[0] != "check-dictionary")
    FUZZ_CHECK(!err.str().empty());
  OverrideExecutablePath(std::nullopt);
  return 0;
}
