// The zip reader over the unzip library: walking to an item, describing it, inflating it.
#include "zip/zip_reader.h"

#include "zip/zip_file_source.h"
#include "zip/zip_item_info.h"
#include "zip/zip_item_name.h"
#include "zip/zip_source.h"

#include <unzip.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

// One open zip. States: no item in progress (m_inProgress -1) or one item open for inflation.
// m_walked is the unzip library's current item, or -1 when its position is unknown.
class ZipReader {
public:
    ZipReader(std::unique_ptr<ZipSource> source, unzFile unz, int count)
        : m_source(std::move(source)), m_unz(unz), m_count(count) {}
    ~ZipReader();

    DWORD Describe(int index, ZipEntryInfo* info);
    DWORD Inflate(int index, BYTE* buffer, DWORD length);

private:
    bool WalkTo(int index);
    void CloseItemInProgress();
    DWORD ReadCurrentEntry(unz_file_info64* entry, std::string* name);
    DWORD ReadLocalExtraField(std::vector<BYTE>* extra);
    DWORD OpenItem(int index);

    std::unique_ptr<ZipSource> m_source;
    unzFile m_unz;
    int m_count;
    int m_walked = 0;
    int m_inProgress = -1;
    int m_describedIndex = -1;
    ZipEntryInfo m_described{};
};

namespace {

constexpr int kMethodStored = 0;
constexpr int kMethodDeflated = 8;
constexpr DWORD kFlagEncrypted = 0x0001;
constexpr DWORD kFlagUtf8Name = 0x0800;
// The most one unzip read is asked for: its count comes back as an int.
constexpr DWORD kMostPerRead = 1u << 30;

ZipReader* ReaderOf(ZipHandle* zip, DWORD* result) {
    if (!zip) {
        *result = kZipBadArguments;
        return nullptr;
    }
    if (zip->kind != kZipHandleKindReader || !zip->reader) {
        *result = kZipNotAZipReader;
        return nullptr;
    }
    return zip->reader;
}

void CopyName(const std::u16string& name, WCHAR (&field)[260]) {
    std::size_t count = std::min<std::size_t>(name.size(), std::size(field) - 1);
    std::memcpy(field, name.data(), count * sizeof(WCHAR));
    field[count] = 0;
}

std::u16string DecodeName(const std::string& raw, DWORD flags) {
    if (raw.empty())
        return {};
    // Zip tools mark UTF-8 names with flag bit 11; names without it are in the OEM code page.
    UINT codePage = (flags & kFlagUtf8Name) ? CP_UTF8 : CP_OEMCP;
    int count = static_cast<int>(raw.size());
    std::u16string wide(raw.size(), u'\0');
    int written = MultiByteToWideChar(codePage, 0, raw.data(), count, wide.data(), count);
    wide.resize(written > 0 ? written : 0);
    // A NUL inside the stored bytes ends the name, as it would for the device's C strings.
    wide.resize(std::min(wide.size(), wide.find(u'\0')));
    return wide;
}

}  // namespace

ZipReader::~ZipReader() {
    CloseItemInProgress();
    unzClose(m_unz);
    m_source->Close();
}

void ZipReader::CloseItemInProgress() {
    if (m_inProgress >= 0)
        unzCloseCurrentFile(m_unz);
    m_inProgress = -1;
}

bool ZipReader::WalkTo(int index) {
    if (m_walked < 0 || index < m_walked) {
        m_walked = -1;
        if (unzGoToFirstFile(m_unz) != UNZ_OK)
            return false;
        m_walked = 0;
    }
    while (m_walked < index) {
        if (unzGoToNextFile(m_unz) != UNZ_OK) {
            m_walked = -1;
            return false;
        }
        ++m_walked;
    }
    return true;
}

