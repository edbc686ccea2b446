// tsuzurion-cli check-dictionary [FILE]: what the loader makes of a user dictionary, line by line,
// so a user can find the typo; and the one-line account of a dictionary file that cannot be used.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"

namespace tsuzurion {

// One line for standard error: why the dictionary file at `path` could not be used, from how
// reading it went (the status must not be Read).
std::string DictionaryFileProblem(const std::string& path, const DictionaryRead& read);

// `args` are what follows the subcommand: at most one FILE (default: the user.txt the program
// would load). Status 0 when every line that starts with a double quote became an entry, 1
// otherwise, 2 for a usage error or a file that cannot be read.
int CheckDictionary(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tsuzurion
