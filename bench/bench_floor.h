#pragma once
// The floor every converter benchmark measures against in the same run: the input
// read line by line with std::getline and the output's bytes written, what any
// conversion of the same files has to do at least. `floor_ratio` = conversion / floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zov::bench {

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The timed parts stay out of line so that callgrind counts them by name as well.
[[gnu::noinline]] inline double bareLineRead(const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::size_t bytes = 0;
    while (std::getline(in, line))
        bytes += line.size();
    benchmark::DoNotOptimize(bytes);
    return secondsSince(start);
}

[[gnu::noinline]] inline double bareWriteBytes(const std::string& path, const std::string& bytes) {
    const auto start = std::chrono::steady_clock::now();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    return secondsSince(start);
}

// Writes the bytes of `path` to a copy beside it; only the writing is timed.
inline double bareWrite(const std::string& path) {
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string copy = path + ".bare";
    const double seconds = bareWriteBytes(copy, bytes);
    std::filesystem::remove(copy);
    return seconds;
}

inline double conversionFloor(const std::string& input, const std::string& output) {
    return bareLineRead(input) + bareWrite(output);
}

} // namespace zov::bench
