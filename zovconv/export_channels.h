#pragma once
// The channels on which the instrument exports of libzovconv.so (Leica GSI, Sokkia SDR,
// Zeiss, Leica SKI) open the file they read and the file they write.

namespace zov::zovconv {

inline constexpr int kInputChannel = 20;
inline constexpr int kOutputChannel = 21;

} // namespace zov::zovconv
