#include "lib/engine.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "cli/check_dictionary.h"
#include "dictionary/dictionary.h"
#include "platform/mecab_reading.h"
#include "platform/text_codec.h"
#include "reading/commands.h"
#include "reading/names_mode.h"
#include "reading/names_source.h"
#include "reading/passport.h"
#include "reading/reading_service.h"
#include "reading/unread_characters.h"
#include "romaji/romaji.h"

namespace tsuzurion::api {

namespace {

// What every converter of the process shares: the table, the analyser's factory over the one
// model, and the names dictionaries.
struct Shared {
  std::unique_ptr<IFELanguageFactory> plain;
  NamesReadingFactory names;
  std::mutex create;  // the factories make one analyser at a time

  Shared()
      : plain(MakeReadingFactory(MakeMeCabFactory(), DefaultVariantSource())),
        names(*plain, DefaultNamesSource(), NameAlternatives::Ranked) {
    InitRomajiTable();
  }
};

Shared& TheShared() {
  static Shared shared;
  return shared;
}

// The pipeline reads the user dictionary from the process's two arrays, so each engine keeps
// its own entries and puts them there before it converts. Conversions over the entries in place
// run side by side; putting other entries in place waits for them.
struct UserEntries {
  std::array<std::u16string, kUserDictionarySize> before, after;
  std::uint64_t id = 0;
};

struct InstalledDictionary {
  std::shared_mutex mutex;
  std::uint64_t id = 0;  // whose entries the arrays hold
  std::atomic<std::uint64_t> next{1};
};

InstalledDictionary& Installed() {
  static InstalledDictionary installed;
  return installed;
}

UserEntries LoadEntries(const std::optional<std::string>& path) {
  InstalledDictionary& installed = Installed();
  const std::unique_lock lock(installed.mutex);
  UserEntries entries;
  entries.id = installed.next++;
  installed.id = entries.id;
  if (!path) {
    ClearUserDictionary();
  } else if (const DictionaryRead read = LoadUserDictionaryFrom(*path);
             read.status != DictionaryFileStatus::Read) {
    installed.id = 0;
    throw Error(Error::Kind::Dictionary, DictionaryFileProblem(*path, read));
  }
  entries.before = strUserBefore;
  entries.after = strUserAfter;
  return entries;
}

template <typename Call>
auto WithEntries(const UserEntries& entries, Call&& call) {
  InstalledDictionary& installed = Installed();
  {
    const std::shared_lock lock(installed.mutex);
    if (installed.id == entries.id)
      return call();
  }
  const std::unique_lock lock(installed.mutex);
  if (installed.id != entries.id) {
    strUserBefore = entries.before;
    strUserAfter = entries.after;
    installed.id = entries.id;
  }
  return call();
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

[[noreturn]] void ThrowStop(const DictionaryStop& stop) {
  throw Error(Error::Kind::DictionaryStopped, Utf16ToUtf8(DictionaryStopMessage(stop)));
}

// The analysers of one engine that no call is using.
class AnalyserPool {
 public:
  explicit AnalyserPool(bool names) : names_(names) {}

  std::unique_ptr<IFELanguage> Take() {
    {
      const std::lock_guard lock(mutex_);
      if (!free_.empty()) {
        std::unique_ptr<IFELanguage> service = std::move(free_.back());
        free_.pop_back();
        return service;
      }
    }
    return Make();
  }

  void GiveBack(std::unique_ptr<IFELanguage> service) {
    const std::lock_guard lock(mutex_);
    free_.push_back(std::move(service));
  }

 private:
  std::unique_ptr<IFELanguage> Make() const {
    Shared& shared = TheShared();
    std::u16string error;
    std::unique_ptr<IFELanguage> service;
    {
      const std::lock_guard lock(shared.create);
      IFELanguageFactory& factory =
          names_ ? static_cast<IFELanguageFactory&>(shared.names) : *shared.plain;
      service = factory.Create(error);
    }
    if (!service)
      throw Error(Error::Kind::Service, Utf16ToUtf8(error));
    return service;
  }

  bool names_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<IFELanguage>> free_;
};

// An analyser taken from the pool for one scope.
class Borrowed {
 public:
  explicit Borrowed(AnalyserPool& pool) : pool_(pool), service_(pool.Take()) {}
  ~Borrowed() { pool_.GiveBack(std::move(service_)); }
  Borrowed(const Borrowed&) = delete;
  Borrowed& operator=(const Borrowed&) = delete;
  IFELanguage& operator*() { return *service_; }

 private:
  AnalyserPool& pool_;
  std::unique_ptr<IFELanguage> service_;
};

}  // namespace

struct Engine::Impl {
  RomajiOptions romaji;
  PassportSetting passport;
  UserEntries dictionary;
  mutable AnalyserPool pool;

