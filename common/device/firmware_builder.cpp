// Lays out a firmware package from a spec: header, updater, section records, end record.
#include "device/firmware_builder.h"

#include "device/firmware_sections.h"

#include <cstring>
#include <limits>

namespace {

// Low byte first, whatever the vector holds so far: 0x100 is stored as 00 01 00 00.
void AppendDword(std::vector<BYTE>& out, DWORD value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// paddedLength must be at least data.size(), or the unsigned subtraction below wraps. The head
// stores the padded length, so a reader counts the zeros as data.
void AppendRecord(std::vector<BYTE>& out, DWORD type, const std::vector<BYTE>& data,
                  std::size_t paddedLength) {
    AppendDword(out, static_cast<DWORD>(paddedLength));
    AppendDword(out, type);
    out.insert(out.end(), data.begin(), data.end());
    out.resize(out.size() + (paddedLength - data.size()), 0);
}

std::string CheckSpec(const FirmwarePackageSpec& spec) {
    // Nine characters leave room for the terminator in the ten-character field and bound the copy
    // into the header; the version limit below does the same for its twenty.
    if (spec.modelName.size() > 9 || !FindFirmwareModelByName(spec.modelName.c_str()))
        return "model is not one of the table";
    if (spec.versionText.size() > 19)
        return "version text is longer than 19 characters";
    // Bits 0-7 must be clear because the section count is ORed into them later.
    if (!FirmwareSectionWordValid(spec.sectionWordFlags) || (spec.sectionWordFlags & 0xFF))
        return "section word flags must be 0, 0x100 or have bit 31, with bits 0-7 clear";
    // The count has eight bits; 256 would be stored as 0, which means no limit.
    if (spec.sections.size() > 255)
        return "more than 255 sections";
    for (std::size_t i = 0; i < spec.sections.size(); ++i) {
        DWORD type = spec.sections[i].type;
        if (type == kSectionEnd)
            return "an end record is added by the builder";
        if (type == kSectionAppZip && i + 1 != spec.sections.size())
            return "the application zip must be the last section";
    }
    return {};
}

}  // namespace

FirmwareBuildResult BuildFirmwarePackage(const FirmwarePackageSpec& spec) {
    FirmwareBuildResult result;
    result.error = CheckSpec(spec);
    if (!result.error.empty())
        return result;

    std::vector<BYTE> payload(spec.updater);
    for (const FirmwareSectionInput& section : spec.sections) {
        std::size_t length = section.data.size();
        // Rounds up to whole pieces: 65537 bytes become 131072, while 65536 stay as they are.
        if (section.type == kSectionKernel)
            length = (length + kKernelPieceBytes - 1) / kKernelPieceBytes * kKernelPieceBytes;
        AppendRecord(payload, section.type, section.data, length);
    }
    // Nothing may follow an application zip, because the walker fails a zip whose data does not
    // end the file.
    bool endsWithAppZip = !spec.sections.empty() && spec.sections.back().type == kSectionAppZip;
    if (!endsWithAppZip)
        AppendRecord(payload, kSectionEnd, {}, 0);
    // Leaves room for the header, so the size of the whole file fits 32 bits too.
    if (payload.size() > std::numeric_limits<DWORD>::max() - kFirmwareHeaderBytes) {
        result.error = "payload does not fit a 32-bit length";
        return result;
    }

    // Zeroed first, which supplies the terminators and padding that the two copies below leave
    // out.
    FirmwarePackageHeader header{};
    std::memcpy(header.modelName, spec.modelName.data(), spec.modelName.size() * sizeof(WCHAR));
    std::memcpy(header.versionText, spec.versionText.data(),
                spec.versionText.size() * sizeof(WCHAR));
    header.payloadLength = static_cast<DWORD>(payload.size());
    // Summed after the last append, so the updater, the padding and any end record are all
    // included.
    header.checksum = AddToFirmwareChecksum(0, payload);
    // Two sections with flags 0x100 give 0x102; the added end record is not counted. With no
    // sections the count is 0 and the walk stops at that end record.
    header.sectionWord = spec.sectionWordFlags | static_cast<DWORD>(spec.sections.size());
    header.updaterLength = static_cast<DWORD>(spec.updater.size());

    result.bytes.resize(kFirmwareHeaderBytes);
    StoreFirmwareHeader(
        header, std::span<BYTE, kFirmwareHeaderBytes>(result.bytes.data(), kFirmwareHeaderBytes));
    result.bytes.insert(result.bytes.end(), payload.begin(), payload.end());
    return result;
}

void RewriteFirmwareHeader(std::vector<BYTE>& package, const FirmwarePackageHeader& header,
                           bool fixChecksum) {
    if (package.size() < kFirmwareHeaderBytes)
        return;
    FirmwarePackageHeader written = header;
    if (fixChecksum) {
        // Sums the bytes really present, not written.payloadLength, so a changed length field does
        // not affect the checksum. The caller's header keeps its old value.
        written.checksum = AddToFirmwareChecksum(
            0, {package.data() + kFirmwareHeaderBytes, package.size() - kFirmwareHeaderBytes});
    }
    StoreFirmwareHeader(
        written, std::span<BYTE, kFirmwareHeaderBytes>(package.data(), kFirmwareHeaderBytes));
}
