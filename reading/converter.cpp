#include "reading/converter.h"

#include <algorithm>
#include <utility>

#include "reading/names_reader.h"
#include "reading/piece_analysis.h"
#include "reading/rewriters.h"
#include "reading/unread_characters.h"
#include "reading/word_spacing.h"
#include "text/char_class.h"
#include "text/utf16.h"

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
bool IsSentenceEnd(const Segment& m) {
  static constexpr std::u16string_view kMarks = u"。．！？!?｡";
  return m.surface.size() == 1 && kMarks.find(m.surface[0]) != std::u16string_view::npos;
}
bool IsClauseEnd(const Segment& m) {
  static constexpr std::u16string_view kMarks = u"、，,､；;：:";
  return m.between ||
         (m.surface.size() == 1 && kMarks.find(m.surface[0]) != std::u16string_view::npos);
}

// Morphemes this close to a window's end may read differently once the text after it is there.
constexpr size_t kUnsettledMorphemes = 8;

// The number of morphemes of `morphemes` (all but the last, which the window may have cut) the
// piece keeps: up to the last sentence mark (`at_sentence`), else the last clause mark or blank,
// else all but the unsettled ones at the end. 0 when the window holds a single morpheme.
size_t KeptMorphemes(const std::vector<Segment>& morphemes, bool& at_sentence) {
  at_sentence = false;
  const size_t settled = morphemes.empty() ? 0 : morphemes.size() - 1;
  for (size_t i = settled; i-- > 0;) {
    if (IsSentenceEnd(morphemes[i])) {
      at_sentence = true;
      return i + 1;
    }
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

void Clear(ConvertResult& result) {
  result.outcome = ConvertOutcome::Done;
  result.status = RowStatus::None;
  result.reading.clear();
  result.romaji.clear();
  // Cleared, not replaced: a batch converts line after line into one result.
  result.decisions.reading.clear();
  result.decisions.marks.clear();
  result.decisions.ends.clear();
  result.alternatives.clear();
  result.doubt = NameDoubt::None;
  result.unread.clear();
  result.guessed.clear();
  result.stop.reset();
  result.messages.clear();
  result.segments.clear();
}

// The piece's segments appended to `out`, each romanized alone.
void AppendSegments(const PieceSegments& piece, const ConvertRequest& request,
                    std::vector<ConvertedSegment>& out) {
  const RomajiOptions options{request.long_vowel_repeats ? 1 : 0, request.n_apostrophe ? 1 : 0};
  for (const Segment& s : piece.segments) {
    ConvertedSegment& converted = out.emplace_back();
    converted.surface = s.surface;
    converted.reading = s.reading;
    if (request.romanize && !s.reading.empty()) {
      const RomajiResult romaji = request.passport
                                      ? PassportRomaji(s.reading, nullptr, request.passport_style)
                                      : RomajiConvertChecked(s.reading, options, kNoUserDictionary);
      converted.romaji = ApplyOutputStyle(NarrowConvert(romaji.text), request.style);
    }
    converted.partOfSpeech = s.partOfSpeech;
    converted.known = s.known;
    converted.source = s.source;
    converted.alternatives = s.alternatives;
  }
}

RomajiOptions RomajiOptionsOf(const ConvertRequest& request) {
  return RomajiOptions{request.long_vowel_repeats ? 1 : 0, request.n_apostrophe ? 1 : 0};
}

// The reading to romanize: `spaced`, filled with a blank between the words of the piece's
// segments, where the request asks for it; else the reading.
const std::u16string& ReadingToRomanize(const ConvertRequest& request, const PieceSegments& piece,
                                        const std::u16string& reading, std::u16string& spaced) {
  if (!request.spaced || request.names || !piece.analysed)
    return reading;
  spaced = SpacedReading(reading, piece.segments);
  return spaced;
}

// How sure the names of a piece are read: the least sure segment decides.
NameDoubt DoubtOf(const std::vector<Segment>& segments) {
  NameDoubt doubt = NameDoubt::None;
  for (const Segment& s : segments) {
    if (s.source == SegmentSource::Guess)
      return NameDoubt::Guessed;
    if (s.uncertain)
      doubt = NameDoubt::Check;
  }
  return doubt;
}

// Adds the kanji of the guessed segments that `guessed` does not hold yet.
void AddGuessed(const std::vector<Segment>& segments, std::u16string& guessed) {
  for (const Segment& s : segments) {
    if (s.source != SegmentSource::Guess)
      continue;
    for (size_t i = 0; i < s.surface.size();) {
      const auto [c, units] = CodePointAt(s.surface, i);
      const std::u16string_view typed = std::u16string_view(s.surface).substr(i, units);
      if (IsIdeograph(c) && guessed.find(typed) == std::u16string::npos)
        guessed += typed;
      i += units;
    }
  }
}

}  // namespace

std::u16string DictionaryStopMessage(const DictionaryStop& stop, const UserDictionary& dictionary) {
  const auto slot = static_cast<std::size_t>(stop.slot);
  std::u16string number;
  for (const char c : std::to_string(stop.slot + 1))
    number.push_back(static_cast<char16_t>(c));
  const std::u16string entry =
      slot < dictionary.strUserBefore.size()
          ? Quoted(dictionary.strUserBefore[slot]) + u"=" + Quoted(dictionary.strUserAfter[slot])
          : std::u16string();
  const std::u16string why = stop.reason == ReplaceStatus::TooManySteps
                                 ? u"の置き換えが終わらない"
                                 : u"で変換結果が長くなりすぎる";
  return u"ユーザー辞書の" + number + u"番目の項目 " + entry + u" " + why +
         u"ため、辞書による置き換えを中止しました。";
}

namespace {

// An analysis of a window that is also that of the piece cut from it at `cut`: nothing in the
// window reads differently when the text is cut. An iteration mark after the cut may not: when
// the analyser finds no word for one, it reads its whole text again with every mark apart from its
// kanji, and the piece would not be. Marks before the cut are the piece's own, read the same way
// in both. A lone surrogate splits the text into runs, so none may be in the window.
bool WindowAnalysisHolds(std::u16string_view window, size_t cut) {
  if (window.find(u'々', cut) != std::u16string_view::npos)
    return false;
  for (size_t i = 0; i < window.size(); ++i) {
    if (IsHighSurrogate(window[i]) && i + 1 < window.size() && IsLowSurrogate(window[i + 1]))
      ++i;
    else if (IsHighSurrogate(window[i]) || IsLowSurrogate(window[i]))
      return false;
  }
  return true;
}

// Where the line that starts at `from` ends when it fits in one piece: after its line break, or at
// the end of the text; npos when it is longer than a piece may be. A line of the limit's length
// ends in a break right after it.
size_t ShortLineEnd(std::u16string_view text, size_t from) {
  const size_t limit = std::min(text.size(), from + kLongLineLength + 1);
  for (size_t i = from; i < limit; ++i) {
    if (text[i] == u'\n')
      return i + 1;
    if (text[i] == u'\r')
      return i + 1 < text.size() && text[i + 1] == u'\n' ? i + 2 : i + 1;
  }
  return text.size() - from <= kLongLineLength ? text.size() : std::u16string_view::npos;
}

// The window of the long line that starts at `from`: as many code units as a piece may hold, a
// surrogate pair kept whole.
std::u16string_view LongLineWindow(std::u16string_view text, size_t from) {
  size_t window_end = from + kLongLineLength;
  if (IsHighSurrogate(text[window_end - 1]))
    --window_end;
  return text.substr(from, window_end - from);
}

// Where the piece of a long line that starts at `from` ends, from an analysis of its `window`
// left in `morphemes`; `reusable` is the number of them that are the piece's own analysis (0: the
// piece must be analysed by itself). The best path up to a sentence mark does not depend on what
// follows it, so a piece cut there keeps them.
size_t CutLongLine(std::u16string_view window, size_t from, IFELanguage& service,
                   AnalysisDetail detail, std::vector<Segment>& morphemes, size_t& reusable) {
  reusable = 0;
  const size_t window_end = from + window.size();
  MorphemeAnalyzer* analyzer = service.Morphemes();
  MorphemeVectorSlots slots(morphemes);
  if (!analyzer || !analyzer->AnalyzeInto(window, detail != AnalysisDetail::Full, slots))
    return window_end;
  bool at_sentence = false;
  const size_t kept = KeptMorphemes(morphemes, at_sentence);
  if (kept == 0)
    return window_end;  // one word longer than the window: nothing better to cut at
  size_t normalized = 0;
  for (size_t i = 0; i < kept; ++i)
    normalized += morphemes[i].surface.size();
  const size_t cut = PrefixOfNormalizedLength(window, normalized);
  if (at_sentence && WindowAnalysisHolds(window, cut))
    reusable = kept;
  return from + cut;
}

}  // namespace

size_t PieceEnd(std::u16string_view text, size_t from, IFELanguage& service) {
  if (const size_t end = ShortLineEnd(text, from); end != std::u16string_view::npos)
    return end;
  std::vector<Segment> morphemes;
  size_t reusable = 0;
  return CutLongLine(LongLineWindow(text, from), from, service, AnalysisDetail::Readings, morphemes,
                     reusable);
}

Converter::Converter(const ConverterSources& sources) : sources_(sources) {}

Converter::~Converter() = default;

bool Converter::Start(std::u16string& error) {
  if (!service_) {
    service_ = sources_.readings.Create(error);
    if (service_)
      analyser_ = std::make_unique<PieceAnalyser>(*service_);
  }
  return service_ != nullptr;
}

RewriterList& Converter::RewritersFor(const ConvertRequest& request) {
  if (!rewriters_ || !rewriters_->Serves(request))
    rewriters_ = std::make_unique<RewriterList>(request, sources_);
  return *rewriters_;
}

ConvertResult Converter::Convert(std::u16string_view text, const ConvertRequest& request,
                                 const ConvertProgress& progress) {
  ConvertResult result;
  Convert(text, request, result, progress);
  return result;
}

void Converter::Convert(std::u16string_view text, const ConvertRequest& request,
                        ConvertResult& result, const ConvertProgress& progress) {
  Clear(result);
  if (text.empty())
    return;
  if (std::u16string error; !Start(error)) {
    result.outcome = ConvertOutcome::ServiceUnavailable;
    result.messages.push_back(std::move(error));
    return;
  }
  RewriterList& rewriters = RewritersFor(request);
  for (size_t at = 0, end = 0; at < text.size(); at = end) {
    if (at > 0 && progress && !progress(at, text.size())) {
      result.outcome = ConvertOutcome::Cancelled;
      break;
    }
    end = ReadPiece(text, at, rewriters);
    if (!AddPiece(request, result))
      break;
  }
  Finish(request, result);
}

size_t Converter::ReadPiece(std::u16string_view text, size_t at, RewriterList& rewriters) {
  IFELanguage& service = *service_;
  size_t reusable = 0;
  size_t end = ShortLineEnd(text, at);
  if (end == std::u16string_view::npos) {
    const std::u16string_view window = LongLineWindow(text, at);
    end = CutLongLine(window, at, service, rewriters.DetailFor(window), piece_.segments, reusable);
  }
  service.Close();
  service.Open();
  const std::u16string_view piece = text.substr(at, end - at);
  bool read = true;
  if (reusable > 0) {
    piece_.segments.resize(reusable);
    rewriters.RunOnAnalysis(piece, *analyser_, piece_);
  } else {
    read = rewriters.Run(piece, *analyser_, piece_);
  }
  service.Close();
  if (read)
    reading_ = PieceReading(piece_);
  else
    reading_.clear();
  return end;
}

bool Converter::AddPiece(const ConvertRequest& request, ConvertResult& result) {
  if (reading_.empty()) {
    result.outcome = ConvertOutcome::NoReading;
    result.status = RowStatus::NoReading;
    result.messages.emplace_back(kNoReadingMessage);
    return false;
  }
  result.reading += reading_;
  if (request.names) {
    for (std::u16string& alternative : PieceAlternatives(piece_, kMaxLineAlternatives))
      result.alternatives.push_back(std::move(alternative));
    result.doubt = std::max(result.doubt, DoubtOf(piece_.segments));
  }
  AddGuessed(piece_.segments, result.guessed);
  if (request.passport)
    AppendDecisions(result.decisions, piece_.decisions);
  if (request.segments)
    AppendSegments(piece_, request, result.segments);
  return !request.romanize || AddRomaji(request, result);
}

bool Converter::AddRomaji(const ConvertRequest& request, ConvertResult& result) {
  const UserDictionary& dictionary = request.dictionary ? *request.dictionary : kNoUserDictionary;
  RomajiResult converted =
      request.passport
          ? PassportRomaji(reading_, &piece_.decisions, request.passport_style, dictionary)
          : RomajiConvertChecked(ReadingToRomanize(request, piece_, reading_, spaced_),
                                 RomajiOptionsOf(request), dictionary);
  if (converted.stop) {
    result.outcome = ConvertOutcome::DictionaryStopped;
    result.stop = converted.stop;
    result.messages.push_back(DictionaryStopMessage(*converted.stop, dictionary));
    return false;
  }
  result.romaji += NarrowConvert(converted.text);
  return true;
}

void Converter::Finish(const ConvertRequest& request, ConvertResult& result) {
  if (request.romanize)
    result.romaji = ApplyOutputStyle(std::move(result.romaji), request.style);
  if (!result.alternatives.empty() && result.status == RowStatus::None)
    result.status = RowStatus::Alternatives;
  result.unread = FindUnreadCharacters(result.reading);
  if (result.status == RowStatus::None && !result.unread.empty())
    result.status = RowStatus::UnreadKanji;
}

NameDoubt RowDoubt(const ConvertResult& result) {
  if (result.doubt != NameDoubt::None)
    return result.doubt;
  return result.guessed.empty() ? NameDoubt::None : NameDoubt::Guessed;
}

}  // namespace tsuzurion
