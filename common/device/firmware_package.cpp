// The package header, the model table, the section word, the checksum and the open check.
#include "device/firmware_package.h"

#include "device/package_source.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

// The lookups return pointers into this table, so callers must not free them. A second id of 0
// marks an unused slot, which FirmwareModelFits has to keep from matching.
const FirmwareModel kFirmwareModels[8] = {
    {u"NEMAR K1", {8705, 8707}, u"NEMAR_K1_FW.bin"}, {u"NEMAR K1W", {8709, 0}, u"NEMAR_K1W_FW.bin"},
    {u"NEMAR K5", {8711, 0}, u"NEMAR_K5_FW.bin"},    {u"NEMAR K1S", {8713, 0}, u"NEMAR_K1S_FW.bin"},
    {u"NEMAR K3", {8961, 0}, u"NEMAR_K3_FW.bin"},    {u"NEMAR K2", {9217, 0}, u"NEMAR_K2_FW.bin"},
    {u"NEMAR K4", {9473, 0}, u"NEMAR_K4_FW.bin"},    {u"SQ K6", {9475, 0}, u"LEARNIX_K6_FW.bin"},
};

FirmwarePackageHeader ParseFirmwareHeader(std::span<const BYTE, kFirmwareHeaderBytes> bytes) {
    FirmwarePackageHeader header;
    // Copying the bytes avoids any alignment demand on the buffer. No field is checked here; that
    // is left to CheckFirmwarePackage.
    std::memcpy(&header, bytes.data(), sizeof header);
    return header;
}

void StoreFirmwareHeader(const FirmwarePackageHeader& header,
                         std::span<BYTE, kFirmwareHeaderBytes> bytes) {
    std::memcpy(bytes.data(), &header, sizeof header);
}

const FirmwareModel* FindFirmwareModelByName(const WCHAR* name) {
    if (!name)
        return nullptr;
    for (const FirmwareModel& model : kFirmwareModels) {
        // The views compare characters rather than pointers, and the match is exact, including
        // case.
        if (std::u16string_view(model.name) == std::u16string_view(name))
            return &model;
    }
    return nullptr;
}

const FirmwareModel* FindFirmwareModel(const FirmwarePackageHeader& header) {
    // Bounded by the field: a name that fills all ten characters has no terminator.
    std::u16string_view field(header.modelName, std::size(header.modelName));
    // A field that starts with NUL gives an empty name, which no table entry has.
    std::size_t end = field.find(u'\0');
    if (end == std::u16string_view::npos)
        return nullptr;
    std::u16string name(field.substr(0, end));
    return FindFirmwareModelByName(name.c_str());
}

const FirmwareModel* FindFirmwareModelByProductId(DWORD productId) {
    for (const FirmwareModel& model : kFirmwareModels) {
        if (FirmwareModelFits(model, productId))
            return &model;
    }
    return nullptr;
}

bool FirmwareModelFits(const FirmwareModel& model, DWORD productId) {
    // Zero is refused first; otherwise an unknown id of 0 would fit each model whose second slot
    // is unused.
    return productId != 0 && (model.productIds[0] == productId || model.productIds[1] == productId);
}

bool FirmwareSectionWordValid(DWORD sectionWord) {
    // 0x103 passes because its upper part is 0x100. 0x203 is refused, but 0x80000203 passes
    // through bit 31.
    DWORD upper = sectionWord & 0xFFFFFF00u;
    return upper == 0 || upper == 0x100 || (sectionWord & 0x80000000u) != 0;
}

DWORD AddToFirmwareChecksum(DWORD sum, std::span<const BYTE> bytes) {
    // The sum wraps modulo 2^32 and does not depend on how the bytes are split, so the result of
    // one piece can be passed in as the start of the next.
    for (BYTE b : bytes)
        sum += b;
    return sum;
}

std::optional<DWORD> SumFirmwarePayload(PackageSource& source, DWORD payloadLength) {
    // A payload length of 0 gives an empty buffer; the loop is then skipped and the sum is 0.
    std::vector<BYTE> piece(std::min(payloadLength, kFirmwareChecksumPieceBytes));
    DWORD sum = 0;
    std::uint64_t done = 0;
    while (done < payloadLength) {
        std::size_t want = std::min<std::uint64_t>(piece.size(), payloadLength - done);
        // A read may return less than asked: only the bytes received are added, and the next read
        // starts right after them. A payload of 2.5 MiB read in full takes requests of 1, 1 and
        // 0.5 MiB.
        std::int64_t got = source.ReadAt(kFirmwareHeaderBytes + done, {piece.data(), want});
        // Zero bytes means the source ended early; without this exit the loop would never advance.
        if (got <= 0)
            return std::nullopt;
        sum = AddToFirmwareChecksum(sum, {piece.data(), static_cast<std::size_t>(got)});
        done += static_cast<std::uint64_t>(got);
    }
    return sum;
}

FirmwareCheckResult CheckFirmwarePackage(PackageSource& source, DWORD productId,
                                         FirmwarePackageHeader* header) {
    std::uint64_t size = source.Size();
    // A file of exactly 76 bytes is refused too, so an accepted package has at least one payload
    // byte.
    if (size <= kFirmwareHeaderBytes)
        return kFirmwareTooShort;
    std::array<BYTE, kFirmwareHeaderBytes> bytes;
    if (!source.ReadWhole(0, bytes))
        return kFirmwareTooShort;
    FirmwarePackageHeader read = ParseFirmwareHeader(bytes);
    // Filled before the length and model checks, so a caller can still look at the header of a
    // package they refuse. The pointer may be null.
    if (header)
        *header = read;

    // The sum is made in 64 bits, so a payload length near 2^32 cannot wrap round to match a small
    // file. Extra bytes at the end are refused like missing ones.
    if (size != std::uint64_t{kFirmwareHeaderBytes} + read.payloadLength)
        return kFirmwareIncorrect;
    const FirmwareModel* model = FindFirmwareModel(read);
    if (!model || !FirmwareModelFits(*model, productId))
        return kFirmwareIncorrect;
    // The checksum is not compared here, so acceptance says nothing about the payload's content.
    return kFirmwareAccepted;
}

FirmwareCheckResult OpenFirmwarePackage(LPCWSTR path, DWORD productId,
                                        FirmwarePackageHeader* header, HANDLE* file) {
    *file = INVALID_HANDLE_VALUE;
    // Sharing for reading only keeps others from opening the file for writing while the handle is
    // open, so an accepted package stays as checked until the caller closes it.
    HANDLE opened = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        // Saved before the debug print, which may change the thread's last error.
        DWORD error = GetLastError();
        NKDbgPrintfW(u"[    FWUP APP] Fail to open '%s' file. Error code is 0x%X.\r\n", path, error);
        SetLastError(error);  // the caller tells the user why
        return kFirmwareCannotOpen;
    }
    FilePackageSource source(opened);
    FirmwareCheckResult result = CheckFirmwarePackage(source, productId, header);
    if (result == kFirmwareAccepted) {
        *file = opened;
    } else {
        CloseHandle(opened);
    }
    return result;
}
