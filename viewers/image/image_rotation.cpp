// Turning and mirroring a loaded picture through the component's bitmap operations, and the
// eight EXIF orientations built from them.
#include "image_object.h"

#include <nemar/com_ptr.h>

namespace pictora {

namespace {

using nemar::ComPtr;

// The table of turns per EXIF orientation: the turn (before subtracting the current angle)
// to apply and to undo, and the mirror that follows it.
struct OrientationRow {
    UINT orientation;
    float applyTurn, undoTurn;
    BOOL flipX, flipY;
};

constexpr OrientationRow kOrientations[] = {
    {2, 0, 0, TRUE, FALSE},     {3, 180, -180, FALSE, FALSE}, {4, 0, 0, FALSE, TRUE},
    {5, 90, 90, TRUE, FALSE},   {6, 90, -90, FALSE, FALSE},   {7, 90, 90, FALSE, TRUE},
    {8, -90, 90, FALSE, FALSE},
};

}  // namespace

BOOL CPhotoImage::ReplaceWithBitmap(IBitmapImage* bitmap) {
    auto owned = ComPtr<IBitmapImage>::Adopt(bitmap);
    ComPtr<IImage> image;
    if (FAILED(owned.As(IID_IImage, &image)))
        return FALSE;
    if (m_image)
        m_image->Release();
    m_image = image.Detach();
    if (FAILED(m_image->GetImageInfo(&m_info))) {
        ReleaseImage();
        m_sourceInfo = ImageInfo{};
        return FALSE;
    }
    return TRUE;
}

BOOL CPhotoImage::Rotate(float degrees) {
    if (degrees == 0)
        return TRUE;
    if (!m_image)
        return FALSE;
    ComPtr<IBasicBitmapOps> ops;
    if (FAILED(m_image->QueryInterface(IID_IBasicBitmapOps, ops.OutVoid())))
        return FALSE;
    IBitmapImage* turned = nullptr;
    if (FAILED(ops->Rotate(degrees, InterpolationHintNearestNeighbor, &turned))) {
        if (turned)
            turned->Release();
        return FALSE;
    }
    if (!ReplaceWithBitmap(turned))
        return FALSE;
    m_angle += degrees;
    while (m_angle >= 360)
        m_angle -= 360;
    while (m_angle < 0)
        m_angle += 360;
    ComputeScale();
    return TRUE;
}

BOOL CPhotoImage::Flip(BOOL horizontal, BOOL vertical) {
    if (!m_image)
        return FALSE;
    if (!horizontal && !vertical)
        return TRUE;
    ComPtr<IBasicBitmapOps> ops;
    if (FAILED(m_image->QueryInterface(IID_IBasicBitmapOps, ops.OutVoid())))
        return FALSE;
    IBitmapImage* flipped = nullptr;
    if (FAILED(ops->Flip(horizontal, vertical, &flipped))) {
        if (flipped)
            flipped->Release();
        return FALSE;
    }
    return ReplaceWithBitmap(flipped);
}

// Only objects loaded with their whole metadata block (opening a file) are turned.
BOOL CPhotoImage::ApplyExifOrientation(BOOL apply) {
    if (!m_image)
        return FALSE;
    if (!m_properties || m_propertyCount == 0 || m_propertyBytes == 0)
        return TRUE;
    const BYTE wanted = apply ? 1 : 0;
    if (m_exifApplied == wanted)
        return TRUE;
    for (const OrientationRow& row : kOrientations) {
        if (row.orientation != m_orientation)
            continue;
        if (!Rotate((apply ? row.applyTurn : row.undoTurn) - m_angle))
            return FALSE;
        if (!Flip(row.flipX, row.flipY))
            return FALSE;
        break;
    }
    m_angle = 0;
    m_exifApplied = wanted;
    return TRUE;
}

}  // namespace pictora
