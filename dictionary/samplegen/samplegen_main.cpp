// samplegen ROOT: writes the sample files only our own writers can make (the study player's
// sample English dictionary and its code-page table) into a device root. Files that exist are kept.
#include "samplegen/sample_dictionary.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: samplegen ROOT\n");
        return 2;
    }
    try {
        for (const samplegen::WrittenFile& file : samplegen::WriteSampleDictionary(argv[1])) {
            const bool written = file.result == samplegen::WriteResult::Written;
            std::printf("%s %s\n", written ? "wrote" : "kept", file.path.c_str());
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "samplegen: %s\n", error.what());
        return 1;
    }
}
