// Standard input and output for streaming batches: input read in chunks as they arrive (so a slow
// producer's lines come out as they go in), output whose every write is checked, and the messages
// of a run (with the progress bar kept off the lines they write).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>

#include "cli/progress.h"
#include "platform/replacing_file.h"

namespace tsuzurion {

class Input {
 public:
  // Unties `in` for as long as it is read here: a tied stream flushes its tie before every read,
  // and with several workers the output belongs to the writer thread, not to the reader.
  explicit Input(std::istream& in) : in_(in), tie_(in.tie(nullptr)) {}
  ~Input() { in_.tie(tie_); }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  // Appends the next bytes that are ready (waiting for at least one) to `chunk`. False at the end
  // of the input or on a read error (then failed() is true).
  bool Read(std::string& chunk);
  bool failed() const { return failed_; }
  // The next Read would wait for the producer.
  bool WouldWait();

 private:
  std::istream& in_;
  std::ostream* tie_;
  bool failed_ = false;
  bool ended_ = false;
};

class Output {
 public:
  // `name`: the output file's name for the message of a failed write (empty: standard output).
  explicit Output(std::ostream& out, std::string name = {}) : out_(out), name_(std::move(name)) {}
  // False once a write has failed; what follows is not written.
  bool Write(std::string_view bytes);
  bool Flush();
  // The one-line message for a failed write.
  std::string Problem() const;

 private:
  std::ostream& out_;
  std::string name_;
  bool failed_ = false;
  int error_ = 0;
};

// A stream buffer that hands its bytes to a ReplacingFile; a failed write sets errno to the
// file's reason, for Output to report.
class ReplacingFileBuffer : public std::streambuf {
 public:
  explicit ReplacingFileBuffer(ReplacingFile& file);

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  ReplacingFile& file_;
  char buffer_[1 << 16];
};

// Messages on standard error, each one line starting with the program's name, and the progress
// bar when there is one. Standard error flushes the output before each message (so that on a
// terminal they appear in order), so only the thread that owns the output reports.
class Reporter {
 public:
  Reporter(std::ostream& err, std::unique_ptr<ProgressBar> bar) : err_(err), bar_(std::move(bar)) {}
  void Say(std::string_view message);
  void Progress(std::uint64_t records, std::uint64_t bytes) {
    if (bar_)
      bar_->Update(records, bytes);
  }
  void Done() {
    if (bar_)
      bar_->Erase();
  }

 private:
  std::ostream& err_;
  std::unique_ptr<ProgressBar> bar_;
};

inline constexpr char kReadProblem[] = "入力を読み込めません (cannot read input)";

}  // namespace tsuzurion
