// LoadBitmap, LoadImage(IMAGE_BITMAP) and SHLoadDIBitmap: bitmap resources of a module and
// .bmp files on device paths.
#include "dib_loading.h"
#include "icons.h"
#include "module_table.h"

#include "kernel/device_path.h"
#include "kernel/guarded_call.h"

#include <nemar/trace.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <vector>

// Turns a module's bitmap resource, or a .bmp file on a device path, into an HBITMAP. The entry
// points run their work inside Guarded and pick one of two loaders: one finds the resource and
// takes its bytes as a packed DIB, the other maps the path to a host file and reads it whole. Both
// hand the bytes and their length to the DIB code, which checks them and builds the bitmap.
// LoadImageW also passes icon requests on to the icon loader. Failures come back as null.
NEMAR_TRACE_CHANNEL(resources);

namespace nemar::resources {

namespace {

// .bmp files larger than any picture the programs show are refused before reading.
constexpr std::streamoff kMaxBmpBytes = 64 << 20;

// Resource bytes carry no BITMAPFILEHEADER, so the one size covers header, colour table and bits.
// A failed lookup has already set the last error.
HBITMAP BitmapResource(HINSTANCE instance, LPCWSTR name, bool dibSection) {
    HRSRC resource = FindResourceW(instance, name, RT_BITMAP);
    if (!resource)
        return nullptr;
    auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, resource)));
    return BitmapFromPackedDib(data, SizeofResource(instance, resource), dibSection);
}

HBITMAP BitmapFile(LPCWSTR path, bool dibSection) {
    std::string hostPath;
    if (DWORD error = MapExistingDevicePath(path, hostPath)) {
        SetLastError(error);
        return nullptr;
    }
    std::ifstream file(hostPath, std::ios::binary | std::ios::ate);
    if (!file) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // The file was opened at its end, so the position is its size, known before memory is taken.
    std::streamoff size = file.tellg();
    // tellg gives -1 on failure, which this test catches along with an empty file. Exactly 64 MiB
    // still passes.
    if (size <= 0 || size > kMaxBmpBytes) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // Without this the read would start at the end and get nothing.
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        SetLastError(ERROR_READ_FAULT);
        return nullptr;
    }
    return BitmapFromBmpFile(bytes.data(), bytes.size(), dibSection);
}

}  // namespace

}  // namespace nemar::resources

using namespace nemar::resources;

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
    return nemar::kernel::Guarded<HBITMAP>(nullptr, [&] {
        return name ? BitmapResource(instance, name, false) : nullptr;
    });
}

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
    return nemar::kernel::Guarded<HANDLE>(nullptr, [&]() -> HANDLE {
        if (!name) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        bool dibSection = flags & LR_CREATEDIBSECTION;
        switch (type) {
        case IMAGE_BITMAP:
            if (flags & LR_LOADFROMFILE)
                return BitmapFile(name, dibSection);
            return BitmapResource(instance, name, dibSection);
        case IMAGE_ICON:
            if (flags & LR_LOADFROMFILE) {
                NEMAR_FIXME("icons from files are not provided");
                SetLastError(ERROR_NOT_SUPPORTED);
                return nullptr;
            }
            // The shared icon is made for 32x32; cx and cy play no part.
            if (flags & LR_SHARED)
                return LoadIconShared(instance, name);
            // A zero cx or cy means 32 here, not the picture's own size.
            return LoadIconSized(instance, name, cx ? cx : 32, cy ? cy : 32);
        case IMAGE_CURSOR:
            NEMAR_FIXME("cursor resources are not provided");
            SetLastError(ERROR_NOT_SUPPORTED);
            return nullptr;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    });
}

HBITMAP SHLoadDIBitmap(LPCWSTR path) {
    return nemar::kernel::Guarded<HBITMAP>(nullptr, [&]() -> HBITMAP {
        if (!path) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        return BitmapFile(path, true);
    });
}
