// What the USB screen draws: the connected picture (on every paint), the busy line (on each
// tick of its timer) and the end picture (drawn once at start into an 800 x 480 bitmap and
// copied to the window when the host has gone). Missing artwork is left out.
#pragma once

#include "tether_session.h"

#include <windows.h>

#include <nemar/gdi_owners.h>

namespace tethermode {

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 480;

class TetherScreen {
public:
    // Loads the artwork; the end picture depends on the model.
    void Load(HINSTANCE instance, DWORD productId);
    // Draws the end picture into its bitmap, compatible with dc.
    void PrepareEndPicture(HDC dc);

    void PaintConnected(HDC dc) const;
    void PaintBusyLine(HDC dc, const BusyLine& line) const;
    void CopyEndPicture(HDC dc) const;

private:
    void DrawEndPicture(HDC dc) const;

    HINSTANCE m_instance = nullptr;
    DWORD m_productId = 0;
    nemar::UniqueBitmap m_connected;
    nemar::UniqueBitmap m_caption;
    nemar::UniqueBitmap m_segment;
    nemar::UniqueBitmap m_endPicture;
};

}  // namespace tethermode
