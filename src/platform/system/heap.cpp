#include "platform/system/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lr {

void ReturnFreedHeapMemory() {
#if defined(__GLIBC__)
    // glibc keeps freed chunks inside each thread's arena; trimming releases their pages.
    malloc_trim(0);
#endif
}

}  // namespace lr
