#include "platform/system/heap.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc
#include <memory>

#include "platform/core/background_task.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lr {

void KeepLargeBlocksOutOfTheHeap() {
#if defined(__GLIBC__)
    // Setting the threshold also fixes the trim threshold, which would then stay at 128 KB
    // and shrink the heap's top (and grow it again) in most frames: 2 MB keeps that rare.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
    mallopt(M_TRIM_THRESHOLD, 2 * 1024 * 1024);
#endif
}

void ReturnFreedHeapMemory() {
#if defined(__GLIBC__)
    // glibc keeps freed chunks inside each thread's arena; trimming releases their pages. The
    // walk over every arena takes 0.3-6 ms, so it is the worker's, not the caller's.
    auto job = std::make_shared<detail::BackgroundJob>();
    job->run = [] { malloc_trim(0); };
    detail::EnqueueBackgroundJob(std::move(job));
#endif
}

}  // namespace lr
