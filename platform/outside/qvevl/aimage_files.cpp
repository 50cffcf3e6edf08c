// AImage's files: the file constructor (".bmp", ".mmo") and SaveAsMMO. A ".mmo" memo is a PNG
// stream; ".bmp" is written as the standard 24-bit form any viewer reads.
#include "qvevl/aimage.h"

#include "bmp_format.h"
#include "pfl_format.h"
#include "plain_picture.h"
#include "png_stream.h"

#include <nemar/file_replacing.h>
#include <nemar/trace.h>

#include <fileapi.h>
#include <handleapi.h>
#include <windows.h>

#include <memory>
#include <optional>

NEMAR_TRACE_CHANNEL(qvevl);

namespace {

// Files larger than this are no picture of the tools: the largest side squared at 4 bytes and a
// header.
constexpr DWORD kMaxFileBytes = qvevl::kMaxSide * qvevl::kMaxSide * 4u + 4096u;

bool EndsWith(const WCHAR* path, const char16_t* extension) {
    std::u16string_view p(path), e(extension);
    if (p.size() < e.size())
        return false;
    return _wcsicmp(std::u16string(p.substr(p.size() - e.size())).c_str(), extension) == 0;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const WCHAR* path) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::unique_ptr<void, decltype(&CloseHandle)> closer(file, &CloseHandle);
    DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE || size > kMaxFileBytes)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(size);
    DWORD read = 0;
    if (size && (!ReadFile(file, bytes.data(), size, &read, nullptr) || read != size))
        return std::nullopt;
    return bytes;
}

}  // namespace

AImage::AImage(const WCHAR* path, int flags, int alpha) {
    if (!path)
        return;
    std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path);
    if (!bytes)
        return;
    std::optional<qvevl::PlainPicture> plain =
        EndsWith(path, u".bmp") ? qvevl::DecodeBmp(bytes->data(), bytes->size(), false)
                                : qvevl::DecodePng(bytes->data(), bytes->size());
    if (!plain) {
        NEMAR_WARN("AImage: %s is no picture of a form we read\n", nemar::trace::DebugStr(path).c_str());
        return;
    }
    std::unique_ptr<AImage> image(qvevl::ImageFromPlain(*plain, alpha < 0 ? 255 : alpha));
    if (!image)
        return;
    // Take over the new picture's memory (a moved vector keeps its buffer, so m_bits stays).
    m_width = image->m_width;
    m_height = image->m_height;
    m_bpp = image->m_bpp;
    m_stride = image->m_stride;
    m_alpha = image->m_alpha;
    m_ownBits = std::move(image->m_ownBits);
    m_bits = image->m_bits;
    m_alphaPlane = std::move(image->m_alphaPlane);
}

BOOL AImage::SaveAsMMO(const WCHAR* path) const {
    if (!IsValid() || !path)
        return FALSE;
    qvevl::PlainPicture plain = qvevl::PlainFromImage(*this);
    std::vector<std::uint8_t> bytes =
        EndsWith(path, u".bmp") ? qvevl::EncodeBmp(plain) : qvevl::EncodePng(plain);
    if (bytes.empty())
        return FALSE;
    return WriteFileReplacing(path, bytes.data(), DWORD(bytes.size()));
}
