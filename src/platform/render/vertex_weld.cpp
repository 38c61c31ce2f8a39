#include "platform/render/vertex_weld.h"

#include <cstring>

namespace lr {
namespace {

uint64_t HashBytes(const uint8_t* p, size_t n) {
    // FNV-1a over the bytes, then a final mix so nearby vertices spread over the table.
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    return h ^ (h >> 32);
}

}  // namespace

size_t WeldVertices(uint8_t* vertices, size_t stride, size_t count,
                    std::vector<uint32_t>& indices) {
    if (count == 0 || stride == 0) return count;
    size_t slots = 16;
    while (slots < count * 2) slots *= 2;
    constexpr uint32_t kEmpty = UINT32_MAX;
    // Open addressing: each slot holds the new index of a kept vertex.
    std::vector<uint32_t> table(slots, kEmpty);
    std::vector<uint32_t> remap(count);
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* v = vertices + i * stride;
        size_t slot = HashBytes(v, stride) & (slots - 1);
        while (table[slot] != kEmpty &&
               std::memcmp(vertices + table[slot] * stride, v, stride) != 0)
            slot = (slot + 1) & (slots - 1);
        if (table[slot] == kEmpty) {
            if (kept != i) std::memcpy(vertices + kept * stride, v, stride);
            table[slot] = static_cast<uint32_t>(kept++);
        }
        remap[i] = table[slot];
    }
    for (uint32_t& index : indices)
        if (index < count) index = remap[index];
    return kept;
}

}  // namespace lr
