// A DLL whose only content is its resources, for the per-module lookups.
extern "C" int nemar_test_library_marker() {
    return 1;
}
