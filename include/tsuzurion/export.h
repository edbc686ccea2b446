// The export macro of libtsuzurion: everything else in the library is hidden, so only what is
// marked TSUZURION_API is part of its ABI.
#pragma once

#if defined(TSUZURION_BUILDING_LIBRARY)
#define TSUZURION_API __attribute__((visibility("default")))
#else
#define TSUZURION_API
#endif
