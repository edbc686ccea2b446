/*
 * Runs the commands that fill the reading and romaji panes against fakes, and checks both the
 * panes and the order in which things happen. The host, the factory and the service it creates
 * append to one shared log, so pane writes, service calls and messages can be compared as a single
 * sequence. A test sets the panes, options and fakes first, runs a command, then reads the log and
 * the panes back; loops over cases clear the log before each run. The cutting of long lines is
 * tested apart, on PieceEnd itself, with an analyser whose word boundaries each case chooses.
 */
#include "reading/commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "text/codec.h"

namespace tsuzurion {
namespace {

using Log = std::vector<std::string>;

std::string U8(const std::u16string& text) {
  return Utf16ToUtf8(text);
}

const char* PaneName(Pane pane) {
  switch (pane) {
    case Pane::Text1:
      return "Text1";
    case Pane::Text2:
      return "Text2";
    case Pane::Text3:
      return "Text3";
  }
  // Reached for a value that none of the cases names; with no default label, a compiler can still
  // warn when an enumerator is added.
  return "?";
}

// Reads a piece as itself (the tests feed kana), except the pieces (by order, from 1) listed as
// having no reading.
class FakeService : public IFELanguage {
 public:
  FakeService(Log& log, std::set<int> no_reading) : log_(log), no_reading_(std::move(no_reading)) {}
  // Logged on destruction, so a test can tell whether the object was let go before or after the
  // last pane write or message.
  ~FakeService() override { log_.push_back("Release"); }
  FeStatus Open() override {
    log_.push_back("Open");
    return FeStatus::Ok;
  }
  FeStatus Close() override {
    log_.push_back("Close");
    return FeStatus::Ok;
  }
  FeStatus GetPhonetic(const std::u16string& piece, int start, int length,
                       std::u16string& reading) override {
    log_.push_back("GetPhonetic(" + U8(piece) + "," + std::to_string(start) + "," +
                   std::to_string(length) + ")");
    // The count goes up before the lookup, so the first call is 1. A piece without reading still
    // returns Ok: the empty reading is the signal, not the status. The count belongs to the
    // object, so a service created for a new run starts again at 1.
    reading = no_reading_.count(++calls_) ? u"" : piece;
    return FeStatus::Ok;
  }

 private:
  // The log must outlive the service, whose destructor still writes to it.
  Log& log_;
  std::set<int> no_reading_;
  int calls_ = 0;
};

class FakeFactory : public IFELanguageFactory {
 public:
  explicit FakeFactory(Log& log) : log_(log) {}
  std::unique_ptr<IFELanguage> Create(std::u16string& error) override {
    log_.push_back("Create");
    // The attempt is logged before it fails, so a failed start shows in the log as a lone
    // "Create".
    if (fails) {
      error = u"MeCab の辞書が見つかりません";
      return nullptr;
    }
    // The service gets its own copy of the set, so no_reading has to be filled before the command
    // runs.
    return std::make_unique<FakeService>(log_, no_reading);
  }
  bool fails = false;
  std::set<int> no_reading;

 private:
  Log& log_;
};

class FakeHost : public CommandHost {
 public:
  explicit FakeHost(Log& log) : log_(log) {}
  std::u16string PaneText(Pane pane) override { return panes[Index(pane)]; }
  void SetPaneText(Pane pane, const std::u16string& text) override {
    log_.push_back(std::string("Set ") + PaneName(pane) + "=" + U8(text));
    panes[Index(pane)] = text;
  }
  RomajiOptions Options() override { return options; }
  std::shared_ptr<const UserDictionary> Dictionary() override { return dictionary; }
  void ShowMessage(const std::u16string& text, const std::u16string& caption) override {
    log_.push_back("Message " + U8(text) + " / " + U8(caption));
    // Taken while the message is up, because the final panes alone would not show whether the
    // earlier pieces were written before or after it. Clearing the log does not clear this; it
    // stays empty as long as no message was shown.
    panes_at_message = {U8(panes[1]), U8(panes[2])};
  }

  std::u16string panes[3];
  RomajiOptions options;
  // Null unless a test sets it, so the other tests run without a user dictionary.
  std::shared_ptr<UserDictionary> dictionary;
  std::vector<std::string> panes_at_message;  // Text2 and Text3 while the box was up

