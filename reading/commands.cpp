#include "reading/commands.h"

#include <memory>
#include <string>

namespace tsuzurion {
namespace {

// An entry's texts as the message quotes them: long ones cut, on a character boundary.
std::u16string Quoted(const std::u16string& text) {
  constexpr std::size_t kShown = 24;
  if (text.size() <= kShown)
    return u"\"" + text + u"\"";
  std::size_t cut = kShown;
  if (text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF)
    --cut;
  return u"\"" + text.substr(0, cut) + u"…\"";
}

// Batch conversion and reading only. The panes are built in local buffers and set once, at the
// end or before the message box, so a long input costs time linear in its length.
CommandOutcome ReadPieces(CommandHost& host, IFELanguageFactory& factory, bool romanize) {
  const std::u16string input = host.PaneText(Pane::Text1);
  const std::u16string before[] = {host.PaneText(Pane::Text2), host.PaneText(Pane::Text3)};
  // Made before the panes are cleared, so that a service which cannot start changes nothing.
  std::unique_ptr<IFELanguage> service;
  if (!input.empty()) {
    std::u16string error;
    service = factory.Create(error);
    if (!service) {
      host.ShowMessage(error, kMessageCaption);
      return CommandOutcome::ServiceUnavailable;
    }
  }
  host.SetPaneText(Pane::Text2, {});
  host.SetPaneText(Pane::Text3, {});
  if (input.empty())
    return CommandOutcome::Done;

  std::u16string readings;
  std::u16string romaji;
  const RomajiOptions options = host.Options();
  const TextResult read = ReadText(
      *service, input, romanize ? &options : nullptr, readings, romaji,
      [&](size_t done, size_t total) { return host.KeepGoing(done, total); }, host.Passport(),
      host.KeptDecisions());
  const TextOutcome outcome = read.outcome;
  if (outcome == TextOutcome::Stopped) {
    host.SetPaneText(Pane::Text2, before[0]);
    host.SetPaneText(Pane::Text3, before[1]);
    return CommandOutcome::Cancelled;
  }
  host.SetPaneText(Pane::Text2, readings);
  if (romanize)
    host.SetPaneText(Pane::Text3, romaji);
  if (outcome == TextOutcome::NoReading) {
    host.ShowMessage(kNoReadingMessage, kMessageCaption);
    return CommandOutcome::NoReading;
  }
  if (outcome == TextOutcome::DictionaryStopped) {
    host.ShowMessage(DictionaryStopMessage(*read.stop), kMessageCaption);
    return CommandOutcome::DictionaryStopped;
  }
  return CommandOutcome::Done;
}

}  // namespace

std::u16string DictionaryStopMessage(const DictionaryStop& stop) {
  const auto slot = static_cast<std::size_t>(stop.slot);
  std::u16string number;
  for (const char c : std::to_string(stop.slot + 1))
    number.push_back(static_cast<char16_t>(c));
  const std::u16string entry = slot < strUserBefore.size()
                                   ? Quoted(strUserBefore[slot]) + u"=" + Quoted(strUserAfter[slot])
                                   : std::u16string();
  const std::u16string why = stop.reason == ReplaceStatus::TooManySteps
                                 ? u"の置き換えが終わらない"
                                 : u"で変換結果が長くなりすぎる";
  return u"ユーザー辞書の" + number + u"番目の項目 " + entry + u" " + why +
         u"ため、辞書による置き換えを中止しました。";
}

TextResult ReadText(IFELanguage& service, std::u16string_view text, const RomajiOptions* romanize,
                    std::u16string& readings, std::u16string& romaji, const PieceProgress& progress,
                    const PassportSetting& passport, PassportDecisions* kept) {
  if (kept != nullptr)
    *kept = {};
  std::u16string piece;
  std::u16string reading;
  PassportDecisions decisions;
  for (size_t at = 0; at < text.size(); at += kPieceLength) {
    if (at > 0 && progress && !progress(at, text.size()))
      return {TextOutcome::Stopped, {}};
    piece.assign(text.substr(at, kPieceLength));
    service.Close();
    service.Open();
    if (passport.on) {
      ReadPassportPiece(service, piece, decisions);
      reading = decisions.reading;
    } else {
      service.GetPhonetic(piece, 1, -1, reading);
    }
    service.Close();
    if (reading.empty())
      return {TextOutcome::NoReading, {}};
    readings += reading;
    if (passport.on && kept != nullptr)
      AppendDecisions(*kept, decisions);
    if (!romanize)
      continue;
    RomajiResult converted = passport.on ? PassportRomaji(reading, &decisions, passport.style)
                                         : RomajiConvertChecked(reading, *romanize);
    if (converted.stop)
      return {TextOutcome::DictionaryStopped, converted.stop};
    romaji += NarrowConvert(converted.text);
  }
  return {};
}

CommandOutcome BatchConvert(CommandHost& host, IFELanguageFactory& factory) {
  return ReadPieces(host, factory, true);
}

CommandOutcome ReadingOnly(CommandHost& host, IFELanguageFactory& factory) {
  return ReadPieces(host, factory, false);
}

CommandOutcome RomanizeReadingPane(CommandHost& host) {
  host.SetPaneText(Pane::Text3, {});
  const std::u16string reading = host.PaneText(Pane::Text2);
  const PassportSetting passport = host.Passport();
  const PassportDecisions* kept = host.KeptDecisions();
  if (kept != nullptr && kept->reading.empty())
    kept = nullptr;
  const RomajiResult converted = passport.on ? PassportRomaji(reading, kept, passport.style)
                                             : RomajiConvertChecked(reading, host.Options());
  if (converted.stop) {
    host.ShowMessage(DictionaryStopMessage(*converted.stop), kMessageCaption);
    return CommandOutcome::DictionaryStopped;
  }
  host.SetPaneText(Pane::Text3, NarrowConvert(converted.text));
  return CommandOutcome::Done;
}

}  // namespace tsuzurion
