// GIF decoding over giflib: the first frame, drawn on the logical screen, transparent pixels
// with alpha 0.
#include "codec.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace nemar::imaging {

namespace {

struct MemoryReader {
    Bytes file;
    std::size_t at = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int count) {
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    std::size_t n = std::min<std::size_t>(count, reader->file.size() - reader->at);
    std::memcpy(out, reader->file.data() + reader->at, n);
    reader->at += n;
    return int(n);
}

bool Matches(Bytes file) {
    return file.size() >= 6 && (std::memcmp(file.data(), "GIF87a", 6) == 0 ||
                                std::memcmp(file.data(), "GIF89a", 6) == 0);
}

std::optional<SourceFacts> ReadFacts(Bytes file) {
    if (file.size() < 10)
        return std::nullopt;
    SourceFacts facts;
    facts.format = ImageFormatGIF;
    facts.width = file[6] | file[7] << 8;
    facts.height = file[8] | file[9] << 8;
    if (facts.width == 0 || facts.height == 0)
        return std::nullopt;
    facts.pixelFormat = PixelFormat8bppIndexed;
    facts.flags = ImageFlagsHasRealPixelSize | ImageFlagsColorSpaceRGB;
    return facts;
}

// The transparent index of a frame's graphics control block, or -1.
int TransparentIndex(const SavedImage& frame) {
    GraphicsControlBlock control;
    for (int i = 0; i < frame.ExtensionBlockCount; ++i)
        if (frame.ExtensionBlocks[i].Function == GRAPHICS_EXT_FUNC_CODE &&
            DGifExtensionToGCB(frame.ExtensionBlocks[i].ByteCount,
                               frame.ExtensionBlocks[i].Bytes, &control) == GIF_OK)
            return control.TransparentColor;
    return NO_TRANSPARENT_COLOR;
}

std::optional<Picture> Decode(Bytes file, UINT, UINT) {
    MemoryReader reader{file};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
    if (!gif)
        return std::nullopt;
    std::optional<Picture> result;
    Picture picture;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0 &&
        picture.Allocate(UINT(gif->SWidth), UINT(gif->SHeight))) {
        const SavedImage& frame = gif->SavedImages[0];
        const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap
                                                              : gif->SColorMap;
        const int transparent = TransparentIndex(frame);
        const GifImageDesc& desc = frame.ImageDesc;
        if (map) {
            for (int y = 0; y < desc.Height; ++y) {
                int py = desc.Top + y;
                if (py < 0 || py >= gif->SHeight)
                    continue;
                for (int x = 0; x < desc.Width; ++x) {
                    int px = desc.Left + x;
                    if (px < 0 || px >= gif->SWidth)
                        continue;
                    int index = frame.RasterBits[std::size_t(y) * desc.Width + x];
                    if (index == transparent || index >= map->ColorCount)
                        continue;  // stays transparent black
                    std::uint8_t* out = picture.Row(UINT(py)) + std::size_t(px) * 4;
                    out[0] = map->Colors[index].Blue;
                    out[1] = map->Colors[index].Green;
                    out[2] = map->Colors[index].Red;
                    out[3] = 255;
                }
            }
            result = std::move(picture);
        }
    }
    DGifCloseFile(gif, &error);
    return result;
}

}  // namespace

const Codec kGifCodec{"GIF", Matches, ReadFacts, Decode};

}  // namespace nemar::imaging
