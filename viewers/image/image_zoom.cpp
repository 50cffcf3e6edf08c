// Zoomed drawing: the destination and source rectangles for a zoom and a pan position, with
// the pan position kept inside the picture (or inside the half of a half view). The source is
// given to the component in 0.01 mm with its y axis running up from the picture's bottom edge.
// All conversions to integers truncate toward zero, as the figures of the viewer's layout
// expect (a 400 x 300 picture at zoom 1 shows pixels 0 to 399 wide).
#include "image_object.h"

namespace pictora {

BOOL CImage::DrawZoom(HDC dc, const RECT* dst, int* x, int* y, double zoom) {
    if (zoom <= 0 || !dst || !x || !y || !m_image)
        return FALSE;
    const double kx = m_hmPerPixelX, ky = m_hmPerPixelY;
    const UINT W = m_info.Width, H = m_info.Height;
    const LONG dstW = dst->right - dst->left, dstH = dst->bottom - dst->top;
    const LONG fw = LONG(W * kx), fh = LONG(H * ky);
    LONG vw = LONG(dstW * (1 / zoom) * kx), vh = LONG(dstH * (1 / zoom) * ky);
    if (vw < 1) vw = 1;
    if (vh < 1) vh = 1;
    RECT out = *dst;
    if (vw > fw) {
        *x = 0;
        vw = fw;
        const double drawn = W * zoom;
        out.left = dst->left - LONG((dstW - drawn) * -0.5);
        out.right = LONG(out.left + drawn);
    }
    if (vh > fh) {
        *y = 0;
        vh = fh;
        const double drawn = H * zoom;
        out.top = dst->top + LONG((dstH - drawn) * 0.5);
        out.bottom = LONG(out.top + drawn);
    }
    RECT source;
    source.left = LONG(*x * kx);
    source.right = source.left + vw;
    source.bottom = LONG((double(H) - *y) * ky);
    source.top = source.bottom - vh;
    if (source.left < 0) {
        source.left = 0, source.right = vw, *x = 0;
    } else if (source.right > fw) {
        source.left = fw - vw, source.right = fw, *x = int(source.left / kx);
    }
    if (source.top < 0) {
        source.top = 0, source.bottom = vh, *y = int(H) - int(vh / ky);
    } else if (source.bottom > fh) {
        source.top = fh - vh, source.bottom = fh, *y = 0;
    }
    m_shownRect = RECT{*x, *y, *x + LONG(vw / kx), *y + LONG(vh / ky)};
    return SUCCEEDED(m_image->Draw(dc, &out, &source));
}

// A half view zooms within its half. A narrow half is centred by its own drawn width: the
// device centred it by the whole picture's width without the destination's offset, which drew
// the half stretched and shifted.
BOOL CPhotoImage::DrawZoom(HDC dc, const RECT* dst, int* x, int* y, double zoom) {
    if (m_halfView == 0)
        return CImage::DrawZoom(dc, dst, x, y, zoom);
    if (zoom <= 0 || !dst || !x || !y || !m_image || zoom < 1.0)
        return FALSE;
    const double kx = m_hmPerPixelX, ky = m_hmPerPixelY;
    const bool sideways = m_angle == 90 || m_angle == 270;
    const LONG fw = LONG(m_info.Width * kx), fh = LONG(m_info.Height * ky);
    LONG hw = sideways ? fw : fw / 2, hh = sideways ? fh / 2 : fh;
    if (hw < 1) hw = 1;
    if (hh < 1) hh = 1;
    const LONG dstW = dst->right - dst->left, dstH = dst->bottom - dst->top;
    LONG vw = LONG(dstW * (1 / zoom) * kx), vh = LONG(dstH * (1 / zoom) * ky);
    if (vw < 1) vw = 1;
    if (vh < 1) vh = 1;
    RECT out = *dst;
    if (vw > hw) {
        *x = 0;
        vw = hw;
        const double drawn = GetWidth() * zoom;
        out.left = dst->left + LONG((dstW - drawn) * 0.5);
        out.right = LONG(out.left + drawn);
    }
    if (vh > hh) {
        *y = 0;
        vh = hh;
        const double drawn = GetHeight() * zoom;
        out.top = dst->top + LONG((dstH - drawn) * 0.5);
        out.bottom = LONG(out.top + drawn);
    }
    RECT source;
    source.left = LONG(*x * kx);
    source.right = source.left + vw;
    source.bottom = LONG(hh - *y * ky);
    source.top = source.bottom - vh;
    if (source.left < 0) {
        source.left = 0, source.right = vw, *x = 0;
    } else if (source.right > hw) {
        source.left = hw - vw, source.right = hw, *x = int(source.left / kx);
    }
    if (source.top < 0) {
        source.top = 0, source.bottom = vh, *y = int((hh - vh) / ky);
    } else if (source.bottom > hh) {
        source.top = hh - vh, source.bottom = hh, *y = 0;
    }
    // Into the half: the right half at angles 0 (second) and 180 (first); the upper half of
    // the upward axis at 90 (first) and 270 (second).
    const bool first = m_halfView == 1;
    if ((m_angle == 0 && !first) || (m_angle == 180 && first)) {
        source.left += hw;
        source.right += hw;
    } else if ((m_angle == 90 && first) || (m_angle == 270 && !first)) {
        source.top += hh;
        source.bottom += hh;
    }
    m_shownRect = RECT{*x, *y, *x + LONG(vw / kx), *y + LONG(vh / ky)};
    return SUCCEEDED(m_image->Draw(dc, &out, &source));
}

}  // namespace pictora
