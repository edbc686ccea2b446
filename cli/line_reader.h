// Lines of a byte stream as they arrive, for --lines and the streaming reading and convert. The
// search for a line's end goes on where the last one stopped, so a long line costs no more per
// byte than short ones. A line longer than the window comes out in parts, so that it need not be
// held whole; a line longer than the limit ends the reading.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tsuzurion {

struct TextLine {
  std::string bytes;      // the line with its "\n" (none for a last line without one)
  bool partial = false;   // the front of a line longer than the window; the rest follows
  bool too_long = false;  // the line passed the limit: `bytes` is its front, and nothing follows

  size_t Bytes() const { return bytes.size(); }
  // The line without its "\n" and without a CR before that.
  std::string_view Text() const;
};

class LineReader {
 public:
  using RecordType = TextLine;
  static constexpr size_t kUnbounded = static_cast<size_t>(-1);

  // `window`: a line longer than this comes out in parts, each cut on a UTF-8 character boundary;
  // `limit`: a line longer than this is the last one, marked too long.
  explicit LineReader(size_t window = kUnbounded, size_t limit = kUnbounded)
      : window_(window), limit_(limit) {}

  void Feed(std::string_view bytes);
  // The input has ended: what follows the last line break is a line of its own.
  void Finish() { finished_ = true; }
  // Copies the next complete line (or part) into `line`, reusing its buffer; false when none is
  // ready.
  bool Next(TextLine& line);
  // A line passed the limit: no more lines come.
  bool Stopped() const { return stopped_; }

 private:
  bool TooLong(size_t length, TextLine& line);

  size_t window_, limit_;
  std::string pending_;
  size_t start_ = 0;    // where the next line begins in pending_
  size_t scanned_ = 0;  // pending_[start_, scanned_) holds no line break
  bool finished_ = false;
  bool stopped_ = false;
  bool in_part_ = false;  // the last line handed out was a part
};

}  // namespace tsuzurion
