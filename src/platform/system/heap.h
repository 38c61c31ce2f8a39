#pragma once
// Handing freed heap memory back to the system.

namespace lr {

/// Returns the free pages of every allocator arena to the system, so that memory freed on one
/// thread (pictures painted on the background worker) stops counting as resident; a no-op
/// where the C library cannot. Costs a walk over the free lists: call it after freeing a lot,
/// not every frame. Any thread.
void ReturnFreedHeapMemory();

}  // namespace lr
