/*
 * A display's EDID is read over DDC into a raw buffer, parsed, and then queried for supported
 * modes. Queries go through ReadBlocks, which touches the bus only when no complete EDID is held,
 * so the channel must be open before the first one. m_present marks the raw buffer and
 * m_extensions as valid together, and Reset drops both along with the parsed data. Some answers
 * come from the parsed EDIDData and others from walking the raw blocks again, so the two must
 * always describe the same read.
 */
#include "device/edid_reader.h"

#include "device/edid_parser.h"
#include "device/video_formats.h"

#include <nemar/driver_contract.h>

#include <algorithm>

namespace {

constexpr BYTE kEstablished640x480At60 = 0x20;  // byte 35

void PrintBlock(const BYTE* block) {
    for (size_t row = 0; row < kEdidBlockSize; row += 16) {
        NKDbgPrintfW(u"%02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X "
                     u"%02X\n",
                     block[row], block[row + 1], block[row + 2], block[row + 3], block[row + 4],
                     block[row + 5], block[row + 6], block[row + 7], block[row + 8],
                     block[row + 9], block[row + 10], block[row + 11], block[row + 12],
                     block[row + 13], block[row + 14], block[row + 15]);
    }
}

// The 128 bytes of an EDID block add up to 0 modulo 256. A block whose first 64 bytes are all 0xFF
// is accepted as well. The result only decides whether ReadBlock logs a complaint.
bool LooksLikeEdidBlock(const BYTE* block) {
    BYTE sum = 0;
    for (size_t i = 0; i < kEdidBlockSize; ++i) sum = static_cast<BYTE>(sum + block[i]);
    bool allFF = std::all_of(block, block + 64, [](BYTE b) { return b == 0xFF; });
    return sum == 0 || allFF;
}

}  // namespace

EdidReader::EdidReader(std::unique_ptr<DdcBus> bus) : m_bus(std::move(bus)) {}

BOOL EdidReader::OpenDDC() {
    if (m_useCount > 0) {
        NKDbgPrintfW(u"I2C_DDC is already open!!!!\n\n");
        ++m_useCount;
        return TRUE;
    }
    if (!m_bus || !m_bus->Open()) {
        NKDbgPrintfW(u"ERROR: Can't open I2C Driver for DDC!!\n");
        return FALSE;
    }
    // The count is set only after the bus has opened, so a failed attempt leaves it at 0 and the
    // next call tries again.
    m_useCount = 1;
    return TRUE;
}

// Each successful OpenDDC needs one CloseDDC; the bus is closed when the last user leaves, and
// surplus calls are ignored.
void EdidReader::CloseDDC() {
    if (m_useCount == 0) return;
    if (--m_useCount == 0) m_bus->Close();
}

BOOL EdidReader::Open() {
    Reset();
    return OpenDDC();
}

BOOL EdidReader::Close() {
    Reset();
    CloseDDC();
    return TRUE;
}

// Only the cached EDID is dropped; the bus and its use count are untouched, so an open reader can
// read again at once. References to entries of extensionTimings become invalid.
void EdidReader::Reset() {
    m_raw.fill(0);
    m_present = false;
    m_extensions = 0;
    m_data = EDIDData{};
}

// The order is fixed by E-DDC: the segment pointer selects a 256-byte segment, the next write sets
// the offset inside it, and only then does the read start. Any failing step ends the transfer.
BOOL EdidReader::ReadDDC(BYTE segmentPointer, BYTE segment, BYTE edidAddress, BYTE offset,
                         size_t count, BYTE* buffer) {
    if (m_useCount == 0) {
        NKDbgPrintfW(u"I2C_DDC is not available!!!!\n\n");
        return FALSE;
    }
    if (!m_bus->WriteByte(segmentPointer, segment)) {
        NKDbgPrintfW(u"Segment Pointer write failed!!!\n");
        return FALSE;
    }
    if (!m_bus->WriteByte(edidAddress, offset)) {
        NKDbgPrintfW(u"A0 write failed!!!\n");
        return FALSE;
    }
    // The lowest address bit marks a read, so 0xA0 becomes 0xA1.
    if (!m_bus->Read(static_cast<BYTE>(edidAddress | 1), buffer, count)) {
        NKDbgPrintfW(u"A0 Read failed!!!\n");
        return FALSE;
    }
    return TRUE;
}

BOOL EdidReader::ReadBlock(int number, BYTE* buffer) {
    // A segment holds two blocks: block 3 is in segment 1 at offset 128.
    BYTE segment = static_cast<BYTE>(number / 2);
    BYTE offset = static_cast<BYTE>(kEdidBlockSize * (number % 2));
    if (!ReadDDC(I2C_ADDRESS_EDID_SEGMENT, segment, I2C_ADDRESS_EDID_WRITE, offset, kEdidBlockSize,
                 buffer)) {
        return FALSE;
    }
    PrintBlock(buffer);
    if (!LooksLikeEdidBlock(buffer)) NKDbgPrintfW(u"This Block is not EDID. It's Invalid..\n");
    return TRUE;  // a bad checksum is reported, not refused
}

