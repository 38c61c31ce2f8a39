#pragma once
// Reinterprets an object's bytes as another trivially copyable type of the same size. Our
// compilers all have the builtin behind std::bit_cast, while not every standard library ships
// std::bit_cast itself.

#include <type_traits>

namespace lr {

/// The bytes of `from` read as a `To`; both types must have the same size.
template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "BitCast needs types of the same size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}

}  // namespace lr
