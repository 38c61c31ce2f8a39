#pragma once
// Where the resident memory of the benchmark process lies: the heap and other anonymous memory
// against mapped files, and of the mapped code, the software rasteriser's and the game's own.

namespace lr::bench {

/// Resident megabytes of this process by kind, read from /proc/self/smaps (all 0 elsewhere).
struct MemorySplit {
    double totalMb = 0;
    /// Heap, thread stacks and other anonymous mappings: what allocations of the game, its
    /// libraries and the rasteriser take.
    double anonymousMb = 0;
    /// Every file-backed mapping (code and read-only data of the executable and libraries).
    double fileMb = 0;
    /// Of those, the pages the process wrote and so holds copies of (libraries' relocated
    /// data): counted as anonymous by the kernel's totals, as files here.
    double fileCopiedMb = 0;
    /// The rasteriser's code: LLVM (its shader compiler) and the Mesa driver.
    double rasteriserCodeMb = 0;
    /// This executable's own mapped code and data.
    double gameCodeMb = 0;
    /// Of the anonymous memory: what the C library's allocator hands out (in use) and what it
    /// holds free between those blocks, still resident unless trimmed (0 where unknown).
    double heapInUseMb = 0, heapFreeMb = 0;
};

/// The split as it stands now; reads every mapping, so it costs about a millisecond.
MemorySplit ReadMemorySplit();

/// Resident megabytes now (cheap: one small /proc read); 0 when unknown.
double ResidentMegabytes();

/// Keeps the split at the moment of the highest resident memory seen by Sample: call it every
/// few frames; it re-reads the whole split only when the resident size has grown past the last
/// peak by more than half a megabyte.
class PeakMemorySplit {
  public:
    /// True when this call found a new peak.
    bool Sample();
    const MemorySplit& AtPeak() const { return peak_; }

  private:
    MemorySplit peak_;
    double lastReadMb_ = 0;
};

}  // namespace lr::bench
