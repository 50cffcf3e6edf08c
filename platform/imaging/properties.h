// A picture's metadata items: the EXIF and TIFF tags of a JPEG's APP1 block or of a TIFF
// file's directories (the main one, EXIF, GPS and interoperability; not the thumbnail's), read
// through libexif, with values turned little-endian. And the PropertyItem block layout in which
// the decoder hands them out.
#pragma once

#include "codec.h"

#include <vector>

namespace nemar::imaging {

struct Property {
    PROPID id;
    WORD type;
    std::vector<std::uint8_t> value;
};

// The items in file order; empty when the file has none or they cannot be parsed.
std::vector<Property> ReadProperties(Bytes file, const GUID& format);

// Bytes of the block of all items: the records, then every value.
UINT PropertyBlockBytes(const std::vector<Property>& items);
// Writes the block; false when `bytes` or `count` are not the block's.
bool WritePropertyBlock(const std::vector<Property>& items, UINT bytes, UINT count,
                        PropertyItem* out);
// Writes one item and its value behind it into `size` bytes; false when size is not
// sizeof(PropertyItem) + the value's length.
bool WritePropertyItem(const Property& item, UINT size, PropertyItem* out);

}  // namespace nemar::imaging
