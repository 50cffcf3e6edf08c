#include "device/hdmi_tables.h"

#include "device/video_formats.h"

#include <cstring>

namespace {

// Front porch, sync width and back porch of each format (CEA-861-D), horizontal in pixels and
// vertical in lines per field, with the sync polarities. They add up to the blanking of the
// format's row in video_formats.
struct Porches {
    WORD hFront, hSync, hBack;
    WORD vFront, vSync, vBack;
    bool interlaced;
    bool positiveSync;
};

constexpr Porches kPorches[kVideoFormatCount] = {
    {16, 96, 48, 10, 2, 33, false, false},     //  0  640x480p
    {16, 62, 60, 9, 6, 30, false, false},      //  1  720x480p
    {110, 40, 220, 5, 5, 20, false, true},     //  2  1280x720p 60
    {88, 44, 148, 2, 5, 15, true, true},       //  3  1920x1080i 60
    {38, 124, 114, 4, 3, 15, true, false},     //  4  1440x480i
    {38, 124, 114, 4, 3, 15, false, false},    //  5  1440x240p
    {76, 248, 228, 4, 3, 15, true, false},     //  6  2880x480i
    {76, 248, 228, 4, 3, 15, false, false},    //  7  2880x240p
    {32, 124, 120, 9, 6, 30, false, false},    //  8  1440x480p
    {88, 44, 148, 4, 5, 36, false, true},      //  9  1920x1080p 60
    {12, 64, 68, 5, 5, 39, false, false},      // 10  720x576p
    {440, 40, 220, 5, 5, 20, false, true},     // 11  1280x720p 50
    {528, 44, 148, 2, 5, 15, true, true},      // 12  1920x1080i 50
    {24, 126, 138, 2, 3, 19, true, false},     // 13  1440x576i
    {24, 126, 138, 2, 3, 19, false, false},    // 14  1440x288p
    {48, 252, 276, 2, 3, 19, true, false},     // 15  2880x576i
    {48, 252, 276, 2, 3, 19, false, false},    // 16  2880x288p
    {24, 128, 136, 5, 5, 39, false, false},    // 17  1440x576p
    {528, 44, 148, 4, 5, 36, false, true},     // 18  1920x1080p 50
    {638, 44, 148, 4, 5, 36, false, true},     // 19  1920x1080p 24
    {528, 44, 148, 4, 5, 36, false, true},     // 20  1920x1080p 25
    {88, 44, 148, 4, 5, 36, false, true},      // 21  1920x1080p 30
    {64, 248, 240, 9, 6, 30, false, false},    // 22  2880x480p
    {48, 256, 272, 5, 5, 39, false, false},    // 23  2880x576p
};

// The rows the HDMI set-up drives, as the transmitter takes them.
constexpr struct {
    int id;
    TransmitterFormat format;
} kKnownRows[] = {
    {1, {{138, 92685, 3514893, 1126414, 36879, 770, 1, 0, 0, 0}, 2702}},
    {2, {{370, 62190, 6759150, 151660, 20490, 1028, 0, 0, 0, 0}, 7425}},
    {3, {{280, 45618, 9012325, 133206, 8199, 66821, 0, 2304585, 2310713, 4867236}, 7425}},
    {9, {{280, 93285, 9012325, 133206, 16393, 4112, 0, 0, 0, 0}, 14850}},
};

// The other rows: blanking and totals packed as the transmitter reads them, the horizontal
// sync as start (front porch - 2) and end in bits 0-9 and 10-19 with bit 20 for a negative
// pulse, the interlace flag in the seventh word.
TransmitterFormat DerivedRow(int id) {
    const VideoFormatTiming& f = *GetVideoFormatTiming(id);
    const Porches& p = kPorches[id];
    TransmitterFormat row{};
    row.words[0] = f.horizontalBlanking;
    row.words[1] = (f.verticalBlanking << 11) | f.verticalTotal;
    row.words[2] = (f.horizontalTotal << 12) | f.verticalTotal;
    DWORD hStart = p.hFront - 2u;
    row.words[3] = hStart | ((hStart + p.hSync) << 10) | (p.positiveSync ? 0u : 1u << 20);
    row.words[4] = (p.vFront + p.vSync) | (static_cast<DWORD>(p.vBack) << 10);
    row.words[6] = p.interlaced ? 1 : 0;
    row.pixelClock = f.pixelClock;
    return row;
}

struct TransmitterTable {
    TransmitterFormat rows[kTransmitterFormatRows] = {};
    TransmitterTable() {
        for (int id = 0; id < kVideoFormatCount; ++id) rows[id] = DerivedRow(id);
        for (const auto& known : kKnownRows) rows[known.id] = known.format;
    }
};

constexpr DWORD kPhyClocks[18] = {2520, 2517, 2700, 2702, 5400, 5405, 7425, 7417, 14850,
                                  14835, 10810, 7200, 2500, 6500, 10800, 16200, 8475, 3729};

}  // namespace

const TransmitterFormat* GetTransmitterFormat(int resolutionId) {
    static const TransmitterTable table;
    if (resolutionId < 0 || resolutionId >= kTransmitterFormatRows) return nullptr;
    return &table.rows[resolutionId];
}

std::array<BYTE, kLcdcRecordBytes> LcdcTimingRecord(int resolutionId, bool newerDriver) {
    std::array<BYTE, kLcdcRecordBytes> record{};
    const VideoFormatTiming* f = GetVideoFormatTiming(resolutionId);
    if (!f) return record;
    const Porches& p = kPorches[resolutionId];
    // Interlaced formats are counted in frame lines by the controller.
    DWORD fieldLines = f->verticalTotal - f->verticalBlanking;
    DWORD activeLines = p.interlaced ? fieldLines * 2 : fieldLines;
    DWORD horizontalPorchAdjust = newerDriver ? 0 : 1;
    DWORD words[14] = {
        p.interlaced ? 1u : 0u,
        p.positiveSync ? 3u : 0u,
        p.hSync - 1u,
        f->horizontalTotal - f->horizontalBlanking - 1u,
        p.hBack - horizontalPorchAdjust,
        p.hFront - horizontalPorchAdjust,
        p.vSync - 1u, activeLines - 1u, p.vBack - 1u, p.vFront - 1u,
        p.vSync - 1u, activeLines - 1u, p.vBack - 1u, p.vFront - 1u,
    };
    static_assert(sizeof words <= kOldLcdcRecordBytes);
    std::memcpy(record.data(), words, sizeof words);
    return record;
}

std::optional<std::array<BYTE, kPhyRegisterBytes>> PhyRegisters(DWORD pixelClock, int column) {
    if (column < 0 || column > 2) return std::nullopt;
    for (size_t row = 0; row < 18; ++row) {
        if (kPhyClocks[row] != pixelClock) continue;
        // The PHY's own settings: a register set per clock and depth. The simulated PHY keeps
        // what it is given, so each set only needs to be distinct and stable.
        std::array<BYTE, kPhyRegisterBytes> registers{};
        for (size_t i = 0; i < registers.size(); ++i) {
            registers[i] = static_cast<BYTE>((row * 3 + column) * 31 + i);
        }
        return registers;
    }
    return std::nullopt;
}
