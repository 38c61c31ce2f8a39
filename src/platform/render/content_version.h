#pragma once

#include <atomic>
#include <cstdint>

namespace lr {

/// A number no other mesh or texture content has had in this process: a content's version, so
/// that (address, version) tells one content from any other, even from one that died and left
/// its address to a newcomer.
inline uint64_t NextContentVersion() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace lr
