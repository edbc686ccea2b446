// Where the benchmarks of Japanese prose find their corpus: the first argument, else
// $TSUZURION_BENCH_CORPUS, else ../shared/corpus/ja_1mb.txt beside the source tree.
#pragma once

#include <cstdlib>
#include <string>

namespace tsuzurion {

inline std::string CorpusPath(int argc, char** argv) {
  if (argc > 1)
    return argv[1];
  if (const char* env = std::getenv("TSUZURION_BENCH_CORPUS"); env && *env)
    return env;
  return std::string(TSUZURION_SOURCE_DIR) + "/../shared/corpus/ja_1mb.txt";
}

}  // namespace tsuzurion
