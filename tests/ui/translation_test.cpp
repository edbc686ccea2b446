// Qt's own texts in Japanese: when the environment asks for it, and what the panes' menu then says.
#include <QApplication>
#include <QTest>

#include "ui/translation.h"

namespace tsuzurion {
namespace {

class TranslationTest : public QObject {
  Q_OBJECT
 private slots:
  void ChoosesJapaneseUnlessAnotherLanguageIsAsked();
  void PaneMenuReadsJapanese();
};

void TranslationTest::ChoosesJapaneseUnlessAnotherLanguageIsAsked() {
  using V = std::optional<std::string>;
  struct Case {
    V lc_all, lc_messages, lang;
    bool expected;
    V language = {};
  };
  const Case kCases[] = {
      {{}, {}, {}, true},  // nothing set: the program's own language
      {{}, {}, "ja_JP.UTF-8", true},
      {{}, {}, "ja", true},
      {{}, {}, "C.UTF-8", true},
      {{}, {}, "POSIX", true},
      {{}, {}, "en_US.UTF-8", false},
      {{}, "ja_JP.UTF-8", "en_US.UTF-8", true},              // LC_MESSAGES before LANG
      {"en_GB.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", false},  // LC_ALL before both
      {"", {}, "de_DE@euro", false},                         // an empty variable counts as unset
      {{}, {}, "jam_JM", false},  // a language whose code merely starts with "ja"
  };
  for (const Case& c : kCases) {
    QCOMPARE(WantsJapaneseQtTexts(c.lc_all, c.lc_messages, c.lang, c.language), c.expected);
  }
}

void TranslationTest::PaneMenuReadsJapanese() {
  const QString undo = QCoreApplication::translate("QWidgetTextControl", "&Undo");
  qputenv("LANG", "ja_JP.UTF-8");
  qunsetenv("LC_ALL");
  qunsetenv("LC_MESSAGES");
  qunsetenv("LANGUAGE");
  if (!InstallQtTranslation(*QCoreApplication::instance()))
    QSKIP("qtbase_ja.qm is not installed (Debian qt6-translations-l10n)");
  QCOMPARE(undo, QStringLiteral("&Undo"));
  QVERIFY(QCoreApplication::translate("QWidgetTextControl", "&Undo").startsWith(u"元に戻す"));
  QVERIFY(QCoreApplication::translate("QWidgetTextControl", "&Paste").startsWith(u"貼り付け"));
}

}  // namespace
}  // namespace tsuzurion

QTEST_MAIN(tsuzurion::TranslationTest)
#include "translation_test.moc"
