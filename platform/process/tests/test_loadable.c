/* A library with one entry point, loaded by the loader tests. */
int zov_loadable_answer(void) { return 42; }
