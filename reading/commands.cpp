#include "reading/commands.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/utf16.h"

namespace tsuzurion {
namespace {

// An entry's texts as the message quotes them: long ones cut, on a character boundary.
std::u16string Quoted(const std::u16string& text) {
  constexpr std::size_t kShown = 24;
  if (text.size() <= kShown)
    return u"\"" + text + u"\"";
  std::size_t cut = kShown;
  if (IsHighSurrogate(text[cut - 1]))
    --cut;
  return u"\"" + text.substr(0, cut) + u"…\"";
}

// A piece ending at a sentence mark reads as in its line: no word runs across the mark, so the
// best path up to it does not depend on what follows.
bool IsSentenceEnd(const Morpheme& m) {
  static constexpr std::u16string_view kMarks = u"。．！？!?｡";
  return m.surface.size() == 1 && kMarks.find(m.surface[0]) != std::u16string_view::npos;
}
bool IsClauseEnd(const Morpheme& m) {
  static constexpr std::u16string_view kMarks = u"、，,､；;：:";
  return m.between ||
         (m.surface.size() == 1 && kMarks.find(m.surface[0]) != std::u16string_view::npos);
}

// Morphemes this close to a window's end may read differently once the text after it is there.
constexpr size_t kUnsettledMorphemes = 8;

// The number of morphemes of `morphemes` (all but the last, which the window may have cut) the
// piece keeps: up to the last sentence mark, else the last clause mark or blank, else all but
// the unsettled ones at the end. 0 when the window holds a single morpheme.
size_t KeptMorphemes(const std::vector<Morpheme>& morphemes) {
  const size_t settled = morphemes.empty() ? 0 : morphemes.size() - 1;
  for (size_t i = settled; i-- > 0;) {
    if (IsSentenceEnd(morphemes[i]))
      return i + 1;
  }
  for (size_t i = settled; i-- > 0;) {
    if (IsClauseEnd(morphemes[i]))
      return i + 1;
  }
  if (settled > kUnsettledMorphemes)
    return settled - kUnsettledMorphemes;
  return settled;
}

// The length of the longest prefix of `window` that the analyser's normalisation turns into
// `normalized` code units (so that marks and selectors that join a character stay with it).
size_t PrefixOfNormalizedLength(std::u16string_view window, size_t normalized) {
  if (NormalizeForAnalysis(window).size() == window.size())
    return normalized;  // nothing joined or dropped: the same positions
  const auto whole = [&](size_t j) {
    return j == 0 || j == window.size() || !IsHighSurrogate(window[j - 1]) ||
           !IsLowSurrogate(window[j]);
  };
  // Over whole-character prefixes the normalised length only grows.
  size_t low = 0;  // normalises to at most `normalized`
  size_t high = window.size();
  while (low < high) {
    size_t mid = low + (high - low + 1) / 2;
    if (!whole(mid)) {
      if (mid == high) {
        high = mid - 1;
        continue;
      }
      ++mid;
    }
    if (NormalizeForAnalysis(window.substr(0, mid)).size() <= normalized)
      low = mid;
    else
      high = mid - 1;
  }
  return low;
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
  PassportDecisions* const kept = host.KeptDecisions();
  if (input.empty()) {
    if (kept != nullptr)
      *kept = {};
    return CommandOutcome::Done;
  }

  std::u16string readings;
  std::u16string romaji;
  // The decisions replace the kept ones only once the panes do.
  PassportDecisions decisions;
  const RomajiOptions options = host.Options();
  const TextResult read = ReadText(
      *service, input, romanize ? &options : nullptr, readings, romaji,
      [&](size_t done, size_t total) { return host.KeepGoing(done, total); }, host.Passport(),
      kept != nullptr ? &decisions : nullptr);
  const TextOutcome outcome = read.outcome;
  if (outcome == TextOutcome::Stopped) {
    host.SetPaneText(Pane::Text2, before[0]);
    host.SetPaneText(Pane::Text3, before[1]);
    return CommandOutcome::Cancelled;
  }
  if (kept != nullptr)
    *kept = std::move(decisions);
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

size_t PieceEnd(std::u16string_view text, size_t from, IFELanguage& service) {
  // A line of the limit's length ends in a break right after it.
  for (size_t i = from; i < text.size() && i - from <= kLongLineLength; ++i) {
    if (text[i] == u'\n')
      return i + 1;
    if (text[i] == u'\r')
      return i + 1 < text.size() && text[i + 1] == u'\n' ? i + 2 : i + 1;
  }
  if (text.size() - from <= kLongLineLength)
    return text.size();
  size_t window_end = from + kLongLineLength;
  if (IsHighSurrogate(text[window_end - 1]))
    --window_end;  // the pair stays whole
  const std::u16string_view window = text.substr(from, window_end - from);
  MorphemeAnalyzer* analyzer = service.Morphemes();
  std::vector<Morpheme> morphemes;
  if (!analyzer || !analyzer->AnalyzeForReading(window, morphemes))
    return window_end;
  const size_t kept = KeptMorphemes(morphemes);
  if (kept == 0)
    return window_end;  // one word longer than the window: nothing better to cut at
  size_t normalized = 0;
  for (size_t i = 0; i < kept; ++i)
    normalized += morphemes[i].surface.size();
  return from + PrefixOfNormalizedLength(window, normalized);
}

TextResult ReadText(IFELanguage& service, std::u16string_view text, const RomajiOptions* romanize,
                    std::u16string& readings, std::u16string& romaji, const PieceProgress& progress,
                    const PassportSetting& passport, PassportDecisions* kept) {
  if (kept != nullptr)
    *kept = {};
  std::u16string piece;
  std::u16string reading;
  // Kept from call to call, so a batch of short records reuses its storage.
  thread_local PassportDecisions decisions;
  for (size_t at = 0, end = 0; at < text.size(); at = end) {
    if (at > 0 && progress && !progress(at, text.size()))
      return {TextOutcome::Stopped, {}};
    end = PieceEnd(text, at, service);
    piece.assign(text.substr(at, end - at));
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
