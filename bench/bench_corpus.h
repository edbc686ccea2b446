// Where the benchmarks of Japanese prose find their corpus: the first argument, else
// $TSUZURION_BENCH_CORPUS, else ../shared/corpus/ja_1mb.txt beside the source tree.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

namespace tsuzurion {

inline std::string CorpusPath(int argc, char** argv) {
  if (argc > 1)
    return argv[1];
  if (const char* env = std::getenv("TSUZURION_BENCH_CORPUS"); env && *env)
    return env;
  return std::string(TSUZURION_SOURCE_DIR) + "/../shared/corpus/ja_1mb.txt";
}

// The corpus's bytes, or nullopt after a line on standard output saying that `bench` skips its
// corpus benchmarks.
inline std::optional<std::string> ReadCorpus(int argc, char** argv, const char* bench) {
  const std::string path = CorpusPath(argc, argv);
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cout << bench << ": no corpus at " << path << "; its corpus benchmarks are skipped\n";
    return std::nullopt;
  }
  return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace tsuzurion
