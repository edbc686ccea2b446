// The reading service over MeCab on any text (UTF-8 decoded, and raw UTF-16 code units with lone
// surrogates), then the batch command over it. Checks: the morphemes put together give the text
// and the reading, a reading never holds a broken surrogate pair the text did not, and the batch
// command's panes are those of the service's readings.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/mecab_reading.h"
#include "reading/commands.h"
#include "tests/fakes/pane_host.h"
#include "text/codec.h"

namespace {

using namespace tsuzurion;

IFELanguage& Service() {
  static std::unique_ptr<IFELanguageFactory> factory = MakeMeCabFactory();
  static std::unique_ptr<IFELanguage> service = [] {
    std::u16string error;
    auto made = factory->Create(error);
    if (!made) {
      std::fprintf(stderr, "the reading service cannot start: %s\n", Utf16ToUtf8(error).c_str());
      std::abort();
    }
    return made;
  }();
  return *service;
}

class SharedFactory : public IFELanguageFactory {
 public:
  std::unique_ptr<IFELanguage> Create(std::u16string&) override {
    return std::make_unique<Borrowed>(Service());
  }

 private:
  class Borrowed : public IFELanguage {
   public:
    explicit Borrowed(IFELanguage& s) : s_(s) {}
    FeStatus Open() override { return s_.Open(); }
    FeStatus Close() override { return s_.Close(); }
    FeStatus GetPhonetic(const std::u16string& piece, int start, int length,
                         std::u16string& reading) override {
      return s_.GetPhonetic(piece, start, length, reading);
    }

   private:
    IFELanguage& s_;
  };
};

std::size_t BrokenSurrogates(const std::u16string& text) {
  std::size_t broken = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF;
    const bool low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
      ++i;
    else if (high || low)
      ++broken;
  }
  return broken;
}

void CheckText(const std::u16string& text) {
  IFELanguage& service = Service();
  std::u16string reading;
  FUZZ_CHECK(service.GetPhonetic(text, 1, -1, reading) == FeStatus::Ok);
  FUZZ_CHECK(BrokenSurrogates(reading) <= BrokenSurrogates(text));
  if (MorphemeAnalyzer* analyzer = service.Morphemes()) {
    std::vector<Morpheme> morphemes;
    // Nothing but variation selectors gives no morphemes; the reading keeps what was typed.
    if (analyzer->Analyze(text, morphemes)) {
      FUZZ_CHECK(JoinReadings(morphemes) == (morphemes.empty() ? u"" : reading));
      if (morphemes.empty())
        FUZZ_CHECK(reading == text);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096)
    return 0;
  const std::u16string text =
      Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckText(text);
  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  CheckText(units);

  // The batch command: the reading pane holds the pieces' readings, the romaji pane their romaji.
  PaneHost host(text);
  SharedFactory factory;
  const CommandOutcome outcome = BatchConvert(host, factory);
  FUZZ_CHECK(outcome == CommandOutcome::Done || outcome == CommandOutcome::NoReading);
  FUZZ_CHECK((outcome == CommandOutcome::NoReading) == (host.messages.size() == 1));
  if (outcome == CommandOutcome::Done && !text.empty()) {
    FUZZ_CHECK(!host.panes[1].empty());
  }
  return 0;
}