  explicit Impl(const Options& options)
      : romaji(RomajiOptionsOf(options)),
        passport(PassportOf(options)),
        dictionary(LoadEntries(options.dictionary)),
        pool(options.names) {}
  Result Convert(IFELanguage& service, const std::u16string& text) const;
};

Engine::Engine(const Options& options) : impl_((TheShared(), std::make_unique<Impl>(options))) {
  // A missing model is reported here, not at the first conversion.
  impl_->pool.GiveBack(impl_->pool.Take());
}

Engine::~Engine() = default;

Result Engine::Convert(const std::u16string& text) const {
  Borrowed service(impl_->pool);
  return WithEntries(impl_->dictionary, [&] { return impl_->Convert(*service, text); });
}

std::vector<Result> Engine::ConvertMany(const std::vector<std::u16string>& texts) const {
  std::vector<Result> results;
  results.reserve(texts.size());
  Borrowed service(impl_->pool);
  WithEntries(impl_->dictionary, [&] {
    for (const std::u16string& text : texts)
      results.push_back(impl_->Convert(*service, text));
  });
  return results;
}

Result Engine::Impl::Convert(IFELanguage& service, const std::u16string& text) const {
  std::u16string reading, romaji;
  const TextResult read = ReadText(service, text, &this->romaji, reading, romaji, {}, passport);
  if (read.stop)
    ThrowStop(*read.stop);
  Result result;
  if (read.outcome == TextOutcome::NoReading)
    result.status = Status::NoReading;
  if (auto* names = dynamic_cast<NamesReadingService*>(&service)) {
    for (const std::u16string& other : names->TakeAlternatives())
      result.alternatives.push_back(Utf16ToUtf8(other));
    if (!result.alternatives.empty() && result.status == Status::Ok)
      result.status = Status::Alternatives;
  }
  if (result.status == Status::Ok && !FindUnreadCharacters(reading).empty())
    result.status = Status::UnreadKanji;
  std::vector<Morpheme> morphemes;
  if (MorphemeAnalyzer* analyzer = service.Morphemes();
      analyzer && analyzer->Analyze(text, morphemes)) {
    for (const Morpheme& m : morphemes) {
      result.segments.push_back(
          {Utf16ToUtf8(m.surface), Utf16ToUtf8(m.reading), Utf16ToUtf8(m.partOfSpeech), m.known});
    }
  }
  result.reading = Utf16ToUtf8(reading);
  result.romaji = Utf16ToUtf8(romaji);
  return result;
}

std::string RomanizeReading(const Options& options, const std::u16string& reading) {
  TheShared();
  const UserEntries entries = LoadEntries(options.dictionary);
  const PassportSetting passport = PassportOf(options);
  return WithEntries(entries, [&] {
    const RomajiResult converted = passport.on
                                       ? PassportRomaji(reading, nullptr, passport.style)
                                       : RomajiConvertChecked(reading, RomajiOptionsOf(options));
    if (converted.stop)
      ThrowStop(*converted.stop);
    return Utf16ToUtf8(NarrowConvert(converted.text));
  });
}

}  // namespace tsuzurion::api
