// Passport long-vowel decisions: the kana rule, the rule from pronunciations on hand-made
// morphemes, a literal reference on random morphemes, edits of the reading and the commands.
#include "reading/passport.h"
#include "reading/passport_rewriter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "reading/commands.h"
#include "tests/fakes/pane_host.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

std::string U8(const std::u16string& text) {
  return Utf16ToUtf8(text);
}

std::string Omitted(const PassportDecisions& d) {
  return U8(RomajiConvertPassport(d.reading, d.marks, PassportStyle::Omit).text);
}

class PassportTest : public ::testing::Test {};

TEST_F(PassportTest, KanaRule) {
  struct Case {
    std::u16string kana;
    std::string omit;
  };
  const Case kCases[] = {
      {u"さとう", "SATO"},
      {u"おおの", "ONO"},
      {u"ゆうこ", "YUKO"},
      {u"ひゅうが", "HYUGA"},
      {u"かのう", "KANO"},   // a final う is still long
      {u"せのお", "SENOO"},  // a final お stays written
      {u"たかとお", "TAKATOO"},
      {u"にいがた", "NIIGATA"},  // い-sequences stay
      {u"しいな", "SHIINA"},
      {u"けいこ", "KEIKO"},
      {u"おおうち", "OUCHI"},  // the う after a lengthening お starts no pair of its own
      {u"おおお", "OO"},
      {u"いのうえ", "INOE"},             // no morphemes to tell: the kana rule cannot see 井|上
      {u"さとう せのお", "SATO SENOO"},  // each run of kana is a unit of its own
      {u"せのお\nさとう", "SENOO\nSATO"},
      {u"サトウ", "SATO"},
      {u"セノオ", "SENOO"},
      {u"とーきょー", "TOKYO"},  // ー is dropped, whatever else the run holds
      {u"", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(U8(c.kana));
    EXPECT_EQ(U8(PassportRomaji(c.kana, nullptr, PassportStyle::Omit).text), c.omit);
  }
  EXPECT_EQ(U8(PassportRomaji(u"ｻﾄｳ ｾﾉｵ ｶﾞｸﾄｳ", nullptr, PassportStyle::Omit).text),
            "SATO SENOO GAKUTO");
}

Morpheme Word(std::u16string reading, std::u16string pronunciation, bool name = false) {
  Morpheme m;
  m.surface = reading;
  m.reading = std::move(reading);
  m.pronunciation = std::move(pronunciation);
  m.partOfSpeech = name ? u"名詞,固有名詞,人名,姓" : u"名詞,一般,*,*";
  m.known = true;
  return m;
}

TEST_F(PassportTest, DecidesPerMorphemeFromThePronunciation) {
  struct Case {
    const char* what;
    std::vector<Morpheme> morphemes;
    std::string omit;
  };
  const Case kCases[] = {
      {"佐藤", {Word(u"さとう", u"サトー", true)}, "SATO"},
      {"井上: the pronunciation spells the vowels out",
       {Word(u"いのうえ", u"イノウエ", true)},
       "INOUE"},
      {"松浦", {Word(u"まつうら", u"マツウラ", true)}, "MATSUURA"},
      {"思う", {Word(u"おもう", u"オモウ")}, "OMOU"},
      {"小|団扇: never across morphemes",
       {Word(u"こ", u"コ"), Word(u"うちわ", u"ウチワ")},
       "KOUCHIWA"},
      {"丸の内", {Word(u"まるのうち", u"マルノウチ")}, "MARUNOUCHI"},
      {"大内", {Word(u"おおうち", u"オーウチ", true)}, "OUCHI"},
      {"高遠: a name's final お stays even where the pronunciation lengthens it",
       {Word(u"たかとお", u"タカトー", true)},
       "TAKATOO"},
      {"大 as a prefix: not a name, its ー is long",
       {Word(u"おお", u"オー"), Word(u"さか", u"サカ")},
       "OSAKA"},
      {"新潟", {Word(u"にいがた", u"ニーガタ")}, "NIIGATA"},
      {"a pronunciation of another length: the kana rule", {Word(u"いのうえ", u"イノエ")}, "INOE"},
      {"a pronunciation that differs at the vowel: the kana rule",
       {Word(u"さとう", u"サトワ")},
       "SATO"},
      {"unknown word without pronunciation", {Word(u"ゆうこ", u"")}, "YUKO"},
      {"unknown word, final お", {Word(u"よこお", u"")}, "YOKOO"},
      {"nothing", {}, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const PassportDecisions d = DecideFromMorphemes(c.morphemes);
    EXPECT_EQ(d.reading, JoinReadings(c.morphemes));
    EXPECT_EQ(d.marks.size(), d.reading.size());
    EXPECT_EQ(Omitted(d), c.omit);
  }
}

// The rule as its text says it, one morpheme at a time, for comparison on random morphemes.
LongVowelMarks ReferenceMarks(const std::vector<Morpheme>& morphemes) {
  const std::u16string o_row =
      u"おこそとのほもよろをごぞどぼぽょぉオコソトノホモヨロヲゴゾドボポョォ";
  const std::u16string u_row =
      u"うくすつぬふむゆるぐずづぶぷゅぅゔウクスツヌフムユルグズヅブプュゥヴ";
  auto in = [](const std::u16string& set, char16_t c) {
    return set.find(c) != std::u16string::npos;
  };
  LongVowelMarks marks;
  for (const Morpheme& m : morphemes) {
    const std::u16string& r = m.reading;
    const bool pronounced = !m.pronunciation.empty() && m.pronunciation.size() == r.size();
    const bool name = m.Name() != NameKind::None;
    std::vector<bool> own(r.size(), false);
    for (std::size_t i = 1; i < r.size(); ++i) {
      if (own[i - 1])
        continue;  // a lengthening kana starts no pair
      const bool is_u = r[i] == u'う' || r[i] == u'ウ';
      const bool is_o = r[i] == u'お' || r[i] == u'オ';
      const bool pair =
          (is_u && (in(o_row, r[i - 1]) || in(u_row, r[i - 1]))) || (is_o && in(o_row, r[i - 1]));
      if (!pair)
        continue;
      const bool final_o = is_o && i + 1 == r.size();
      bool is_long = !final_o;
      if (pronounced) {
        const char16_t p = m.pronunciation[i];
        if (p == u'ー')
          is_long = !(name && final_o);
        else if ((is_u && p == u'ウ') || (is_o && p == u'オ'))
          is_long = false;
      }
      own[i] = is_long;
    }
    marks.insert(marks.end(), own.begin(), own.end());
  }
  return marks;
}

TEST_F(PassportTest, MatchesTheLiteralRuleOnRandomMorphemes) {
  const std::u16string kana = u"おこそとうゆよょゅあいえかきっんーオトウ";
  const std::u16string said = u"オコソトウユヨョュアイエカキッンーーーワ";
  std::mt19937 rng(20241);
  auto below = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  for (int round = 0; round < 3000; ++round) {
    std::vector<Morpheme> morphemes;
    for (std::size_t n = below(5); n > 0; --n) {
      Morpheme m;
      for (std::size_t len = below(6); len > 0; --len)
        m.reading.push_back(kana[below(kana.size())]);
      switch (below(4)) {
        case 0:
          break;  // no pronunciation
        case 1:   // another length
          m.pronunciation = m.reading + u"ー";
          break;
        default:
          for (std::size_t i = 0; i < m.reading.size(); ++i)
            m.pronunciation.push_back(said[below(said.size())]);
      }
      m.partOfSpeech = below(2) ? u"名詞,固有名詞,人名,名" : u"名詞,一般,*,*";
      morphemes.push_back(m);
    }
    const PassportDecisions d = DecideFromMorphemes(morphemes);
    std::string trace;
    for (const Morpheme& m : morphemes)
      trace += U8(m.reading) + "/" + U8(m.pronunciation) + " ";
    SCOPED_TRACE(trace);
    ASSERT_EQ(d.marks, ReferenceMarks(morphemes));
  }
}

// 妹尾|井上 as the analyser gives them, after the user edits the reading pane.
PassportDecisions Batch() {
  return DecideFromMorphemes({Word(u"せのお", u"セノオ", true),
                              Word(u"いのうえ", u"イノウエ", true), Word(u"と", u"ト"),
                              Word(u"さとう", u"サトー", true)});
}

TEST_F(PassportTest, EditedReadingKeepsTheDecisionsOfWholeMorphemes) {
  struct Case {
    std::u16string edited;
    std::string omit;
  };
  const Case kCases[] = {
      {u"せのおいのうえとさとう", "SENOOINOUETOSATO"},            // unchanged
      {u"せのお いのうえ と さとう", "SENOO INOUE TO SATO"},      // blanks between the words
      {u"いのうえとさとう", "INOUETOSATO"},                       // a word deleted
      {u"せのおいのうえ、かとうさとう", "SENOOINOUE、KATOSATO"},  // a word replaced: kana rule
      {u"せのおいのうえとさと", "SENOOINOUETOSATO"},              // a word shortened: kana rule
      {u"せのおいのうえとさとう\nいのうえ", "SENOOINOUETOSATO\nINOE"},  // new text: kana rule
      {u"", ""},
  };
  const PassportDecisions batch = Batch();
  for (const Case& c : kCases) {
    SCOPED_TRACE(U8(c.edited));
    EXPECT_EQ(U8(PassportRomaji(c.edited, &batch, PassportStyle::Omit).text), c.omit);
  }
}

// Every unit after an edit is a whole unit of the batch, in order, with its marks, or carries
// the kana rule's marks.
TEST_F(PassportTest, EditsOnRandomTextsGiveWholeUnitsOrTheKanaRule) {
  const std::u16string alphabet = u"おとうさのいえ ";
  std::mt19937 rng(7);
  auto below = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  for (int round = 0; round < 2000; ++round) {
    std::vector<Morpheme> morphemes;
    for (std::size_t n = 1 + below(6); n > 0; --n) {
      Morpheme m;
      for (std::size_t len = 1 + below(4); len > 0; --len)
        m.reading.push_back(alphabet[below(alphabet.size() - 1)]);
      // Long everywhere the kana rule would not be, so kept units show.
      for (char16_t c : m.reading)
        m.pronunciation.push_back(c == u'う' || c == u'お' ? u'ー' : c);
      morphemes.push_back(m);
    }
    const PassportDecisions batch = DecideFromMorphemes(morphemes);
    std::u16string edited = batch.reading;
    for (std::size_t n = below(4); n > 0; --n) {
      const std::size_t at = below(edited.size() + 1);
      if (below(2) && at < edited.size())
        edited.erase(at, 1 + below(2));
      else
        edited.insert(at, 1, alphabet[below(alphabet.size())]);
    }
    SCOPED_TRACE(U8(batch.reading) + " -> " + U8(edited));
    const PassportDecisions after = FollowEdit(batch, edited);
    ASSERT_EQ(after.reading, edited);
    ASSERT_EQ(after.marks.size(), edited.size());
    ASSERT_FALSE(after.ends.empty() && !edited.empty());
    std::size_t begin = 0, next_batch_unit = 0;
    for (const std::size_t end : after.ends) {
      ASSERT_GT(end, begin);
      const std::u16string unit = edited.substr(begin, end - begin);
      const LongVowelMarks marks(after.marks.begin() + static_cast<std::ptrdiff_t>(begin),
                                 after.marks.begin() + static_cast<std::ptrdiff_t>(end));
      if (marks == DecideFromKana(unit).marks) {
        begin = end;
        continue;
      }
      bool kept = false;
      std::size_t batch_begin = next_batch_unit == 0 ? 0 : batch.ends[next_batch_unit - 1];
      for (std::size_t k = next_batch_unit; k < batch.ends.size() && !kept; ++k) {
        const std::size_t batch_end = batch.ends[k];
        if (batch.reading.substr(batch_begin, batch_end - batch_begin) == unit &&
            LongVowelMarks(batch.marks.begin() + static_cast<std::ptrdiff_t>(batch_begin),
                           batch.marks.begin() + static_cast<std::ptrdiff_t>(batch_end)) == marks) {
          kept = true;
          next_batch_unit = k + 1;
        }
        batch_begin = batch_end;
      }
      ASSERT_TRUE(kept) << U8(unit);
      begin = end;
    }
    ASSERT_EQ(begin, edited.size());
    if (edited == batch.reading) {
      ASSERT_EQ(after, batch);
    }
  }
}

TEST_F(PassportTest, LongRewritesFallBackToTheKanaRule) {
  std::u16string before, after;
  for (int i = 0; i < 3000; ++i) {
    before += u"いのうえ";
    after += u"さとう";
  }
  std::vector<Morpheme> morphemes(3000, Word(u"いのうえ", u"イノウエ"));
  const PassportDecisions batch = DecideFromMorphemes(morphemes);
  const PassportDecisions edited = FollowEdit(batch, u"せのお" + after);
  EXPECT_EQ(edited, DecideFromKana(u"せのお" + after));
  // A small edit far inside a long text still finds the words around it.
  std::u16string small = before;
  small.insert(6000, u"お");
  const std::string romaji = U8(PassportRomaji(small, &batch, PassportStyle::Omit).text);
  EXPECT_EQ(romaji.find("INOE"), std::string::npos) << "a kept word was decided again";
}

// A service that reads kana as itself and offers morphemes from a fixed list.
class MorphemeService : public IFELanguage, public MorphemeAnalyzer {
 public:
  explicit MorphemeService(std::vector<Morpheme> morphemes) : morphemes_(std::move(morphemes)) {}
  FeStatus Open() override { return FeStatus::Ok; }
  FeStatus Close() override { return FeStatus::Ok; }
  FeStatus GetPhonetic(const std::u16string& piece, int, int, std::u16string& reading) override {
    reading = piece;
    return FeStatus::Ok;
  }
  MorphemeAnalyzer* Morphemes() override { return this; }
  bool Analyze(std::u16string_view, std::vector<Morpheme>& morphemes) override {
    morphemes = morphemes_;
    return true;
  }
  bool NBest(std::u16string_view, int, std::vector<std::vector<Morpheme>>&) override {
    return false;
  }

 private:
  std::vector<Morpheme> morphemes_;
};

// The window as the passport tests need it: both check boxes on, the decisions kept.
class Host : public PaneHost {
 public:
  Host() {
    options = {1, 1};
    keep_decisions = true;
  }
};

class MorphemeFactory : public IFELanguageFactory {
 public:
  explicit MorphemeFactory(std::vector<Morpheme> m) : m_(std::move(m)) {}
  std::unique_ptr<IFELanguage> Create(std::u16string&) override {
    return std::make_unique<MorphemeService>(m_);
  }

 private:
  std::vector<Morpheme> m_;
};

TEST_F(PassportTest, CommandsCarryTheBatchDecisionsToTheReadingPane) {
  MorphemeFactory factory({Word(u"いのうえ", u"イノウエ", true), Word(u"さとう", u"サトー", true)});
  Host host;
  host.panes[0] = u"いのうえさとう";
  host.passport = {true, PassportStyle::Oh};
  ASSERT_EQ(BatchConvert(host, factory), CommandOutcome::Done);
  EXPECT_EQ(U8(host.panes[1]), "いのうえさとう");  // the reading pane is not changed
  EXPECT_EQ(U8(host.panes[2]), "INOUESATOH");      // and the check boxes do not count
  host.panes[1] = u"いのうえ さとう";
  ASSERT_EQ(RomanizeReadingPane(host), CommandOutcome::Done);
  EXPECT_EQ(U8(host.panes[2]), "INOUE SATOH");
  // Off: the check boxes again, today's spelling.
  host.passport.on = false;
  ASSERT_EQ(RomanizeReadingPane(host), CommandOutcome::Done);
  EXPECT_EQ(U8(host.panes[2]), "INOUE SATOU");
  // The reading alone keeps the decisions too.
  host.passport.on = true;
  host.panes[2] = u"x";
  ASSERT_EQ(ReadingOnly(host, factory), CommandOutcome::Done);
  EXPECT_EQ(host.panes[2], u"");
  ASSERT_EQ(RomanizeReadingPane(host), CommandOutcome::Done);
  EXPECT_EQ(U8(host.panes[2]), "INOUESATOH");
  // A batch without passport mode leaves no decisions behind: the kana rule decides.
  host.passport.on = false;
  ASSERT_EQ(BatchConvert(host, factory), CommandOutcome::Done);
  host.passport.on = true;
  ASSERT_EQ(RomanizeReadingPane(host), CommandOutcome::Done);
  EXPECT_EQ(U8(host.panes[2]), "INOHESATOH");
}

TEST_F(PassportTest, ACancelledOrEmptyBatchLeavesNoStaleDecisions) {
  MorphemeFactory factory({Word(u"いのうえ", u"イノウエ", true)});
  Host host;
  host.passport = {true, PassportStyle::Omit};
  host.panes[0] = u"いのうえ";
  ASSERT_EQ(BatchConvert(host, factory), CommandOutcome::Done);
  const PassportDecisions first = host.kept;
  ASSERT_EQ(first.reading, u"いのうえ");
  // Cancelled between two lines: the panes and the decisions stay as they were.
  host.panes[0] = u"さとう\nせのお";
  host.cancel = true;
  ASSERT_EQ(BatchConvert(host, factory), CommandOutcome::Cancelled);
  EXPECT_EQ(host.kept, first);
  EXPECT_EQ(U8(host.panes[1]), "いのうえ");
  // Nothing to convert: the panes are emptied, and so are the decisions.
  host.cancel = false;
  host.panes[0].clear();
  ASSERT_EQ(BatchConvert(host, factory), CommandOutcome::Done);
  EXPECT_EQ(host.kept, PassportDecisions{});
}

// A rewriter after the basis (variant kanji, names) changed the reading: what it changed takes
// the kana rule, what it kept keeps the analyser's decisions.
TEST_F(PassportTest, ReadingsRewrittenAfterTheBasisTakeTheKanaRuleWhereTheyDiffer) {
  class NoContext : public RewriteContext {
    bool Reanalyse(std::u16string_view, PieceSegments&) override { return false; }
    bool AnalyseWords(PieceSegments&) override { return false; }
    MorphemeAnalyzer* Analyzer() override { return nullptr; }
  } context;
  PieceSegments piece;
  piece.text = u"x";
  Segment inoue;
  static_cast<Morpheme&>(inoue) = Word(u"いのうえ", u"イノウエ", true);
  piece.segments = {inoue};
  PassportBasisRewriter().Rewrite(piece, context);
  Segment rewritten;
  rewritten.surface = u"x";
  rewritten.reading = u"とうのいのうえ";
  piece.segments = {rewritten};
  PassportDecisionRewriter().Rewrite(piece, context);
  EXPECT_EQ(piece.decisions.reading, u"とうのいのうえ");
  EXPECT_EQ(U8(PassportRomaji(u"とうのいのうえ", &piece.decisions, PassportStyle::Omit).text),
            "TONOINOUE");
}

}  // namespace
}  // namespace tsuzurion
