// Qt's own texts (the panes' context menus, the standard dialogs) in Japanese, to match the
// program's texts, unless the user asked for another language.
#pragma once

#include <optional>
#include <string>

class QCoreApplication;

namespace tsuzurion {

// Whether the environment asks for Japanese texts. The locale is the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty: none at all ("C", "POSIX" or unset) means
// Japanese, since the program itself speaks only Japanese. Any other locale gives way, as in
// gettext, to the first language of LANGUAGE when that is set; else a "ja" locale means Japanese.
bool WantsJapaneseQtTexts(const std::optional<std::string>& lc_all,
                          const std::optional<std::string>& lc_messages,
                          const std::optional<std::string>& lang,
                          const std::optional<std::string>& language = std::nullopt);

// Loads qtbase_ja.qm from Qt's translations folder into `app` when the environment asks for
// Japanese. Returns whether a translation was installed.
bool InstallQtTranslation(QCoreApplication& app);

}  // namespace tsuzurion
