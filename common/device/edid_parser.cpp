/*
 * Raw 128-byte EDID blocks are turned into the fields of EDIDData. The base block yields four
 * fixed descriptor slots; an extension is walked data block by data block, and the offset where
 * that walk ends is where its detailed timings are read from. WalkDataBlocks does the bounds
 * checking for its visitors, so they can index the payload they are handed. Nothing is kept
 * between calls except what is written to the caller's EDIDData, to which extension timings are
 * appended.
 */
#include "device/edid_parser.h"

#include <cstring>
#include <string>

namespace edid {

namespace {

constexpr size_t kBaseDescriptorSlots[4] = {54, 72, 90, 108};
constexpr size_t kDescriptorSize = 18;
// The last possible start, 109, ends its 18 bytes at 126, so a slot never takes in the checksum at
// byte 127.
constexpr size_t kLastDescriptorStart = 110;  // slots start below this byte of an extension

// Puts the upper bits of a value, packed with another field's in a shared byte, above its low
// byte. Low 0x80 and high 0x70 with shift 4 and mask 0x0F give 0x780, or 1920.
DWORD Join(BYTE low, BYTE high, int shift, DWORD mask) {
    return low | (((static_cast<DWORD>(high) >> shift) & mask) << 8);
}

void PrintDisplayDescriptor(const BYTE* descriptor) {
    BYTE tag = descriptor[3];
    switch (tag) {
    case 0xFA: NKDbgPrintfW(u"  Descriptor: standard timings\r\n"); return;
    case 0xFB: NKDbgPrintfW(u"  Descriptor: white points\r\n"); return;
    case 0xFD:
        NKDbgPrintfW(u"  Descriptor: range limits V %u-%u Hz, H %u-%u kHz, clock %u MHz\r\n",
                     descriptor[5], descriptor[6], descriptor[7], descriptor[8],
                     descriptor[9] * 10u);
        return;
    case 0xF8: NKDbgPrintfW(u"  Descriptor: CVT timing codes\r\n"); return;
    case 0xF9: NKDbgPrintfW(u"  Descriptor: colour management\r\n"); return;
    default: break;
    }
    if (tag < 0xF8) return;
    // 0xFC name, 0xFE text, 0xFF serial and the other tags: 13 bytes of text ending at 0x0A.
    std::u16string text;
    // Text that fills all 13 bytes has no 0x0A, so the descriptor's size also ends the loop.
    for (size_t i = 5; i < kDescriptorSize && descriptor[i] != 0x0A; ++i) {
        BYTE c = descriptor[i];
        text.push_back(c >= 0x20 && c < 0x7F ? static_cast<char16_t>(c) : u'?');
    }
    NKDbgPrintfW(u"  Descriptor 0x%02X: %s\r\n", tag, text.c_str());
}

void PrintTiming(const DetailedTiming& t) {
    // The clock is in units of 10 kHz, so the literal 0 after %u turns 14850 into 148500 kHz.
    NKDbgPrintfW(u"  Timing: %ux%u%s clock %u0 kHz, blanking %u/%u, image %ux%u mm\r\n",
                 t.horizontalActive, t.verticalActive, t.interlaced ? u"i" : u"p",
                 t.pixelClock, t.horizontalBlanking, t.verticalBlanking,
                 t.horizontalImageSize, t.verticalImageSize);
}

// Clearing the whole field first keeps bytes of an earlier, longer payload from surviving. The
// copy skips the header byte and stops at capacity: a 9-byte audio payload leaves only its first 3
// bytes.
void CopyPayload(const BYTE* block, size_t offset, size_t length, BYTE* out, size_t capacity) {
    std::memset(out, 0, capacity);
    std::memcpy(out, block + offset + 1, length < capacity ? length : capacity);
}

}  // namespace

bool ParseDetailedTiming(const BYTE* d, DetailedTiming* timing, bool print) {
    // The low byte comes first: 0x02, 0x3A is 0x3A02, or 14850, which is 148.5 MHz.
    DWORD clock = d[0] | (static_cast<DWORD>(d[1]) << 8);
    if (clock == 0) {
        if (print) PrintDisplayDescriptor(d);
        return false;
    }
    DetailedTiming t{};
    t.pixelClock = clock;
    t.horizontalActive = Join(d[2], d[4], 4, 0x0F);
    t.horizontalBlanking = Join(d[3], d[4], 0, 0x0F);
    t.verticalActive = Join(d[5], d[7], 4, 0x0F);
    t.verticalBlanking = Join(d[6], d[7], 0, 0x0F);
    t.horizontalSyncOffset = Join(d[8], d[11], 6, 0x03);
    t.horizontalSyncWidth = Join(d[9], d[11], 4, 0x03);
    // Byte 11 carries the top two bits of all four sync fields, and byte 10 splits into two
    // nibbles for the vertical pair. With byte 10 at 0x45 and byte 11 at 0, the offset is 4 and
    // the width 5.
    t.verticalSyncOffset = (d[10] >> 4) | (((d[11] >> 2) & 0x03) << 4);
    t.verticalSyncWidth = (d[10] & 0x0F) | ((d[11] & 0x03) << 4);
    t.horizontalImageSize = Join(d[12], d[14], 4, 0x0F);
    t.verticalImageSize = Join(d[13], d[14], 0, 0x0F);
    t.horizontalBorder = d[15];
    t.verticalBorder = d[16];
    t.interlaced = (d[17] >> 7) & 1;
    t.stereoMode = (d[17] >> 5) & 3;
    t.syncType = (d[17] >> 3) & 3;
    t.horizontalSyncPositive = (d[17] >> 1) & 1;
    t.verticalSyncPositive = (d[17] >> 2) & 1;
    t.bit0 = d[17] & 1;
    *timing = t;
    if (print) PrintTiming(t);
    return true;
}

int ParseBaseBlock(const BYTE* block, EDIDData* data, bool print) {
    std::memcpy(data->baseBlock, block, kEdidBlockSize);
    if (print) {
        // The product code is stored low byte first, so byte 11 is printed before byte 10.
        NKDbgPrintfW(u"EDID %u.%u, vendor %02X%02X, product %02X%02X, extensions %u\r\n",
                     block[18], block[19], block[8], block[9], block[11], block[10],
                     block[126]);
    }
    for (int slot = 0; slot < 4; ++slot) {
        DetailedTiming timing{};
        if (ParseDetailedTiming(block + kBaseDescriptorSlots[slot], &timing, print)) {
            data->baseTimings[slot] = timing;
        } else {
            // The slot is cleared so that it holds no timing from a block parsed earlier into the
            // same data.
            data->baseTimings[slot] = DetailedTiming{};
        }
    }
    return block[126];
}

size_t WalkDataBlocks(const BYTE* block,
                      const std::function<void(size_t, BYTE, size_t)>& visit) {
    // An offset of 128 or more is cut to 127, which keeps the checksum byte from being taken for a
    // header.
    size_t end = block[2] < kEdidBlockSize ? block[2] : kEdidBlockSize - 1;
    size_t offset = 4;
    while (offset < end) {
        BYTE header = block[offset];
        // The low five bits are the payload length and the top three the type: 0x23 at offset 4 is
        // type 1 with 3 bytes, and the next header is at 8.
        size_t length = header & 0x1F;
        if (offset + 1 + length > kEdidBlockSize) break;  // claims more than the block holds
        visit(offset, header, length);
        // The header's own byte is counted, so even an empty block moves the walk forward and the
        // loop ends.
        offset += length + 1;
    }
    return offset;
}

void ParseExtension(const BYTE* block, EDIDData* data, bool print) {
    data->cea = CeaSummary{block[0], block[1], block[2], block[3]};
    if (print) {
        NKDbgPrintfW(u"Extension tag 0x%02X revision %u, timings at %u, capability 0x%02X\r\n",
                     block[0], block[1], block[2], block[3]);
    }
    // A block map lists extension tags and has no data blocks or timings to walk.
    if (block[0] == kEdidTagBlockMap) return;
    if (block[2] == 0 || block[2] == 4) return;

    // A later block of the same type replaces the earlier one, also across extensions, because the
    // fields in data hold one of each.
    size_t walkEnd = WalkDataBlocks(block, [&](size_t offset, BYTE header, size_t length) {
        switch (header >> 5) {
        case 1:  // audio
            data->audioHeader = header;
            CopyPayload(block, offset, length, data->audioDescriptor, 3);
            break;
        case 2:  // video
            data->videoHeader = header;
            data->videoDescriptorCount = static_cast<BYTE>(length);
            CopyPayload(block, offset, length, data->videoDescriptors, 31);
            break;
        case 3:  // vendor-specific
            data->vendorHeader = header;
            CopyPayload(block, offset, length, data->vendorPayload, 31);
            break;
        case 4:  // speaker allocation; a block with reserved bytes set is not kept
            if ((length >= 2 && block[offset + 2] != 0) || (length >= 3 && block[offset + 3] != 0)) {
                data->speakerHeader = 0;
                std::memset(data->speakerPayload, 0, sizeof data->speakerPayload);
            } else {
                data->speakerHeader = header;
                CopyPayload(block, offset, length, data->speakerPayload, 3);
            }
            break;
        default: break;
        }
    });

    // One record per slot; slots holding display descriptors or padding stay zero, and a zero
    // pixel clock never matches a format.
    for (size_t slot = walkEnd; slot < kLastDescriptorStart; slot += kDescriptorSize) {
        DetailedTiming timing{};
        ParseDetailedTiming(block + slot, &timing, print);
        data->extensionTimings.push_back(timing);
    }
}

// Starting at 1 skips the map's own tag. A map naming two extensions gives 2, and ReadBlocks adds
// one for the map itself.
int CountExtensions(const BYTE* blockMap) {
    int count = 0;
    for (size_t i = 1; i < kEdidBlockSize; ++i) {
        switch (blockMap[i]) {
        case 0x01: case 0x02: case 0x20: case 0x30: case 0x40: case 0x50: ++count; break;
        default: break;
        }
    }
    return count;
}

// Zero can mean "none" because the walk starts at byte 4.
size_t FindHdmiVendorBlock(const BYTE* block) {
    size_t found = 0;
    WalkDataBlocks(block, [&](size_t offset, BYTE header, size_t length) {
        // The walk cannot be stopped from here, so found makes later blocks fall through and the
        // first match wins. The length test also guarantees that the three identifier bytes,
        // stored lowest first, lie inside the payload.
        if (found || (header >> 5) != 3 || length + 1 <= 5) return;
        if (block[offset + 1] == 0x03 && block[offset + 2] == 0x0C && block[offset + 3] == 0x00) {
            found = offset;
        }
    });
    return found;
}

}  // namespace edid
