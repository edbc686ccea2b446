#include "reading/variant_rewriter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/mecab_reading.h"
#include "reading/converter.h"
#include "reading/unread_characters.h"
#include "tests/fakes/fake_variant_source.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

std::string U8(const std::u16string& text) {
  return Utf16ToUtf8(text);
}

// Reads the kanji it knows one by one; anything else passes through. Records what it was asked.
class KanjiService : public IFELanguage {
 public:
  explicit KanjiService(std::vector<std::u16string>& asked) : asked_(asked) {}
  FeStatus Open() override { return FeStatus::Ok; }
  FeStatus Close() override { return FeStatus::Ok; }
  FeStatus GetPhonetic(const std::u16string& piece, int start, int length,
                       std::u16string& reading) override {
    const std::u16string text = piece.substr(start - 1, length == -1 ? piece.npos : length);
    asked_.push_back(text);
    static const std::map<char16_t, std::u16string> kKnown = {
        {u'高', u"たか"}, {u'橋', u"はし"}, {u'龍', u"りゅう"}, {u'竜', u"たつ"}};
    reading.clear();
    for (char16_t c : text) {
      const auto it = kKnown.find(c);
      reading += it == kKnown.end() ? std::u16string(1, c) : it->second;
    }
    return FeStatus::Ok;
  }

 private:
  std::vector<std::u16string>& asked_;
};

class KanjiFactory : public IFELanguageFactory {
 public:
  explicit KanjiFactory(std::vector<std::u16string>& asked) : asked_(asked) {}
  std::unique_ptr<IFELanguage> Create(std::u16string&) override {
    return std::make_unique<KanjiService>(asked_);
  }

 private:
  std::vector<std::u16string>& asked_;
};

// The reading of `text` by a converter over `factory` and `variants`.
std::u16string Read(IFELanguageFactory& factory, VariantSource& variants,
                    const std::u16string& text) {
  Converter converter(ConverterSources(factory, DefaultNamesSource(), variants));
  ConvertRequest request;
  request.romanize = false;
  return converter.Convert(text, request).reading;
}

TEST(VariantRewriterTest, RereadsOnlyWhatWasLeftUnread) {
  struct Case {
    std::u16string piece;
    std::u16string reading;
    std::vector<std::u16string> asked;
  };
  const Case kCases[] = {
      {u"髙橋", u"たかはし", {u"髙橋", u"高橋"}},
      {u"高橋", u"たかはし", {u"高橋"}},  // nothing unread: read once
      // 龍 is read, so it is not folded to 竜 with the 髙 that was not.
      {u"龍髙", u"りゅうたか", {u"龍髙", u"龍高"}},
      {u"髙橋yy", u"たかはしyy", {u"髙橋yy", u"高橋yy"}},
      {u"鱻", u"鱻", {u"鱻"}},  // no standard form: stays as typed, no second read
      {u"", u"", {}},
  };
  FakeVariantSource source({{U'髙', U'高'}, {U'龍', U'竜'}});
  for (const Case& c : kCases) {
    SCOPED_TRACE(U8(c.piece));
    std::vector<std::u16string> asked;
    KanjiFactory factory(asked);
    EXPECT_EQ(Read(factory, source, c.piece), c.reading);
    EXPECT_EQ(asked, c.asked);
  }
}

TEST(VariantRewriterTest, TheTableIsLoadedOnlyWhenSomethingIsUnread) {
  std::vector<std::u16string> asked;
  FakeVariantSource source({{U'髙', U'高'}});
  KanjiFactory factory(asked);
  Read(factory, source, u"高橋とたかはし");
  EXPECT_EQ(source.calls, 0);
  Read(factory, source, u"髙");
  EXPECT_GE(source.calls, 1);
}

TEST(VariantRewriterTest, MissingSourcesLeaveTheKanjiAsTyped) {
  std::vector<std::string> warnings;
  auto source = MakeFileVariantSource({"/nonexistent/a", "/nonexistent/b", "/nonexistent/c"},
                                      [&](const std::string& w) { warnings.push_back(w); });
  std::vector<std::u16string> asked;
  KanjiFactory factory(asked);
  EXPECT_EQ(Read(factory, *source, u"﨑橋"), u"﨑はし");
  EXPECT_EQ(warnings.size(), 1u);
}

// The names through the real reading service and the installed variant tables.
TEST(VariantRewriterTest, VariantNamesReadThroughMeCab) {
  struct Case {
    std::u16string name;
    std::u16string reading;
  };
  const Case kCases[] = {
      {u"髙橋", u"たかはし"},
      {u"山﨑", u"やまざき"},
      {u"濵田", u"はまだ"},
      {u"德川", u"とくがわ"},
      {u"渡邊", u"わたなべ"},
      {u"渡邉", u"わたなべ"},
      {u"齋藤", u"さいとう"},
      {u"齊藤", u"さいとう"},
      {u"槗本", u"はしもと"},
      {u"栁田", u"やなぎだ"},
      {u"𠮷野", u"よしの"},
      {u"\uFA19田", u"かんだ"},    // a compatibility ideograph
      {u"\u2FBC橋", u"たかはし"},  // a Kangxi radical pasted for 高
      {u"髙橋さんと山﨑さん", u"たかはしさんとやまざきさん"},
      {u"山﨑𩸽", u"やまざき𩸽"},  // no standard form: left as typed
  };
  const std::unique_ptr<IFELanguageFactory> factory = MakeMeCabFactory();
  for (const Case& c : kCases) {
    SCOPED_TRACE(U8(c.name));
    EXPECT_EQ(Read(*factory, DefaultVariantSource(), c.name), c.reading);
  }
}

TEST(UnreadCharactersTest, FindsIdeographsLeftInAReading) {
  struct Case {
    std::u16string reading;
    std::u16string unread;
  };
  const Case kCases[] = {
      {u"とうきょう", u""},
      {u"𩸽をたべた𩸽", u"𩸽"},  // once, as a pair of units
      {u"髙はし﨑", u"髙﨑"},
      {u"々", u"々"},
      {u"\u2FBC\uFA19", u"\u2FBC\uFA19"},
      {u"カタカナ ABC ー・。", u""},
      {std::u16string(1, u'\xD842'), u""},  // half a pair is not a character
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(U8(c.reading));
    EXPECT_EQ(FindUnreadCharacters(c.reading), c.unread);
  }
}

}  // namespace
}  // namespace tsuzurion
