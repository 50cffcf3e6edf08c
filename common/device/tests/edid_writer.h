// Builds EDIDs for the tests: a base block with detailed timings, CEA-861 extensions with data
// blocks, block maps, and a fake DDC bus that serves the bytes as a display would.
#pragma once

#include "device/edid_reader.h"
#include "device/video_formats.h"

#include <cstring>
#include <vector>

namespace edid_test {

using Block = std::vector<BYTE>;

// An 18-byte detailed timing descriptor of a resolution id's format.
inline std::vector<BYTE> TimingDescriptor(int resolutionId, bool interlaced = false) {
    const VideoFormatTiming& f = *GetVideoFormatTiming(resolutionId);
    DWORD hActive = f.horizontalTotal - f.horizontalBlanking;
    DWORD vActive = f.verticalTotal - f.verticalBlanking;
    std::vector<BYTE> d(18, 0);
    d[0] = f.pixelClock & 0xFF;
    d[1] = (f.pixelClock >> 8) & 0xFF;
    d[2] = hActive & 0xFF;
    d[3] = f.horizontalBlanking & 0xFF;
    d[4] = static_cast<BYTE>(((hActive >> 8) << 4) | (f.horizontalBlanking >> 8));
    d[5] = vActive & 0xFF;
    d[6] = f.verticalBlanking & 0xFF;
    d[7] = static_cast<BYTE>(((vActive >> 8) << 4) | (f.verticalBlanking >> 8));
    d[8] = 16;       // sync offset
    d[9] = 62;       // sync width
    d[10] = 0x96;    // vertical sync offset 9, width 6
    d[12] = 0x10;    // 784 x 441 mm
    d[13] = 0xB9;
    d[14] = 0x31;
    d[17] = static_cast<BYTE>((interlaced ? 0x80 : 0) | 0x1E);
    return d;
}

inline void SetChecksum(Block& block) {
    BYTE sum = 0;
    for (size_t i = 0; i < 127; ++i) sum = static_cast<BYTE>(sum + block[i]);
    block[127] = static_cast<BYTE>(0x100 - sum);
}

// Base block: header, version 1.3, the 640x480 established timing when asked, up to four
// detailed timings (the rest are a name descriptor and padding), and the extension count.
inline Block BaseBlock(std::vector<int> timings, BYTE extensions, bool established640 = true) {
    Block b(128, 0);
    const BYTE header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::memcpy(b.data(), header, 8);
    b[8] = 0x4C;
    b[9] = 0x2D;
    b[18] = 1;
    b[19] = 3;
    b[35] = established640 ? 0x20 : 0;
    size_t slot = 54;
    for (int id : timings) {
        auto d = TimingDescriptor(id);
        std::memcpy(&b[slot], d.data(), 18);
        slot += 18;
    }
    if (slot <= 108) {  // a monitor name descriptor
        const char name[] = "TEST\n";
        b[slot + 3] = 0xFC;
        std::memcpy(&b[slot + 5], name, 5);
    }
    b[126] = extensions;
    SetChecksum(b);
    return b;
}

// A CEA extension from a data block collection (each block with its header) and timings.
inline Block CeaBlock(const std::vector<std::vector<BYTE>>& dataBlocks,
                      std::vector<int> timings = {}, BYTE revision = 3, BYTE capability = 0x70) {
    Block b(128, 0);
    b[0] = 0x02;
    b[1] = revision;
    b[3] = capability;
    size_t at = 4;
    for (const auto& db : dataBlocks) {
        std::memcpy(&b[at], db.data(), db.size());
        at += db.size();
    }
    b[2] = static_cast<BYTE>(at);
    for (int id : timings) {
        auto d = TimingDescriptor(id);
        std::memcpy(&b[at], d.data(), 18);
        at += 18;
    }
    SetChecksum(b);
    return b;
}

inline Block BlockMap(std::vector<BYTE> tags) {
    Block b(128, 0);
    b[0] = 0xF0;
    for (size_t i = 0; i < tags.size(); ++i) b[1 + i] = tags[i];
    SetChecksum(b);
    return b;
}

inline std::vector<BYTE> DataBlock(BYTE tag, std::vector<BYTE> payload) {
    std::vector<BYTE> db{static_cast<BYTE>((tag << 5) | payload.size())};
    db.insert(db.end(), payload.begin(), payload.end());
    return db;
}

inline std::vector<BYTE> HdmiVendorBlock(std::vector<BYTE> extra = {0x10, 0x00}) {
    std::vector<BYTE> payload{0x03, 0x0C, 0x00};
    payload.insert(payload.end(), extra.begin(), extra.end());
    return DataBlock(3, payload);
}

inline std::vector<BYTE> Join(const std::vector<Block>& blocks) {
    std::vector<BYTE> all;
    for (const auto& b : blocks) all.insert(all.end(), b.begin(), b.end());
    return all;
}

// A display on the DDC: the segment pointer and word offset select where a read starts;
// reading past the bytes it has fails, as a display that stops acknowledging.
class FakeDisplay : public DdcBus {
public:
    explicit FakeDisplay(std::vector<BYTE> edid, bool opens = true)
        : m_edid(std::move(edid)), m_opens(opens) {}
    bool Open() override { return m_opens; }
    void Close() override { ++closes; }
    bool WriteByte(BYTE address, BYTE value) override {
        if (address == 0x60) m_segment = value;
        else if (address == 0xA0) m_offset = value;
        else return false;
        return true;
    }
    bool Read(BYTE address, BYTE* buffer, size_t count) override {
        ++reads;
        size_t start = m_segment * 256u + m_offset;
        if (address != 0xA1 || start + count > m_edid.size()) return false;
        std::memcpy(buffer, m_edid.data() + start, count);
        return true;
    }
    int reads = 0;
    int closes = 0;

private:
    std::vector<BYTE> m_edid;
    bool m_opens;
    BYTE m_segment = 0;
    BYTE m_offset = 0;
};

}  // namespace edid_test
