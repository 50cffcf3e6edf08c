// Writes the seed files of the tag reader fuzz targets: one folder per extension under the
// folder named on the command line, each holding a few tiny, well-formed files of that format
// made by the test writers. Run it after changing a writer:
//   build/default/fuzz/make_tag_seeds players/audio/tags/fuzz/seeds
#include "support/id3_writer.h"
#include "support/seed_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_tag_seeds SEED-FOLDER\n");
        return 2;
    }
    namespace fs = std::filesystem;
    int count = 0;
    for (const auto& seed : tunora::testing::SeedFiles()) {
        fs::path folder = fs::path(argv[1]) / seed.extension;
        fs::create_directories(folder);
        std::ofstream out(folder / seed.name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.bytes.data()),
                  std::streamsize(seed.bytes.size()));
        ++count;
    }
    std::printf("wrote %d seed files\n", count);
    return 0;
}
