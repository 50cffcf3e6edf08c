// Parsing of EDID blocks that were read already: the base block, the CEA-861 extension and
// its data block collection. Every walk stays inside the 128-byte block it was given, whatever
// the lengths and offsets inside the block claim: a display's EDID is outside input.
#pragma once

#include "device/edid_data.h"

#include <functional>

namespace edid {

// Fills a record from an 18-byte descriptor. False (record untouched) for a display
// descriptor (pixel clock 0); when print is set, the descriptor is written to the debug output.
bool ParseDetailedTiming(const BYTE* descriptor, DetailedTiming* timing, bool print);

// Copies the base block into data, parses its four descriptor slots and returns byte 126,
// the number of extensions the display announces.
int ParseBaseBlock(const BYTE* block, EDIDData* data, bool print);

// Reads an extension into data: the summary, the data blocks the set keeps, and the detailed
// timings after the data block collection (appended to data->extensionTimings).
void ParseExtension(const BYTE* block, EDIDData* data, bool print);

// Calls visit(offset of the header in the block, header, payload length) for each data block
// of a CEA extension, from byte 4 up to its detailed-timing offset. A block whose payload would
// run past the end of the 128 bytes ends the walk. Returns the offset where the walk ended.
size_t WalkDataBlocks(const BYTE* block,
                      const std::function<void(size_t offset, BYTE header, size_t length)>& visit);

// Number of bytes 1..127 of a block map that name an extension tag (0x01, 0x02, 0x20, 0x30,
// 0x40, 0x50).
int CountExtensions(const BYTE* blockMap);

// Offset of the HDMI vendor-specific data block (OUI 00-0C-03, total length above 5) within
// the block, or 0.
size_t FindHdmiVendorBlock(const BYTE* block);

}  // namespace edid