DWORD ZipReader::ReadCurrentEntry(unz_file_info64* entry, std::string* name) {
    if (unzGetCurrentFileInfo64(m_unz, entry, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return kZipBadLocalHeader;
    if (!name)
        return kZipOk;
    std::vector<char> raw(entry->size_filename + 1, '\0');
    if (unzGetCurrentFileInfo64(m_unz, entry, raw.data(), static_cast<uLong>(raw.size()), nullptr,
                                0, nullptr, 0) != UNZ_OK)
        return kZipBadLocalHeader;
    name->assign(raw.data(), entry->size_filename);
    return kZipOk;
}

DWORD ZipReader::ReadLocalExtraField(std::vector<BYTE>* extra) {
    // Opened raw: only the local header is checked and read, no inflation is set up.
    if (unzOpenCurrentFile2(m_unz, nullptr, nullptr, 1) != UNZ_OK)
        return kZipBadLocalHeader;
    DWORD result = kZipOk;
    int size = unzGetLocalExtrafield(m_unz, nullptr, 0);
    if (size < 0) {
        result = kZipBadExtraField;
    } else if (size > 0) {
        extra->resize(size);
        if (unzGetLocalExtrafield(m_unz, extra->data(), size) != size)
            result = kZipBadExtraField;
    }
    unzCloseCurrentFile(m_unz);
    return result;
}

DWORD ZipReader::Describe(int index, ZipEntryInfo* info) {
    CloseItemInProgress();
    if (index == -1) {
        *info = {};
        info->index = m_count;
        return kZipOk;
    }
    if (index < 0 || index >= m_count)
        return kZipBadArguments;
    if (index == m_describedIndex) {
        *info = m_described;
        return kZipOk;
    }

    if (!WalkTo(index))
        return kZipBadLocalHeader;
    unz_file_info64 entry;
    std::string rawName;
    if (DWORD result = ReadCurrentEntry(&entry, &rawName); result != kZipOk)
        return result;
    if (entry.compressed_size > INT_MAX || entry.uncompressed_size > INT_MAX)
        return kZipBadLocalHeader;
    std::vector<BYTE> extra;
    if (DWORD result = ReadLocalExtraField(&extra); result != kZipOk)
        return result;

    ZipEntryInfo described{};
    described.index = index;
    std::u16string name = CleanZipItemName(DecodeName(rawName, entry.flag));
    CopyName(name, described.name);
    described.attributes = ZipItemAttributes(entry.version, entry.external_fa);
    // A name that ends with a separator is a folder whatever its attributes say; the updater
    // would otherwise make a file of it and fail on the items inside.
    if (!name.empty() && (name.back() == u'/' || name.back() == u'\\'))
        described.attributes |= kZipAttributeDirectory;
    FILETIME dosTime = ZipDosTimeToUtc(entry.dosDate).value_or(FILETIME{});
    ZipUnixTimes unix = ReadZipUnixTimes(extra);
    described.modificationTime = unix.modification.value_or(dosTime);
    described.accessTime = unix.access.value_or(dosTime);
    described.creationTime = unix.creation.value_or(dosTime);
    described.compressedSize = static_cast<int>(entry.compressed_size);
    described.uncompressedSize = static_cast<int>(entry.uncompressed_size);

    m_described = described;
    m_describedIndex = index;
    *info = described;
    return kZipOk;
}

DWORD ZipReader::OpenItem(int index) {
    if (!WalkTo(index))
        return kZipBadLocalHeader;
    unz_file_info64 entry;
    if (DWORD result = ReadCurrentEntry(&entry, nullptr); result != kZipOk)
        return result;
    // Refused before opening: without a password the unzip library would hand out the
    // encrypted bytes, and for methods it cannot inflate (bzip2, LZMA, ...) the raw data.
    if (entry.flag & kFlagEncrypted)
        return kZipEncrypted;
    if (entry.compression_method != kMethodStored && entry.compression_method != kMethodDeflated)
        return kZipInflateFailed;
    if (unzOpenCurrentFile(m_unz) != UNZ_OK)
        return kZipBadLocalHeader;
    m_inProgress = index;
    return kZipOk;
}

DWORD ZipReader::Inflate(int index, BYTE* buffer, DWORD length) {
    if (index < 0 || index >= m_count) {
        CloseItemInProgress();  // asking for another item ends the one in progress
        return kZipBadArguments;
    }
    if (index != m_inProgress) {
        CloseItemInProgress();
        if (DWORD result = OpenItem(index); result != kZipOk)
            return result;
    }

    // Fill the whole buffer unless the item ends: the caller writes a full buffer on kZipMore.
    DWORD filled = 0;
    bool failed = false;
    while (filled < length) {
        unsigned want = std::min(length - filled, kMostPerRead);
        int got = unzReadCurrentFile(m_unz, buffer + filled, want);
        if (got < 0) {
            failed = true;
            break;
        }
        if (got == 0)
            break;
        filled += static_cast<DWORD>(got);
    }

    bool ended = !failed && unzeof(m_unz) == 1;
    if (!failed && !ended && filled == length)
        return kZipMore;
    // The item is done one way or the other. Closing checks the CRC of a completely read item;
    // a mismatch, like a stream that stops short of the item's size, fails the item rather than
    // reporting it complete, so the updater never keeps a damaged file as written.
    int closed = unzCloseCurrentFile(m_unz);
    m_inProgress = -1;
    if (ended && closed == UNZ_OK)
        return kZipOk;
    return kZipInflateFailed;
}

ZipHandle* OpenZipSource(std::unique_ptr<ZipSource> source, DWORD* result) {
    DWORD ignored;
    if (!result)
        result = &ignored;
    if (!source) {
        *result = kZipBadArguments;
        return nullptr;
    }
    zlib_filefunc64_def functions;
    FillZipSourceFunctions(&functions);
    unzFile unz = unzOpen2_64(source.get(), &functions);
    if (!unz) {
        source->Close();
        *result = kZipCannotOpen;
        return nullptr;
    }
    unz_global_info64 global;
    if (unzGetGlobalInfo64(unz, &global) != UNZ_OK) {
        unzClose(unz);
        source->Close();
        *result = kZipCannotOpen;
        return nullptr;
    }
    int count = static_cast<int>(std::min<ZPOS64_T>(global.number_entry, INT_MAX));
    auto* zip = new ZipHandle{kZipHandleKindReader, new ZipReader(std::move(source), unz, count)};
    *result = kZipOk;
    return zip;
}

ZipHandle* OpenZipMemory(const void* buffer, DWORD length, DWORD* result) {
    if (!buffer && length != 0) {
        if (result)
            *result = kZipBadArguments;
        return nullptr;
    }
    return OpenZipSource(std::make_unique<MemoryZipSource>(buffer, length), result);
}

ZipHandle* OpenZipOnFile(std::unique_ptr<ZipFile> file, bool closeFile, DWORD* result) {
    DWORD ignored;
    if (!result)
        result = &ignored;
    std::unique_ptr<FileZipSource> source =
        FileZipSource::Create(std::move(file), closeFile, result);
    if (!source)
        return nullptr;
    return OpenZipSource(std::move(source), result);
}

DWORD GetZipItem(ZipHandle* zip, int index, ZipEntryInfo* info) {
    DWORD result = kZipOk;
    ZipReader* reader = ReaderOf(zip, &result);
    if (!reader)
        return result;
    if (!info)
        return kZipBadArguments;
    return reader->Describe(index, info);
}

DWORD UnzipItemToMemory(ZipHandle* zip, int index, void* buffer, DWORD length) {
    DWORD result = kZipOk;
    ZipReader* reader = ReaderOf(zip, &result);
    if (!reader)
        return result;
    if (!buffer || length == 0)
        return kZipBadArguments;
    return reader->Inflate(index, static_cast<BYTE*>(buffer), length);
}

DWORD CloseZip(ZipHandle* zip) {
    DWORD result = kZipOk;
    ZipReader* reader = ReaderOf(zip, &result);
    if (!reader)
        return result;
    delete reader;
    zip->kind = 0;
    zip->reader = nullptr;
    delete zip;
    return kZipOk;
}
