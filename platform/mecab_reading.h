// The reading service over MeCab: a factory of IFELanguage objects that read Japanese text with
// the IPADIC dictionary (UTF-8). The dictionary is loaded on the first Create and then shared by
// every object for the rest of the process, so Open and Close cost next to nothing.
#pragma once

#include <memory>
#include <string>

#include "platform/ife_language.h"

namespace tsuzurion {

// The dictionary folder chosen when the program was built.
std::string DefaultMeCabDictionaryDir();

// A factory over the dictionary in `dictionary_dir` (the folder holding sys.dic). Making the
// factory loads nothing; Create loads the dictionary once and fails with a message when the
// folder is missing, the dictionary cannot be loaded or it is not in UTF-8.
std::unique_ptr<IFELanguageFactory> MakeMeCabFactory();
std::unique_ptr<IFELanguageFactory> MakeMeCabFactory(std::string dictionary_dir);

}  // namespace tsuzurion
