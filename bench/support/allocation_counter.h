#pragma once
// Counting heap allocations in benchmarks: every form of the global operator new is replaced
// (plain malloc and free underneath) by the benchmark support library.

namespace lr::bench {

/// Starts or stops counting the calling thread's allocations through operator new. Off by
/// default; other threads (the preference store's writer) are never counted.
void CountAllocations(bool on);
/// Allocations counted so far, on every thread that had counting on.
long long AllocationCount();
/// Sets the count back to zero.
void ResetAllocationCount();

}  // namespace lr::bench
