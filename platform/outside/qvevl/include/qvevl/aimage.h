// QvEvl.dll's picture (folder: platform/outside/qvevl): a 16-bit (RGB 565) or 24-bit (BGR)
// pixel block with an optional alpha plane and a picture alpha, which the widgets paint with
// and the tools draw into.
//
// Memory form, fixed because the tools and the page decoder reach the pixels themselves
// (`GetImageData`): rows are stored bottom-up as in a device-independent bitmap, each padded to
// a multiple of 4 bytes; a 24-bit pixel is three bytes blue, green, red; a 16-bit pixel is one
// little-endian word (red << 11 | green << 5 | blue). The alpha plane, when there is one, is
// width x height bytes top-down. Colours given to the calls are 0x00RRGGBB words.
#pragma once

#include <windef.h>

#include <vector>

class AImage {
public:
    // A picture that is not valid (IsValid false).
    AImage();
    // A new picture of this size and depth (16 or 24), cleared to black, alpha 255.
    AImage(int width, int height, int bpp);
    // A picture over caller-owned pixel memory in the form above (rows bottom-up,
    // strideBytes apart); the memory must outlive the picture.
    AImage(int width, int height, int bpp, void* bits, int strideBytes);
    // Reads a ".bmp" (24 or 32 bits; a 32-bit file's fourth byte becomes the alpha plane) or
    // a ".mmo" (a PNG stream) file, converted to the target depth when one is set, with the
    // picture alpha `alpha`. `flags` is kept for the tools' calls and selects nothing. A file
    // that is missing, damaged or of another form gives a picture that is not valid.
    AImage(const WCHAR* path, int flags, int alpha);
    // A deep copy: pixels, alpha plane and picture alpha (always in memory of its own).
    AImage(const AImage& other);
    AImage& operator=(const AImage&) = delete;
    virtual ~AImage();

    // The colour that AlphaBlt leaves out (0xFF00FF in the tools); kNoColorMask for none.
    static constexpr DWORD kNoColorMask = 0xFFFFFFFF;
    static void SetColorMask(DWORD rgb);
    static DWORD GetColorMask();
    // The depth that loaded pictures (files, containers) are converted to; 0 keeps their own.
    static void SetTargetBpp(int bpp);
    static int GetTargetBpp();

    bool IsValid() const { return m_bits != nullptr; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBpp() const { return m_bpp; }
    int GetStride() const { return m_stride; }
    // Address of pixel x, y (y from the top), or null outside the picture. The caller may
    // write through it.
    BYTE* GetImageData(int x, int y) const;

    int GetAlpha() const { return m_alpha; }
    void SetAlpha(int alpha);
    bool HasAlphaChannel() const { return !m_alphaPlane.empty(); }
    // The alpha byte of pixel x, y, or null without an alpha plane or outside the picture.
    BYTE* GetAlphaData(int x, int y) const;
    // Gives the picture an alpha plane (width x height bytes, top-down); false on a wrong size.
    bool SetAlphaChannel(std::vector<BYTE> plane);

    DWORD GetPixel(int x, int y) const;  // 0x00RRGGBB; 0 outside
    void SetPixel(int x, int y, DWORD rgb);
    void Clear(DWORD rgb);
    // Fills the part of the rectangle inside the picture, blended with `alpha` (255 paints).
    void FillRect(int x, int y, int width, int height, DWORD rgb, int alpha = 255);
    // Draws width x height pixels of `source` from sx, sy at x, y of this picture, clipped to
    // both: pixels of the colour mask are left out, the others blended with the source's alpha
    // plane times `alpha` (-1: the source's picture alpha). False when nothing could be drawn
    // (no source, an invalid picture, or nothing inside both).
    BOOL AlphaBlt(int x, int y, int width, int height, const AImage* source, int sx, int sy,
                  int alpha = -1);

    // New pictures owned by the caller (delete), or null when they cannot be made:
    // Resample to a size (area average down, bilinear up; `quality` is kept for the tools'
    // calls), Rotate by 90, -90 (270) or 180 degrees. ChangeBpp returns this picture itself
    // when it already has that depth, else a converted copy.
    AImage* Resample(int width, int height, int quality = 1) const;
    AImage* Rotate(int degrees) const;
    AImage* ChangeBpp(int bpp);

    // Writes the picture: a standard 24-bit BMP for a ".bmp" name, a PNG stream for ".mmo"
    // (any other name too). False when the picture is not valid or the file cannot be written.
    BOOL SaveAsMMO(const WCHAR* path) const;

private:
    void Allocate(int width, int height, int bpp);
    // Pixel x, y for the library's own reading: unlike GetImageData it keeps what is known of
    // the picture's colours.
    const BYTE* Row(int x, int y) const;
    // Whether any pixel has this colour; remembered until the pixels may have changed (any
    // writing call, or GetImageData), since skin pictures are drawn many times, written once.
    bool HoldsColour(DWORD rgb) const;

    int m_width = 0;
    int m_height = 0;
    int m_bpp = 0;
    int m_stride = 0;
    int m_alpha = 255;
    BYTE* m_bits = nullptr;  // the first byte of the bottom row
    std::vector<BYTE> m_ownBits;
    std::vector<BYTE> m_alphaPlane;
    enum class Known { Nothing, Holds, HoldsNot };
    mutable Known m_holdsColour = Known::Nothing;
    mutable DWORD m_checkedColour = 0;
};
