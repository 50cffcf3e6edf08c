// A DLL that exports no COM server entry points, for the lookup failure tests.
extern "C" int NotAServer() {
    return 0;
}
