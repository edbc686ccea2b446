// The three conversion commands of the main window: batch conversion (Command1), reading only
// (Command4) and romanize the reading pane (Command5). They run against a small interface for
// the three panes, the options and the message box, so they run without Qt.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ife_language.h"
#include "reading/passport.h"
#include "romaji/romaji.h"

namespace tsuzurion {

enum class Pane { Text1, Text2, Text3 };

class CommandHost {
 public:
  virtual ~CommandHost() = default;
  virtual std::u16string PaneText(Pane pane) = 0;
  virtual void SetPaneText(Pane pane, const std::u16string& text) = 0;
  // The check box values at this moment.
  virtual RomajiOptions Options() = 0;
  // Passport mode and its style at this moment; off unless the host offers it.
  virtual PassportSetting Passport() { return {}; }
  // Where a batch conversion or a reading in passport mode leaves its long-vowel decisions, for
  // the romanization of the reading pane after the user's edits; nullptr when the host keeps
  // none (the kana rule then decides alone).
  virtual PassportDecisions* KeptDecisions() { return nullptr; }
  // Modal message box: OK only, no icon; returns when the user has closed it.
  virtual void ShowMessage(const std::u16string& text, const std::u16string& caption) = 0;
  // Called between pieces of a long command with the code units done so far and in all; false
  // cancels the command, which then leaves the panes as they were before it.
  virtual bool KeepGoing(size_t /*done*/, size_t /*total*/) { return true; }
};

enum class CommandOutcome {
  Done,       // every piece went through (or the input was empty)
  NoReading,  // a piece had no reading: "変換文字が長すぎます" was shown, the run stopped
  ServiceUnavailable,  // the reading service could not start: its message was shown
  DictionaryStopped,   // a user dictionary entry passed a bound: DictionaryStopMessage was shown
  Cancelled,           // KeepGoing said no: the panes are as they were before the command
};

// A piece is a line with its line break; a line longer than this many code units is read in
// windows of this size, each cut at a boundary between the words the analyser found in it.
inline constexpr size_t kLongLineLength = 4096;
inline constexpr char16_t kNoReadingMessage[] = u"変換文字が長すぎます";
inline constexpr char16_t kMessageCaption[] = u"tsuzurion";

// The one sentence that tells the user which dictionary entry stopped the dictionary step.
std::u16string DictionaryStopMessage(const DictionaryStop& stop);

// Where the piece of `text` that starts at `from` ends: after its line break ("\n", "\r\n" or
// "\r"), at the end of the text, or, within a long line, at a word boundary of `service`'s
// analyser (at the window's end when the service offers no morphemes).
size_t PieceEnd(std::u16string_view text, size_t from, IFELanguage& service);

// How a run over a text ended.
enum class TextOutcome { Done, NoReading, DictionaryStopped, Stopped };
struct TextResult {
  TextOutcome outcome = TextOutcome::Done;
  std::optional<DictionaryStop> stop;  // with DictionaryStopped: the entry and its bound
};
using PieceProgress = std::function<bool(size_t done, size_t total)>;

// The piece-by-piece path of the batch conversion and reading only: appends the reading of
// `text` to `readings` and, when `romanize` is given, its romaji to `romaji`. At a piece without a
// reading, or where a dictionary entry passes a bound, it stops with what came before that piece
// appended; `progress` (when set) is asked
// between pieces and may stop the run. One text read in parts gives the same result as the whole
// wherever the parts end where a piece would: after a line break, for instance.
// In passport mode the long vowels are decided per morpheme and `romanize` is not consulted
// beyond its presence; the decisions are left in `kept` when given (emptied first).
TextResult ReadText(IFELanguage& service, std::u16string_view text, const RomajiOptions* romanize,
                    std::u16string& readings, std::u16string& romaji,
                    const PieceProgress& progress = {}, const PassportSetting& passport = {},
                    PassportDecisions* kept = nullptr);

CommandOutcome BatchConvert(CommandHost& host, IFELanguageFactory& factory);  // Command1
CommandOutcome ReadingOnly(CommandHost& host, IFELanguageFactory& factory);   // Command4
CommandOutcome RomanizeReadingPane(CommandHost& host);                        // Command5

}  // namespace tsuzurion