// The raw buffer holds the base block and three extensions. A block map may announce more
// (its own count of extension tags plus itself); reading stops at the buffer's end rather than
// writing past it.
BOOL EdidReader::ReadBlocks() {
    if (m_present) return TRUE;
    BYTE* raw = m_raw.data();
    if (!ReadBlock(0, raw)) return FALSE;
    // The announced count comes from the display and is capped so that the loop stays inside
    // m_raw: 5 is treated as 3.
    int extensions = std::min<int>(raw[126], kEdidMaxExtensions);
    for (int n = 1; n <= extensions; ++n) {
        if (!ReadBlock(n, raw + n * kEdidBlockSize)) {
            // A partial read is thrown away, so a later query starts over from the base block.
            Reset();
            return FALSE;
        }
        if (n == 1 && raw[kEdidBlockSize] == kEdidTagBlockMap) {
            // The map replaces the loop's limit while the loop runs. Two listed tags plus the map
            // give 3, so blocks 2 and 3 are read next.
            extensions = std::min(edid::CountExtensions(raw + kEdidBlockSize) + 1,
                                  kEdidMaxExtensions);
        }
    }
    // With two or more extensions the first must be a block map; otherwise the whole read is
    // refused.
    if (extensions >= 2 && raw[kEdidBlockSize] != kEdidTagBlockMap) {
        Reset();
        return FALSE;
    }
    m_present = true;
    // The count has to be set before Parse, which loops up to it.
    m_extensions = extensions;
    Parse(false);
    return TRUE;
}

void EdidReader::Parse(bool print) {
    // ParseExtension appends its timings, so without this reset a second parse of the same raw
    // data would list them twice.
    m_data = EDIDData{};
    edid::ParseBaseBlock(Block(0), &m_data, print);
    for (int n = 1; n <= m_extensions; ++n) edid::ParseExtension(Block(n), &m_data, print);
}

BOOL EdidReader::Info(bool print) {
    if (!ReadBlocks()) {
        NKDbgPrintfW(u"EDID Read Fail!!!\n");
        return FALSE;
    }
    // ReadBlocks parses silently, and not at all when the EDID is already held, so this second
    // parse is what produces the printout.
    Parse(print);
    return TRUE;
}

BOOL EdidReader::IsCEAExtension(int number) const {
    if (!m_present || number < 1 || number > m_extensions) return FALSE;
    const BYTE* block = Block(number);
    // Revisions below 3 are refused here, so their bytes are never walked as data blocks by the
    // queries.
    return block[0] == kEdidTagCea && block[1] > 2;
}

size_t EdidReader::FindHDMIVendorBlock(int number) const {
    if (!m_present || number < 1 || number > m_extensions) return 0;
    size_t offset = edid::FindHdmiVendorBlock(Block(number));
    // Makes the block's own offset relative to the raw buffer: offset 20 in block 1 becomes 148.
    return offset ? number * kEdidBlockSize + offset : 0;
}

// Calls visit(block, offset, header, length) for every data block of every CEA extension
// until it returns true.
template <typename Visit>
bool EdidReader::AnyCeaDataBlock(Visit visit) const {
    for (int n = 1; n <= m_extensions; ++n) {
        if (!IsCEAExtension(n)) continue;
        const BYTE* block = Block(n);
        bool found = false;
        edid::WalkDataBlocks(block, [&](size_t offset, BYTE header, size_t length) {
            // WalkDataBlocks runs to its end regardless, so found keeps visit from being called
            // again after a hit.
            if (!found) found = visit(block, offset, header, length);
        });
        if (found) return true;
    }
    return false;
}

// The cache is dropped before and after, so the answer reflects the display connected now. Data()
// is empty afterwards.
BOOL EdidReader::HDMIModeSupport() {
    Reset();
    bool hdmi = false;
    if (ReadBlocks()) {
        for (int n = 1; n <= m_extensions && !hdmi; ++n) {
            hdmi = IsCEAExtension(n) && FindHDMIVendorBlock(n) > 0;
        }
    }
    Reset();  // the next query reads the display afresh
    return hdmi ? TRUE : FALSE;
}

BOOL EdidReader::AudioModeSupport(const HDMIAudioParams& audio) {
    if (!ReadBlocks() || m_extensions == 0) return FALSE;
    if (audio.sampleRateBit < 0 || audio.sampleRateBit > 7) return FALSE;
    return AnyCeaDataBlock([&](const BYTE* block, size_t offset, BYTE header, size_t length) {
        if ((header >> 5) != 1 || length == 0) return false;
        // A short audio descriptor is 3 bytes long; a trailing incomplete one is ignored.
        for (size_t k = 0; k + 3 <= length; k += 3) {
            const BYTE* sad = block + offset + 1 + k;
            // Bits 6-3 hold the format and bits 2-0 the channel count less one. Format 1 with 2
            // channels accepts a first byte of 0x09: 0x08 equals 1 * 8, and 1 is at least 2 - 1.
            if ((sad[0] & 0x78) == audio.formatCode * 8 && (sad[0] & 7) >= audio.channels - 1 &&
                ((sad[1] >> audio.sampleRateBit) & 1)) {
                return true;
            }
        }
        return false;
    }) ? TRUE : FALSE;
}

