// The picture objects' data, sizes, half views and plain drawing, and FitSize.
#include "image_object.h"

#include "device/imaging_factory.h"

#include <cstdlib>

namespace pictora {

CImage::~CImage() {
    ReleaseImage();
}

void CImage::ReleaseImage() {
    if (m_image) {
        m_image->Release();
        m_image = nullptr;
    }
    m_info = ImageInfo{};
    m_hmPerPixelX = m_hmPerPixelY = 0;
}

void CImage::ComputeScale() {
    m_hmPerPixelX = m_info.Xdpi > 0 ? 2540.0 / m_info.Xdpi : 0;
    m_hmPerPixelY = m_info.Ydpi > 0 ? 2540.0 / m_info.Ydpi : 0;
}

BOOL CImage::Adopt(IImage* image) {
    ReleaseImage();
    m_image = image;
    if (!m_image)
        return FALSE;
    if (FAILED(m_image->GetImageInfo(&m_info))) {
        ReleaseImage();
        return FALSE;
    }
    ComputeScale();
    return TRUE;
}

BOOL CImage::Draw(HDC dc, const RECT* dst) {
    if (!m_image || !dst)
        return FALSE;
    return SUCCEEDED(m_image->Draw(dc, dst, nullptr));
}

BOOL CImage::GetShownRect(RECT* out) const {
    if (!out)
        return FALSE;
    *out = m_shownRect;
    return TRUE;
}

// Modes: 0 measure only (the scale at which the source covers the box, box unchanged); 3 fit
// inside the box keeping the aspect ratio, enlarging small sources; 1 fit to the width, never
// enlarging; 2 and any other value fit to the height, never enlarging. Sizes are divided in
// floating point and truncated; double keeps 4000 x 3000 in 87 x 57 at exactly 76 wide.
float CImage::FitSize(UINT srcW, UINT srcH, UINT* w, UINT* h, int mode) {
    if (!w || !h)
        return 0;
    if (mode == 0) {
        if (srcW == 0 || srcH == 0)
            return 0;
        double sx = double(*w) / srcW, sy = double(*h) / srcH;
        return float(sx > sy ? sx : sy);
    }
    if (*w == 0 || *h == 0 || srcW == 0 || srcH == 0) {
        *w = srcW;
        *h = srcH;
        return 1.0f;
    }
    const double sw = srcW, sh = srcH, bw = *w, bh = *h;
    if (mode == 3) {
        if (srcW > *w && srcH > *h) {
            double rw = sw / bw, rh = sh / bh;
            if (rw >= rh)
                *h = UINT(sh / rw);
            else
                *w = UINT(sw / rh);
        } else if (srcW > *w) {
            *h = UINT(bw * sh / sw);
        } else if (srcH > *h) {
            *w = UINT(bh * sw / sh);
        } else if (sw / sh > bw / bh) {
            *h = UINT(bw * sh / sw);
        } else {
            *w = UINT(bh * sw / sh);
        }
    } else if (mode == 1) {
        if (srcW > *w)
            *h = UINT(bw * sh / sw);
        else
            *w = srcW, *h = srcH;
    } else {
        if (srcH > *h)
            *w = UINT(bh * sw / sh);
        else
            *w = srcW, *h = srcH;
    }
    return float(double(*w) / sw);
}

CPhotoImage::~CPhotoImage() {
    Reset();
}

void CPhotoImage::Reset() {
    ReleaseImage();
    std::free(m_properties);
    m_properties = nullptr;
    m_propertyCount = m_propertyBytes = 0;
    m_sourceInfo = ImageInfo{};
    m_shownRect = RECT{};
    m_angle = 0;
    m_exifApplied = 0;
}

// Which half is shown turns with the picture, so the same half of the file stays selected.
UINT CPhotoImage::GetWidth() const {
    if (m_halfView == 0 || m_angle == 90 || m_angle == 270)
        return m_info.Width;
    return m_info.Width / 2;
}

UINT CPhotoImage::GetHeight() const {
    if (m_halfView == 0 || m_angle == 0 || m_angle == 180)
        return m_info.Height;
    return m_info.Height / 2;
}

RECT CPhotoImage::HalfSource() const {
    const LONG fw = LONG(m_info.Width * m_hmPerPixelX), fh = LONG(m_info.Height * m_hmPerPixelY);
    const bool first = m_halfView == 1;
    if (m_angle == 90 || m_angle == 270) {
        // The top of the picture is the upper half of the upward axis.
        const bool upper = (m_angle == 90) == first;
        return upper ? RECT{0, fh / 2, fw, fh} : RECT{0, 0, fw, fh / 2};
    }
    const bool left = (m_angle == 0) == first;
    return left ? RECT{0, 0, fw / 2, fh} : RECT{fw / 2, 0, fw, fh};
}

BOOL CPhotoImage::Draw(HDC dc, const RECT* dst) {
    if (m_halfView == 0)
        return CImage::Draw(dc, dst);
    if (!m_image || !dst)
        return FALSE;
    RECT source = HalfSource();
    return SUCCEEDED(m_image->Draw(dc, dst, &source));
}

}  // namespace pictora
