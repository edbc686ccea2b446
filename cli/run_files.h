// The files one run of tsuzurion-cli opens besides standard input and output: the input file
// (--input or a FILE), the output file (--output, replaced only when the run completes) and the
// user dictionary the options name.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "cli/options.h"
#include "cli/stream_io.h"
#include "dictionary/dictionary.h"
#include "platform/replacing_file.h"

namespace tsuzurion {

// Opens the input file at `path` into `file`; `size` becomes its length when it is a regular
// file, else empty. False, with the message said on `err`, when it cannot be read.
bool OpenInputFile(const std::string& path, std::ifstream& file, std::optional<std::uint64_t>& size,
                   std::ostream& err);

// The user dictionary the options ask for, into `dictionary`; false (with the message said) when a
// file the user named cannot be read whole.
bool LoadDictionary(const CliOptions& opts, std::ostream& err,
                    std::shared_ptr<const UserDictionary>& dictionary);

// Where a run writes: standard output, or with --output a file that is replaced only when the
// run completes (status 0 or 1).
class RunOutput {
 public:
  // `path`: --output's file, if any. Begin before use.
  RunOutput(std::ostream& out, std::optional<std::string> path)
      : out_(out), path_(std::move(path)) {}
  // Begins the replacement of --output's file with one that `make_file` makes (empty: the real
  // one); false, with the message said on `err`, when the new file cannot be made.
  bool Begin(const std::function<std::unique_ptr<ReplacingFile>()>& make_file, std::ostream& err);
  Output& output() { return *output_; }
  // Ends the run: erases the progress bar, flushes the output and, when `status` says the run
  // completed, puts the new file in place. Returns the run's final status.
  int Finish(Reporter& reporter, int status);

 private:
  std::ostream& out_;
  std::optional<std::string> path_;
  std::unique_ptr<ReplacingFile> replacing_;
  std::unique_ptr<ReplacingFileBuffer> file_buffer_;
  std::unique_ptr<std::ostream> file_out_;
  std::optional<Output> output_;
};

}  // namespace tsuzurion
