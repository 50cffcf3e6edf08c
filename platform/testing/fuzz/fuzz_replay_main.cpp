// Replays fuzz inputs without libFuzzer: every file named on the command line, or found in a
// folder named there, goes once through LLVMFuzzerTestOneInput. The normal build runs each fuzz
// target this way over its corpus, so the harness and every past finding stay tested.
//
// After the replay comes a short random run, so a build without clang still feeds each harness
// inputs nobody wrote: kMutationsPerInput variations of every input (bytes flipped, replaced,
// cut, repeated or spliced from another input), from a fixed seed. NEMAR_FUZZ_SEED picks
// another seed and NEMAR_FUZZ_MUTATIONS another count; the seed is printed first, so a crash
// in the random run is reproduced by running the target again with it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

// Enough variations to reach the usual length and count checks of every field near a seed's
// start, few enough that every target's replay stays within a second or two.
constexpr unsigned kMutationsPerInput = 64;
constexpr std::uint64_t kDefaultSeed = 20261217;

Bytes ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Run(const Bytes& bytes) {
    // A copy in its own allocation, so AddressSanitizer sees reads past the input's end.
    Bytes input(bytes);
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

// One random change of `input`: the kinds of damage a truncated or corrupt file shows.
Bytes Mutate(Bytes input, const std::vector<Bytes>& all, std::mt19937_64& random) {
    auto pick = [&](std::size_t bound) {
        return bound ? static_cast<std::size_t>(random() % bound) : std::size_t{0};
    };
    static constexpr std::uint8_t kInteresting[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
    unsigned changes = 1 + static_cast<unsigned>(pick(4));
    for (unsigned i = 0; i < changes; ++i) {
        switch (pick(5)) {
            case 0:  // flip a bit
                if (!input.empty())
                    input[pick(input.size())] ^= static_cast<std::uint8_t>(1u << pick(8));
                break;
            case 1:  // a boundary value
                if (!input.empty())
                    input[pick(input.size())] = kInteresting[pick(std::size(kInteresting))];
                break;
            case 2:  // cut the tail
                input.resize(pick(input.size() + 1));
                break;
            case 3: {  // repeat a stretch
                std::size_t from = pick(input.size());
                std::size_t length = std::min<std::size_t>(pick(64) + 1, input.size() - from);
                Bytes stretch(input.begin() + static_cast<std::ptrdiff_t>(from),
                              input.begin() + static_cast<std::ptrdiff_t>(from + length));
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(pick(input.size() + 1)),
                             stretch.begin(), stretch.end());
                break;
            }
            default: {  // splice the tail of another input
                const Bytes& other = all[pick(all.size())];
                std::size_t at = pick(input.size() + 1);
                std::size_t from = pick(other.size() + 1);
                input.resize(at);
                input.insert(input.end(), other.begin() + static_cast<std::ptrdiff_t>(from),
                             other.end());
                break;
            }
        }
    }
    return input;
}

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 0) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Bytes> inputs;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            }
            std::sort(files.begin(), files.end());  // the same order on every host
            for (const auto& file : files)
                inputs.push_back(ReadFile(file));
        } else {
            inputs.push_back(ReadFile(path));
        }
    }
    for (const Bytes& input : inputs)
        Run(input);
    std::printf("replayed %zu inputs\n", inputs.size());

    std::uint64_t seed = EnvNumber("NEMAR_FUZZ_SEED", kDefaultSeed);
    auto mutations = EnvNumber("NEMAR_FUZZ_MUTATIONS", kMutationsPerInput);
    std::printf("random run: seed %llu, %llu variations per input\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(mutations));
    std::fflush(stdout);
    std::mt19937_64 random(seed);
    for (const Bytes& input : inputs) {
        for (std::uint64_t i = 0; i < mutations; ++i)
            Run(Mutate(input, inputs, random));
    }
    return 0;
}
