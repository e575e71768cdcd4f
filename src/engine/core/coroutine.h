#pragma once

// The coroutine names the engine uses, from <coroutine> where the library has it and from
// <experimental/coroutine> where it has only that (the libc++ of the browser toolchain).
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::co
#else
#include <experimental/coroutine>
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::co
#endif
