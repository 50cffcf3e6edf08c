// GIF decoding over giflib: the first frame, drawn on the logical screen, transparent pixels
// with alpha 0.
#include "codec.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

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

// The transparent index a graphics control extension gives the next image, or -1.
int TransparentIndex(const GifByteType* block) {
    GraphicsControlBlock control;
    if (block && DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
        return control.TransparentColor;
    return NO_TRANSPARENT_COLOR;
}

// Reads the records before the first image, keeping the transparent index its graphics
// control extension sets; false on a damaged file or one without an image.
bool ReadToFirstImage(GifFileType* gif, int* transparent) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    while (type != IMAGE_DESC_RECORD_TYPE) {
        if (DGifGetRecordType(gif, &type) == GIF_ERROR || type == TERMINATE_RECORD_TYPE)
            return false;
        if (type != EXTENSION_RECORD_TYPE)
            continue;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
            return false;
        if (code == GRAPHICS_EXT_FUNC_CODE)
            *transparent = TransparentIndex(block);
        while (block)
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                return false;
    }
    return DGifGetImageDesc(gif) != GIF_ERROR;
}

// The picture row of each line in file order: an interlaced image sends every eighth row from
// 0, every eighth from 4, every fourth from 2, then every second from 1.
std::vector<int> RowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(std::size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    const int kStart[] = {0, 4, 2, 1};
    const int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass])
            rows.push_back(y);
    return rows;
}

// Only the first image is read, line by line: a file's later frames are never decoded, and a
// frame claiming a size its bytes cannot fill costs one line of memory, not the whole frame.
std::optional<Picture> DecodeFirstImage(GifFileType* gif) {
    int transparent = NO_TRANSPARENT_COLOR;
    if (!ReadToFirstImage(gif, &transparent))
        return std::nullopt;
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    Picture picture;
    if (!map || desc.Width <= 0 || desc.Height <= 0 ||
        !picture.Allocate(UINT(gif->SWidth), UINT(gif->SHeight)))
        return std::nullopt;
    std::vector<GifPixelType> line(std::size_t(desc.Width));
    for (int row : RowOrder(desc.Height, desc.Interlace)) {
        if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR)
            return std::nullopt;
        const int py = desc.Top + row;
        if (py < 0 || py >= gif->SHeight)
            continue;
        for (int x = 0; x < desc.Width; ++x) {
            const int px = desc.Left + x;
            const int index = line[std::size_t(x)];
            if (px < 0 || px >= gif->SWidth || index == transparent || index >= map->ColorCount)
                continue;  // outside the screen, or stays transparent black
            std::uint8_t* out = picture.Row(UINT(py)) + std::size_t(px) * 4;
            out[0] = map->Colors[index].Blue;
            out[1] = map->Colors[index].Green;
            out[2] = map->Colors[index].Red;
            out[3] = 255;
        }
    }
    return picture;
}

std::optional<Picture> Decode(Bytes file, UINT, UINT) {
    MemoryReader reader{file};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
    if (!gif)
        return std::nullopt;
    std::optional<Picture> result = DecodeFirstImage(gif);
    DGifCloseFile(gif, &error);
    return result;
}

}  // namespace

const Codec kGifCodec{"GIF", Matches, ReadFacts, Decode};

}  // namespace nemar::imaging
