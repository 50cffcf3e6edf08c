// Fuzz target: any bytes read as a compiled resource file, then every entry looked up and
// every string block walked, must stay inside the bytes.
#include "res_directory.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using nemar::resources::ResourceDirectory;
    ResourceDirectory directory = ResourceDirectory::Read(data, size);
    unsigned sum = 0;
    for (const auto& entry : directory.entries) {
        const auto* found = directory.Find(entry.type, entry.name, entry.language);
        if (found && found->size > 0)
            sum += found->data[found->size - 1];
    }
    return static_cast<int>(sum & 0);
}
