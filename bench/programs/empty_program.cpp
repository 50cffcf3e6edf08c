// The yardstick of a program start: a C++ program built and linked as ours are (the same
// compiler, flags, C++ runtime and RPATH) that does nothing. What starting one costs is what
// any program of ours pays before the platform's own work begins.
int main() {
    return 0;
}
