#include "host/export_call.h"

#include <array>
#include <utility>

namespace zov::host {

namespace {

template <std::size_t> using Pointer = void*;
template <std::size_t> using Length = int;

using Caller = void (*)(void*, void* const*, const int*);

// An export takes typed pointers (int32_t*, float*, char*); the call passes them as the
// void* they are in the table, which the C calling convention passes alike. clang's
// function-type check would stop every call here, so it is off for this one line.
#if defined(__clang__)
#define ZOV_NO_FUNCTION_TYPE_CHECK __attribute__((no_sanitize("function")))
#else
#define ZOV_NO_FUNCTION_TYPE_CHECK
#endif

template <std::size_t... P, std::size_t... L>
ZOV_NO_FUNCTION_TYPE_CHECK void callWith(void* function, void* const* pointers, const int* lengths,
                                         std::index_sequence<P...>, std::index_sequence<L...>) {
    using Signature = void (*)(Pointer<P>..., Length<L>...);
    reinterpret_cast<Signature>(function)(pointers[P]..., lengths[L]...);
}

template <std::size_t P, std::size_t L>
void call(void* function, void* const* pointers, const int* lengths) {
    callWith(function, pointers, lengths, std::make_index_sequence<P>{},
             std::make_index_sequence<L>{});
}

template <std::size_t P, std::size_t... L> constexpr auto lengthRow(std::index_sequence<L...>) {
    return std::array<Caller, sizeof...(L)>{&call<P, L>...};
}

template <std::size_t... P> constexpr auto table(std::index_sequence<P...>) {
    return std::array{lengthRow<P>(std::make_index_sequence<kMaxLengthArguments + 1>{})...};
}

constexpr auto kCallers = table(std::make_index_sequence<kMaxPointerArguments + 1>{});

} // namespace

bool callExport(void* function, const std::vector<void*>& pointers,
                const std::vector<int>& lengths) {
    if (!function || pointers.size() > kMaxPointerArguments || lengths.size() > kMaxLengthArguments)
        return false;
    kCallers[pointers.size()][lengths.size()](function, pointers.data(), lengths.data());
    return true;
}

} // namespace zov::host
