#pragma once
// Merges vertices whose bytes are identical, so each is shaded once per draw.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lr {

/// `count` vertices of `stride` bytes each lie packed in `vertices`; `indices` point into them.
/// Every vertex equal byte for byte to an earlier one is dropped and its indices are pointed
/// at that one; the kept vertices are moved to the front in their order. Returns how many were
/// kept. Triangles, their order and their winding stay as they were. Indices out of range are
/// left as they are (the caller drops them).
size_t WeldVertices(uint8_t* vertices, size_t stride, size_t count, std::vector<uint32_t>& indices);

}  // namespace lr
