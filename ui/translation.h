// Qt's own texts (the panes' context menus, the standard dialogs) in Japanese, to match the
// program's texts, unless the user asked for another language.
#pragma once

#include <optional>
#include <string>

class QCoreApplication;

namespace tsuzurion {

// Whether the locale the environment gives (LC_ALL, then LC_MESSAGES, then LANG; the first that
// is set and not empty) asks for Japanese: a "ja" locale, or none at all ("C", "POSIX" or unset),
// since the program itself speaks only Japanese.
bool WantsJapaneseQtTexts(const std::optional<std::string>& lc_all,
                          const std::optional<std::string>& lc_messages,
                          const std::optional<std::string>& lang);

// Loads qtbase_ja.qm from Qt's translations folder into `app` when the environment asks for
// Japanese. Returns whether a translation was installed.
bool InstallQtTranslation(QCoreApplication& app);

}  // namespace tsuzurion
