/* A stand-in for the transformation library: the seven entry points with fixed answers.
   Built twice, once without KMSTR_GetLocalGeometry. */
#include <stdint.h>
#include <string.h>

static int32_t g_initialised = 0;

int32_t KMSTR_InitLibrary(void) { g_initialised = 1; return 0; }
int32_t KMSTR_InitLibrary2(const char* folder) { g_initialised = 1; return folder && folder[0] ? 0 : 7; }
int32_t KMSTR_InitialiseGeoidLibrary(const char* folder) { return folder ? 0 : 1; }
int32_t KMSTR_TerminateLibrary(void) { g_initialised = 0; return 0; }
int32_t KMSTR_Transform(const char* in, const char* out, double x, double y, double z,
                        double* xo, double* yo, double* zo) {
    if (!g_initialised || !in || !out)
        return -1;
    *xo = x + 1;
    *yo = y + 2;
    *zo = z + 3;
    return 0;
}
int32_t KMSTR_GetVersionID(char* buffer, int32_t size) {
    const char* text = "fake 1.0";
    if (size > 0) {
        strncpy(buffer, text, (size_t)size - 1);
        buffer[size - 1] = '\0';
    }
    return 0;
}
#ifndef FAKE_ZOVTRF_INCOMPLETE
int32_t KMSTR_GetLocalGeometry(const char* label, double x, double y, double* a, double* b) {
    (void)label;
    *a = x;
    *b = y;
    return 0;
}
#endif
