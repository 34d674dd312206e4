// Linked into every libFuzzer program of the fuzz build. libFuzzer's link puts the C++
// library ahead of the shared sanitizer runtime in the program's list of libraries; the
// C++ library is not instrumented, so the order is harmless, but the runtime would stop
// at start-up over it.
extern "C" const char* __asan_default_options() {
    return "verify_asan_link_order=0";
}