// Works on data already parsed and never reads the display itself. Before a read the timings are
// all zero, and the pixel clock test rejects them.
BOOL EdidReader::TimingMatches(int list, int resolutionId) const {
    const VideoFormatTiming* row = GetVideoFormatTiming(resolutionId);
    if (!row) return FALSE;
    const DetailedTiming* first = m_data.baseTimings;
    size_t count = 4;
    if (list == 1) {
        if (m_extensions == 0 || m_data.extensionTimings.empty()) return FALSE;
        first = m_data.extensionTimings.data();
        count = m_data.extensionTimings.size();
    }
    for (size_t i = 0; i < count; ++i) {
        const DetailedTiming& t = first[i];
        if (t.pixelClock != 0 && t.horizontalBlanking == row->horizontalBlanking &&
            t.verticalBlanking == row->verticalBlanking &&
            t.horizontalActive == row->horizontalTotal - row->horizontalBlanking &&
            t.verticalActive == row->verticalTotal - row->verticalBlanking &&
            t.pixelClock == row->pixelClock) {
            return TRUE;
        }
    }
    return FALSE;
}

// The format must be found first; colour space, colour depth and colorimetry are then checked in
// turn, and the first one the display does not announce ends with FALSE.
BOOL EdidReader::IsModeSupported(const HDMIVideoParams& mode) {
    if (!ReadBlocks()) return FALSE;
    const VideoFormatTiming* row = GetVideoFormatTiming(mode.resolutionId);
    if (!row) return FALSE;

    bool format = (mode.resolutionId == 0 && (Block(0)[35] & kEstablished640x480At60)) ||
                  TimingMatches(0, mode.resolutionId);
    if (!format) {
        BYTE vic = mode.aspect == 1 ? row->vic16x9 : row->vic4x3;
        format = AnyCeaDataBlock([&](const BYTE* block, size_t offset, BYTE header, size_t length) {
            if ((header >> 5) != 2) return false;
            for (size_t k = 1; k <= length; ++k) {
                // Bit 7 is a flag beside the code, so 0x90 and 0x10 both match code 16.
                if ((block[offset + k] & 0x7F) == vic) return true;
            }
            return false;
        }) || TimingMatches(1, mode.resolutionId);
    }
    if (!format) return FALSE;

    if (mode.colourSpace != 0) {
        // A value other than 1 or 2 leaves bit at 0; the loop then never runs and the mode is
        // refused.
        BYTE bit = mode.colourSpace == 1 ? 0x20 : mode.colourSpace == 2 ? 0x10 : 0;
        bool found = false;
        for (int n = 1; n <= m_extensions && bit && !found; ++n) {
            found = IsCEAExtension(n) && (Block(n)[3] & bit);
        }
        if (!found) return FALSE;
    }

    if (mode.colourDepth != 2) {
        BYTE need = mode.colourDepth == 1 ? 0x10 : mode.colourDepth == 0 ? 0x20 : 0;
        // All needed flags must be present in one vendor block: depth 1 with colour space 1 asks
        // for 0x10 | 0x08 = 0x18.
        if (need && mode.colourSpace == 1) need |= 0x08;  // deep colour in YCbCr 4:4:4
        bool found = false;
        for (int n = 1; n <= m_extensions && need && !found; ++n) {
            if (!IsCEAExtension(n)) continue;
            size_t at = edid::FindHdmiVendorBlock(Block(n));
            const BYTE* vendor = Block(n) + at;
            // Byte 6 holds the deep-colour flags; it exists when the payload is 6 bytes or more.
            found = at && (vendor[0] & 0x1F) >= 6 && (vendor[6] & need) == need;
        }
        if (!found) return FALSE;
    }

    if (mode.colorimetry == 3 || mode.colorimetry == 4) {
        BYTE bit = mode.colorimetry == 3 ? 0x01 : 0x02;
        bool found = AnyCeaDataBlock([&](const BYTE* block, size_t offset, BYTE header, size_t length) {
            // Type 7 means that the first payload byte holds an extended tag, here 5 for
            // colorimetry. Such a block has the header 0xE3: type 7, length 3.
            return (header >> 5) == 7 && length == 3 && block[offset + 1] == 5 &&
                   (block[offset + 2] & bit) && block[offset + 3] != 0;
        });
        if (!found) return FALSE;
    }
    return TRUE;
}
