#include "lib/engine.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "dictionary/dictionary.h"
#include "platform/mecab_reading.h"
#include "reading/converter.h"
#include "reading/names_source.h"
#include "reading/passport.h"
#include "romaji/romaji.h"
#include "text/codec.h"

namespace tsuzurion::api {

namespace {

// What every converter of the process shares: the table, the analyser's factory over the one
// model, and the names dictionaries.
struct Shared {
  std::unique_ptr<IFELanguageFactory> readings;
  ConverterSources sources;
  std::mutex create;  // the factory makes one analyser at a time

  Shared() : readings(MakeMeCabFactory()), sources(*readings, DefaultNamesSource()) {}
};

Shared& TheShared() {
  static Shared shared;
  return shared;
}

// The user dictionary at `path`, or none; throws when a named file cannot be read whole.
std::optional<UserDictionary> LoadEntries(const std::optional<std::string>& path) {
  if (!path)
    return std::nullopt;
  // The file system would read the path only up to a NUL and open another file.
  if (path->find('\0') != std::string::npos)
    throw Error(Error::Kind::Dictionary,
                "辞書ファイルの名前に NUL 文字があります (the dictionary path holds a NUL byte)");
  UserDictionary dictionary;
  if (const DictionaryRead read = LoadUserDictionaryFrom(*path, dictionary);
      read.status != DictionaryFileStatus::Read) {
    throw Error(Error::Kind::Dictionary, DictionaryFileProblem(*path, read));
  }
  return dictionary;
}

RomajiOptions RomajiOptionsOf(const Options& options) {
  RomajiOptions romaji;
  romaji.Check1 = options.long_vowel ? 1 : 0;
  romaji.Check2 = options.n_apostrophe ? 1 : 0;
  return romaji;
}

PassportSetting PassportOf(const Options& options) {
  PassportSetting passport;
  passport.on = options.passport != Passport::Off;
  switch (options.passport) {
    case Passport::Off:
    case Passport::Omit:
      passport.style = PassportStyle::Omit;
      break;
    case Passport::Oh:
      passport.style = PassportStyle::Oh;
      break;
    case Passport::Keep:
      passport.style = PassportStyle::Keep;
      break;
  }
  return passport;
}

[[noreturn]] void ThrowStop(const DictionaryStop& stop, const UserDictionary& dictionary) {
  throw Error(Error::Kind::DictionaryStopped, Utf16ToUtf8(DictionaryStopMessage(stop, dictionary)));
}

// One thread's converter.
struct Worker {
  std::unique_ptr<tsuzurion::Converter> converter;
};

// The workers of one engine that no call is using.
class WorkerPool {
 public:
  std::unique_ptr<Worker> Take() {
    {
      const std::lock_guard lock(mutex_);
      if (!free_.empty()) {
        std::unique_ptr<Worker> worker = std::move(free_.back());
        free_.pop_back();
        return worker;
      }
    }
    return Make();
  }

  void GiveBack(std::unique_ptr<Worker> worker) {
    const std::lock_guard lock(mutex_);
    free_.push_back(std::move(worker));
  }

 private:
  static std::unique_ptr<Worker> Make() {
    Shared& shared = TheShared();
    std::u16string error;
    auto worker = std::make_unique<Worker>();
    const std::lock_guard lock(shared.create);
    worker->converter = std::make_unique<tsuzurion::Converter>(shared.sources);
    if (!worker->converter->Start(error))
      throw Error(Error::Kind::Service, Utf16ToUtf8(error));
    return worker;
  }

  std::mutex mutex_;
  std::vector<std::unique_ptr<Worker>> free_;
};

// A worker taken from the pool for one scope.
class Borrowed {
 public:
  explicit Borrowed(WorkerPool& pool) : pool_(pool), worker_(pool.Take()) {}
  ~Borrowed() { pool_.GiveBack(std::move(worker_)); }
  Borrowed(const Borrowed&) = delete;
  Borrowed& operator=(const Borrowed&) = delete;
  Worker& operator*() { return *worker_; }

