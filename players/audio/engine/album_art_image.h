// What the now-playing object needs of the album-art image: load a picture from a file or
// from a tag's bytes, and let it go. The album art itself (two scaled images drawn by the main
// screen) implements it over the imaging component.
#pragma once

#include <windows.h>

namespace tunora {

class AlbumArtImage {
public:
    virtual ~AlbumArtImage() = default;
    // True when the picture was decoded and is held.
    virtual bool LoadFromFile(const WCHAR* path) = 0;
    virtual bool LoadFromMemory(const void* data, UINT size) = 0;
    virtual void Release() = 0;
};

}  // namespace tunora
