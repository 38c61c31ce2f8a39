#pragma once
// Handing freed heap memory back to the system.

namespace lr {

/// Gives blocks of half a megabyte and more (pictures, textures, screen captures, the
/// rasteriser's buffers for them) mappings of their own, handed back to the system as soon as
/// they are freed. By default the C library raises that threshold to the largest block freed
/// so far, so after the first big picture goes, every later one is carved from the heap, and
/// the room a freed one leaves between live blocks stays resident: a glyph atlas replaced on
/// the GPU at each change left up to 36 MB free inside the heap at the revive screen. Call
/// once at start, before other threads exist; a no-op where the C library has no such knob.
void KeepLargeBlocksOutOfTheHeap();

/// Returns the free pages of every allocator arena to the system, so that memory freed on one
/// thread (pictures painted on the background worker) stops counting as resident; a no-op
/// where the C library cannot. The walk over the free lists is queued on the background worker
/// and done there: call it after freeing a lot, not every frame. Any thread.
void ReturnFreedHeapMemory();

}  // namespace lr
