// The sample English dictionary a fresh device root is given so the study player has a real
// database to open: a few dozen common English headwords with short definitions, written by
// the same database writer the engine tests use, as the English-English database file in the
// study player's database folder, beside the code-page table file the study player's engine
// loads at open (without it the engine does not open).
#pragma once

#include "test_fixtures/database_writer.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace samplegen {

// The database: id 0x0500, UTF-16LE text, LZMA-packed blocks, headwords in the engine's key
// order.
dictest::DatabaseSpec SampleDictionarySpec();

// Where the study player looks for the English-English database under a device root.
std::filesystem::path SampleDictionaryPath(const std::filesystem::path& root);

// Where the study player's engine loads its code-page table from under a device root.
std::filesystem::path CodePageTablePath(const std::filesystem::path& root);

enum class WriteResult { Written, Kept };

struct WrittenFile {
    std::filesystem::path path;
    WriteResult result;
};

// Writes the sample database and the code-page table under root (making their folders); a file
// that is there already is kept. Throws std::runtime_error when a file cannot be written.
std::vector<WrittenFile> WriteSampleDictionary(const std::filesystem::path& root);

}  // namespace samplegen
