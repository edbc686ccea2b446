/*
 * Takes one command line from arguments to exit status. check-dictionary and the help, version and
 * paths answers return before the conversion's input and output are opened. A conversion opens its
 * input, begins its output, sets up reporting and loads the dictionary, in that order, and a
 * failure in any of these steps but reporting returns kExitUsage at once.
 */
#include "cli/cli.h"

#include <algorithm>
#include <fstream>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

#include "cli/check_dictionary.h"
#include "cli/options.h"
#include "cli/progress.h"
#include "cli/run_files.h"
#include "cli/stream_io.h"
#include "cli/subcommands.h"
#include "cli/usage.h"
#include "dictionary/dictionary.h"

namespace tsuzurion {
namespace {

// `status`, or kExitUsage (with the message said) when a write to `output` failed.
int FlushedStatus(Output& output, std::ostream& err, int status) {
  // A failed write outranks the command's own result: a check-dictionary status of 1 becomes 2.
  if (output.Flush())
    return status;
  err << "tsuzurion-cli: " << output.Problem() << '\n';
  return kExitUsage;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err, const FactoryMaker& make_factory, const CliEnvironment& env) {
  // Recognized only as the first argument and ahead of ParseArgs, so what follows it is never
  // parsed as conversion options.
  if (!args.empty() && args[0] == "check-dictionary") {
    const int status = CheckDictionary({args.begin() + 1, args.end()}, out, err);
    Output output(out);
    return FlushedStatus(output, err, status);
  }
  CliOptions opts;
  // hardware_concurrency may return 0 when the count is unknown; max keeps at least one job.
  opts.batch.jobs = env.cores ? env.cores : std::max(1u, std::thread::hardware_concurrency());
  if (auto problem = ParseArgs(args, opts)) {
    err << "tsuzurion-cli: " << *problem << '\n';
    return kExitUsage;
  }
  if (opts.help || opts.version || opts.paths) {
    Output output(out);
    if (opts.help)
      output.Write(kUsage);
    else if (opts.version)
      output.Write(VersionText());
    else
      WritePaths(out);
    return FlushedStatus(output, err, kExitOk);
  }

  std::ifstream file;
  std::optional<std::uint64_t> input_size = env.input_size;
  if (opts.input && !OpenInputFile(*opts.input, file, input_size, err))
    return kExitUsage;
  RunOutput run_output(out, opts.output);
  if (!run_output.Begin(env.make_replacing_file, err))
    return kExitUsage;
  Input input(opts.input ? file : in);
  const bool batch = opts.lines || opts.csv;
  std::unique_ptr<ProgressBar> bar;
  if (batch && input_size && env.err_is_terminal && !opts.quiet)
    bar = std::make_unique<ProgressBar>(err, env.clock ? *env.clock : SteadyClock(), *input_size,
                                        env.terminal_width);
  Reporter reporter(err, std::move(bar));

  if (!LoadDictionary(opts, err, opts.batch.convert.dictionary))
    return kExitUsage;
  if (opts.subcommand == Subcommand::Romaji) {
    // Refers into opts or to the shared empty dictionary, and both outlive the call.
    const UserDictionary& dictionary =
        opts.batch.convert.dictionary ? *opts.batch.convert.dictionary : kNoUserDictionary;
    return RunRomaji(opts, dictionary, input, run_output, reporter);
  }
  // make_factory is handed on only here, so romaji never starts the reading service.
  return RunConversion(opts, env, make_factory, input, run_output, reporter);
}

}  // namespace tsuzurion
