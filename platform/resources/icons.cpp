// Icons: LoadIcon, LoadImage(IMAGE_ICON), DrawIcon(Ex) and DestroyIcon. An icon is kept as a premultiplied 32-bit picture: the AND mask of older
// icon formats becomes alpha, so drawing is one AlphaBlend.
#include "icons.h"

#include "dib_loading.h"
#include "module_table.h"

#include "gdi/dib_extent.h"
#include "kernel/guarded_call.h"

#include <nemar/trace.h>

#include <windows.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

// Loads icons from a module's icon groups, keeps them in one process-wide table and draws them. A
// load finds the group, picks its best entry, finds the image that entry names, and converts it to
// a premultiplied picture whose address becomes the handle. The table owns every icon; its mutex
// guards both the handles and the cache of shared icons. Drawing looks the handle up and blends
// the picture, and DestroyIcon removes icons that are not shared.
NEMAR_TRACE_CHANNEL(resources);

namespace nemar::resources {

namespace {

constexpr int kDefaultIconSize = 32;

struct Icon {
    HBITMAP picture = nullptr;  // 32-bit premultiplied DIB section
    int width = 0;
    int height = 0;
    // Set for icons that DestroyIcon must leave in the table.
    bool shared = false;
    // The icon owns its picture. The blank system icon has none.
    ~Icon() {
        if (picture)
            DeleteObject(picture);
    }
};

// The first map owns the icons, keyed by their own address. The second maps module and name to a
// handle of the first; its handles stay valid because shared icons are not erased.
struct IconTable {
    std::mutex mutex;
    std::map<HICON, std::unique_ptr<Icon>> icons;
    std::map<std::pair<const void*, std::u16string>, HICON> shared;  // LoadIcon's, by name
};

IconTable& Icons() {
    // Allocated once and not deleted, so the table can still be used while static objects are
    // being destroyed.
    static IconTable* table = new IconTable;
    return *table;
}

HICON Insert(std::unique_ptr<Icon> icon) {
    // The handle has to be taken before the move, which leaves the pointer null.
    auto handle = reinterpret_cast<HICON>(icon.get());
    IconTable& table = Icons();
    std::lock_guard lock(table.mutex);
    table.icons.emplace(handle, std::move(icon));
    return handle;
}

// One entry of an icon group directory (14 bytes).
struct GroupEntry {
    int width, height, bitCount;
    WORD id;
};

std::vector<GroupEntry> ReadGroup(const ResourceEntry& group) {
    std::vector<GroupEntry> entries;
    const std::uint8_t* d = group.data;
    if (group.size < 6)
        return entries;
    std::size_t count = d[4] | (d[5] << 8);
    // Stops at the first entry that does not fit, whatever the count says. A 34-byte group that
    // claims 5 entries gives 2, since 6 + 2 * 14 = 34.
    for (std::size_t i = 0; i < count && 6 + (i + 1) * 14 <= group.size; ++i) {
        const std::uint8_t* e = d + 6 + i * 14;
        GroupEntry entry;
        // One byte cannot hold 256, so the format writes it as 0.
        entry.width = e[0] ? e[0] : 256;
        entry.height = e[1] ? e[1] : 256;
        entry.bitCount = e[6] | (e[7] << 8);
        entry.id = static_cast<WORD>(e[12] | (e[13] << 8));
        entries.push_back(entry);
    }
    return entries;
}

// The entry closest to the size asked for, the deepest colours among equals.
const GroupEntry* BestEntry(const std::vector<GroupEntry>& entries, int width, int height) {
    const GroupEntry* best = nullptr;
    long bestScore = 0;
    for (const GroupEntry& e : entries) {
        // A pixel of size difference costs 64, more than a depth of up to 32 can win back. Asked
        // for 32x32, a 32x32 entry scores 8 at 8 bits and 32 at 32 bits, while 16x16 at 32 bits
        // scores -32 * 64 + 32 = -2016. On a tie the earlier entry stays.
        long score = -(std::labs(e.width - width) + std::labs(e.height - height)) * 64L +
                     e.bitCount;
        if (!best || score > bestScore) {
            best = &e;
            bestScore = score;
        }
    }
    return best;
}

// An icon image (BITMAPINFOHEADER of twice the height: the colours, then the AND mask) as a
// premultiplied 32-bit DIB section.
std::unique_ptr<Icon> IconFromImage(const ResourceEntry& image) {
    if (image.size >= 8 && std::memcmp(image.data, "\x89PNG", 4) == 0) {
        NEMAR_FIXME("PNG icon images are not provided");
        return nullptr;
    }
    if (image.size < sizeof(BITMAPINFOHEADER))
        return nullptr;
    BITMAPINFOHEADER header;
    std::memcpy(&header, image.data, sizeof header);
    // A height of 1 is refused because its half would be 0. The upper limits keep the picture
    // within 256x256, so the products below stay small.
    if (header.biWidth <= 0 || header.biHeight <= 1 || header.biWidth > 256 ||
        header.biHeight > 512)
        return nullptr;
    int width = header.biWidth, height = header.biHeight / 2;
    // The colour part is an ordinary bottom-up DIB of half the height.
    std::vector<std::uint8_t> colorInfo(image.data, image.data + image.size);
    auto* colorHeader = reinterpret_cast<BITMAPINFOHEADER*>(colorInfo.data());
    // The halved height makes the extent cover the colours alone. The stored image size may
    // describe colours and mask together, so it is cleared. This is done on a copy, as the
    // resource bytes are const.
    colorHeader->biHeight = height;
    colorHeader->biSizeImage = 0;
    std::optional<gdi::DibExtent> extent = gdi::ReadDibExtent(
        reinterpret_cast<const BITMAPINFO*>(colorInfo.data()), colorInfo.size());
    if (!extent || extent->headerBytes + extent->imageBytes > image.size)
        return nullptr;
    HBITMAP color = BitmapFromPackedDib(colorInfo.data(), colorInfo.size(), true);
    if (!color)
        return nullptr;
    // The AND mask follows the colour bits: 1 bit a pixel, rows padded to 32 bits. Some icons
    // leave it out.
    std::size_t maskStride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    // A 48x48 image at 32 bits with a 40-byte header has its mask at 40 + 9216 = 9256. Each mask
    // row takes 8 bytes, 384 in all, so the mask is used only if the resource holds at least 9640
    // bytes.
    std::size_t maskAt = extent->headerBytes + extent->imageBytes;
    const std::uint8_t* mask =
        maskAt + maskStride * height <= image.size ? image.data + maskAt : nullptr;

    auto icon = std::make_unique<Icon>();
    icon->width = width;
    icon->height = height;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the section top-down, so row y starts at pixels[y * width].
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    icon->picture = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HDC source = CreateCompatibleDC(nullptr);
    if (!icon->picture || !dc || !source) {
        // The colour bitmap is a bare handle and has to be deleted here; the picture goes with the
        // icon object.
        DeleteObject(color);
        DeleteDC(dc);
        DeleteDC(source);
        return nullptr;
    }
    HGDIOBJ oldDest = SelectObject(dc, icon->picture);
    HGDIOBJ oldSource = SelectObject(source, color);
    // The blit turns any source depth into the 32-bit layout that the loops below read.
    BitBlt(dc, 0, 0, width, height, source, 0, 0, SRCCOPY);
    SelectObject(source, oldSource);
    SelectObject(dc, oldDest);
    DeleteDC(source);
    DeleteDC(dc);
    DeleteObject(color);

    auto* pixels = static_cast<std::uint32_t*>(bits);
    bool hasAlpha = false;
    // Some 32-bit images leave their alpha bytes at zero. One nonzero alpha is enough to trust the
    // channel; otherwise the mask decides.
    if (header.biBitCount == 32) {
        for (int i = 0; i < width * height && !hasAlpha; ++i)
            hasAlpha = (pixels[i] >> 24) != 0;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t& p = pixels[y * width + x];
            // Alpha comes from the picture if it has any, else from the mask, else the pixel is
            // opaque.
            std::uint32_t alpha = 0xFF;
            if (hasAlpha) {
                alpha = p >> 24;
            } else if (mask) {
                // The mask is bottom-up like the colours.
                const std::uint8_t* row = mask + (height - 1 - y) * maskStride;
                // The leftmost pixel is the highest bit, and a set bit means transparent. For x =
                // 10 that is byte 1, bit 0x80 >> 2 = 0x20.
                alpha = (row[x >> 3] & (0x80 >> (x & 7))) ? 0 : 0xFF;
            }
            // AlphaBlend expects colours already multiplied by alpha. Adding 127 rounds to the
            // nearest value: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255 leaves a colour
            // unchanged and alpha 0 makes it 0.
            auto scale = [&](std::uint32_t c) { return (c * alpha + 127) / 255; };
            p = (alpha << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) |
                scale(p & 0xFF);
        }
    }
    return icon;
}

HICON LoadIconResource(HINSTANCE instance, LPCWSTR name, LPCWSTR groupType, LPCWSTR imageType,
                       int width, int height) {
    // Holding this pointer keeps the entries alive while the group and the image are read.
    std::shared_ptr<const ResourceDirectory> directory = ModuleDirectory(instance);
    if (!directory)
        return nullptr;
    const ResourceEntry* group = directory->Find(ResourceId::FromArgument(groupType),
                                                 ResourceId::FromArgument(name));
    if (!group) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::vector<GroupEntry> entries = ReadGroup(*group);
    const GroupEntry* best = BestEntry(entries, width, height);
    // The group holds only descriptions; the chosen entry's id names a separate image resource in
    // the same module.
    const ResourceEntry* image =
        best ? directory->Find(ResourceId::FromArgument(imageType),
                               ResourceId::FromArgument(MAKEINTRESOURCE(best->id)))
             : nullptr;
    std::unique_ptr<Icon> icon = image ? IconFromImage(*image) : nullptr;
    // An empty group, a missing image and an image that cannot be converted all end here with the
    // same error.
    if (!icon) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return Insert(std::move(icon));
}

// The platform's own icons and cursors: blank, so that programs that only pass them on (to a
// window class) have a handle.
HICON SystemIcon() {
    // The static initialiser runs once, so every caller gets the same handle.
    static HICON icon = [] {
        auto blank = std::make_unique<Icon>();
        blank->width = blank->height = kDefaultIconSize;
        blank->shared = true;
        return Insert(std::move(blank));
    }();
    return icon;
}

// The pointer is borrowed from the table and is good only until the icon is destroyed; the lock is
// released on return.
Icon* FindIcon(HICON handle) {
    IconTable& table = Icons();
    std::lock_guard lock(table.mutex);
    auto found = table.icons.find(handle);
    return found == table.icons.end() ? nullptr : found->second.get();
}

std::u16string NameKey(LPCWSTR name) {
    // Going through ResourceId gives MAKEINTRESOURCE(5) and "#5" one key, and likewise names that
    // differ only in case.
    ResourceId id = ResourceId::FromArgument(name);
    return id.number ? u"#" + std::u16string(1, static_cast<char16_t>(*id.number)) : id.text;
}

}  // namespace

