#pragma once
// CPU time of the whole process, for benchmarks that drive the software rasteriser: its threads
// work inside the swap, so wall time alone hides what a frame costs.

#include <sys/resource.h>

namespace lr::bench {

/// User and system time of every thread of the process so far (the rasteriser's included), ms.
inline double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](timeval t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace lr::bench
