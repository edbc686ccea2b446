// Building the index on several threads: the work split into parts of about equal size, each
// part done on its own thread, every thread joined before the call returns. Internal to sources/.
#pragma once

#include <cstddef>
#include <functional>

namespace tsuzurion {

// How many threads a build uses: the processor's, at most 8; 1 when it cannot tell.
size_t BuildThreads();

// How many parts to cut `items` into: four for each thread, fewer for small work, so that a
// small index (a test's, a fuzzer's) is built without starting a thread.
size_t PartsFor(size_t items);

// Where part `part` begins when `count` items are cut into `parts` parts of about equal size;
// part `parts` begins at `count`, so part p holds [PartBegin(p), PartBegin(p + 1)).
inline size_t PartBegin(size_t count, size_t parts, size_t part) {
  return count * part / parts;
}

// Calls `part(i)` for each i in [0, parts), on up to BuildThreads() threads at once, and returns
// when all have ended. When no thread can be started the parts run here, one after another.
void ForEachPart(size_t parts, const std::function<void(size_t)>& part);

}  // namespace tsuzurion