 private:
  // The enumerator's value is the array index, so Text1, Text2 and Text3 must stay 0, 1 and 2; the
  // tests also index the panes directly by these numbers.
  static size_t Index(Pane pane) { return static_cast<size_t>(pane); }
  Log& log_;
};

class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {}
  // The defaults are stale texts, not empty ones, so that a pane the command cleared can be told
  // from one it left alone.
  void SetPanes(const std::u16string& text1, const std::u16string& text2 = u"old reading",
                const std::u16string& text3 = u"OLD RESULT") {
    host.panes[0] = text1;
    host.panes[1] = text2;
    host.panes[2] = text3;
  }
  std::vector<std::string> Pieces() const {
    std::vector<std::string> pieces;
    for (const std::string& entry : log) {
      // A search from the end limited to position 0 matches a prefix and nothing further in.
      if (entry.rfind("GetPhonetic(", 0) == 0)
        pieces.push_back(entry);
    }
    return pieces;
  }

  // Declared before the fakes that hold references to it: members are destroyed in reverse order,
  // so the log goes last.
  Log log;
  FakeFactory factory{log};
  FakeHost host{log};
};

// Ten distinct kana, so that every cut is visible in the pieces.
const std::u16string kTen = u"あいうえおかきくけこ";
const std::string kTenRomaji = "AIUEOKAKIKUKEKO";

std::u16string Repeat(const std::u16string& text, int times) {
  std::u16string out;
  for (int i = 0; i < times; ++i)
    out += text;
  return out;
}

// The log entry expected for a piece passed with start 1 and length -1. The fake ignores both
// numbers when it answers, so this string is what checks them.
std::string Call(const std::u16string& piece) {
  return "GetPhonetic(" + U8(piece) + ",1,-1)";
}

// A piece is a line with its break, however long, up to the long-line limit.
TEST_F(CommandsTest, PiecesEndAtLineBreaks) {
  struct Case {
    std::u16string input;
    std::vector<std::u16string> pieces;
  };
  const std::u16string hundred = Repeat(kTen, 10);
  // A carriage return with its line feed is one break, while either alone also ends a piece. Blank
  // lines are pieces of their own, and a break at the very end starts no empty piece after it.
  const Case kCases[] = {
      {u"こ", {u"こ"}},
      {hundred, {hundred}},
      {hundred + u"\n" + hundred, {hundred + u"\n", hundred}},
      {u"あい\r\nうえ\rお\n", {u"あい\r\n", u"うえ\r", u"お\n"}},
      {u"\n\nあ", {u"\n", u"\n", u"あ"}},
  };
  for (const Case& c : kCases) {
    log.clear();
    SetPanes(c.input);
    EXPECT_EQ(BatchConvert(host, factory), CommandOutcome::Done);
    std::vector<std::string> expected;
    for (const std::u16string& piece : c.pieces)
      expected.push_back(Call(piece));
    EXPECT_EQ(Pieces(), expected);
    EXPECT_EQ(U8(host.panes[1]), U8(c.input));
    EXPECT_TRUE(host.panes_at_message.empty());
  }
}

// Splits a text into one morpheme a character, as the analyser normalises it; a character of
// `words` makes a word with the characters after it up to the next one.
class CharacterAnalyzer : public MorphemeAnalyzer {
 public:
  bool Analyze(std::u16string_view text, std::vector<Morpheme>& morphemes) override {
    morphemes.clear();
    // Normalising can change the number of units, as when a half-width kana and its voiced mark
    // become one character, so word lengths here need not match those of the source text.
    const std::u16string normalized = NormalizeForAnalysis(text);
    for (size_t i = 0; i < normalized.size(); ++i) {
      // A high surrogate takes its partner along, so a pair counts as one character.
      const size_t size = normalized[i] >= 0xD800 && normalized[i] <= 0xDBFF ? 2 : 1;
      // The first character starts a word whatever it is. With words set to き, かかききか splits into
      // かか, き and きか.
      if (!morphemes.empty() && !words.empty() && words.find(normalized[i]) == std::u16string::npos)
        morphemes.back().surface += normalized.substr(i, size);
      else
        morphemes.emplace_back().surface = normalized.substr(i, size);
      // Set again for each character, so a word of several carries the flag of its last one.
      morphemes.back().between = normalized[i] == u' ';
      i += size - 1;
    }
    return true;
  }
  bool NBest(std::u16string_view, int, std::vector<std::vector<Morpheme>>&) override {
    return false;
  }
  std::u16string words;  // empty: every character is a word
};

class AnalysingService : public IFELanguage {
 public:
  FeStatus Open() override { return FeStatus::Ok; }
  FeStatus Close() override { return FeStatus::Ok; }
  FeStatus GetPhonetic(const std::u16string& piece, int, int, std::u16string& reading) override {
    reading = piece;
    return FeStatus::Ok;
  }
  // Null once a test resets the analyser, which is how a service without morphemes is played. The
  // service keeps ownership.
  MorphemeAnalyzer* Morphemes() override { return analyzer.get(); }
  std::unique_ptr<CharacterAnalyzer> analyzer = std::make_unique<CharacterAnalyzer>();
};

// A line longer than the limit is read in windows, each ending where the analyser's words allow:
// after the last sentence mark, else the last clause mark or blank, else short of the last few
// words, whose reading may change with what follows.
TEST(PieceEndTest, LongLinesEndAtTheAnalysersWordBoundaries) {
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string words;
    bool morphemes;
    size_t end;
  };
  // Each mark replaces as many units as it has, so the text stays 6000 long and the positions in
  // the cases are exact.
  const auto line = [](std::initializer_list<std::pair<size_t, std::u16string>> marks) {
    std::u16string text(6000, u'か');
    for (const auto& [at, mark] : marks)
      text.replace(at, mark.size(), mark);
    return text;
  };
  std::u16string halfwidth;
  for (int i = 0; i < 3000; ++i)
    halfwidth += u"ｶﾞ";
  // The window is 4096 units, 0 to 4095. Its last word may be cut off, so it is left out together
  // with the eight before it: with words of one unit the end is 4095 - 8 = 4087. In "words of two"
  // the window holds twelve words, one of 4000 units and eleven that start with き; dropping nine
  // leaves three, ending at 4002. The half-width line has 2048 characters, so 2039 remain, of two
  // units each.
  const Case kCases[] = {
      {"sentence mark", line({{1000, u"。"}, {3000, u"、"}}), u"", true, 1001},
      {"the last sentence mark", line({{1000, u"。"}, {4000, u"。"}}), u"", true, 4001},
      {"clause mark", line({{1000, u"、"}, {3000, u" "}, {4095, u"、"}}), u"", true, 3001},
      {"a mark in the last word is no end", line({{4095, u"。"}}), u"", true, 4095 - 8},
      {"short of the last words", line({}), u"", true, 4095 - 8},
      {"no morphemes: the window's end", line({{1000, u"。"}}), u"", false, kLongLineLength},
      {"one word: the window's end", line({}), u"あ", true, kLongLineLength},
      {"words of two", line({{4000, u"ききききききききききき"}}), u"き", true, 4000 + 2},
      {"a surrogate pair stays whole", line({{4095, u"𠀋"}}), u"あ", true, 4095},
      // 2048 characters in the window; the voiced marks stay with their kana.
      {"half-width kana", halfwidth, u"", true, size_t{2} * (2047 - 8)},
      {"a line of the limit's length", line({{4096, u"\n"}}), u"", true, 4097},
      {"a line past it", line({{4097, u"\n"}}), u"", true, 4095 - 8},
      {"a short last line", line({}).substr(0, kLongLineLength), u"", true, kLongLineLength},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    AnalysingService service;
    service.analyzer->words = c.words;
    if (!c.morphemes)
      service.analyzer.reset();
    EXPECT_EQ(PieceEnd(c.text, 0, service), c.end);
    // The result is a position in the whole text, not a length, and what stands before the start
    // must not matter: an end of 1001 becomes 1004.
    const std::u16string shifted = u"ab\n" + c.text;
    EXPECT_EQ(PieceEnd(shifted, 3, service), c.end + 3);
  }
}

