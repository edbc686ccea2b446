// The three conversion commands of the main window: batch conversion (Command1), reading only
// (Command4) and romanize the reading pane (Command5). They run against a small interface for
// the three panes, the options and the message box, so they run without Qt.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "reading/converter.h"
#include "reading/passport.h"
#include "romaji/output_style.h"
#include "romaji/romaji.h"

namespace tsuzurion {

enum class Pane { Text1, Text2, Text3 };

// What the reading a command put in the reading pane is unsure of.
struct ReadingDoubts {
  NameDoubt names = NameDoubt::None;  // names mode: the least sure of the names read
  std::u16string unread;              // characters left as typed, each once
  std::u16string guessed;             // kanji read by a guess where nothing reads them, each once
  bool operator==(const ReadingDoubts&) const = default;
};

class CommandHost {
 public:
  virtual ~CommandHost() = default;
  virtual std::u16string PaneText(Pane pane) = 0;
  virtual void SetPaneText(Pane pane, const std::u16string& text) = 0;
  // The check box values at this moment.
  virtual RomajiOptions Options() = 0;
  // Passport mode and its style at this moment; off unless the host offers it.
  virtual PassportSetting Passport() { return {}; }
  // Names mode at this moment; off unless the host offers it.
  virtual bool NamesMode() { return false; }
  // Guessed readings for kanji nothing reads at this moment; off unless the host offers them.
  virtual bool GuessUnread() { return false; }
  // The style of the result pane's romaji at this moment; the default unless the host offers one.
  virtual OutputStyle Style() { return {}; }
  // The user dictionary the host loaded; none unless the host offers one.
  virtual std::shared_ptr<const UserDictionary> Dictionary() { return nullptr; }
  // Where a batch conversion or a reading in passport mode leaves its long-vowel decisions, for
  // the romanization of the reading pane after the user's edits; nullptr when the host keeps
  // none (the kana rule then decides alone).
  virtual PassportDecisions* KeptDecisions() { return nullptr; }
  // After a reading command has filled the reading pane: what of its reading is unsure, for the
  // host to show beside the pane (nothing, to clear what it showed). A host may ignore it.
  virtual void ShowDoubts(const ReadingDoubts& /*doubts*/) {}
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

inline constexpr char16_t kMessageCaption[] = u"tsuzurion";

// Each command runs a converter of its own over `sources`, released when it returns.
CommandOutcome BatchConvert(CommandHost& host, const ConverterSources& sources);  // Command1
CommandOutcome ReadingOnly(CommandHost& host, const ConverterSources& sources);   // Command4
CommandOutcome RomanizeReadingPane(CommandHost& host);                            // Command5

}  // namespace tsuzurion
