// What the set keeps of a display's EDID: the base block, its detailed timings and a summary
// of the CEA-861 extension data (E-EDID 1.3, CEA-861 revision 3 and later).
#pragma once

#include <windows.h>

#include <vector>

inline constexpr size_t kEdidBlockSize = 128;
inline constexpr int kEdidMaxExtensions = 3;
inline constexpr BYTE kEdidTagCea = 0x02;
inline constexpr BYTE kEdidTagBlockMap = 0xF0;

// One 18-byte detailed timing descriptor, field by field, each widened to 32 bits.
struct DetailedTiming {
    DWORD pixelClock;  // units of 10 kHz
    DWORD horizontalActive;
    DWORD horizontalBlanking;
    DWORD verticalActive;
    DWORD verticalBlanking;
    DWORD horizontalSyncOffset;
    DWORD horizontalSyncWidth;
    DWORD verticalSyncOffset;
    DWORD verticalSyncWidth;
    DWORD horizontalImageSize;  // mm
    DWORD verticalImageSize;    // mm
    DWORD horizontalBorder;
    DWORD verticalBorder;
    DWORD interlaced;           // byte 17 bit 7
    DWORD stereoMode;           // bits 6-5
    DWORD syncType;             // bits 4-3
    DWORD horizontalSyncPositive;  // bit 1
    DWORD verticalSyncPositive;    // bit 2
    DWORD bit0;
};

struct CeaSummary {
    BYTE tag;
    BYTE revision;
    BYTE dtdOffset;   // byte 2: where the detailed timings start
    BYTE capability;  // byte 3: 0x80 underscan, 0x40 basic audio, 0x20 4:4:4, 0x10 4:2:2
};

struct EDIDData {
    BYTE baseBlock[kEdidBlockSize];
    DetailedTiming baseTimings[4];  // descriptor slots at 54, 72, 90, 108; zero when not a timing
    CeaSummary cea;                 // of the last extension parsed
    BYTE videoHeader;
    BYTE videoDescriptorCount;
    BYTE videoDescriptors[31];
    BYTE audioHeader;
    BYTE audioDescriptor[3];        // the first short audio descriptor
    BYTE vendorHeader;
    BYTE vendorPayload[31];
    BYTE speakerHeader;
    BYTE speakerPayload[3];
    std::vector<DetailedTiming> extensionTimings;
};