TEST_F(CommandsTest, ClosesOpensReadsAndClosesEachPieceOnOneObject) {
  SetPanes(kTen + u"\nか");
  EXPECT_EQ(BatchConvert(host, factory), CommandOutcome::Done);
  // The panes are cleared after Create and before the first reading, then written once when all
  // pieces are done. Each piece closes before it opens and again after it is read, hence the two
  // Close entries in a row between pieces.
  const Log expected = {
      "Create",
      "Set Text2=",
      "Set Text3=",
      "Close",
      "Open",
      Call(kTen + u"\n"),
      "Close",
      "Close",
      "Open",
      Call(u"か"),
      "Close",
      "Set Text2=" + U8(kTen) + "\nか",
      "Set Text3=" + kTenRomaji + "\nKA",
      "Release",
  };
  EXPECT_EQ(log, expected);
}

TEST_F(CommandsTest, EmptyInputClearsBothPanesAndCallsNoService) {
  for (auto command : {BatchConvert, ReadingOnly}) {
    log.clear();
    SetPanes(u"");
    EXPECT_EQ(command(host, factory), CommandOutcome::Done);
    // Comparing the whole log also proves that the factory was not asked for a service.
    EXPECT_EQ(log, (Log{"Set Text2=", "Set Text3="}));
  }
}

