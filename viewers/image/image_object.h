// The image viewer's picture objects: CImage holds a picture decoded by the imaging component
// with its facts and the part last shown; CPhotoImage adds what a picture loaded from a file
// carries (the file's own facts, the turn applied since loading, the half view, the file size,
// the metadata items and the EXIF orientation). The loaders, the zoomed drawing, the turns and
// the copies live in files of their own (image_loading, image_zoom, image_rotation,
// image_copies, mpo_loader); this file holds the data, the sizes and plain drawing.
#pragma once

#include <imagingapi.h>
#include <windef.h>

namespace pictora {

class CImage {
public:
    CImage() = default;
    virtual ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // The whole picture scaled into dst; FALSE for an empty object or a failed draw.
    virtual BOOL Draw(HDC dc, const RECT* dst);
    // The part the zoom (device pixels per picture pixel) and the pan position (*x, *y, the
    // picture pixel at dst's top-left, corrected to stay inside the picture) select.
    virtual BOOL DrawZoom(HDC dc, const RECT* dst, int* x, int* y, double zoom);
    virtual UINT GetWidth() const { return m_info.Width; }
    virtual UINT GetHeight() const { return m_info.Height; }

    // The part of the picture the last DrawZoom showed; FALSE for a null out.
    BOOL GetShownRect(RECT* out) const;
    bool IsEmpty() const { return m_image == nullptr; }

    // Fits the box *w x *h to a source of srcW x srcH and returns the scale (see the modes in
    // image_object.cpp); 0 for null pointers.
    static float FitSize(UINT srcW, UINT srcH, UINT* w, UINT* h, int mode);

    // Takes over the reference of `image` and reads its facts; FALSE (object empty) when the
    // facts cannot be read.
    BOOL Adopt(IImage* image);

    IImage* m_image = nullptr;  // one reference owned; null when empty
    ImageInfo m_info{};         // facts of the picture now held
    RECT m_shownRect{};         // picture pixels the last zoomed draw showed
    double m_hmPerPixelX = 0;   // 0.01 mm per pixel: 2540 / dpi
    double m_hmPerPixelY = 0;

protected:
    // Releases the picture and zeroes its facts and scale factors.
    void ReleaseImage();
    void ComputeScale();
};

class CPhotoImage : public CImage {
public:
    CPhotoImage() = default;
    ~CPhotoImage() override;

    BOOL Draw(HDC dc, const RECT* dst) override;
    BOOL DrawZoom(HDC dc, const RECT* dst, int* x, int* y, double zoom) override;
    UINT GetWidth() const override;
    UINT GetHeight() const override;

    // Empties the object; the half view, the file size and the orientation stay.
    void Reset();

    // Loading (image_loading.cpp). kind: 0 a picture file, 1 a raw camera file's preview,
    // 3 an MPO stereo pair side by side, 4 an MPO file's first view.
    BOOL Load(const WCHAR* path, int kind, UINT w, UINT h, BYTE fit, BYTE allProperties);
    BOOL LoadForView(const WCHAR* path, int kind, UINT w, UINT h, BYTE exifFirst,
                     BYTE autoRotate, BYTE stretch);
    BOOL ReadExif(IStream* stream, BOOL allProperties);

    // Turning (image_rotation.cpp).
    BOOL Rotate(float degrees);
    BOOL Flip(BOOL horizontal, BOOL vertical);
    BOOL ApplyExifOrientation(BOOL apply);

    ImageInfo m_sourceInfo{};  // facts of the file's picture before scaling
    float m_angle = 0;         // turn since loading: 0, 90, 180 or 270
    BYTE m_exifApplied = 0;
    int m_halfView = 0;        // 0 whole, 1 first half, 2 second half
    UINT m_fileSize = 0;
    PropertyItem* m_properties = nullptr;  // one malloc block, owned
    UINT m_propertyCount = 0;
    UINT m_propertyBytes = 0;
    UINT m_orientation = 1;  // EXIF orientation 1..8

    // The half's source rectangle in 0.01 mm (y up from the bottom edge) for Draw, by the
    // half view and the angle.
    RECT HalfSource() const;

private:
    // Replaces the picture by `bitmap`'s image (consumed) and reads its facts: the common end
    // of Rotate and Flip. FALSE leaves the object empty when the facts cannot be read.
    BOOL ReplaceWithBitmap(IBitmapImage* bitmap);
};

}  // namespace pictora
