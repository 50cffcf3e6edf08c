// Loading the code page 949 table file and looking pairs up in it.
#include "engine/dic_code_page_table.h"

#include "engine/dic_alloc.h"
#include "engine/dic_block_reader.h"
#include "engine/dic_engine.h"

namespace {

// Loads the packed table into host memory and answers pair lookups from it. The loader opens the
// file, ReadTable checks the header, then reads and unpacks the data, and the file is closed
// whatever the result. On success the caller owns the table and passes it to DicUhcLookup, which
// turns the lead byte into a row and the trail byte into a column.
inline constexpr std::uint32_t kUnpackedSizeOffset = 48;
inline constexpr std::uint32_t kPackedSizeOffset = 50;

DicStatus ReadTable(DicEngine* engine, DicFileRec* file, std::uint16_t** table) {
    const DicHostFunctions& host = engine->host;
    std::uint8_t header[kDicCodePageFileHeaderBytes];
    if (host.read(file, header, sizeof(header), 0) != sizeof(header))
        return kDicErrRead;
    // Low byte first: 0x20, 0x64 give 0x6420, which is 25632.
    const std::uint32_t unpacked =
        header[kUnpackedSizeOffset] | (header[kUnpackedSizeOffset + 1] << 8);
    const std::uint32_t packedSize =
        header[kPackedSizeOffset] | (header[kPackedSizeOffset + 1] << 8);
    // Checked before anything is allocated, so this return has nothing to free.
    if (unpacked != kDicCodePageTableBytes)
        return kDicErrTableSize;

    auto* packed =
        static_cast<std::uint8_t*>(DicAlloc(host.malloc, packedSize, kDicSiteReadBuffer));
    auto* decoded = static_cast<std::uint8_t*>(
        DicAlloc(host.malloc, kDicCodePageTableBytes, kDicSiteDecodedBlock));
    DicStatus status = kDicOk;
    // A null packed buffer is an error only when bytes were asked for, since malloc may return
    // null for size 0.
    if ((packed == nullptr && packedSize > 0) || decoded == nullptr)
        status = kDicErrNoMemory;
    else if (host.read(file, packed, packedSize, 0) != packedSize)
        status = kDicErrRead;
    else if (DicUnpack(engine, 1, packed, packedSize, 0, decoded, kDicCodePageTableBytes) != kDicOk)
        status = kDicErrUnpack;
    DicFreeAs(host.free, packed);
    // The packed bytes are done with either way; the decoded buffer survives only on success, when
    // it passes to the caller.
    if (status != kDicOk) {
        DicFreeAs(host.free, decoded);
        return status;
    }
    *table = reinterpret_cast<std::uint16_t*>(decoded);
    return kDicOk;
}

}  // namespace

DicStatus DicLoadCodePageTable(DicEngine* engine, const char16_t* path, std::uint16_t** table) {
    *table = nullptr;
    DicFileRec file{};
    if (!engine->host.open(path, &file, 0, 0))
        return kDicErrOpen;
    const DicStatus status = ReadTable(engine, &file, table);
    engine->host.close(&file);
    return status;
}

// The three ranges close up into 26 + 26 + 126 columns: 0x61 gives 26, 0x81 gives 52 and 0xFE
// gives 177.
int DicCodePageTableColumn(std::uint8_t trail) {
    if (trail >= 0x41 && trail <= 0x5A)
        return trail - 0x41;
    if (trail >= 0x61 && trail <= 0x7A)
        return trail - 0x47;
    if (trail >= 0x81 && trail <= 0xFE)
        return trail - 0x4D;
    return -1;
}

std::uint16_t DicUhcLookup(const std::uint16_t* table, std::uint8_t lead, std::uint8_t trail) {
    if (table == nullptr || lead < 0x81 || lead > 0xC8)
        return 0;
    const int column = DicCodePageTableColumn(trail);
    if (column < 0)
        return 0;
    // Lead 0x82 with trail 0x61 gives 1 x 178 + 26 = 204, read from bytes 408 and 409. The largest
    // index, 71 x 178 + 177 = 12815, ends exactly at the table's last byte.
    const std::uint32_t index = (lead - 0x81) * kDicCodePageTableColumns + column;
    // The table is little-endian in the file and on the host; read it byte-wise so a table
    // from an unaligned allocation is still read correctly.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(table);
    return static_cast<std::uint16_t>(bytes[index * 2] | (bytes[index * 2 + 1] << 8));
}