TEST_F(CommandsTest, PieceWithoutReadingStopsTheRunAndKeepsEarlierPieces) {
  struct Case {
    const char* name;
    // The factory passed in the call converts to ConverterSources implicitly.
    CommandOutcome (*command)(CommandHost&, const ConverterSources&);
    std::string text3;
  };
  const std::u16string fifty = Repeat(kTen, 5) + u"\n";
  const std::string two_pieces_romaji = [] {
    std::string out;
    for (int i = 0; i < 2; ++i) {
      for (int j = 0; j < 5; ++j)
        out += kTenRomaji;
      out += "\n";
    }
    return out;
  }();
  const Case kCases[] = {
      {"batch", BatchConvert, two_pieces_romaji},
      {"reading only", ReadingOnly, ""},
  };
  for (const Case& c : kCases) {
    log.clear();
    factory.no_reading = {3};
    SetPanes(fifty + fifty + fifty + u"あい");
    EXPECT_EQ(c.command(host, factory), CommandOutcome::NoReading) << c.name;
    // The text has four pieces; the third gets no reading, so あい is not asked for.
    EXPECT_EQ(Pieces(), (std::vector<std::string>{Call(fifty), Call(fifty), Call(fifty)}));
    EXPECT_EQ(U8(host.panes[1]), U8(fifty + fifty)) << c.name;
    EXPECT_EQ(U8(host.panes[2]), c.text3) << c.name;
    // What the user sees behind the box is the earlier pieces' text.
    EXPECT_EQ(host.panes_at_message, (std::vector<std::string>{U8(fifty + fifty), c.text3}));
    // One message, then the object is released and nothing else happens.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "Message 変換文字が長すぎます / tsuzurion") << c.name;
    EXPECT_EQ(log.back(), "Release") << c.name;
  }
}

// A dictionary entry that passes the growth bound stops the run like a piece without reading,
// with one sentence naming the entry.
TEST_F(CommandsTest, DictionaryPastItsBoundStopsTheRunAndNamesTheEntry) {
  host.dictionary = std::make_shared<UserDictionary>();
  for (std::size_t i = 0; i < kUserDictionarySize; ++i) {
    host.dictionary->strUserBefore[i] = u"A";
    host.dictionary->strUserAfter[i] = u"AA";
  }
  // The romaji of あ is one A, which each entry doubles. Slot 11 gives 4096 units, still within
  // 4112; slot 12 gives 8192 and stops. The message counts entries from 1, hence 13.
  const std::string message =
      "Message ユーザー辞書の13番目の項目 \"A\"=\"AA\" "
      "で変換結果が長くなりすぎるため、辞書による置き換えを中止しました。 / tsuzurion";
  const std::u16string fifty_ki = Repeat(u"き", 50) + u"\n";
  SetPanes(fifty_ki + u"あ");
  // The stop comes after the reading, so Text2 holds both pieces while Text3 has the romaji of the
  // first alone, which contains no A for the entries to match.
  EXPECT_EQ(BatchConvert(host, factory), CommandOutcome::DictionaryStopped);
  std::string fifty_ki_romaji;
  for (int i = 0; i < 50; ++i)
    fifty_ki_romaji += "KI";
  fifty_ki_romaji += "\n";
  // The first piece went through; the second stopped at slot 12 (2^13 units pass 16 * 1 + 4096).
  EXPECT_EQ(host.panes_at_message,
            (std::vector<std::string>{U8(fifty_ki + u"あ"), fifty_ki_romaji}));
  // With fewer than two entries the index below would wrap around.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], message);

  log.clear();
  SetPanes(u"", u"あ", u"OLD");
  EXPECT_EQ(RomanizeReadingPane(host), CommandOutcome::DictionaryStopped);
  EXPECT_EQ(U8(host.panes[2]), "");
  EXPECT_EQ(log.back(), message);

  // A long entry is quoted cut, so the sentence stays short.
  host.dictionary->strUserAfter[0] = std::u16string(5000, u'X');
  log.clear();
  // Text2 still holds あ. Its A becomes 5000 units at the first entry, past 4112, so entry 1 is
  // named now.
  RomanizeReadingPane(host);
  EXPECT_EQ(log.back(),
            "Message ユーザー辞書の1番目の項目 \"A\"=\"XXXXXXXXXXXXXXXXXXXXXXXX…\" "
            "で変換結果が長くなりすぎるため、辞書による置き換えを中止しました。 / "
            "tsuzurion");
}

