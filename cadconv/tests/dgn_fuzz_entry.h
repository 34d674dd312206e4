#pragma once
// The body of the element-reader fuzz target, shared by the libFuzzer program
// and the mutation test so that both exercise the same reads.
#include <cstddef>
#include <cstdint>

namespace zov::cadconv {
// Reads every element of the bytes as a design file and as a cell library and
// touches every word an element reader may ask for. Never fails; a fault shows
// only under the sanitizers.
void fuzzDgnBytes(const std::uint8_t* data, std::size_t size);
} // namespace zov::cadconv
