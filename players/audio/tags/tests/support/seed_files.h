// Small well-formed files of each format the readers take, made by the test writers: the seeds
// of the fuzz targets and the starting points of the tests that damage files.
#pragma once

#include "support/byte_builder.h"

#include <string>
#include <vector>

namespace tunora::testing {

struct SeedFile {
    std::string extension;  // lower case, as the fuzz target's file name has it
    std::string name;
    Bytes bytes;
};

std::vector<SeedFile> SeedFiles();

}  // namespace tunora::testing
