#include "sources/parallel.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace tsuzurion {

size_t BuildThreads() {
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  // Every thread bumps the same coverage counters: in a fuzzing build eight threads build the
  // index ten times slower than one.
  return 1;
#else
  const unsigned processors = std::thread::hardware_concurrency();
  return std::clamp<size_t>(processors, 1, 8);
#endif
}

size_t PartsFor(size_t items) {
  constexpr size_t kItemsPerPart = 4096;
  return std::clamp<size_t>(items / kItemsPerPart, 1, BuildThreads() * 4);
}

void ForEachPart(size_t parts, const std::function<void(size_t)>& part) {
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t i = next++; i < parts; i = next++)
      part(i);
  };
  std::vector<std::thread> threads;
  const size_t wanted = std::min(parts, BuildThreads());
  for (size_t t = 1; t < wanted; ++t) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads: this one and those started share the parts
    }
  }
  work();
  for (std::thread& thread : threads)
    thread.join();
}

}  // namespace tsuzurion
