// AlbumArt: the playing file's picture, decoded once through the imaging component and kept
// already scaled as two images: 263 x 263 for the main screen's large album-art area and
// 204 x 204 for small areas. The picture is stretched to the squares; its aspect is not kept.
// GUI thread only; needs the process's imaging factory (device/imaging_factory.h).
#pragma once

#include "album_art_image.h"

#include <imagingapi.h>

namespace tunora {

class AlbumArt final : public AlbumArtImage {
public:
    static constexpr UINT kLargeSide = 263;
    static constexpr UINT kSmallSide = 204;

    AlbumArt() = default;
    ~AlbumArt() override;
    AlbumArt(const AlbumArt&) = delete;
    AlbumArt& operator=(const AlbumArt&) = delete;

    // Decode and scale; true when at least the large image exists. Without a factory, or for
    // data the component cannot decode, both images stay empty.
    bool LoadFromFile(const WCHAR* path) override;
    bool LoadFromMemory(const void* data, UINT size) override;
    void Release() override;

    // The small image when the destination is less than 210 wide and 270 high and there is
    // one, else the large one; true when the image drew (S_OK), false without an image.
    bool Draw(HDC dc, const RECT* destination, const RECT* source);

    IImage* Large() const { return m_large; }
    IImage* Small() const { return m_small; }

private:
    bool Scale(IImage* source);

    IImage* m_large = nullptr;
    IImage* m_small = nullptr;
};

}  // namespace tunora
