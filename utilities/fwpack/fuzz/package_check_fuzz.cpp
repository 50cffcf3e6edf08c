// Fuzz target: any bytes as a firmware package. The full check runs against the product id of
// the model the header names, and the section walk runs on its own whatever the checksum says;
// both must end in a verdict or a step, never read outside the bytes.
#include "device/firmware_sections.h"
#include "device/firmware_verify.h"
#include "device/package_source.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryPackageSource source(std::span<const BYTE>(data, size));
    FirmwarePackageHeader header{};
    CheckFirmwarePackage(source, 0, &header);
    const FirmwareModel* model = FindFirmwareModel(header);
    VerifyFirmwarePackage(source, model ? model->productIds[0] : 8705);
    if (size < kFirmwareHeaderBytes)
        return 0;
    FirmwareSectionWalker walker(source, header);
    FirmwareSection section;
    for (int step = 0; step < 300; ++step) {
        if (walker.Next(&section) != FirmwareSectionWalker::Step::kSection)
            break;
    }
    return 0;
}
