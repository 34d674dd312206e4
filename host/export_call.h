#pragma once
// Calls an export found by dlsym with its exact C signature: `pointers.size()` pointer
// arguments followed by `lengths.size()` int lengths by value.

#include <vector>

namespace zov::host {

inline constexpr std::size_t kMaxPointerArguments = 24;
inline constexpr std::size_t kMaxLengthArguments = 12;

// False when the counts exceed the supported arity (nothing is called then).
bool callExport(void* function, const std::vector<void*>& pointers,
                const std::vector<int>& lengths);

} // namespace zov::host
