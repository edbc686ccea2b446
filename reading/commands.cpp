#include "reading/commands.h"

#include <memory>
#include <string>
#include <vector>

#include "text/utf16.h"

namespace tsuzurion {
namespace {

// The request of a window command: the options as the host shows them now.
ConvertRequest RequestOf(CommandHost& host, bool romanize) {
  const RomajiOptions options = host.Options();
  const PassportSetting passport = host.Passport();
  ConvertRequest request;
  request.romanize = romanize;
  request.long_vowel_repeats = options.LongVowelRepeats();
  request.n_apostrophe = options.NApostrophe();
  request.passport = passport.on;
  request.passport_style = passport.style;
  request.names = host.NamesMode();
  request.guess_unread = host.GuessUnread();
  request.style = host.Style();
  request.dictionary = host.Dictionary();
  return request;
}

// Batch conversion and reading only. The panes are built in local buffers and set once, at the
// end or before the message box, so a long input costs time linear in its length.
CommandOutcome ReadPieces(CommandHost& host, const ConverterSources& sources, bool romanize) {
  const std::u16string input = host.PaneText(Pane::Text1);
  const std::u16string before[] = {host.PaneText(Pane::Text2), host.PaneText(Pane::Text3)};
  // Started before the panes are cleared, so that a service which cannot start changes nothing.
  Converter converter(sources);
  if (std::u16string error; !input.empty() && !converter.Start(error)) {
    host.ShowMessage(error, kMessageCaption);
    return CommandOutcome::ServiceUnavailable;
  }
  host.SetPaneText(Pane::Text2, {});
  host.SetPaneText(Pane::Text3, {});
  PassportDecisions* const kept = host.KeptDecisions();
  if (input.empty()) {
    if (kept != nullptr)
      *kept = {};
    host.ShowDoubts({});
    return CommandOutcome::Done;
  }

  ConvertResult result =
      converter.Convert(input, RequestOf(host, romanize),
                        [&](size_t done, size_t total) { return host.KeepGoing(done, total); });
  if (result.outcome == ConvertOutcome::Cancelled) {
    host.SetPaneText(Pane::Text2, before[0]);
    host.SetPaneText(Pane::Text3, before[1]);
    return CommandOutcome::Cancelled;
  }
  // The decisions replace the kept ones only once the panes do.
  if (kept != nullptr)
    *kept = std::move(result.decisions);
  host.SetPaneText(Pane::Text2, result.reading);
  if (romanize)
    host.SetPaneText(Pane::Text3, result.romaji);
  host.ShowDoubts({result.doubt, result.unread, result.guessed});
  for (const std::u16string& message : result.messages)
    host.ShowMessage(message, kMessageCaption);
  switch (result.outcome) {
    case ConvertOutcome::NoReading:
      return CommandOutcome::NoReading;
    case ConvertOutcome::DictionaryStopped:
      return CommandOutcome::DictionaryStopped;
    default:
      return CommandOutcome::Done;
  }
}

}  // namespace

CommandOutcome BatchConvert(CommandHost& host, const ConverterSources& sources) {
  return ReadPieces(host, sources, true);
}

CommandOutcome ReadingOnly(CommandHost& host, const ConverterSources& sources) {
  return ReadPieces(host, sources, false);
}

CommandOutcome RomanizeReadingPane(CommandHost& host) {
  host.SetPaneText(Pane::Text3, {});
  const std::u16string reading = host.PaneText(Pane::Text2);
  const PassportSetting passport = host.Passport();
  const PassportDecisions* kept = host.KeptDecisions();
  if (kept != nullptr && kept->reading.empty())
    kept = nullptr;
  const std::shared_ptr<const UserDictionary> loaded = host.Dictionary();
  const UserDictionary& dictionary = loaded ? *loaded : kNoUserDictionary;
  const RomajiResult converted = passport.on
                                     ? PassportRomaji(reading, kept, passport.style, dictionary)
                                     : RomajiConvertChecked(reading, host.Options(), dictionary);
  if (converted.stop) {
    host.ShowMessage(DictionaryStopMessage(*converted.stop, dictionary), kMessageCaption);
    return CommandOutcome::DictionaryStopped;
  }
  host.SetPaneText(Pane::Text3, ApplyOutputStyle(NarrowConvert(converted.text), host.Style()));
  return CommandOutcome::Done;
}

}  // namespace tsuzurion
