#pragma once
// The coroutine support library under one name. Standard libraries that predate C++20's
// <coroutine> (the browser toolchain's among them) ship the same types in
// <experimental/coroutine>; the compiler finds them there.

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
