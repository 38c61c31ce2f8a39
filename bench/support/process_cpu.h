#pragma once
// CPU time of the whole process, for benchmarks that drive the software rasteriser: its threads
// work inside the swap, so wall time alone hides what a frame costs.

#include <sys/resource.h>
#include <time.h>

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

/// CPU time of the calling thread so far, ms: what a frame loop did itself, without the time it
/// waited for the rasteriser or stood preempted by other work on the machine.
inline double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace lr::bench
