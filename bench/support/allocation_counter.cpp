/*
 * Replaces global operator new and delete with versions over malloc and free that can count. The
 * new operators go through three helpers, which add to one shared total only while the calling
 * thread has counting on. The deletes leave the total alone, so it tells how many allocations were
 * made, not how many are still held.
 */
#include "support/allocation_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> gCount{0};
// Per thread, unlike the total: switching it affects only the caller.
thread_local bool tCounting = false;

// A request is counted before it is tried, so a failed one counts too. Zero bytes become one,
// since malloc(0) may return null, which would look like failure here.
void* Allocate(std::size_t n) {
    if (tCounting) gCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t a) {
    if (tCounting) gCount.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(a);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 100 bytes
    // at 64 become 128.
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}

// Turns the exception into the null that nothrow callers test for.
void* AllocateNoThrow(std::size_t n) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

namespace lr::bench {

void CountAllocations(bool on) {
    tCounting = on;
}

long long AllocationCount() {
    return gCount.load(std::memory_order_relaxed);
}

void ResetAllocationCount() {
    gCount.store(0, std::memory_order_relaxed);
}

}  // namespace lr::bench

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// Blocks from aligned_alloc are also released with free.
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
