#include "reading/commands.h"

#include <memory>

namespace tsuzurion {
namespace {

// Batch conversion and reading only. The panes are built in local buffers and set once, at the
// end or before the message box, so a long input costs time linear in its length.
CommandOutcome ReadPieces(CommandHost& host, IFELanguageFactory& factory, bool romanize) {
  const std::u16string input = host.PaneText(Pane::Text1);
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
  const auto show = [&] {
    host.SetPaneText(Pane::Text2, readings);
    if (romanize)
      host.SetPaneText(Pane::Text3, romaji);
  };
  for (size_t at = 0; at < input.size(); at += kPieceLength) {
    const std::u16string piece = input.substr(at, kPieceLength);
    std::u16string reading;
    service->Close();
    service->Open();
    service->GetPhonetic(piece, 1, -1, reading);
    service->Close();
    if (reading.empty()) {
      show();
      host.ShowMessage(kNoReadingMessage, kMessageCaption);
      return CommandOutcome::NoReading;
    }
    readings += reading;
    if (romanize)
      romaji += NarrowConvert(RomajiConvert(reading, host.Options()));
  }
  show();
  return CommandOutcome::Done;
}

}  // namespace

CommandOutcome BatchConvert(CommandHost& host, IFELanguageFactory& factory) {
  return ReadPieces(host, factory, true);
}

CommandOutcome ReadingOnly(CommandHost& host, IFELanguageFactory& factory) {
  return ReadPieces(host, factory, false);
}

void RomanizeReadingPane(CommandHost& host) {
  host.SetPaneText(Pane::Text3, {});
  const std::u16string reading = host.PaneText(Pane::Text2);
  host.SetPaneText(Pane::Text3, NarrowConvert(RomajiConvert(reading, host.Options())));
}

}  // namespace tsuzurion
