// What tsuzurion-cli says about itself: --help, --version and --paths.
#pragma once

#include <iosfwd>
#include <string>

namespace tsuzurion {

// The --help text.
extern const char kUsage[];

// The --version text: the version and the credit for the dictionaries names mode reads.
std::string VersionText();

// --paths: the places user.txt is looked for, in order, and which one is in use.
void WritePaths(std::ostream& out);

}  // namespace tsuzurion
