// What the fuzz targets share: a check that aborts with a message (so libFuzzer and the replay
// driver both stop at it), and a scratch folder for targets that go through real files.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

namespace tsuzurion::fuzz {

// A folder of this process, removed when it ends normally.
inline const std::string& ScratchFolder() {
  // Never destroyed, so the exit handler that removes the folder can still read its name.
  static const std::string& folder = *new std::string([] {
    char name[] = "/tmp/tsuzurion-fuzz-XXXXXX";
    if (mkdtemp(name) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return std::string(name);
  }());
  return folder;
}

}  // namespace tsuzurion::fuzz
