// The container calls of QvEvl.dll: PFL_CheckHeader, PFL_GetInfo, PFL_GetAImage and
// PFL_FreeInfo over the bytes of a tool's "PFL" resource (form in pfl_format.h).
#include "qvevl/pfl.h"

#include "jpeg_picture.h"
#include "pfl_format.h"
#include "plain_picture.h"

#include <nemar/crt_wide.h>
#include <nemar/trace.h>
#include <nemar/utf.h>

#include <algorithm>
#include <cctype>
#include <new>

// Serves picture requests from a packed container. The directory is checked and copied once into a
// heap block that info carries, while the entries' bytes stay in the caller's memory. Each request
// then searches that directory and decodes the entry anew, so PFL_GetInfo has to succeed before a
// lookup can find anything.
NEMAR_TRACE_CHANNEL(qvevl);

struct PFL_ENTRY {
    std::vector<qvevl::PflEntry> directory;
};

namespace {

bool SameName(const std::string& stored, const std::string& asked) {
    // With both ends given, names of different length compare unequal; tolower needs the unsigned
    // char cast for bytes above 127.
    return std::equal(stored.begin(), stored.end(), asked.begin(), asked.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

bool IsJpegName(const std::string& name) {
    return name.size() > 4 && SameName(name.substr(name.size() - 4), ".jpg");
}

}  // namespace

int PFL_CheckHeader(const void* bytes, DWORD sizeBytes) {
    return qvevl::ReadPflDirectory(static_cast<const std::uint8_t*>(bytes), sizeBytes) ? 1 : 0;
}

int PFL_GetInfo(PACKED_FILE_LIST_INFO* info, const void* bytes, DWORD sizeBytes) {
    if (!info)
        return 0;
    *info = {};
    auto directory =
        qvevl::ReadPflDirectory(static_cast<const std::uint8_t*>(bytes), sizeBytes);
    if (!directory)
        return 0;
    auto* entries = new (std::nothrow) PFL_ENTRY{std::move(*directory)};
    if (!entries)
        return 0;
    *info = {static_cast<const BYTE*>(bytes), sizeBytes, DWORD(entries->directory.size()),
             entries};
    return 1;
}

AImage* PFL_GetAImage(const PACKED_FILE_LIST_INFO* info, const WCHAR* name, int alpha) {
    if (!info || !info->entries || !name)
        return nullptr;
    std::string asked = nemar::Utf16ToUtf8(name);
    // The first matching name decides: when it is damaged, a later duplicate is not tried.
    for (const qvevl::PflEntry& entry : info->entries->directory) {
        if (!SameName(entry.name, asked))
            continue;
        // ReadPflDirectory has already checked that offset and size lie inside the container.
        const std::uint8_t* bytes = info->data + entry.offset;
        auto plain = IsJpegName(entry.name) ? qvevl::DecodeJpeg(bytes, entry.size)
                                            : qvevl::DecodeAdb(bytes, entry.size);
        if (!plain) {
            NEMAR_WARN("PFL_GetAImage: %s is damaged\n", entry.name.c_str());
            return nullptr;
        }
        // An alpha of 300 becomes 255, while -1 passes through unchanged.
        return qvevl::ImageFromPlain(*plain, std::min(alpha, 255));
    }
    NEMAR_TRACE("PFL_GetAImage: no %s\n", asked.c_str());
    return nullptr;
}

void PFL_FreeInfo(PACKED_FILE_LIST_INFO* info) {
    if (!info)
        return;
    // Deleting null does nothing, so a second call on the emptied info is harmless.
    delete info->entries;
    *info = {};
}
