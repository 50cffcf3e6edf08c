// The text of the viewer's EXIF information page: eight lines about the file and the bitmap,
// then one line for each of 53 EXIF and TIFF tags the picture carries, each a label and a value
// of at most 50 characters (values begin ": "). The viewer's CViewer::BuildExifLines fills its
// page through BuildExifLines with its current picture and list item.
#pragma once

#include "image_object.h"

namespace pictora {

inline constexpr int kExifLines = 61;
inline constexpr int kExifTextChars = 50;

struct ExifPage {
    WCHAR labels[kExifLines][kExifTextChars];
    WCHAR values[kExifLines][kExifTextChars];
    int firstLine;
    int lineCount;
};

// Clears the page; false when the picture holds no image. Otherwise the fixed lines from the
// item's name, the picture's file size, flag word (the list's type word) and facts, and the tag
// lines from its metadata block, labels from `labels` (entry k for line k); true.
// Bits per pixel of the pixel formats the information texts name; 0 for any other format.
int PixelFormatBits(PixelFormat format);

bool BuildExifLines(const CPhotoImage* picture, const WCHAR* itemName, DWORD itemFlags,
                    const WCHAR (*labels)[kExifTextChars], ExifPage* page);

}  // namespace pictora
