// Metadata items through libexif. libexif is told to leave the data as the file has it: by
// default it would add the tags the EXIF standard calls mandatory, which the file never held.
#include "properties.h"

#include <libexif/exif-data.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace nemar::imaging {

namespace {

// Bytes of one component of each EXIF format; 0 for formats that are not numbers.
unsigned NumberBytes(ExifFormat format) {
    switch (format) {
    case EXIF_FORMAT_SHORT: case EXIF_FORMAT_SSHORT: return 2;
    case EXIF_FORMAT_LONG: case EXIF_FORMAT_SLONG: case EXIF_FORMAT_RATIONAL:
    case EXIF_FORMAT_SRATIONAL: case EXIF_FORMAT_FLOAT: return 4;
    case EXIF_FORMAT_DOUBLE: return 8;
    default: return 0;
    }
}

// The value turned little-endian: each 2-, 4- or 8-byte number reversed when the file is
// big-endian (a rational is two 4-byte numbers).
std::vector<std::uint8_t> LittleEndianValue(const ExifEntry& entry, ExifByteOrder order) {
    std::vector<std::uint8_t> value(entry.data, entry.data + entry.size);
    const unsigned width = NumberBytes(entry.format);
    if (order == EXIF_BYTE_ORDER_MOTOROLA && width > 1)
        for (std::size_t at = 0; at + width <= value.size(); at += width)
            std::reverse(value.begin() + at, value.begin() + at + width);
    if (entry.format == EXIF_FORMAT_ASCII && (value.empty() || value.back() != 0))
        value.push_back(0);  // a text always carries its terminator
    return value;
}

struct Collector {
    ExifByteOrder order;
    std::vector<Property>* items;
};

void CollectEntry(ExifEntry* entry, void* user) {
    auto* collector = static_cast<Collector*>(user);
    if (!entry->data && entry->size)
        return;
    collector->items->push_back(Property{PROPID(entry->tag), WORD(entry->format),
                                         LittleEndianValue(*entry, collector->order)});
}

struct ExifDataReleaser {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

}  // namespace

std::vector<Property> ReadProperties(Bytes file, const GUID& format) {
    std::vector<Property> items;
    std::unique_ptr<ExifData, ExifDataReleaser> data(exif_data_new());
    if (!data)
        return items;
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    if (format == ImageFormatJPEG) {
        exif_data_load_data(data.get(), file.data(), unsigned(file.size()));
    } else if (format == ImageFormatTIFF) {
        // A TIFF file is what an EXIF block holds after its six-byte "Exif\0\0" header.
        std::vector<std::uint8_t> block(6 + file.size());
        std::memcpy(block.data(), "Exif\0\0", 6);
        std::memcpy(block.data() + 6, file.data(), file.size());
        exif_data_load_data(data.get(), block.data(), unsigned(block.size()));
    } else {
        return items;
    }
    Collector collector{exif_data_get_byte_order(data.get()), &items};
    for (ExifIfd ifd : {EXIF_IFD_0, EXIF_IFD_EXIF, EXIF_IFD_GPS, EXIF_IFD_INTEROPERABILITY})
        if (data->ifd[ifd])
            exif_content_foreach_entry(data->ifd[ifd], CollectEntry, &collector);
    return items;
}

UINT PropertyBlockBytes(const std::vector<Property>& items) {
    std::size_t bytes = items.size() * sizeof(PropertyItem);
    for (const Property& item : items)
        bytes += item.value.size();
    return UINT(bytes);
}

bool WritePropertyBlock(const std::vector<Property>& items, UINT bytes, UINT count,
                        PropertyItem* out) {
    if (!out || count != items.size() || bytes != PropertyBlockBytes(items))
        return false;
    auto* values = reinterpret_cast<std::uint8_t*>(out + items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        out[i] = PropertyItem{items[i].id, ULONG(items[i].value.size()), items[i].type,
                              items[i].value.empty() ? nullptr : values};
        std::memcpy(values, items[i].value.data(), items[i].value.size());
        values += items[i].value.size();
    }
    return true;
}

bool WritePropertyItem(const Property& item, UINT size, PropertyItem* out) {
    if (!out || size != sizeof(PropertyItem) + item.value.size())
        return false;
    auto* value = reinterpret_cast<std::uint8_t*>(out + 1);
    *out = PropertyItem{item.id, ULONG(item.value.size()), item.type, value};
    std::memcpy(value, item.value.data(), item.value.size());
    return true;
}

}  // namespace nemar::imaging
