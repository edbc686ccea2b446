/*
 * Runs one subcommand from opened input to finished output. The stream driver that the options
 * select does the work and yields a status, and RunOutput::Finish then turns it into the run's
 * final one. The caller must have had RunOutput::Begin succeed, since output() dereferences what
 * it sets up.
 */
#include "cli/subcommands.h"

#include <memory>
#include <optional>
#include <string>

#include "cli/batch.h"
#include "reading/converter.h"
#include "reading/names_source.h"
#include "reading/passport.h"
#include "romaji/output_style.h"
#include "romaji/romaji.h"
#include "text/codec.h"

namespace tsuzurion {

int RunRomaji(const CliOptions& opts, const UserDictionary& dictionary, Input& input,
              RunOutput& run_output, Reporter& reporter) {
  const int status = RomanizeStream(opts.batch.convert, dictionary, opts.batch.max_record_bytes,
                                    input, run_output.output(), reporter);
  return run_output.Finish(reporter, status);
}

int RunConversion(CliOptions& opts, const CliEnvironment& env, const FactoryMaker& make_factory,
                  Input& input, RunOutput& run_output, Reporter& reporter) {
  std::unique_ptr<IFELanguageFactory> factory = make_factory();
  NamesSource& names = env.names ? *env.names : DefaultNamesSource();
  const ConverterSources sources(*factory, names);
  // The drivers are handed opts.batch, not opts, so the flag has to be copied in before one of
  // them starts.
  opts.batch.convert.names = opts.names;
  Output& output = run_output.output();
  int status;
  // CSV wins if both flags are set; with neither, the input goes through as running text.
  if (opts.csv)
    status = ConvertCsv(opts.batch, input, output, reporter, sources);
  else if (opts.lines)
    status = ConvertLines(opts.batch, input, output, reporter, sources);
  else
    status = StreamText(opts.subcommand == Subcommand::Convert, opts.batch.convert,
                        env.line_window ? env.line_window : opts.batch.line_window, input, output,
                        reporter, sources);
  // Names mode without its dictionary still ran on the analyser alone; said once, at the end,
  // when some line asked for the dictionary (or for KANJIDIC's readings, to guess one).
  if ((opts.names || opts.batch.convert.guess_unread) && names.Loaded()) {
    if (const std::optional<std::u16string> problem = names.TakeProblem())
      reporter.Say(Utf16ToUtf8(*problem));
  }
  // Comes after the last message, because Finish flushes the output and decides whether the new
  // file replaces the old one.
  return run_output.Finish(reporter, status);
}

}  // namespace tsuzurion