HICON LoadIconShared(HINSTANCE instance, LPCWSTR name) {
    if (!instance)
        return SystemIcon();
    auto key = std::make_pair(static_cast<const void*>(instance), NameKey(name));
    {
        // This lock must end before the load below, because Insert takes the same mutex and it is
        // not recursive.
        IconTable& table = Icons();
        std::lock_guard lock(table.mutex);
        auto found = table.shared.find(key);
        if (found != table.shared.end())
            return found->second;
    }
    HICON icon = LoadIconResource(instance, name, RT_GROUP_ICON, RT_ICON, kDefaultIconSize,
                                  kDefaultIconSize);
    if (icon) {
        IconTable& table = Icons();
        std::lock_guard lock(table.mutex);
        // The flag is set under the lock that DestroyIcon takes, together with the cache entry, so
        // a cached handle is already protected.
        table.icons[icon]->shared = true;
        table.shared.emplace(key, icon);
    }
    return icon;
}

HICON LoadIconSized(HINSTANCE instance, LPCWSTR name, int width, int height) {
    if (!instance)
        return SystemIcon();
    return LoadIconResource(instance, name, RT_GROUP_ICON, RT_ICON, width, height);
}

}  // namespace nemar::resources

using namespace nemar::resources;

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    return nemar::kernel::Guarded<HICON>(nullptr, [&] { return LoadIconShared(instance, name); });
}

