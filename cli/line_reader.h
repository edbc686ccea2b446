// Lines of a byte stream as they arrive, for --lines and the streaming reading and convert. The
// search for a line's end goes on where the last one stopped, so a long line costs no more per
// byte than short ones.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tsuzurion {

struct TextLine {
  std::string bytes;  // the line with its "\n" (none for a last line without one)

  size_t Bytes() const { return bytes.size(); }
  // The line without its "\n" and without a CR before that.
  std::string_view Text() const;
};

class LineReader {
 public:
  using RecordType = TextLine;

  void Feed(std::string_view bytes);
  // The input has ended: what follows the last line break is a line of its own.
  void Finish() { finished_ = true; }
  // Copies the next complete line into `line` (reusing its buffer); false when none is ready.
  bool Next(TextLine& line);

 private:
  std::string pending_;
  size_t start_ = 0;    // where the next line begins in pending_
  size_t scanned_ = 0;  // pending_[start_, scanned_) holds no line break
  bool finished_ = false;
};

}  // namespace tsuzurion
