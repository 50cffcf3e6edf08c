/*
 * Checks a firmware package and copies the updater from the start of its payload into a file.
 * ReadUpdater does all the checking and fills a buffer in memory; the output is created only after
 * it returns 1, so a refused package leaves an existing output file untouched.
 */
#include "device/updater_unpack.h"

#include "device/firmware_package.h"
#include "device/package_source.h"

#include <array>
#include <new>
#include <vector>

namespace {

// Closes the package on every path out.
struct HandleCloser {
    HANDLE handle;
    ~HandleCloser() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};

// The header's model text up to its terminator, within its field.
std::u16string ModelText(const FirmwarePackageHeader& header) {
    std::u16string text;
    // A name that fills the field has no terminator; the loop then stops at the field's end.
    for (WCHAR c : header.modelName) {
        if (c == 0) break;
        text.push_back(c);
    }
    return text;
}

int ReadUpdater(LPCWSTR packagePath, LPCWSTR expectedModel, std::vector<BYTE>& updater) {
    // Sharing for reading only keeps others from opening the package for writing between the
    // checksum pass and the later read of the updater.
    HandleCloser package{CreateFileW(packagePath, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (package.handle == INVALID_HANDLE_VALUE) return 0;
    FilePackageSource source(package.handle);
    std::uint64_t size = source.Size();
    // Keeps the unsigned subtraction below from wrapping for a file shorter than the header.
    if (size < kFirmwareHeaderBytes) return -1;
    std::array<BYTE, kFirmwareHeaderBytes> bytes;
    if (!source.ReadWhole(0, bytes)) return -2;
    FirmwarePackageHeader header = ParseFirmwareHeader(bytes);
    if (header.payloadLength != size - kFirmwareHeaderBytes) return -1;
    if (ModelText(header) != expectedModel) return -3;
    // Bounds the allocation and keeps the updater inside the bytes the checksum covers.
    if (header.updaterLength > header.payloadLength) return -1;

    auto sum = SumFirmwarePayload(source, header.payloadLength);
    if (!sum) return -5;
    if (*sum != header.checksum) return -9;

    try {
        updater.resize(header.updaterLength);
    } catch (const std::bad_alloc&) {
        return -4;
    }
    if (!source.ReadWhole(kFirmwareHeaderBytes, updater)) return -5;
    return 1;
}

}  // namespace

int UnpackExcutableModule(LPCWSTR packagePath, LPCWSTR outputPath, LPCWSTR expectedModel) {
    if (!packagePath || !outputPath || !expectedModel) return -8;
    std::vector<BYTE> updater;
    int read = ReadUpdater(packagePath, expectedModel, updater);
    if (read != 1) return read;

    HANDLE output = CreateFileW(outputPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) return -6;
    DWORD written = 0;
    BOOL ok = WriteFile(output, updater.data(), static_cast<DWORD>(updater.size()), &written,
                        nullptr);
    // The output was opened without sharing, so it must be closed before DeleteFileW can remove
    // it.
    CloseHandle(output);
    if (!ok) return -7;
    // WriteFile can succeed with fewer bytes than asked for, so the count is compared too.
    if (written != updater.size()) {
        DeleteFileW(outputPath);
        return -7;
    }
    return 1;
}
