/*
 * Decides from the locale variables whether Qt's own texts should be Japanese, and if so loads
 * that catalogue and installs it on the application.
 */
#include "ui/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "settings/locations.h"

namespace tsuzurion {

bool WantsJapaneseQtTexts(const std::optional<std::string>& lc_all,
                          const std::optional<std::string>& lc_messages,
                          const std::optional<std::string>& lang,
                          const std::optional<std::string>& language) {
  std::string locale;
  for (const auto* value : {&lc_all, &lc_messages, &lang}) {
    if (*value && !(*value)->empty()) {
      locale = **value;
      break;
    }
  }
  // Cuts off territory, encoding and modifier: ja_JP.UTF-8 becomes ja, and C.UTF-8 becomes C,
  // which counts as no locale.
  std::string name = locale.substr(0, locale.find_first_of("._@"));
  if (name.empty() || name == "C" || name == "POSIX")
    return true;
  // With LANG=ja_JP.UTF-8 and LANGUAGE=en:ja the first entry, en, replaces ja and the result is
  // false. A C locale has returned before this.
  if (language && !language->empty()) {
    const std::string first = language->substr(0, language->find(':'));
    name = first.substr(0, first.find_first_of("._@"));
  }
  return name == "ja";
}

bool InstallQtTranslation(QCoreApplication& app) {
  const LocationSystem& system = RealLocationSystem();
  if (!WantsJapaneseQtTexts(system.GetEnvironment("LC_ALL"), system.GetEnvironment("LC_MESSAGES"),
                            system.GetEnvironment("LANG"), system.GetEnvironment("LANGUAGE")))
    return false;
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_ja"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // Otherwise the unused translator would stay with its parent, the application, until that is
    // destroyed.
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace tsuzurion
