// tsuzurion-cli check-dictionary [FILE]: what the loader makes of a user dictionary, line by line,
// so a user can find the typo.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"

namespace tsuzurion {

// `args` are what follows the subcommand: at most one FILE (default: the user.txt the program
// would load). Status 0 when every line that starts with a double quote became an entry, 1
// otherwise, 2 for a usage error or a file that cannot be read.
int CheckDictionary(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tsuzurion
