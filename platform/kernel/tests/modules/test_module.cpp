// A DLL for the module tests: one export that answers, and a counter of loads that shows
// whether the loader ran the module's constructor again.
static int g_loads = 0;

__attribute__((constructor)) static void CountLoad() {
    ++g_loads;
}

extern "C" __attribute__((visibility("default"))) int ModuleAnswer() {
    return 42;
}

extern "C" __attribute__((visibility("default"))) int ModuleLoads() {
    return g_loads;
}