 private:
  WorkerPool& pool_;
  std::unique_ptr<Worker> worker_;
};

ConvertRequest RequestOf(const Options& options) {
  const RomajiOptions romaji = RomajiOptionsOf(options);
  const PassportSetting passport = PassportOf(options);
  ConvertRequest request;
  request.long_vowel_repeats = romaji.LongVowelRepeats();
  request.n_apostrophe = romaji.NApostrophe();
  request.passport = passport.on;
  request.passport_style = passport.style;
  request.names = options.names;
  request.guess_unread = options.guess_unread;
  request.ranked_alternatives = true;
  return request;
}

// As tsuzurion-cli's status column: names mode marks only the names whose choice is uncertain,
// not every name with other readings.
Status StatusOf(const ConvertResult& converted) {
  switch (converted.status) {
    case RowStatus::NoReading:
      return Status::NoReading;
    case RowStatus::UnreadKanji:
      return Status::UnreadKanji;
    case RowStatus::None:
    case RowStatus::Alternatives:
      break;
  }
  switch (RowDoubt(converted)) {
    case NameDoubt::Guessed:
      return Status::Guessed;
    case NameDoubt::Check:
      return Status::Check;
    case NameDoubt::None:
      break;
  }
  return Status::Ok;
}

// The words of a conversion as the rewriters left them.
void SegmentsOf(const std::vector<ConvertedSegment>& converted, std::vector<Segment>& segments) {
  segments.clear();
  segments.reserve(converted.size());
  for (const ConvertedSegment& s : converted) {
    segments.push_back(
        {Utf16ToUtf8(s.surface), Utf16ToUtf8(s.reading), Utf16ToUtf8(s.partOfSpeech), s.known});
  }
}

}  // namespace

struct Engine::Impl {
  const std::optional<UserDictionary> dictionary;
  ConvertRequest request;
  ConvertRequest with_segments;  // the same, asking for the words as well
  mutable WorkerPool pool;

  // The request points into `dictionary` without owning it (no shared control block of the
  // standard library's, whose type information the library would export).
  explicit Impl(const Options& options)
      : dictionary(LoadEntries(options.dictionary)), request(RequestOf(options)) {
    if (dictionary)
      request.dictionary = std::shared_ptr<const UserDictionary>(
          std::shared_ptr<const UserDictionary>(), &*dictionary);
    request.segments = options.segments;
    with_segments = request;
    with_segments.segments = true;
  }
  Result Convert(Worker& worker, const std::u16string& text) const;
  // The same into `result`, through `converted`, whose storage the caller reuses.
  void Convert(Worker& worker, const std::u16string& text, const ConvertRequest& asked,
               ConvertResult& converted, Result& result) const;
};

Engine::Engine(const Options& options) : impl_((TheShared(), std::make_unique<Impl>(options))) {
  // A missing model is reported here, not at the first conversion.
  impl_->pool.GiveBack(impl_->pool.Take());
}

Engine::~Engine() = default;

Result Engine::Convert(const std::u16string& text) const {
  Borrowed worker(impl_->pool);
  return impl_->Convert(*worker, text);
}

std::vector<Result> Engine::ConvertMany(const std::vector<std::string>& texts) const {
  std::vector<Result> results(texts.size());
  Borrowed worker(impl_->pool);
  std::u16string text;
  ConvertResult converted;
  for (size_t i = 0; i < texts.size(); ++i) {
    Utf8ToUtf16Into(texts[i], text);
    impl_->Convert(*worker, text, impl_->request, converted, results[i]);
  }
  return results;
}

Result Engine::Impl::Convert(Worker& worker, const std::u16string& text) const {
  ConvertResult converted;
  Result result;
  Convert(worker, text, request, converted, result);
  return result;
}

void Engine::Impl::Convert(Worker& worker, const std::u16string& text, const ConvertRequest& asked,
                           ConvertResult& converted, Result& result) const {
  worker.converter->Convert(text, asked, converted);
  if (converted.outcome == ConvertOutcome::ServiceUnavailable)
    throw Error(Error::Kind::Service,
                converted.messages.empty() ? "" : Utf16ToUtf8(converted.messages.front()));
  if (converted.stop)
    ThrowStop(*converted.stop, *request.dictionary);
  result.status = StatusOf(converted);
  result.reading = Utf16ToUtf8(converted.reading);
  result.romaji = Utf16ToUtf8(converted.romaji);
  result.alternatives.reserve(converted.alternatives.size());
  for (const std::u16string& other : converted.alternatives)
    result.alternatives.push_back(Utf16ToUtf8(other));
  SegmentsOf(converted.segments, result.segments);
}

std::vector<Segment> Engine::Segments(const std::u16string& text) const {
  Borrowed worker(impl_->pool);
  ConvertResult converted;
  Result result;
  impl_->Convert(*worker, text, impl_->with_segments, converted, result);
  return std::move(result.segments);
}

std::string RomanizeReading(const Options& options, const std::u16string& reading) {
  TheShared();
  const std::optional<UserDictionary> loaded = LoadEntries(options.dictionary);
  const UserDictionary& dictionary = loaded ? *loaded : kNoUserDictionary;
  const PassportSetting passport = PassportOf(options);
  const RomajiResult converted =
      passport.on ? PassportRomaji(reading, nullptr, passport.style, dictionary)
                  : RomajiConvertChecked(reading, RomajiOptionsOf(options), dictionary);
  if (converted.stop)
    ThrowStop(*converted.stop, dictionary);
  return Utf16ToUtf8(NarrowConvert(converted.text));
}

}  // namespace tsuzurion::api
