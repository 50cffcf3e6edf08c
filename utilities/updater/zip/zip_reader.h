// The firmware updater's zip reader: opens a zip held in memory or lying in a file, lists its
// items with cleaned names, attributes and times, and inflates an item piece by piece into the
// caller's buffer. Parsing and inflation are the unzip library's (minizip over zlib); this layer
// gives it its byte source, derives the item information and turns every outcome into one of
// the result codes of "zip/zip_result.h". Zips come from firmware packages, which are outside
// input: a broken or hostile zip gives a result code, never a crash.
#pragma once

#include "zip/zip_result.h"

#include <windows.h>

#include <memory>

class ZipFile;
class ZipSource;
class ZipReader;

// What GetZipItem fills for the caller.
struct ZipEntryInfo {
    int index;                  // the item's index; for index -1 the number of items
    WCHAR name[260];            // the cleaned name ("zip/zip_item_name.h"), NUL-terminated
    DWORD attributes;           // FILE_ATTRIBUTE_* bits ("zip/zip_item_info.h")
    FILETIME accessTime;        // UTC
    FILETIME creationTime;      // UTC
    FILETIME modificationTime;  // UTC
    int compressedSize;         // bytes
    int uncompressedSize;       // bytes
};

// What callers hold: a kind word (1 for a zip reader) and the reader.
inline constexpr DWORD kZipHandleKindReader = 1;
struct ZipHandle {
    DWORD kind;
    ZipReader* reader;
};

// Opening. Each returns the handle, or null with *result set (result may be null). The
// reader's memory of the item in progress and of the last item described starts empty.
//
// A zip that begins at the handle's current position (its directory found from the end of the
// file); the handle stays the caller's. kZipCannotTell when its position cannot be read.
ZipHandle* OpenZipOnHandle(HANDLE file, DWORD* result);
// A zip file on the device, opened for reading (share read, OPEN_EXISTING) and closed with the
// reader. kZipCannotOpen when the file cannot be opened or is not a zip.
ZipHandle* OpenZipFile(LPCWSTR path, DWORD* result);
// A zip in memory: the buffer stays the caller's and must outlive the reader.
ZipHandle* OpenZipMemory(const void* buffer, DWORD length, DWORD* result);
// A zip read through any byte source; the reader owns the source and closes it.
ZipHandle* OpenZipSource(std::unique_ptr<ZipSource> source, DWORD* result);
// A zip that begins at the file's current position and whose directory is found from the end
// of the file. With closeFile the reader closes the file at CloseZip (and on a failed open);
// otherwise the file stays the caller's. kZipCannotTell when the position cannot be read.
ZipHandle* OpenZipOnFile(std::unique_ptr<ZipFile> file, bool closeFile, DWORD* result);

// Describes item `index` (0 to count - 1), or with index -1 gives the number of items in
// info->index with an empty name, attributes 0 and zero times and sizes. An item being
// inflated is closed first. kZipBadArguments for a null handle or info, or an index out of
// range; kZipBadLocalHeader when the item's entry or local header cannot be read, or its sizes
// do not fit 31 bits; kZipBadExtraField when its local extra field cannot be read.
DWORD GetZipItem(ZipHandle* zip, int index, ZipEntryInfo* info);

// Inflates the next part of item `index` into the buffer. kZipMore when the buffer was filled
// and more follows (the caller writes the whole buffer); kZipOk when the item ended with this
// call (the caller writes the rest: the item's size minus what it wrote before). Asking for
// another item closes the one in progress. kZipBadArguments for a null handle or buffer, a
// length of 0 or an index out of range; kZipEncrypted for an encrypted item; kZipBadLocalHeader
// when its local header cannot be read; kZipInflateFailed when the data is corrupt, ends early,
// fails its CRC, or uses a method other than stored or deflated. After any result but
// kZipMore no item is in progress.
DWORD UnzipItemToMemory(ZipHandle* zip, int index, void* buffer, DWORD length);

// Closes the item in progress, the unzip library's handle and the source, and frees the
// reader. kZipBadArguments for null.
DWORD CloseZip(ZipHandle* zip);

// Owning holder for callers that close on every path.
struct ZipCloser {
    void operator()(ZipHandle* zip) const { CloseZip(zip); }
};
using ZipHandlePtr = std::unique_ptr<ZipHandle, ZipCloser>;
