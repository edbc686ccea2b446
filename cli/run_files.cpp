/*
 * Opens what a run reads and writes: the input file, the user dictionary and the output. Failures
 * are reported as one message, through the error stream or the reporter, and returned as false or
 * an exit status. For an output path, RunOutput writes through a replacing file that Begin sets up
 * and Finish commits, so Begin must have succeeded before Finish is called.
 */
#include "cli/run_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "cli/cli.h"

namespace tsuzurion {
namespace {

// Why the file at `path` cannot be read as input (an errno value), or 0.
int OpenProblem(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return errno;
  struct stat st {};
  // Opening a directory read-only succeeds on POSIX, so it has to be caught here. The error is
  // stored before close, which may change errno.
  const int error = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  close(fd);
  return error;
}

}  // namespace

bool OpenInputFile(const std::string& path, std::ifstream& file, std::optional<std::uint64_t>& size,
                   std::ostream& err) {
  // Probed first because a failed ifstream gives no dependable reason to print.
  if (const int error = OpenProblem(path)) {
    err << "tsuzurion-cli: 入力ファイルを開けません: " << path
        << " (cannot open input file: " << std::strerror(error) << ")\n";
    return false;
  }
  file.open(path, std::ios::binary);
  if (!file) {
    err << "tsuzurion-cli: 入力ファイルを開けません: " << path << " (cannot open input file)\n";
    return false;
  }
  std::error_code ec;
  // The size stays empty for anything but a regular file, such as a pipe, whose length is not
  // known ahead.
  size.reset();
  if (std::filesystem::is_regular_file(path, ec))
    size = std::filesystem::file_size(path, ec);
  return true;
}

bool LoadDictionary(const CliOptions& opts, std::ostream& err,
                    std::shared_ptr<const UserDictionary>& dictionary) {
  if (opts.no_dictionary) {
    dictionary = nullptr;
    return true;
  }
  if (!opts.dictionary) {
    dictionary = std::make_shared<const UserDictionary>(LoadUserDictionary());
    return true;
  }
  // A file the user named must be there and readable, whole.
  auto loaded = std::make_shared<UserDictionary>();
  const DictionaryRead read = LoadUserDictionaryFrom(*opts.dictionary, *loaded);
  // Handed over even when the read failed, so callers must go by the return value.
  dictionary = std::move(loaded);
  if (read.status == DictionaryFileStatus::Read)
    return true;
  err << "tsuzurion-cli: " << DictionaryFileProblem(*opts.dictionary, read) << '\n';
  return false;
}

bool RunOutput::Begin(const std::function<std::unique_ptr<ReplacingFile>()>& make_file,
                      std::ostream& err) {
  if (path_) {
    replacing_ = make_file ? make_file() : MakeReplacingFile();
    if (const int error = replacing_->Begin(*path_)) {
      err << "tsuzurion-cli: 出力ファイルを作れません: " << *path_
          << " (cannot create output file: " << std::strerror(error) << ")\n";
      return false;
    }
    file_buffer_ = std::make_unique<ReplacingFileBuffer>(*replacing_);
    // An ostream does not own its buffer, so file_buffer_ has to outlive file_out_.
    file_out_ = std::make_unique<std::ostream>(file_buffer_.get());
  }
  output_.emplace(file_out_ ? *file_out_ : out_, path_.value_or(""));
  return true;
}

int RunOutput::Finish(Reporter& reporter, int status) {
  reporter.Done();
  // Flushed before the commit, so that a failed write is noticed while the replacement can still
  // be withheld.
  if (!output_->Flush()) {
    reporter.Say(output_->Problem());
    // Taking the maximum keeps a status that is already higher.
    return std::max(status, kExitUsage);
  }
  // Statuses below kExitUsage still commit; from kExitUsage up, Commit is not called and the
  // status is returned unchanged.
  if (replacing_ && status < kExitUsage) {
    if (const int error = replacing_->Commit()) {
      reporter.Say("出力ファイルに書き込めません: " + *path_ +
                   " (cannot write output file: " + std::strerror(error) + ")");
      return kExitUsage;
    }
  }
  return status;
}

}  // namespace tsuzurion
