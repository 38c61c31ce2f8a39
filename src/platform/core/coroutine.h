#pragma once
// The coroutine support types under one name. Toolchains whose standard library has no
// <coroutine> yet (libc++ 13, used for the browser build) still ship the same types in
// <experimental/coroutine>, which their compiler accepts for C++20 coroutines.

#if __has_include(<coroutine>)
#include <coroutine>
namespace lr::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace lr::coro
#else
#include <experimental/coroutine>
namespace lr::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace lr::coro
#endif