TEST_F(CommandsTest, FirstPieceWithoutReadingLeavesBothPanesEmpty) {
  factory.no_reading = {1};
  SetPanes(u"あいう");
  EXPECT_EQ(BatchConvert(host, factory), CommandOutcome::NoReading);
  // The stale texts are gone already, since both panes are cleared before the first piece is read.
  EXPECT_EQ(host.panes_at_message, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(log.back(), "Release");
}

TEST_F(CommandsTest, ServiceThatCannotStartShowsItsMessageAndChangesNothing) {
  for (auto command : {BatchConvert, ReadingOnly}) {
    log.clear();
    factory.fails = true;
    SetPanes(u"がっこう");
    EXPECT_EQ(command(host, factory), CommandOutcome::ServiceUnavailable);
    // The service is created before any pane is cleared, so a failed start leaves the old texts
    // standing, with no Set entry in the log.
    EXPECT_EQ(log, (Log{"Create", "Message MeCab の辞書が見つかりません / tsuzurion"}));
    EXPECT_EQ(U8(host.panes[1]), "old reading");
    EXPECT_EQ(U8(host.panes[2]), "OLD RESULT");
  }
}

// The old romaji would no longer belong to the new reading, so it is cleared, not left.
TEST_F(CommandsTest, ReadingOnlyEmptiesTheResultPane) {
  SetPanes(u"がっこう", u"", u"GAKKOU");
  EXPECT_EQ(ReadingOnly(host, factory), CommandOutcome::Done);
  EXPECT_EQ(U8(host.panes[1]), "がっこう");
  EXPECT_EQ(U8(host.panes[2]), "");
}

TEST_F(CommandsTest, RomanizeReadingPaneFollowsTheEditedReadingAlone) {
  struct Case {
    std::u16string text1;
    std::u16string text2;
    // With 1 the mark ー repeats the vowel before it, with 0 it is dropped. A long vowel spelled
    // with う is kept even at 0, as in TOUKYOU.
    int check1;
    std::string text3;
  };
  const Case kCases[] = {
      {u"学校", u"がっこー", 1, "GAKKOO"},
      {u"学校", u"がっこー", 0, "GAKKO"},
      {u"学校", u"", 0, ""},
      {u"", u"とうきょう", 0, "TOUKYOU"},
  };
  for (const Case& c : kCases) {
    log.clear();
    SetPanes(c.text1, c.text2, u"OLD");
    host.options.Check1 = c.check1;
    RomanizeReadingPane(host);
    EXPECT_EQ(U8(host.panes[2]), c.text3) << U8(c.text2);
    EXPECT_EQ(U8(host.panes[1]), U8(c.text2));
    // The old result is cleared first, even when the reading is empty and nothing else follows.
    EXPECT_EQ(log.front(), "Set Text3=");
    EXPECT_EQ(std::count(log.begin(), log.end(), "Create"), 0);
  }
}

// A word across the 50-unit mark where pieces used to be cut is read and romanized whole: the
// rules for っ, ん, ー and the contracted sounds see both its halves.
TEST_F(CommandsTest, WordsAcrossTheOldFiftyUnitMarkStayWhole) {
  struct Case {
    const char* name;
    std::u16string tail;  // its first code unit is the fiftieth
    RomajiOptions options;
    std::string whole_tail;
  };
  // 49 units put the first half of each two-unit tail at the fiftieth place and the second just
  // past it.
  const std::u16string filler = Repeat(u"か", 49);
  std::string fillers;
  for (int i = 0; i < 49; ++i)
    fillers += "KA";
  // The options are given by position: {0, 1} writes the apostrophe after ん, {1, 0} repeats the
  // vowel for ー. Reordering the fields of RomajiOptions would silently change these cases.
  const Case kCases[] = {
      {"った", u"った", {}, "TTA"},
      {"んい", u"んい", {0, 1}, "N'I"},
      {"かー", u"かー", {1, 0}, "KAA"},
      {"きゃ", u"きゃ", {}, "KYA"},
  };
  for (const Case& c : kCases) {
    log.clear();
    SetPanes(filler + c.tail);
    host.options = c.options;
    EXPECT_EQ(BatchConvert(host, factory), CommandOutcome::Done) << c.name;
    // A single call with all 51 units shows that nothing was cut; the romaji alone could hide a
    // cut that happened to do no harm.
    EXPECT_EQ(Pieces(), (std::vector<std::string>{Call(filler + c.tail)})) << c.name;
    EXPECT_EQ(U8(host.panes[2]), fillers + c.whole_tail) << c.name;
  }
}

}  // namespace
}  // namespace tsuzurion
