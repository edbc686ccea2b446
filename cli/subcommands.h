// The drivers of tsuzurion-cli's subcommands, once the options are read and the files open:
// romaji, reading and convert over a stream, --lines or --csv.
#pragma once

#include "cli/cli.h"
#include "cli/options.h"
#include "cli/run_files.h"
#include "cli/stream_io.h"
#include "dictionary/dictionary.h"

namespace tsuzurion {

// romaji: the input, a hiragana reading, romanized with `dictionary` line by line.
int RunRomaji(const CliOptions& opts, const UserDictionary& dictionary, Input& input,
              RunOutput& run_output, Reporter& reporter);

// reading and convert: the input as text, lines or CSV records through the converter made from
// `make_factory` and the environment's names source.
int RunConversion(CliOptions& opts, const CliEnvironment& env, const FactoryMaker& make_factory,
                  Input& input, RunOutput& run_output, Reporter& reporter);

}  // namespace tsuzurion
