// The thumbnail browser's bitmaps from the viewer's resources: the folder, failed and pending
// icons (87 x 57), the row separator strip (300 x 13), the scroll track (8 x 270) and the
// header's folder image (33 x 28).
#pragma once

#include "uikit/ui_records.h"

#include <nemar/gdi_owners.h>
#include <windows.h>

namespace pictora {

inline constexpr UINT kBitmapBrowserHeader = 149;
inline constexpr UINT kBitmapFolderIcon = 150;
inline constexpr UINT kBitmapFailedIcon = 151;
inline constexpr UINT kBitmapRowStrip = 152;
inline constexpr UINT kBitmapPendingIcon = 154;
inline constexpr UINT kBitmapScrollTrack = 155;

struct ThumbnailIcons {
    void Load(HINSTANCE instance) {
        folder.reset(LoadBitmapW(instance, MAKEINTRESOURCEW(kBitmapFolderIcon)));
        failed.reset(LoadBitmapW(instance, MAKEINTRESOURCEW(kBitmapFailedIcon)));
        pending.reset(LoadBitmapW(instance, MAKEINTRESOURCEW(kBitmapPendingIcon)));
        strip.reset(LoadBitmapW(instance, MAKEINTRESOURCEW(kBitmapRowStrip)));
        track.reset(LoadBitmapW(instance, MAKEINTRESOURCEW(kBitmapScrollTrack)));
        header.reset(LoadBitmapW(instance, MAKEINTRESOURCEW(kBitmapBrowserHeader)));
        headerBitmap = {kBitmapBrowserHeader, header.get(), nullptr, nullptr};
    }
    UIIMAGE HeaderImage() { return {&headerBitmap, 0, 0, 33, 28, SRCCOPY, kUiNoColor, 0, 0}; }

    nemar::UniqueBitmap folder, failed, pending, strip, track, header;
    UIBITMAP headerBitmap{};
};

}  // namespace pictora