BOOL DestroyIcon(HICON icon) {
    IconTable& table = Icons();
    std::unique_ptr<Icon> doomed;
    {
        std::lock_guard lock(table.mutex);
        auto found = table.icons.find(icon);
        if (found == table.icons.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (found->second->shared)
            return TRUE;  // shared icons live as long as the process
        // The icon is moved out so that its picture is deleted after the lock is released.
        doomed = std::move(found->second);
        table.icons.erase(found);
    }
    return TRUE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON handle, int width, int height, UINT step,
                HBRUSH background, UINT flags) {
    return nemar::kernel::Guarded<BOOL>(FALSE, [&]() -> BOOL {
        Icon* icon = FindIcon(handle);
        if (!icon) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // Zero means the icon's own size here, not a fixed system size.
        if (width == 0)
            width = icon->width;
        if (height == 0)
            height = icon->height;
        // The fill comes first so that it shows through the transparent parts.
        if (background) {
            RECT area{x, y, x + width, y + height};
            FillRect(dc, &area, background);
        }
        // The blank system icon has nothing to blend, which counts as success.
        if (!icon->picture)
            return TRUE;
        HDC source = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(source, icon->picture);
        // A constant alpha of 255 leaves the blending to each pixel's own alpha.
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        BOOL drawn = AlphaBlend(dc, x, y, width, height, source, 0, 0, icon->width, icon->height,
                                blend);
        SelectObject(source, old);
        DeleteDC(source);
        return drawn;
    });
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}
